#include "TestHome.h"
#include "TestPaths.h"

#include "cli-gen2/plan/CommandPlanBase.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace ZUN::CLI;

namespace {

class Probe : public CommandPlanBase {
public:
    Probe(ActionType action, PlanType plan)
        : CommandPlanBase({QStringLiteral("probe"), QStringLiteral("probe")}, action, plan, nullptr) {}

    using CommandPlanBase::parser;
};

QString fixture(const QString& name) {
    QFile file(TestPaths::fixtures() + QStringLiteral("/planoptions/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The options part of a help screen: from its "Options:" line on.
QString optionsPart(const QString& help) {
    return help.mid(help.indexOf(QLatin1String("\nOptions:\n")) + 1);
}

// Every name of every option the screen lists, in order.
QStringList optionNames(const QString& screen) {
    QStringList names;
    const QRegularExpression line(QStringLiteral("^  (-.*?)(?: <[^>]*>)?(?:  | [A-Z]|$)"),
                                  QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(screen); it.hasNext();) {
        for (const QString& word : it.next().captured(1).split(QStringLiteral(", ")))
            names.append(word.mid(word.startsWith(QLatin1String("--")) ? 2 : 1));
    }
    return names;
}

// The options whose value never goes to the log in clear: the plan commands' own secrets, and the
// names that other commands keep secret (account keys -a and -s, Google's -c, the retention age of
// the settings), which are masked in every command. The plan's name (-n, --name), known to the plan
// commands' parsers only, is logged as the commands that register it take it.
const QStringList unlogged{QStringLiteral("encryption-password"),
                           QStringLiteral("encryption-hint"),
                           QStringLiteral("decryption-password"),
                           QStringLiteral("a"),
                           QStringLiteral("s"),
                           QStringLiteral("c"),
                           QStringLiteral("delete-version-older-age")};

// The options that read a value when they are not given.
const QMap<QString, QString> defaults{{QStringLiteral("monthly-day"), QStringLiteral("1")},
                                      {QStringLiteral("monthly-every"), QStringLiteral("1")},
                                      {QStringLiteral("full-monthly-day"), QStringLiteral("1")},
                                      {QStringLiteral("full-monthly-every"), QStringLiteral("1")},
                                      {QStringLiteral("keep-version-number"), QStringLiteral("1")},
                                      {QStringLiteral("nbf-retention-policy"), QStringLiteral("true")},
                                      {QStringLiteral("keep-backup-type"), QStringLiteral("Day")},
                                      {QStringLiteral("keep-backup-number"), QStringLiteral("1")}};

} // namespace

// The option set each of the four plan create and edit commands registers: the names, their order,
// value names and help texts as the help screen shows them, what an option reads when it is not
// given and whether its value may be logged.
class TestPlanOptionTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporaryHome(); }

    void optionsOfEachCommand_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("plan");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("count");
        QTest::newRow("create_backup") << int(CreateAction) << int(BackupPlan) << "create_backup.txt" << 82;
        QTest::newRow("create_restore")
            << int(CreateAction) << int(RestorePlan) << "create_restore.txt" << 38;
        QTest::newRow("edit_backup") << int(EditAction) << int(BackupPlan) << "edit_backup.txt" << 82;
        QTest::newRow("edit_restore") << int(EditAction) << int(RestorePlan) << "edit_restore.txt" << 39;
    }

    void optionsOfEachCommand() {
        QFETCH(int, action);
        QFETCH(int, plan);
        QFETCH(QString, file);
        QFETCH(int, count);
        const QString expected = fixture(file);
        QVERIFY(!expected.isEmpty());
        Probe probe{ActionType(action), PlanType(plan)};
        const QString screen = optionsPart(probe.parser().helpText());
        QCOMPARE(screen.split(QLatin1Char('\n')), expected.split(QLatin1Char('\n')));

        const QStringList names = optionNames(screen);
        QCOMPARE(names.size() - names.filter(QRegularExpression(QStringLiteral("^.$"))).size(), count);
        QVERIFY(probe.parser().parse({QStringLiteral("zunV2")}));
        for (const QString& name : names) {
            QCOMPARE(probe.parser().value(name), defaults.value(name));
            QVERIFY2(CommandBase::isLoggable(name) != unlogged.contains(name), qPrintable(name));
        }
    }
};

QTEST_GUILESS_MAIN(TestPlanOptionTable)
#include "tst_planoptiontable.moc"
