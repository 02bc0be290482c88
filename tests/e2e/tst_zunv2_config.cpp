/*
 * Runs the zunV2 program in throwaway installations and checks its standard output, exit status
 * and the files it leaves behind. Each test builds its own CliRun, prepares settings, accounts or
 * plans in it, runs commands, then reads the JSON and XML files back through small helpers. Tests
 * of transfer use two such installations, one to export and one to import. The expected statuses
 * separate success (0), a parser error (1), a usage error (2) and a failed operation (255).
 */
#include "CliRun.h"
#include "FolderTree.h"
#include "PlacedFiles.h"
#include "PlanFixture.h"
#include "SealedElsewhere.h"
#include "SmallFilesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <cerrno>

// zunV2 config as a user meets it: settings read and changed through the real program with the
// exact output and exit status, and the whole configuration exported by one installation and
// imported by another.
namespace {

// Expected output is built by putting these around a command's own text. Success starts with a
// line break, so text that already ends its line is followed by a blank line before the word.
const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n\n");
const QString Success = QStringLiteral("\nSuccess.\n");

// Splits at spaces with no quoting: "config get threadcount" gives three arguments, and doubled
// spaces add no empty one. An argument that contains a space, such as a plan name or a path, has
// to be passed in an explicit list instead.
QStringList words(const QString& line) {
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Content that does not parse gives an empty object and no error, so a comparison of two snapshots
// proves something only if the file was written before the first. Tests run a command beforehand
// for that reason.
QJsonObject settingsOf(const CliRun& run) {
    return QJsonDocument::fromJson(run.readFile(QStringLiteral("config/defaultSettings.conf"))).object();
}

// Comparing lists of lines makes a failure name the first line that differs instead of printing
// two whole texts. QCOMPARE returns from this helper only, so the calling test is marked failed
// but goes on with its next statement.
void compareLines(const QString& actual, const QString& expected) {
    QCOMPARE(actual.split(QLatin1Char('\n')), expected.split(QLatin1Char('\n')));
}

// Every plan of an installation, by id, as its XML reads: names, kinds and sources.
QMap<QString, QString> planNames(const CliRun& run) {
    // Keys are file names with the .zun ending, not bare ids, so a caller that adds an entry has
    // to append the ending to the id.
    QMap<QString, QString> names;
    const QDir folder(run.path(QStringLiteral("plans")));
    for (const QString& file : folder.entryList({QStringLiteral("*.zun")}, QDir::Files)) {
        const QString xml = QString::fromUtf8(run.readFile(QStringLiteral("plans/") + file));
        const QRegularExpression name(QStringLiteral("<Name>([^<]*)</Name>"));
        // Only the first Name element counts. With no match captured(1) is empty, so the plan
        // stays in the map with an empty name and a comparison still notices it.
        names.insert(file, name.match(xml).captured(1));
    }
    return names;
}

// Keyed by file name like planNames, and sorted because it is a QMap. A file that does not parse
// stays in the map as an empty object, so a damaged account shows up as a difference instead of
// vanishing.
QMap<QString, QJsonObject> accountsOf(const CliRun& run) {
    QMap<QString, QJsonObject> accounts;
    const QDir folder(run.path(QStringLiteral("accounts")));
    for (const QString& file : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QJsonObject account =
            QJsonDocument::fromJson(run.readFile(QStringLiteral("accounts/") + file)).object();
        accounts.insert(file, account);
    }
    return accounts;
}

} // namespace

// Qt Test calls each private slot as a test, except that a slot ending in _data first supplies the
// rows for the test of the same name. A new test has to be declared here to run.
class TestZunV2Config : public QObject {
    Q_OBJECT

private slots:
    void getListsEverySetting();
    void getWithOptionEndsWithParserStatus();
    void notificationServiceUnreachable();
    void setThenGet();
    void valueOfTheWrongTypeIsNamed_data();
    void valueOfTheWrongTypeIsNamed();
    void refusedValueIsUsageError();
    void storeRefusalIsFailure();
    void exportComposesPath_data();
    void exportComposesPath();
    void exportIsPrivateAndImportsIntoFreshInstallation();
    void exportWithoutPasswordsHoldsNoSecret();
    void exportOntoFullDiskFailsAndLeavesNothing();
    void exportFailsOnProxyPasswordItCannotRead_data();
    void exportFailsOnProxyPasswordItCannotRead();
    void importOfDamagedOrForeignFileChangesNothing_data();
    void importOfDamagedOrForeignFileChangesNothing();
    void importNeedsAFile();
    void importStoresEveryPlanWithOneWriteOfTheState_data();
    void importStoresEveryPlanWithOneWriteOfTheState();
};

// Naming no setting is a request for help: get and set print the same listing and succeed. A
// setting that does not exist is a usage error with status 2.
void TestZunV2Config::getListsEverySetting() {
    CliRun run;
    const QString listing =
        QStringLiteral("\tbandwidthcloud       - Bandwidth on backup to cloud storages\n"
                       "\tbandwidthlocal       - Bandwidth on backup to local storages\n"
                       "\tchunkpath            - Temporary chunks path, used on multipart upload\n"
                       "\tchunksize            - Default chunk size\n"
                       "\tconnection           - Connection settings\n"
                       "\tignoressl            - Ignore SSL certificates\n"
                       "\tlogging              - Logging settings\n"
                       "\tmemoryusage          - Max allowed memory usage for multi threaded operations\n"
                       "\tnotification         - Notification email and user name\n"
                       "\tproxy                - Proxy settings\n"
                       "\tqueuesize            - Queue size for Glacier restores\n"
                       "\tretentionpolicy      - Global retention policy settings\n"
                       "\tsymlinksbackup       - Symlinks backup mode\n"
                       "\tthreadcount          - Thread count\n"
                       "\twebaccess            - Web Interface settings\n"
                       "\n");
    for (const char* group : {"get", "set"}) {
        const CliRun::Result r = run.zunV2({QStringLiteral("config"), QString::fromLatin1(group)});
        // The listing already ends with one empty line and the added line break makes a second, so
        // the output closes with two.
        compareLines(r.stdoutText(), Welcome + listing + "\n");
        QCOMPARE(r.status, 0);
    }
    const CliRun::Result r = run.zunV2(words(QStringLiteral("config get nosuchsetting")));
    compareLines(r.stdoutText(), Welcome + "\nUnknown command.\n\n");
    QCOMPARE(r.status, 2);
}

void TestZunV2Config::notificationServiceUnreachable() {
    // The product configuration's confirmation service is on a port where nothing answers.
    CliRun run;
    // Changing the user name alone succeeds without the email service. It also puts a known value
    // in the file, which the refused command below must not replace.
    QCOMPARE(run.zunV2(words(QStringLiteral("config set notification -u Keep"))).status, 0);
    const QJsonObject before = settingsOf(run);
    const CliRun::Result r =
        run.zunV2(words(QStringLiteral("config set notification -m ann@example.com -u Ann")));
    compareLines(r.stdoutText(),
                 Welcome + "Cannot reach Zun email service, check connection and try again\n");
    QCOMPARE(r.status, 255);
    // The refused command carried a new user name as well as an address. Comparing the whole
    // object shows that neither was stored, so the change is all or nothing.
    QCOMPARE(settingsOf(run), before);
    // Guards the comparison above: two empty snapshots would be equal too, and this shows that the
    // first one held the stored name.
    QCOMPARE(before.value(QStringLiteral("Notification user name")).toString(), QStringLiteral("Keep"));
}

// An option that get does not take is stopped by the option parser, with status 1 instead of the 2
// of other usage errors. The message must be on the error stream, its wording is left open, and
// the value must not be printed.
void TestZunV2Config::getWithOptionEndsWithParserStatus() {
    CliRun run;
    const CliRun::Result r = run.zunV2(words(QStringLiteral("config get threadcount -v 5")));
    QCOMPARE(r.status, 1);
    QVERIFY(!r.err.isEmpty());
    QVERIFY(!r.stdoutText().contains(QLatin1String("Thread count")));
}

void TestZunV2Config::setThenGet() {
    CliRun run;
    CliRun::Result r = run.zunV2(words(QStringLiteral("config set ignoressl -v YES")));
    // One value has three spellings here: YES is accepted in capitals, shown as yes, and stored as
    // the text true. The odd capitals in SSl are part of the exact output.
    compareLines(r.stdoutText(), Welcome + "Ignore SSl certificates: yes\n" + Success);
    QCOMPARE(r.status, 0);
    // The file holds text, not a JSON boolean. For a boolean toString() would return an empty
    // string and this would fail.
    QCOMPARE(settingsOf(run).value(QStringLiteral("IgnoreSSL")).toString(), QStringLiteral("true"));
    r = run.zunV2(words(QStringLiteral("config get ignoressl")));
    compareLines(r.stdoutText(), Welcome + "Ignore SSl certificates: yes\n");
    QCOMPARE(r.status, 0);
    // The value is given without -v, so it is not taken as the value. The parser's complaint and
    // the unknown command line both go to standard output here, with status 2.
    r = run.zunV2(words(QStringLiteral("config set threadcount 8")));
    compareLines(r.stdoutText(), Welcome + "Option [ v,value ] is mandatory.\n\nUnknown command.\n\n");
    QCOMPARE(r.status, 2);
}

// The value column is put in the settings file as it stands, shown is the thread count then
// printed, and named tells whether a warning is expected. The 5 in three rows is the default.
void TestZunV2Config::valueOfTheWrongTypeIsNamed_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("named");
    QTest::newRow("a list") << QJsonValue(QJsonArray{1}) << "5" << true;
    QTest::newRow("an object") << QJsonValue(QJsonObject{{QStringLiteral("count"), 7}}) << "5" << true;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "5" << true;
    // Although the program stores this setting as text, a JSON number is accepted: 7 prints as 7,
    // not as the default 5, and gives no warning.
    QTest::newRow("a number reads as its text") << QJsonValue(7) << "7" << false;
}

// A value that has no text shows the default, and the warning names its key and the file; the
// other settings still read.
void TestZunV2Config::valueOfTheWrongTypeIsNamed() {
    QFETCH(QJsonValue, value);
    QFETCH(QString, shown);
    QFETCH(bool, named);
    CliRun run;
    // This first run makes the program write its settings file, so the edit below replaces one key
    // in a full set of settings.
    QCOMPARE(run.zunV2(words(QStringLiteral("config get threadcount"))).status, 0);
    QJsonObject settings = settingsOf(run);
    settings.insert(QStringLiteral("MultiThread threads count"), value);
    run.writeJson(QStringLiteral("config/defaultSettings.conf"), settings);

    const CliRun::Result r = run.zunV2(words(QStringLiteral("config get threadcount")));
    compareLines(r.stdoutText(), Welcome + "Thread count: " + shown + "\n");
    // An unreadable value is only a warning: the command still succeeds, and the text goes to the
    // error stream so that standard output keeps its usual form.
    QCOMPARE(r.status, 0);
    QCOMPARE(
        QString::fromUtf8(r.err),
        named ? QStringLiteral("zunV2: cannot read %1: the value of MultiThread threads count is not text\n")
                    .arg(run.path(QStringLiteral("config/defaultSettings.conf")))
              : QString());
}

// A value outside the accepted range prints its own reason before the general line and ends with
// 2. A store that cannot be written prints the general line alone and ends with 255, as
// storeRefusalIsFailure checks.
void TestZunV2Config::refusedValueIsUsageError() {
    CliRun run;
    const CliRun::Result r = run.zunV2(words(QStringLiteral("config set threadcount -v 101")));
    compareLines(r.stdoutText(), Welcome + "Wrong thread count value specified\nCan't save values\n\n");
    QCOMPARE(r.status, 2);
    // The file holds the default 5 although no earlier command ran in this installation, so the
    // refused value 101 did not get into it.
    QCOMPARE(settingsOf(run).value(QStringLiteral("MultiThread threads count")).toString(),
             QStringLiteral("5"));
}

void TestZunV2Config::storeRefusalIsFailure() {
    CliRun run;
    // The settings file has to exist before writing is blocked, because the last check reads the
    // unchanged value from it.
    QVERIFY(run.zunV2(words(QStringLiteral("config get ignoressl"))).status == 0);
    // A folder where the lock file goes makes every write fail, for root as well.
    QFile::remove(run.path(QStringLiteral("config/defaultSettings.conf.lock")));
    // The result of the removal above is ignored, since there may be no lock file. If a plain file
    // were still in the way mkpath would fail, so this check covers both steps.
    QVERIFY(QDir().mkpath(run.path(QStringLiteral("config/defaultSettings.conf.lock"))));
    const CliRun::Result r = run.zunV2(words(QStringLiteral("config set ignoressl -v yes")));
    compareLines(r.stdoutText(), Welcome + "Can't save values\n\n");
    QCOMPARE(r.status, 255);
    QCOMPARE(settingsOf(run).value(QStringLiteral("IgnoreSSL")).toString(), QStringLiteral("false"));
}

// When generated is true, expected is only the beginning of the path, because the program picks
// the file name itself. Otherwise it is the whole path below the home folder.
void TestZunV2Config::exportComposesPath_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("generated");
    QTest::newRow("plain name") << "out/conf"
                                << "out/conf.zunconfiguration" << false;
    QTest::newRow("with extension") << "out/conf.zunconfiguration"
                                    << "out/conf.zunconfiguration" << false;
    // The ending is matched with case: the capital form does not count as the extension, so the
    // usual one is added after it.
    QTest::newRow("other case") << "out/conf.ZUNCONFIGURATION"
                                << "out/conf.ZUNCONFIGURATION.zunconfiguration" << false;
    // A closing slash marks a folder, and the program then composes a file name inside it.
    QTest::newRow("folder") << "out/"
                            << "out/" << true;
}

void TestZunV2Config::exportComposesPath() {
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QFETCH(bool, generated);
    CliRun run;
    // The script is set before the program runs in the tests that read the journal afterwards.
    run.setScript(QJsonObject());
    QVERIFY(QDir().mkpath(run.path(QStringLiteral("out"))));
    // A relative path is the program's current folder's; the service is sent the absolute one.
    const QString base = QFileInfo(run.home()).absolutePath() + QLatin1Char('/');
    const CliRun::Result r = run.zunV2({QStringLiteral("config"), QStringLiteral("export"),
                                        QStringLiteral("-p"), QStringLiteral("home/") + given});
    QCOMPARE(r.status, 0);
    QString sent;
    // Picks the path out of the export request. Without such a request sent stays empty, and both
    // forms of the check below fail.
    for (const QJsonValue& entry : run.journal()) {
        if (entry.toObject().value(QStringLiteral("name")).toString() == QLatin1String("ExportConfiguration"))
            sent = entry.toObject()
                       .value(QStringLiteral("fields"))
                       .toObject()
                       .value(QStringLiteral("path"))
                       .toString();
    }
    const QString prefix = base + QStringLiteral("home/") + expected;
    // The folder part is escaped because a path may contain characters with a meaning in a
    // pattern. The name may hold digits, hyphens and underscores, so
    // configuration_2024-01-31_10-20.zunconfiguration would match without tying the test to the
    // clock.
    if (generated)
        QVERIFY2(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(prefix) +
                                    QStringLiteral("configuration_[0-9_-]+\\.zunconfiguration$"))
                     .match(sent)
                     .hasMatch(),
                 qPrintable(sent));
    else
        QCOMPARE(sent, prefix);
    // The space between the path and the line break belongs to the export message. The import
    // message has none.
    compareLines(r.stdoutText(),
                 Welcome + "Configuration successfully exported to " + sent + " \n" + Success);
    QVERIFY(QFileInfo(sent).isFile());
}

// Follows a configuration from one installation to another: plans, an account and changed settings
// are made in source, exported, then imported into target, which has run no command yet.
void TestZunV2Config::exportIsPrivateAndImportsIntoFreshInstallation() {
    CliRun source;
    source.addAccount(QStringLiteral("Store"), 1,
                      QJsonObject{{QStringLiteral("Path"), source.path("store")}});
    QVERIFY(QDir().mkpath(source.path(QStringLiteral("src"))));
    // Built as a list, not with words(), because the plan name contains a space.
    CliRun::Result r = source.zunV2(
        {QStringLiteral("plan"), QStringLiteral("create_backup"), QStringLiteral("-a"),
         QStringLiteral("Store"), QStringLiteral("-f"), QStringLiteral("nbf"), QStringLiteral("-s"),
         source.path(QStringLiteral("src")), QStringLiteral("-n"), QStringLiteral("Secret docs"),
         QStringLiteral("-e"), QStringLiteral("true"), QStringLiteral("--encryption-password"),
         QStringLiteral("plan-pass-8431"), QStringLiteral("-c")});
    QCOMPARE(r.status, 0);
    PlanFixture(source).add(QStringLiteral("Second plan"));
    // Settings are moved away from their defaults, for example 17 threads instead of 5. A target
    // that merely wrote its own defaults would therefore fail the comparison after the import.
    QCOMPARE(source.zunV2(words(QStringLiteral("config set threadcount -v 17"))).status, 0);
    QCOMPARE(source.zunV2(words(QStringLiteral("config set symlinksbackup -m ignore"))).status, 0);
    QCOMPARE(source.zunV2(words(QStringLiteral("config set logging --mode debug"))).status, 0);

    const QString file = source.path(QStringLiteral("export.zunconfiguration"));
    r = source.zunV2({QStringLiteral("config"), QStringLiteral("export"), QStringLiteral("-p"), file});
    QCOMPARE(r.status, 0);
    // Only the owner may read or write the file, which matters because of the passwords inside it.
    QCOMPARE(modeOf(file), 0600);
    // The plan's password is protected by the source installation's key: it travels in clear.
    QVERIFY(source.readFile(QStringLiteral("export.zunconfiguration")).contains("plan-pass-8431"));

    CliRun target;
    // No command has run in this installation, so its home folder is made here. The copy below
    // needs it.
    QVERIFY(QDir().mkpath(target.home()));
    QVERIFY(QFile::copy(file, target.path(QStringLiteral("in.zunconfiguration"))));
    r = target.zunV2({QStringLiteral("config"), QStringLiteral("import"), QStringLiteral("-p"),
                      target.path(QStringLiteral("in.zunconfiguration"))});
    compareLines(r.stdoutText(),
                 Welcome +
                     "Default settings imported successfully\nCloud accounts imported: 1 from 1\n"
                     "Plans imported: 2 from 2\nConfiguration successfully imported from " +
                     target.path(QStringLiteral("in.zunconfiguration")) + "\n" + Success);
    QCOMPARE(r.status, 0);

    // The keys are file names made from ids, so equality shows that plans keep their ids as well
    // as their names.
    QCOMPARE(planNames(target), planNames(source));
    // This also protects the calls to first() below: source has one account, so equal keys mean
    // that target's map is not empty.
    QCOMPARE(accountsOf(target).keys(), accountsOf(source).keys());
    QCOMPARE(accountsOf(target).first().value(QStringLiteral("DisplayName")).toString(),
             QStringLiteral("Store"));
    QCOMPARE(accountsOf(target).first().value(QStringLiteral("DetailParams")),
             accountsOf(source).first().value(QStringLiteral("DetailParams")));
    QCOMPARE(settingsOf(target), settingsOf(source));
    r = target.zunV2(words(QStringLiteral("config get symlinksbackup")));
    compareLines(r.stdoutText(), Welcome + "Symlinks backup mode:\n    Skip symbolic links\n");
    r = target.zunV2(words(QStringLiteral("config get logging")));
    QVERIFY(r.stdoutText().contains(QLatin1String("mode:     Debug")));
    // The imported plan reads its password on the new installation.
    r = target.zunV2({QStringLiteral("plan"), QStringLiteral("details"), QStringLiteral("-n"),
                      QStringLiteral("Secret docs")});
    QCOMPARE(r.status, 0);
    // ... and keeps it protected by its own key.
    for (const QString& name :
         QDir(target.path(QStringLiteral("plans"))).entryList({QStringLiteral("*.zun")})) {
        const QByteArray xml = target.readFile(QStringLiteral("plans/") + name);
        QVERIFY(!xml.contains("plan-pass-8431"));
    }
}

// Each secret is a distinct, searchable text placed in the account or the plan. The export is then
// searched for them as bytes, so the place where one might leak does not matter.
void TestZunV2Config::exportWithoutPasswordsHoldsNoSecret() {
    CliRun source;
    source.addAccount(QStringLiteral("Bucket"), 1,
                      QJsonObject{{QStringLiteral("Path"), source.path("store")},
                                  {QStringLiteral("Password"), QStringLiteral("acct-pass-5521")},
                                  {QStringLiteral("SecretKey"), QStringLiteral("acct-secret-7730")},
                                  {QStringLiteral("RefreshToken"), QStringLiteral("acct-token-9914")}});
    QVERIFY(QDir().mkpath(source.path(QStringLiteral("src"))));
    QCOMPARE(source
                 .zunV2({QStringLiteral("plan"), QStringLiteral("create_backup"), QStringLiteral("-a"),
                         QStringLiteral("Bucket"), QStringLiteral("-f"), QStringLiteral("nbf"),
                         QStringLiteral("-s"), source.path(QStringLiteral("src")), QStringLiteral("-n"),
                         QStringLiteral("Locked"), QStringLiteral("-e"), QStringLiteral("true"),
                         QStringLiteral("--encryption-password"), QStringLiteral("plan-pass-8431"),
                         QStringLiteral("-c")})
                 .status,
             0);
    const QString file = source.path(QStringLiteral("bare.zunconfiguration"));
    const CliRun::Result r =
        source.zunV2({QStringLiteral("config"), QStringLiteral("export"), QStringLiteral("-p"), file,
                      QStringLiteral("--remove-password"), QStringLiteral("true")});
    QCOMPARE(r.status, 0);
    const QByteArray content = source.readFile(QStringLiteral("bare.zunconfiguration"));
    // An empty file would contain no secrets either and would pass the loop below.
    QVERIFY(!content.isEmpty());
    for (const char* secret :
         {"acct-pass-5521", "acct-secret-7730", "acct-token-9914", "plan-pass-8431", "enc1:"})
        QVERIFY2(!content.contains(secret), secret);
    const QJsonObject document = QJsonDocument::fromJson(content).object();
    const QJsonArray plans = document.value(QStringLiteral("plans")).toArray();
    QCOMPARE(plans.size(), 1);
    const QString xml = plans.first().toObject().value(QStringLiteral("XML")).toString();
    // The plan was created with encryption on. Without its password the exported copy has to say
    // that encryption is off.
    QVERIFY2(
        QRegularExpression(QStringLiteral("<Encryption>\\s*<Enabled>false</Enabled>")).match(xml).hasMatch(),
        qPrintable(xml));
    const QJsonObject details = document.value(QStringLiteral("accounts"))
                                    .toArray()
                                    .first()
                                    .toObject()
                                    .value("DetailParams")
                                    .toObject();
    // The secret fields are removed, not blanked: of the four parameters given to the account only
    // Path is left.
    QCOMPARE(details.keys(), QStringList{QStringLiteral("Path")});
}

void TestZunV2Config::exportFailsOnProxyPasswordItCannotRead_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("failure"); // empty when the export is made
    QTest::newRow("with the passwords")
        << QStringList() << QStringLiteral("The proxy password cannot be read on this installation");
    QTest::newRow("without the passwords it is not needed")
        << QStringList{QStringLiteral("--remove-password"), QStringLiteral("true")} << QString();
}

// One body serves both rows. An expected failure must leave no file and ends the test early, while
// an empty failure text goes on to read the exported proxy settings.
void TestZunV2Config::exportFailsOnProxyPasswordItCannotRead() {
    QFETCH(QStringList, options);
    QFETCH(QString, failure);
    CliRun run;
    writeProxySealedElsewhere(run);
    const QString file = run.path(QStringLiteral("proxy.zunconfiguration"));
    const CliRun::Result r = run.zunV2(
        QStringList{QStringLiteral("config"), QStringLiteral("export"), QStringLiteral("-p"), file} +
        options);
    if (!failure.isEmpty()) {
        compareLines(r.stdoutText(), Welcome + failure + "\n");
        QCOMPARE(r.status, 255);
        QVERIFY(!QFileInfo::exists(file));
        return;
    }
    compareLines(r.stdoutText(),
                 Welcome + "Configuration successfully exported to " + file + " \n" + Success);
    QCOMPARE(r.status, 0);
    const QJsonObject proxy = QJsonDocument::fromJson(run.readFile(QStringLiteral("proxy.zunconfiguration")))
                                  .object()
                                  .value(QStringLiteral("proxy"))
                                  .toObject();
    // This accepts an empty password as well as a missing key, since toString() gives an empty
    // string for both. The user name on the next line must still be exported.
    QCOMPARE(proxy.value(QStringLiteral("Password")).toString(), QString());
    QCOMPARE(proxy.value(QStringLiteral("User")).toString(), QStringLiteral("relay"));
}

void TestZunV2Config::exportOntoFullDiskFailsAndLeavesNothing() {
    CliRun run;
    run.setScript(QJsonObject());
    SmallFilesystem small(run.path(QStringLiteral("full")), 64);
    // Mounting can be refused where the tests run, for example for lack of rights. The test is
    // then skipped with the reason instead of failing.
    if (!small.mounted())
        QSKIP(qPrintable(QStringLiteral("no tmpfs: %1").arg(small.refusal())));
    // The space is used up before the export, so the write itself fails. The file named filler in
    // the last check comes from this step.
    QVERIFY(small.fill());
    const QString target = small.folder() + QStringLiteral("/conf.zunconfiguration");
    const CliRun::Result r = run.zunV2(
        {QStringLiteral("config"), QStringLiteral("export"), QStringLiteral("-p"), small.folder() + "/conf"});
    // The path in the message has the extension although the argument did not. The reason is taken
    // from the system's own text for ENOSPC, so the test does not fix its wording.
    compareLines(r.stdoutText(), Welcome + "Cannot write " + target + ": " + qt_error_string(ENOSPC) + "\n");
    QCOMPARE(r.status, 255);
    // The request did reach the service, so the failure comes from writing the file and not from
    // an earlier check of the path.
    QVERIFY(run.journalNames().contains(QStringLiteral("ExportConfiguration")));
    // Neither the file nor the temporary file it was written through is left.
    QCOMPARE(QDir(small.folder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("filler")});
}

// The rows go from content that is not JSON, through JSON without the format marker, to a proper
// export with one bad entry. Each kind has its own message.
void TestZunV2Config::importOfDamagedOrForeignFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("cut short") << QByteArray(
                                      "{\"format\": \"zun-configuration\", \"version\": 1, \"settings\": {")
                               << "Unknown configuration format";
    QTest::newRow("foreign json") << QByteArray("{\"name\": \"something else\"}")
                                  << "The file is not a configuration export of this product";
    // The escape \x04 ends before the g, which is not a hexadecimal digit, so the bytes are P, K,
    // 3, 4 and then the word garbage.
    QTest::newRow("archive") << QByteArray("PK\x03\x04garbage") << "Unknown configuration format";
    // The file also carries a valid thread count of 42. If settings were stored before the plans
    // are checked, the comparison of settings would find 42 in place of 5. The bad account row
    // works the same way.
    QTest::newRow("bad plan")
        << QByteArray(
               "{\"format\": \"zun-configuration\", \"version\": 1, \"settings\": {\"MultiThread threads "
               "count\": \"42\"}, \"product\": {}, \"proxy\": {}, \"accounts\": [], \"plans\": [{\"ID\": "
               "\"{00000000-0000-0000-0000-000000000001}\", \"XML\": \"<not a plan/>\"}]}")
        << "The configuration file is damaged: a plan does not read";
    QTest::newRow("bad account")
        << QByteArray(
               "{\"format\": \"zun-configuration\", \"version\": 1, \"settings\": {\"MultiThread threads "
               "count\": \"42\"}, \"product\": {}, \"proxy\": {}, \"accounts\": [{\"ID\": \"x\"}], "
               "\"plans\": []}")
        << "The configuration file is damaged: an account is incomplete";
}

void TestZunV2Config::importOfDamagedOrForeignFileChangesNothing() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    CliRun run;
    // An account, a plan and a settings file are put in place first, because an import that
    // changes nothing can only be told apart from one that wipes everything if there is something
    // to lose.
    run.addAccount(QStringLiteral("Kept"), 1, QJsonObject{{QStringLiteral("Path"), run.path("store")}});
    PlanFixture(run).add(QStringLiteral("Kept plan"));
    QCOMPARE(run.zunV2(words(QStringLiteral("config get threadcount"))).status, 0);
    const QJsonObject settings = settingsOf(run);
    const auto plans = planNames(run);
    const auto accounts = accountsOf(run);
    run.writeFile(QStringLiteral("in.zunconfiguration"), content);
    const CliRun::Result r =
        run.zunV2({QStringLiteral("config"), QStringLiteral("import"), QStringLiteral("-p"),
                   run.path(QStringLiteral("in.zunconfiguration"))});
    compareLines(r.stdoutText(), Welcome + message + "\n");
    QCOMPARE(r.status, 255);
    QCOMPARE(settingsOf(run), settings);
    QCOMPARE(planNames(run), plans);
    QCOMPARE(accountsOf(run), accounts);
}

// A folder is not accepted as the file and is reported as if it did not exist. The path is refused
// before an import request is sent to the service, which the journal confirms.
void TestZunV2Config::importNeedsAFile() {
    CliRun run;
    run.setScript(QJsonObject());
    QVERIFY(QDir().mkpath(run.path(QStringLiteral("folder"))));
    const CliRun::Result r = run.zunV2({QStringLiteral("config"), QStringLiteral("import"),
                                        QStringLiteral("-p"), run.path(QStringLiteral("folder"))});
    compareLines(r.stdoutText(),
                 Welcome + "file does not exist " + run.path(QStringLiteral("folder")) + "\n");
    QCOMPARE(r.status, 255);
    QVERIFY(!run.journalNames().contains(QStringLiteral("ImportConfiguration")));
}

// The stateWrites column is the number of plans divided by 250 and rounded up: 6 gives 1 and 251
// gives 2. A plan already there, or a repeated import, does not add a write.
void TestZunV2Config::importStoresEveryPlanWithOneWriteOfTheState_data() {
    QTest::addColumn<bool>("ownPlan");
    QTest::addColumn<bool>("again");
    QTest::addColumn<int>("plans");
    QTest::addColumn<int>("stateWrites");
    QTest::newRow("into a fresh installation") << false << false << 6 << 1;
    QTest::newRow("beside a plan of its own") << true << false << 6 << 1;
    QTest::newRow("over the plans of an import before") << false << true << 6 << 1;
    // The lock is held for a batch of 250 plans at most: one plan more is a second write.
    QTest::newRow("one plan more than a batch") << false << false << 251 << 2;
}

// Every imported plan has its file and its record in the state, new plans in the order of the
// file and replaced ones with the place they had; the state is written once a batch of plans
// (once for a small import), and each plan file once.
void TestZunV2Config::importStoresEveryPlanWithOneWriteOfTheState() {
    QFETCH(bool, ownPlan);
    QFETCH(bool, again);
    QFETCH(int, plans);
    QFETCH(int, stateWrites);
    const int Plans = plans;
    CliRun source;
    QStringList ids;
    // The ids are kept in the order the plans were added, and the Order values checked below
    // depend on it.
    for (int i = 0; i < Plans; ++i)
        ids.append(PlanFixture::idText(PlanFixture(source).add(QStringLiteral("Imported %1").arg(i))));
    const QString file = source.path(QStringLiteral("plans.zunconfiguration"));
    QCOMPARE(
        source.zunV2({QStringLiteral("config"), QStringLiteral("export"), QStringLiteral("-p"), file}).status,
        0);

    CliRun target;
    // Both folders are made by hand because target has run no command yet and the watchers below
    // are set on them.
    QVERIFY(QDir().mkpath(target.path(QStringLiteral("service"))));
    QVERIFY(QDir().mkpath(target.path(QStringLiteral("plans"))));
    const QStringList import{QStringLiteral("config"), QStringLiteral("import"), QStringLiteral("-p"), file};
    QString own;
    // The plan of its own and the first of two imports are made before the watchers start, so that
    // their writes are not counted.
    if (ownPlan)
        own = PlanFixture::idText(PlanFixture(target).add(QStringLiteral("Own plan")));
    if (again)
        QCOMPARE(target.zunV2(import).status, 0);
    // Taken after that preparation and before the import under test, so that records which must
    // keep their values can be compared with it.
    const QJsonObject before = target.state().value(QStringLiteral("plans")).toObject();

    PlacedFiles state(target.path(QStringLiteral("service")));
    PlacedFiles planFolder(target.path(QStringLiteral("plans")));
    // Without working watchers the counts below would mean nothing, so the test stops here.
    QVERIFY(state.watching() && planFolder.watching());
    const CliRun::Result r = target.zunV2(import);
    compareLines(r.stdoutText(), Welcome + "Default settings imported successfully\nPlans imported: " +
                                     QString::number(Plans) + " from " + QString::number(Plans) + "\n" +
                                     "Configuration successfully imported from " + file + "\n" + Success);
    QCOMPARE(r.status, 0);
    QCOMPARE(state.placed().value(QStringLiteral("state.json")), stateWrites);
    // Only names ending in .zun are compared, so other files placed in the folder do not matter.
    // The plan of its own is not in eachOnce, so rewriting it during the import would be an error.
    QMap<QString, int> eachOnce, planFiles;
    for (const QString& id : ids)
        eachOnce.insert(id + QStringLiteral(".zun"), 1);
    const QMap<QString, int> placed = planFolder.placed();
    for (auto it = placed.constBegin(); it != placed.constEnd(); ++it) {
        if (it.key().endsWith(QLatin1String(".zun")))
            planFiles.insert(it.key(), it.value());
    }
    QCOMPARE(planFiles, eachOnce);

    const QJsonObject records = target.state().value(QStringLiteral("plans")).toObject();
    QStringList expected = ids;
    if (ownPlan)
        expected.append(own);
    // QJsonObject returns its keys sorted, so the expected ids are sorted as well. The list ids
    // itself keeps the order of the file.
    expected.sort();
    QCOMPARE(records.keys(), expected);
    for (int i = 0; i < Plans; ++i) {
        const QJsonObject record = records.value(ids.at(i)).toObject();
        QCOMPARE(record.value(QStringLiteral("ID")).toString(), ids.at(i));
        QCOMPARE(record.value(QStringLiteral("Profile")).toString(), QStringLiteral("tester"));
        QCOMPARE(record.value(QStringLiteral("Status")).toInt(), 2);
        QVERIFY(!record.value(QStringLiteral("Created")).toString().isEmpty());
        if (again) {
            const QJsonObject first = before.value(ids.at(i)).toObject();
            // A replaced plan keeps its creation time and its place, and gains a Modified entry. A
            // new plan must not have that entry.
            QCOMPARE(record.value(QStringLiteral("Created")), first.value(QStringLiteral("Created")));
            QCOMPARE(record.value(QStringLiteral("Order")), first.value(QStringLiteral("Order")));
            QVERIFY(record.contains(QStringLiteral("Modified")));
        } else {
            // Places count from 1 in the order of the file, so Imported 0 gets 1. This holds
            // beside a plan of its own too, which takes no number here.
            QCOMPARE(record.value(QStringLiteral("Order")).toInt(), i + 1);
            QVERIFY(!record.contains(QStringLiteral("Modified")));
        }
    }
    // The counter moves only for new plans: importing the same 6 plans twice leaves it at 6, not
    // 12.
    QCOMPARE(target.state().value(QStringLiteral("planOrder")).toInt(), Plans);
    // The whole record is compared, so the import may not touch any field of a plan that is not in
    // the file.
    if (ownPlan)
        QCOMPARE(records.value(own), before.value(own));
    QMap<QString, QString> names = planNames(source);
    if (ownPlan)
        names.insert(own + QStringLiteral(".zun"), QStringLiteral("Own plan"));
    QCOMPARE(planNames(target), names);
}

// Provides a main() with a QCoreApplication, so no display is needed. The moc file has to be
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestZunV2Config)
#include "tst_zunv2_config.moc"
