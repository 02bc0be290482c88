/*
 * Checks how zun and zunV2 treat plan and account names that hold control characters, on input and
 * on display. The first test crosses commands with names and looks at both the printed refusal and
 * the journal of requests, which shows whether a save went out. Its commands are plain strings
 * that a helper turns into arguments, and the string's first word picks the program. The second
 * test puts such names straight into the state and reads them back through lists and details.
 */
#include "CliRun.h"
#include "PlanFixture.h"

#include <QDir>
#include <QtTest>

// Plan and account names with control characters: both programs refuse them where a name is typed
// to be stored, before anything is sent, and show stored ones escaped in every list and detail.
namespace {

const QString ZunWelcome = QStringLiteral("Zun Backup Command Line Interface started\n");
const QString AccountId = QStringLiteral("{5b1e7a90-3c2d-4e8f-9a1b-2c3d4e5f6a7b}");
// The requests that store a plan or an account, by either program.
const QStringList Saves{
    QStringLiteral("CommonPlanEdit"), QStringLiteral("{F93542D7-FF31-4EF1-A17A-673A04333B7B}"),
    QStringLiteral("{38D04C66-28F5-4523-AFE1-895222149162}"), QStringLiteral("SaveStorage")};

// The words of a command that stores `name`, for a state that holds the account "Local" (a file
// system account in `folder`) and the backup plan "Docs" of that folder (its id stands for the
// null id).
QStringList commandWords(const QString& command, const QString& name, const QString& folder) {
    if (command == QLatin1String("zunV2 plan create"))
        return {"plan", "create_backup", "-n", name, "-a", "Local", "-f", "nbf", "-s", folder, "-c"};
    if (command == QLatin1String("zunV2 plan rename"))
        return {"plan", "edit_backup", "--id", PlanFixture::idText(QUuid()), "-n", name, "-c"};
    if (command == QLatin1String("zunV2 account add"))
        return {"account", "add", "filesystem", "-n", name, "-f", folder};
    if (command == QLatin1String("zunV2 account rename"))
        return {"account", "edit", "filesystem", "-n", "Local", "--newname", name};
    if (command == QLatin1String("zun plan create"))
        return {"addbackupplan", "-n", name, "-a", "Local", "-f", folder};
    if (command == QLatin1String("zun plan rename"))
        return {"editbackupplan", "-n", "Docs", "-nn", name, "-a", "Local"};
    if (command == QLatin1String("zun account add"))
        return {"addaccount", "-st", "FileSystem", "-d", name, "-c", folder};
    // Whatever matches no line above lands here, so a mistyped command would run as zun's account
    // rename.
    return {"editaccount", "-d", "Local", "-n", name};
}

bool isClassic(const QString& command) {
    // The trailing space matters: "zunV2 plan create" also starts with "zun", but not with "zun ".
    return command.startsWith(QLatin1String("zun "));
}

} // namespace

class TestControlNames : public QObject {
    Q_OBJECT

private slots:
    void namesWithControlCharactersAreRefused_data();
    void namesWithControlCharactersAreRefused();
    void storedEscapeSequencesAreNotWrittenRaw_data();
    void storedEscapeSequencesAreNotWrittenRaw();
};

void TestControlNames::namesWithControlCharactersAreRefused_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    const QStringList commands{"zunV2 plan create",    "zunV2 plan rename", "zunV2 account add",
                               "zunV2 account rename", "zun plan create",   "zun plan rename",
                               "zun account add",      "zun account rename"};
    struct Name {
        const char* what;
        QString name;
        QString shown;
    };
    // An empty shown marks a name that must be accepted. The C1 character is appended as a QChar
    // because a hex escape in a literal runs on through every hex digit: \x9b2J would be read as
    // the one escape \x9b2 followed by J.
    const QList<Name> names{
        {"line feed", QStringLiteral("two\nlines"), QStringLiteral("two\\x0alines")},
        {"carriage return", QStringLiteral("back\rover"), QStringLiteral("back\\x0dover")},
        {"tab", QStringLiteral("a\tb"), QStringLiteral("a\\x09b")},
        {"escape sequence", QStringLiteral("red\x1b[31m"), QStringLiteral("red\\x1b[31m")},
        {"delete", QStringLiteral("rub\x7f"), QStringLiteral("rub\\x7f")},
        {"C1 control", QStringLiteral("csi") + QChar(0x9b) + QStringLiteral("2J"),
         QStringLiteral("csi\\x9b2J")},
        {"harmless non-ASCII", QStringLiteral("Sauvegarde été ✓"), QString()}};
    for (const QString& command : commands) {
        for (const Name& name : names)
            QTest::addRow("%s, %s", qPrintable(command), name.what) << command << name.name << name.shown;
    }
}

void TestControlNames::namesWithControlCharactersAreRefused() {
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QString, shown);

    CliRun run;
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject{{"Path", run.tmp()}}, AccountId);
    // The plan rename commands need an existing plan. The check on the file count below makes sure
    // that the id read from its file name is unambiguous.
    QCOMPARE(run.zun({"addbackupplan", "-n", "Docs", "-a", "Local", "-f", run.tmp()}).status, 0);
    const QStringList planFiles =
        QDir(run.path(QStringLiteral("plans"))).entryList({QStringLiteral("*.zun")});
    QCOMPARE(planFiles.size(), 1);
    run.setScript(QJsonObject());
    // The setup may already have sent requests, even saves, so only the journal past this count
    // belongs to the command under test.
    const int earlier = run.journalNames().size();
    QStringList words = commandWords(command, name, run.tmp());
    // The plan's file is named after its id, so the base name takes the place of the null id that
    // the zunV2 plan rename command carries; commands without that id are left as they are.
    words.replaceInStrings(PlanFixture::idText(QUuid()),
                           QFileInfo(planFiles.constFirst()).completeBaseName());
    const CliRun::Result r = isClassic(command) ? run.zun(words) : run.zunV2(words);
    QVERIFY(r.finished);

    const QStringList sent = run.journalNames().mid(earlier);
    // An accepted name must both succeed and send a save: status 0 alone would not show that the
    // name went out to be stored.
    if (shown.isEmpty()) {
        QVERIFY2(r.status == 0, r.out.constData());
        QVERIFY(std::any_of(sent.cbegin(), sent.cend(), [](const QString& n) { return Saves.contains(n); }));
        return;
    }
    const QString refusal =
        QStringLiteral("The name \"%1\" cannot be used: it holds a control character").arg(shown);
    // zun prints its welcome line first and exits with 1. After the refusal it adds "Fail" for an
    // account command but an empty line for a plan command; zunV2 exits with 2.
    if (isClassic(command)) {
        const bool account = command.contains(QLatin1String("account"));
        QCOMPARE(r.stdoutText(), ZunWelcome + refusal + (account ? "\nFail\n" : "\n\n"));
        QCOMPARE(r.status, 1);
    } else {
        compareOutput(r, refusal + "\n");
        QCOMPARE(r.status, 2);
    }
    // Other requests may go out before a refusal; only the ones that would store the name are
    // ruled out.
    for (const QString& request : sent)
        QVERIFY2(!Saves.contains(request), qPrintable(request));
}

void TestControlNames::storedEscapeSequencesAreNotWrittenRaw_data() {
    QTest::addColumn<bool>("classic");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("zunV2 plan list") << false << QStringList{"plan", "list", "-b"};
    QTest::newRow("zunV2 plan details") << false << QStringList{"plan", "details", "--id", "PLAN"};
    QTest::newRow("zunV2 account list") << false << QStringList{"account", "list"};
    QTest::newRow("zunV2 account info") << false << QStringList{"account", "info", "--id", AccountId};
    QTest::newRow("zun plan list") << true << QStringList{"plan", "-l"};
    QTest::newRow("zun plan details") << true << QStringList{"getplandetails", "-n", "PLAN"};
    QTest::newRow("zun account list") << true << QStringList{"account", "-l"};
}

// Names stored by an older version, or written into the state by hand, reach the terminal only
// in their escaped form. A plan file is XML, which holds no escape character, so the plans' names
// here hold a tab and a line feed.
void TestControlNames::storedEscapeSequencesAreNotWrittenRaw() {
    QFETCH(bool, classic);
    QFETCH(QStringList, words);

    CliRun run;
    // ESC ]0; up to BEL is the terminal sequence that sets the window title, so written raw it
    // would act on the terminal instead of being seen.
    const QString accountName = QStringLiteral("acc\x1b]0;owned\x07");
    run.addAccount(accountName, 1, QJsonObject{{"Path", run.tmp()}}, AccountId);
    PlanFixture plans(run);
    const QUuid plan = plans.add(QStringLiteral("plan\tcleared\nnext"));
    // The replacement is case-sensitive and works inside words, so "PLAN" is filled in while
    // "plan" and "getplandetails" stay as they are.
    words.replaceInStrings(QStringLiteral("PLAN"), PlanFixture::idText(plan));
    const CliRun::Result r = classic ? run.zun(words) : run.zunV2(words);
    QVERIFY(r.finished);
    QVERIFY2(r.status == 0, r.out.constData());
    QVERIFY2(!r.out.contains('\x1b'), r.out.constData());
    QVERIFY2(!r.out.contains('\x07'), r.out.constData());
    const bool aboutAccounts = words.contains(QStringLiteral("account"));
    const QByteArray shown = aboutAccounts ? QByteArrayLiteral("acc\\x1b]0;owned\\x07")
                                           : QByteArrayLiteral("plan\\x09cleared\\x0anext");
    QVERIFY2(r.out.contains(shown), r.out.constData());
}

QTEST_GUILESS_MAIN(TestControlNames)
#include "tst_control_names.moc"
