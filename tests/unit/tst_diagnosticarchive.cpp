/*
 * Checks the diagnostic archive that GenerateLogsData() builds: which entries it holds, that the
 * fixture's secrets are masked, who may read it and what happens when a step fails. initTestCase()
 * fills a temporary home with accounts, plans, logs, settings and certificates, runs one
 * collection and keeps its result in the members, which archiveEntries() and
 * archiveHoldsNoSecret() examine. Other tests call the masking and copying functions directly or
 * run a further collection. TMP_LOG_DIR and ARCHIVE_FILE_NAME are shared with the collector, so
 * the declaration order of the tests, in which Qt Test runs them, matters. main() doubles as the
 * child process for the failure that ends a process.
 */
#include "StdoutCapture.h"
#include "TestHome.h"

#include "common/Feedback.h"
#include "common/Ssl.h"
#include "common/zip/Archive.h"
#include "platform/core/LogManager.h"
#include "platform/defines/AppPath.h"
#include "platform/sql/Database.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace ZUN::CLI::Feedback;

namespace {

// Every secret of the fixture; none may reach the archive in any form that is readable.
const QStringList Secrets{
    QStringLiteral("S3-SECRET-7f3a"),    QStringLiteral("AZURE-PASSWORD-19c2"),
    QStringLiteral("GOOGLE-KEY-88a1"),   QStringLiteral("REFRESH-TOKEN-5d0e"),
    QStringLiteral("B2-APP-KEY-31bb"),   QStringLiteral("OPENSTACK-API-KEY-6c77"),
    QStringLiteral("SFTP-PASS-4e21"),    QStringLiteral("PLAN-PASSWORD-A"),
    QStringLiteral("PLAN-PASSWORD-B"),   QStringLiteral("PROXY-PASSWORD-0aa9"),
    QStringLiteral("OAUTH-SECRET-d3f1"), QStringLiteral("SETTINGS-TOKEN-92be"),
};

// A moment well in the past, in whole seconds: a copy that got the current time instead of its
// source's time cannot match it by chance.
const QDateTime SourceTime(QDate(2023, 5, 17), QTime(10, 20, 30), Qt::UTC);

// Creates the missing parent folders, replaces the content and dates the file to SourceTime. A
// failed QVERIFY here marks the running test as failed but returns from this helper only, so the
// caller goes on.
void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(data);
    file.close();
    // The time is set through a second open, after close() has flushed the data, because a later
    // write would move it again. Append mode keeps the content that was just written.
    QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Append));
    QVERIFY(file.setFileTime(SourceTime, QFileDevice::FileModificationTime));
}

// Builds the JSON of one account. Indented output puts each key on a line of its own, which the
// masking needs, since it works line by line and drops the rest of a line after a secret key.
QByteArray account(const QString& type, const QJsonObject& parameters) {
    return QJsonDocument(
               QJsonObject{{QStringLiteral("ID"), QStringLiteral("{11111111-2222-3333-4444-555555555555}")},
                           {QStringLiteral("DisplayName"), type},
                           {QStringLiteral("Type"), 2},
                           {QStringLiteral("DetailParams"), parameters}})
        .toJson(QJsonDocument::Indented);
}

QString accountsDir() {
    return ZUN::Defines::AppPath::to().accounts();
}
QString plansDir() {
    return ZUN::Defines::AppPath::to().plans();
}

// Two passwords at different depths, so that masking just the first match, or just the top level,
// would leave PLAN-PASSWORD-B readable.
const QByteArray TwoPasswordPlan =
    "<?xml version=\"1.0\"?>\n<BasePlan>\n <Name>Docs</Name>\n"
    " <EncryptionPassword>PLAN-PASSWORD-A</EncryptionPassword>\n"
    " <Restore><EncryptionPassword>PLAN-PASSWORD-B</EncryptionPassword></Restore>\n</BasePlan>\n";
// An element without a value: there is nothing to mask, and the text must come through unchanged.
const QByteArray SelfClosingPlan =
    "<?xml version=\"1.0\"?>\n<BasePlan>\n <EncryptionPassword/>\n</BasePlan>\n";

// Has the openssl program make a self-signed certificate and returns it as PEM, or an empty array
// if the program is missing, fails or takes over 30 seconds. In -subj a slash starts a new field,
// so a slash inside a name needs a backslash before it: the name ..\/up gives the common name
// ../up. The key is written without a passphrase, so nothing prompts, and it vanishes with the
// scratch folder.
QByteArray makeCertificate(const QString& commonName) {
    QTemporaryDir scratch;
    QProcess openssl;
    openssl.start(
        QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-keyout"), scratch.filePath(QStringLiteral("key.pem")), QStringLiteral("-days"),
         QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + commonName,
         QStringLiteral("-out"), scratch.filePath(QStringLiteral("cert.pem"))});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return QByteArray();
    QFile file(scratch.filePath(QStringLiteral("cert.pem")));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Server names become file names: one that climbs out of its folder, and two that are equal.
const QStringList CertificateNames{QStringLiteral("..\\/up"), QStringLiteral("Same"), QStringLiteral("Same")};

// Fills the folders that AppPath names with files the collector must mask, copy or leave out. Each
// string in Secrets occurs in at least one of them, so archiveHoldsNoSecret() has something to
// look for.
void writeFixture() {
    writeFile(accountsDir() + QStringLiteral("/s3.json"),
              account(QStringLiteral("S3"), {{QStringLiteral("SecretKey"), QStringLiteral("S3-SECRET-7f3a")},
                                             {QStringLiteral("AccessKey"), QStringLiteral("AKIAPUBLIC")}}));
    writeFile(accountsDir() + QStringLiteral("/azure.json"),
              account(QStringLiteral("Azure"),
                      {{QStringLiteral("Password"), QStringLiteral("AZURE-PASSWORD-19c2")}}));
    writeFile(accountsDir() + QStringLiteral("/google.json"),
              account(QStringLiteral("Google"),
                      {{QStringLiteral("PrivateKey"), QStringLiteral("GOOGLE-KEY-88a1")},
                       {QStringLiteral("RefreshToken"), QStringLiteral("REFRESH-TOKEN-5d0e")}}));
    writeFile(accountsDir() + QStringLiteral("/b2.json"),
              account(QStringLiteral("B2"),
                      {{QStringLiteral("ApplicationKey"), QStringLiteral("B2-APP-KEY-31bb")}}));
    writeFile(accountsDir() + QStringLiteral("/openstack.json"),
              account(QStringLiteral("OS"),
                      {{QStringLiteral("ApiKey"), QStringLiteral("OPENSTACK-API-KEY-6c77")}}));
    // A value that itself holds colons leaves nothing behind.
    writeFile(accountsDir() + QStringLiteral("/sftp.json"),
              account(QStringLiteral("SFTP"),
                      {{QStringLiteral("Password"), QStringLiteral("x:SFTP-PASS-4e21:y")}}));
    // An editor backup and a hidden file hold the same secret in plain text. Neither may show up
    // in the archive, and archiveEntries() has no entry for them.
    writeFile(accountsDir() + QStringLiteral("/s3.json~"), "\"SecretKey\": \"S3-SECRET-7f3a\"\n");
    writeFile(accountsDir() + QStringLiteral("/.hidden.json"), "\"SecretKey\": \"S3-SECRET-7f3a\"\n");

    writeFile(plansDir() + QStringLiteral("/two.zun"), TwoPasswordPlan);
    writeFile(plansDir() + QStringLiteral("/empty.zun"), SelfClosingPlan);
    // A plan's backup copy is left out of the archive, whereas the log with the same kind of name,
    // written below, is expected in it.
    writeFile(plansDir() + QStringLiteral("/two.zun~"), TwoPasswordPlan);

    writeFile(ZUN::Defines::AppPath::to().logs() + QStringLiteral("/CommandLineV2.log"), "started\n");
    writeFile(ZUN::Defines::AppPath::to().logs() + QStringLiteral("/old.log~"), "older\n");

    // Mixes plain settings with two secrets whose keys, proxyPassword and oauthClientSecret,
    // merely contain a telling word instead of being equal to an account key.
    writeFile(
        ZUN::Defines::AppPath::to().zunDataConf(),
        QJsonDocument(QJsonObject{{QStringLiteral("mode"), QStringLiteral("standalone")},
                                  {QStringLiteral("supportEmail"), QStringLiteral("help@example.com")},
                                  {QStringLiteral("proxyPassword"), QStringLiteral("PROXY-PASSWORD-0aa9")},
                                  {QStringLiteral("oauthClientSecret"), QStringLiteral("OAUTH-SECRET-d3f1")}})
            .toJson(QJsonDocument::Indented));
    QByteArray pem;
    for (const QString& name : CertificateNames)
        pem += makeCertificate(name);
    // makeCertificate() reports failure as an empty array, so counting the headers shows here that
    // openssl worked for each of the three names.
    QVERIFY(pem.count("BEGIN CERTIFICATE") == CertificateNames.size());
    writeFile(ZUN::Defines::AppPath::to().trustedCertificate(), pem);
    // Written with CR LF line ends on purpose: archiveEntries() checks what the collector makes of
    // lines that already end that way. The IgnoreSSL value comes back in the summary.
    writeFile(ZUN::Defines::AppPath::to().defaultSettings(),
              "{\r\n    \"IgnoreSSL\": \"false\",\r\n    \"AuthToken\": \"SETTINGS-TOKEN-92be\"\r\n}\r\n");
}

// The archive's entries with their content.
QMap<QString, QByteArray> unpack(const QString& archive) {
    // Keys are paths relative to the archive's root, such as accounts/s3.json. A QMap keeps them
    // sorted, and archiveEntries() relies on that when it compares the key list.
    QMap<QString, QByteArray> entries;
    QTemporaryDir out;
    // A failed extraction gives an empty map, which initTestCase() turns into a failure.
    if (!QMiniZip::Archive::extractDir(archive, out.path()))
        return entries;
    // Hidden files must be listed too, or a wrongly collected .hidden.json would go unnoticed.
    QDirIterator it(out.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        entries.insert(QDir(out.path()).relativeFilePath(path), file.readAll());
    }
    return entries;
}

QString tempDir() {
    return QDir::tempPath();
}

} // namespace

// Holds the result of one collection for several tests. archiveEntries() compares m_bytes with the
// file on disk, so it must run before the tests that build the archive again.
class DiagnosticArchiveTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void maskAccountLine_data();
    void maskAccountLine();
    void maskConfigLine_data();
    void maskConfigLine();
    void maskPlanPassword_data();
    void maskPlanPassword();
    void copiesKeepModificationTime();
    void missingOrEmptyLogFolder();
    void timeZoneReport_data();
    void timeZoneReport();
    void localTimeZoneReportLayout();
    void failedFileEndsProcessWithoutLeftovers();

    void archiveEntries();
    void archiveHoldsNoSecret();
    void workingFolderIsPrivate();
    void archiveIsPrivateAndReplacesPlantedLink();
    void archiveCopyToExistingFileFails();
    // Stays last because it leaves ARCHIVE_FILE_NAME on a fallback name, while the tests before it
    // expect the usual one.
    void oldArchiveThatCannotBeRemoved();

private:
    // Entries of the first archive by relative path, read once in initTestCase().
    QMap<QString, QByteArray> m_entries;
    // The archive as GenerateLogsData() handed it back in memory, still compressed.
    QByteArray m_bytes;
    // The working folder's path from the first collection. The folder itself is gone by then; the
    // path is kept to check its form and its removal.
    QString m_workFolder;
};

// Sets up the home first, so that writeFixture() asks AppPath for folders after the move, then the
// database, then runs the collection. If a check here fails, Qt Test runs none of the other tests.
void DiagnosticArchiveTest::initTestCase() {
    useTemporaryHome();
    qputenv("USER", "tester");
    writeFixture();
    QVERIFY(ZUN::SQL::Database::init());

    StdoutCapture capture;
    GenerateLogsData(QStringLiteral("tester"), QStringLiteral("my message"), &m_bytes, QString());
    capture.text();
    // Copied now because copiesKeepModificationTime() and missingOrEmptyLogFolder() point
    // TMP_LOG_DIR at folders of their own and then clear it.
    m_workFolder = TMP_LOG_DIR;
    m_entries = unpack(ARCHIVE_FILE_NAME);
    QVERIFY(!m_entries.isEmpty());
}

// The rows pin the rule for accounts: a line that names a secret key keeps its text up to the
// first colon, and the rest becomes a blank and eight stars. The trailing comma goes with the
// value, so "SecretKey": "abc", ends as "SecretKey": ********.
void DiagnosticArchiveTest::maskAccountLine_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("quoted key and value")
        << QByteArray("    \"SecretKey\": \"abc\",") << QByteArray("    \"SecretKey\": ********");
    // Cutting at the last colon instead of the first would leave a:b: in the output.
    QTest::newRow("value with colons")
        << QByteArray("\"Password\": \"a:b:c\"") << QByteArray("\"Password\": ********");
    QTest::newRow("key without colon is kept") << QByteArray("SecretKey") << QByteArray("SecretKey");
    QTest::newRow("other key is kept")
        << QByteArray("\"AccessKey\": \"pub\"") << QByteArray("\"AccessKey\": \"pub\"");
    // Account keys are matched exactly, unlike the configuration keys in maskConfigLine_data(),
    // where proxyPASSWORD is masked too.
    QTest::newRow("letter case counts")
        << QByteArray("\"secretkey\": \"x\"") << QByteArray("\"secretkey\": \"x\"");
    // The masked line loses its comma but keeps its line break, so the lines around it stay where
    // they were.
    QTest::newRow("only the secret lines change")
        << QByteArray("{\n\"ApiKey\": \"k\",\n\"Name\": \"n\"\n}")
        << QByteArray("{\n\"ApiKey\": ********\n\"Name\": \"n\"\n}");
}

void DiagnosticArchiveTest::maskAccountLine() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expected);
    QCOMPARE(impl::hideSecretDataForAccount(source), expected);
}

// Configuration files get a wider rule: a telling word inside the key is enough, in either letter
// case, and the account keys count as well.
void DiagnosticArchiveTest::maskConfigLine_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("password in any case")
        << QByteArray("\"proxyPASSWORD\": \"p\"") << QByteArray("\"proxyPASSWORD\": ********");
    QTest::newRow("client secret") << QByteArray("\"oauthClientSecret\": \"s\"")
                                   << QByteArray("\"oauthClientSecret\": ********");
    // The match looks at the key alone. If it looked at the whole line, harmless settings such as
    // this mode would be lost from the report.
    QTest::newRow("a value naming a secret is not a key")
        << QByteArray("\"mode\": \"token\"") << QByteArray("\"mode\": \"token\"");
    QTest::newRow("account keys too")
        << QByteArray("\"ApplicationKey\": \"k\"") << QByteArray("\"ApplicationKey\": ********");
}

void DiagnosticArchiveTest::maskConfigLine() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expected);
    QCOMPARE(impl::hideSecretDataForConfig(source), expected);
}

// Plans are masked as XML text: the content of each EncryptionPassword element becomes five stars
// while the tags around it stay.
void DiagnosticArchiveTest::maskPlanPassword_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two passwords") << QString::fromUtf8(TwoPasswordPlan)
                                   << QString::fromUtf8(TwoPasswordPlan)
                                          .replace(QStringLiteral("PLAN-PASSWORD-A"), QStringLiteral("*****"))
                                          .replace(QStringLiteral("PLAN-PASSWORD-B"),
                                                   QStringLiteral("*****"));
    QTest::newRow("self-closing element is kept")
        << QString::fromUtf8(SelfClosingPlan) << QString::fromUtf8(SelfClosingPlan);
    QTest::newRow("no password element") << QStringLiteral("<a>b</a>") << QStringLiteral("<a>b</a>");
}

void DiagnosticArchiveTest::maskPlanPassword() {
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QCOMPARE(impl::hideEncryptionPassword(source), expected);
}

// Calls the three collecting steps directly on a folder of its own, with the subfolders they write
// to made beforehand, and compares the times of the copies with SourceTime.
void DiagnosticArchiveTest::copiesKeepModificationTime() {
    QTemporaryDir base(tempDir() + QStringLiteral("/BackupLogs_XXXXXX"));
    TMP_LOG_DIR = base.path();
    QVERIFY(QDir().mkpath(TMP_LOG_DIR + QStringLiteral("/accounts")));
    QVERIFY(QDir().mkpath(TMP_LOG_DIR + QStringLiteral("/plans")));
    QVERIFY(QDir().mkpath(TMP_LOG_DIR + QStringLiteral("/logs")));
    impl::getAccounts();
    impl::getPlans();
    impl::getLogs();
    // s3.json and two.zun reach the archive with masked content, so they are written anew rather
    // than copied, and the source's time has to be put on them explicitly.
    const QStringList copies{QStringLiteral("accounts/s3.json"), QStringLiteral("plans/two.zun"),
                             QStringLiteral("plans/empty.zun"), QStringLiteral("logs/old.log~")};
    for (const QString& copy : copies)
        QCOMPARE(QFileInfo(TMP_LOG_DIR + QLatin1Char('/') + copy).lastModified().toUTC(), SourceTime);
    // base deletes its folder at the end of this function, so the shared variable must not go on
    // naming it.
    TMP_LOG_DIR.clear();
}

// Covers two states in turn: first the log folder does not exist, then it exists but is empty. In
// both, getLogs() leaves a file named LOG that gives the reason, so the reader of an archive can
// tell the two apart.
void DiagnosticArchiveTest::missingOrEmptyLogFolder() {
    const QString logs = ZUN::Defines::AppPath::to().logs();
    const QString aside = logs + QStringLiteral(".aside");
    QVERIFY(QDir().rename(logs, aside));
    QTemporaryDir base(tempDir() + QStringLiteral("/BackupLogs_XXXXXX"));
    TMP_LOG_DIR = base.path();
    QVERIFY(QDir().mkpath(TMP_LOG_DIR + QStringLiteral("/logs")));
    QFile log(TMP_LOG_DIR + QStringLiteral("/logs/LOG"));

    impl::getLogs();
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("no dirs with logs"));
    log.close();

    // The second call must replace the first text: appending would give both messages in one file
    // and fail the exact comparison below.
    QVERIFY(QDir().mkpath(logs));
    impl::getLogs();
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("no logs in dir"));
    log.close();

    // The empty folder has to go before the fixture's folder can take its name back, as the
    // collections of later tests read from it.
    QVERIFY(QDir(logs).removeRecursively());
    QVERIFY(QDir().rename(aside, logs));
    TMP_LOG_DIR.clear();
}

// A report is taken from the program only if it exits with 0 and prints something. The row that
// prints "partial" and exits with 1 shows that output from a failed run is thrown away.
void DiagnosticArchiveTest::timeZoneReport_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("fromProgram");
    QTest::newRow("program answers") << QByteArray("#!/bin/sh\necho 'Time zone: Test/Zone'\n") << true;
    QTest::newRow("program fails") << QByteArray("#!/bin/sh\necho partial; exit 1\n") << false;
    QTest::newRow("program prints nothing") << QByteArray("#!/bin/sh\nexit 0\n") << false;
}

// Places a script named timedatectl in a folder at the front of PATH, so that getTimeZoneInfo()
// finds it before a real one.
void DiagnosticArchiveTest::timeZoneReport() {
    QFETCH(QByteArray, script);
    QFETCH(bool, fromProgram);
    QTemporaryDir bin;
    QFile program(bin.filePath(QStringLiteral("timedatectl")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write(script);
    // Closed before it is run, because Linux refuses to execute a file that is still open for
    // writing, and because buffered text would be missing.
    program.close();
    QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    const QByteArray report = getTimeZoneInfo();
    // PATH is put back before the checks, since a failing check returns from the function at once
    // and would leave the script's folder in PATH for later tests.
    qputenv("PATH", path);
    if (fromProgram)
        QCOMPARE(report, QByteArray("Time zone: Test/Zone\n"));
    else
        QVERIFY2(report.startsWith("Local time: "), report.constData());
}

// Formats a fixed UTC moment. The universal line can be compared exactly, while the local line and
// the zone depend on the machine and are checked by shape alone.
void DiagnosticArchiveTest::localTimeZoneReportLayout() {
    const QDateTime moment(QDate(2024, 1, 31), QTime(23, 59, 59), Qt::UTC);
    const QString report = QString::fromUtf8(localTimeZoneInfo(moment));
    const QRegularExpression layout(
        QStringLiteral("^Local time: \\w+ \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\S+\\n"
                       "Universal time: \\w+ 2024-01-31 23:59:59 UTC\\n"
                       "Time zone: .+ \\(.+, [+-]\\d{4}\\)\\n$"));
    QVERIFY2(layout.match(report).hasMatch(), qPrintable(report));
    // An offset of zero counts as positive: a machine on UTC must print +0000, and one five hours
    // behind, with an offset of -18000 seconds, a minus sign.
    const int offset = moment.toLocalTime().offsetFromUtc();
    QVERIFY(report.contains(offset >= 0 ? QStringLiteral(", +") : QStringLiteral(", -")));
}

// Expects a write failure to remove the working folder and end the process with code 1.
void DiagnosticArchiveTest::failedFileEndsProcessWithoutLeftovers() {
    // The collector ends its process: run it in a child of this test program (see main()).
    const QString folder = tempDir() + QStringLiteral("/BackupLogs_{00000000-0000-0000-0000-00000000dead}");
    // The subfolder makes the working folder non-empty, so plain removal of an empty folder would
    // not be enough to pass.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/other")));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZUN_TEST_FAILING_WORK_FOLDER"), folder);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // main() returns 0 if writeToFile() comes back, so 1 shows that the process ended inside that
    // call.
    QCOMPARE(child.exitCode(), 1);
    QVERIFY(!QFileInfo::exists(folder));
}

// Examines the first collection: the paths, the full list of entries and samples of their content.
// It reads the archive from disk as well, so no other collection may have run since.
void DiagnosticArchiveTest::archiveEntries() {
    QCOMPARE(ARCHIVE_FILE_NAME, tempDir() + QStringLiteral("/zunData_logs.zip"));
    QVERIFY(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(tempDir()) +
                               QStringLiteral("/BackupLogs_\\{[0-9a-f-]{36}\\}$"))
                .match(m_workFolder)
                .hasMatch());
    QVERIFY(!QFileInfo::exists(m_workFolder));
    QFile archive(ARCHIVE_FILE_NAME);
    QVERIFY(archive.open(QIODevice::ReadOnly));
    QCOMPARE(m_bytes, archive.readAll());

    // Sorted like the keys of a QMap, since the comparison depends on order. The certificates are
    // numbered from 1 in the order of the PEM file, which keeps the two named Same apart as 2.Same
    // and 3.Same. The expected name of the first one comes from safeFileName() itself, so its
    // exact spelling is not fixed here.
    const QStringList expected{
        QStringLiteral("accounts/azure.json"),
        QStringLiteral("accounts/b2.json"),
        QStringLiteral("accounts/google.json"),
        QStringLiteral("accounts/openstack.json"),
        QStringLiteral("accounts/s3.json"),
        QStringLiteral("accounts/sftp.json"),
        QStringLiteral("logs/CommandLineV2.log"),
        QStringLiteral("logs/old.log~"),
        QStringLiteral("other/certs/1.%1").arg(ZUN::CLI::Ssl::safeFileName(QStringLiteral("../up"))),
        QStringLiteral("other/certs/2.Same"),
        QStringLiteral("other/certs/3.Same"),
        QStringLiteral("other/cpuinfo"),
        QStringLiteral("other/defaultSettings.conf"),
        QStringLiteral("other/df"),
        QStringLiteral("other/free"),
        QStringLiteral("other/ls"),
        QStringLiteral("other/mount"),
        QStringLiteral("other/network"),
        QStringLiteral("other/ps_aux"),
        QStringLiteral("other/timezoninfo"),
        QStringLiteral("other/trusted.pem"),
        QStringLiteral("other/ulimit"),
        QStringLiteral("other/zunData.conf"),
        QStringLiteral("plans/empty.zun"),
        QStringLiteral("plans/two.zun"),
        QStringLiteral("summary"),
    };
    // The log of this very process may lie in the same folder. Its name is taken out before the
    // comparison, and removeAll() does nothing if it is absent.
    QStringList names = m_entries.keys();
    names.removeAll(QStringLiteral("logs/") +
                    QFileInfo(KOR::LogManager::instance()->logFilePath()).fileName());
    QCOMPARE(names, expected);

    const QString summary = QString::fromUtf8(m_entries.value(QStringLiteral("summary")));
    QVERIFY(summary.startsWith(QStringLiteral("Product information")));
    // The keys are padded to a common width, so the patterns allow for one or more blanks before
    // the colon.
    QVERIFY(summary.contains(QRegularExpression(QStringLiteral("\\r\\n\\tLog message +: my message\\r\\n"))));
    QVERIFY(summary.contains(QRegularExpression(QStringLiteral("\\r\\n\\tLog user +: tester\\r\\n"))));
    QVERIFY(summary.contains(QRegularExpression(QStringLiteral("\\r\\n\\tIgnore SSL +: false\\r\\n"))));
    QVERIFY(!m_entries.contains(QStringLiteral("other/agentOptions")));

    QCOMPARE(m_entries.value(QStringLiteral("plans/empty.zun")), SelfClosingPlan);
    // Account files keep their bare LF line ends, unlike the configuration files checked below,
    // which end in CR LF.
    QVERIFY(m_entries.value(QStringLiteral("accounts/sftp.json")).contains("\"Password\": ********\n"));
    // Lines that already end in CR LF gain a second CR; the others get CR LF.
    QVERIFY(m_entries.value(QStringLiteral("other/defaultSettings.conf"))
                .contains("\"IgnoreSSL\": \"false\",\r\r\n"));
    QVERIFY(
        m_entries.value(QStringLiteral("other/zunData.conf")).contains("\"proxyPassword\": ********\r\n"));
    QVERIFY(m_entries.value(QStringLiteral("other/ls"))
                .startsWith("***********************************\r\nls -alh " +
                            ZUN::Defines::AppPath::to().root().toUtf8() + "/\r\n"));
    QVERIFY(m_entries.value(QStringLiteral("other/cpuinfo")).startsWith("********** lscpu: *********\n"));
    QVERIFY(m_entries.value(QStringLiteral("other/network"))
                .startsWith("********** Network: ***********\n*** resolv.conf: ***\n\n"));
    // What the machine reports about its time zone cannot be known here, so it is enough that the
    // entry is not blank.
    QVERIFY(!m_entries.value(QStringLiteral("other/timezoninfo")).trimmed().isEmpty());
}

// Looks at the unpacked entries because compression would hide a secret from a plain search, and
// then at the raw bytes, which also covers names and data stored without compression.
void DiagnosticArchiveTest::archiveHoldsNoSecret() {
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        for (const QString& secret : Secrets)
            QVERIFY2(!it.value().contains(secret.toUtf8()),
                     qPrintable(it.key() + QStringLiteral(" holds ") + secret));
    }
    for (const QString& secret : Secrets)
        QVERIFY(!m_bytes.contains(secret.toUtf8()));
}

// The script's output lands in other/cpuinfo below the heading, so the entry must read 700: access
// for the owner and nobody else.
void DiagnosticArchiveTest::workingFolderIsPrivate() {
    // A stand-in for lscpu reports the mode of the working folder while the collection runs.
    QTemporaryDir bin;
    QFile program(bin.filePath(QStringLiteral("lscpu")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    // The pattern must match just the current working folder. A leftover BackupLogs_ folder from
    // an earlier test would add a second line and fail the exact comparison.
    program.write("#!/bin/sh\nstat -c %a \"$TMPDIR\"/BackupLogs_*\n");
    program.close();
    QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    QByteArray bytes;
    StdoutCapture capture;
    GenerateLogsData(QStringLiteral("tester"), QString(), &bytes, QString());
    capture.text();
    qputenv("PATH", path);
    QCOMPARE(unpack(ARCHIVE_FILE_NAME).value(QStringLiteral("other/cpuinfo")),
             QByteArray("********** lscpu: *********\n700\n"));
}

// Puts a symbolic link to another file where the archive belongs. The collector must replace the
// link with a regular file, not write through it.
void DiagnosticArchiveTest::archiveIsPrivateAndReplacesPlantedLink() {
    const QString victim = tempDir() + QStringLiteral("/victim");
    {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("untouched");
    }
    // Needs the archive that the test before this one left behind; remove() fails if there is no
    // file.
    QVERIFY(QFile::remove(ARCHIVE_FILE_NAME));
    QVERIFY(QFile::link(victim, ARCHIVE_FILE_NAME));

    QByteArray bytes;
    StdoutCapture capture;
    GenerateLogsData(QStringLiteral("tester"), QString(), &bytes, QString());
    capture.text();

    const QFileInfo archive(ARCHIVE_FILE_NAME);
    QVERIFY(!archive.isSymLink());
    QVERIFY(archive.isFile());
    // Picks out the read and write bits of group and others, and expects none of them to be set.
    QCOMPARE(archive.permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    QFile file(victim);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("untouched"));
    // PK are the first two bytes of a zip file, so the caller still got a real archive.
    QVERIFY(bytes.startsWith("PK"));
}

// Asks for a copy to a path that is already taken. The call must return false, print the system's
// text for EEXIST and leave the existing file as it was.
void DiagnosticArchiveTest::archiveCopyToExistingFileFails() {
    const QString target = tempDir() + QStringLiteral("/existing.zip");
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    QByteArray bytes;
    StdoutCapture capture;
    const bool copied = GenerateLogsData(QStringLiteral("tester"), QString(), &bytes, target);
    const QByteArray printed = capture.text();
    QVERIFY(!copied);
    QCOMPARE(printed,
             "Can't save logs to: " + target.toUtf8() + ": " + qt_error_string(EEXIST).toUtf8() + "\n");
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("mine"));
    // The archive in the temporary folder was only the source of the copy: it goes either way.
    QVERIFY(!QFileInfo::exists(ARCHIVE_FILE_NAME));
    QVERIFY(!QFileInfo::exists(TMP_LOG_DIR));
}

// A folder with content stands at the archive's usual path, which removing a single file cannot
// clear. The collector must ask the user to remove it and write to a new name with a UUID instead.
void DiagnosticArchiveTest::oldArchiveThatCannotBeRemoved() {
    // Taken before the run, because the collector changes ARCHIVE_FILE_NAME to the fallback name.
    const QString old = ARCHIVE_FILE_NAME;
    // The result is ignored: archiveCopyToExistingFileFails() leaves no archive behind, so there
    // is usually nothing to remove. A file left here would keep mkpath() from making the folder.
    QFile::remove(old);
    QVERIFY(QDir().mkpath(old + QStringLiteral("/inside")));

    QByteArray bytes;
    StdoutCapture capture;
    GenerateLogsData(QStringLiteral("tester"), QString(), &bytes, QString());
    const QByteArray printed = capture.text();

    QCOMPARE(printed, "Please remove old logs manually on path:" + old.toUtf8() + "\n");
    QVERIFY(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(tempDir()) +
                               QStringLiteral("/BackupLogsArch_\\{[0-9a-f-]{36}\\}\\.zip$"))
                .match(ARCHIVE_FILE_NAME)
                .hasMatch());
    QVERIFY(QFileInfo(ARCHIVE_FILE_NAME).isFile());
    QVERIFY(bytes.startsWith("PK"));
    QDir(old).removeRecursively();
}

// Runs the tests, or, when the variable is set, acts as the child of
// failedFileEndsProcessWithoutLeftovers() and makes one write that has to fail because its folder
// does not exist. The variable must stay unset in a normal run, or no test is executed.
int main(int argc, char** argv) {
    const QString failingFolder = qEnvironmentVariable("ZUN_TEST_FAILING_WORK_FOLDER");
    if (!failingFolder.isEmpty()) {
        TMP_LOG_DIR = failingFolder;
        impl::writeToFile(QStringLiteral("no/such/folder/file"), "x");
        return 0;
    }
    QCoreApplication application(argc, argv);
    DiagnosticArchiveTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_diagnosticarchive.moc"
