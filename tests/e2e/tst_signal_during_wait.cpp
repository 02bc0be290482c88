#include "CliRun.h"
#include "LocalCloudServer.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

// SIGINT and SIGTERM against both real programs while they wait: for a storage server, the
// report-issue service or the product feed that has taken the request and does not answer, for the
// backup service, and for a diagnostic program that does not end. The test sends the signal once the
// wait has begun (the server holds the request, the journal the service's, the program has said it
// runs), never after a pause. A wait the signal cuts short is no failure: the run ends with 130 or 143,
// prints nothing past what every run prints (the welcome and its closing line end), and nothing is stored.
namespace {

const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n");
const QString AccessKey = QStringLiteral("AKIAEXAMPLE");
const QString SecretKey = QStringLiteral("wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY");

// A storage server that takes every request and answers none until the test is over.
class SilentServer {
public:
    SilentServer()
        : m_server([this](const LocalCloudServer::Request&) {
            // Bounded, so that a test that fails still ends; the run under test is over long before.
            m_release.tryAcquire(1, 60000);
            return LocalCloudServer::Answer{503, QByteArray()};
        }) {}
    ~SilentServer() { m_release.release(1000); }
    bool listen() { return m_server.listen(); }
    QString baseUrl() const { return m_server.baseUrl(); }
    bool received() const { return !m_server.requests().isEmpty(); }

private:
    QSemaphore m_release;
    LocalCloudServer m_server;
};

struct Signal {
    const char* name;
    int number;
    int status;
};
const Signal Signals[] = {{"SIGINT", SIGINT, 130}, {"SIGTERM", SIGTERM, 143}};

QStringList storedAccounts(const CliRun& run) {
    return QDir(run.path(QStringLiteral("accounts"))).entryList(QDir::Files, QDir::Name);
}

QStringList planFiles(const CliRun& run) {
    return QDir(run.path(QStringLiteral("plans"))).entryList(QDir::Files, QDir::Name);
}

// Everything in a folder, hidden entries included.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void standaloneConfig(const CliRun& run, const QString& reportIssueUrl) {
    run.writeJson(QStringLiteral("config/zunData.conf"), QJsonObject{{"mode", "standalone"},
                                                                     {"supportEmail", "help@example.com"},
                                                                     {"reportIssueUrl", reportIssueUrl}});
}

// Stand-ins, first on PATH, for the programs the diagnostic collection runs. Each notes its name in
// a list when it starts and ends at once, except the one that is to hang: it notes its name and its
// process id, and then waits until it is killed.
class DiagnosticPrograms {
public:
    explicit DiagnosticPrograms(const QString& hanging) {
        const QString names[] = {"ps",    "free", "mount",    "ls",         "df",
                                 "lscpu", "cat",  "ifconfig", "timedatectl"};
        for (const QString& name : names) {
            QString script = QStringLiteral("#!/bin/sh\necho %1 >> '%2'\n").arg(name, startedList());
            if (name == hanging)
                script +=
                    QStringLiteral("echo $$ > '%1.part'\n/bin/mv '%1.part' '%1'\nexec /bin/sleep 1000\n")
                        .arg(pidFile());
            QFile file(m_folder.filePath(name));
            if (file.open(QIODevice::WriteOnly))
                file.write(script.toUtf8());
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    // The one that hangs may outlive a run that failed to stop it: it ends with the test.
    ~DiagnosticPrograms() {
        if (hangingRuns())
            ::kill(hangingPid(), SIGKILL);
    }
    QString path() const { return m_folder.path() + QLatin1Char(':') + qEnvironmentVariable("PATH"); }
    bool hangs() const { return hangingPid() > 0; }
    bool hangingRuns() const { return hangs() && (::kill(hangingPid(), 0) == 0 || errno != ESRCH); }
    QStringList started() const {
        QFile file(startedList());
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString startedList() const { return m_folder.filePath(QStringLiteral("started.list")); }
    QString pidFile() const { return m_folder.filePath(QStringLiteral("hanging.pid")); }
    pid_t hangingPid() const {
        QFile file(pidFile());
        return file.open(QIODevice::ReadOnly) ? static_cast<pid_t>(file.readAll().trimmed().toInt()) : 0;
    }

    QTemporaryDir m_folder;
};

} // namespace

class TestSignalDuringWait : public QObject {
    Q_OBJECT
private slots:
    void signalDuringStorageCheckIsNotReportedAsNoAnswer_data();
    void signalDuringStorageCheckIsNotReportedAsNoAnswer();
    void signalDuringServiceLookupIsNotReportedAsMalformedReply_data();
    void signalDuringServiceLookupIsNotReportedAsMalformedReply();
    void signalDuringDiagnosticProgramLeavesNoArchive_data();
    void signalDuringDiagnosticProgramLeavesNoArchive();
    void signalDuringLogSendIsNotReportedAsFailedSend_data();
    void signalDuringLogSendIsNotReportedAsFailedSend();
    void signalDuringUpdateCheckIsNotReportedAsFailedCheck_data();
    void signalDuringUpdateCheckIsNotReportedAsFailedCheck();
    void networkRunStartsNoSystemBusThread_data();
    void networkRunStartsNoSystemBusThread();
};

void TestSignalDuringWait::signalDuringStorageCheckIsNotReportedAsNoAnswer_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments"); // the endpoint follows
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("status");
    const QStringList v2{"account", "add", "s3compatible", "-n", "s3",   "-a", AccessKey, "-s",
                         SecretKey, "-b",  "alpha",        "-v", "AWS4", "-p", "host1",   "-e"};
    const QStringList classic{"addaccount", "-st", "s3compatible", "-d",  "s3",   "-ac",  AccessKey, "-sk",
                              SecretKey,    "-c",  "alpha",        "-bp", "host", "-ssl", "no",      "-ep"};
    for (const Signal& signal : Signals) {
        QTest::newRow(qPrintable(QStringLiteral("zunV2 account add, ") + QLatin1String(signal.name)))
            << "zunV2" << v2 << signal.number << signal.status;
        QTest::newRow(qPrintable(QStringLiteral("zun addaccount, ") + QLatin1String(signal.name)))
            << "zun" << classic << signal.number << signal.status;
    }
}

// Before, zunV2 printed "Check cloud config operation finished with error:No answer from ... within
// 30 s." and zun the same text and "Fail": a time-out that never happened.
void TestSignalDuringWait::signalDuringStorageCheckIsNotReportedAsNoAnswer() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, signalNumber);
    QFETCH(int, status);
    SilentServer server;
    QVERIFY(server.listen());
    CliRun run;
    const CliRun::Result r = run.signalledWhen(
        program, arguments << server.baseUrl(), [&server] { return server.received(); }, signalNumber);
    QVERIFY2(server.received(), r.out.constData());
    QVERIFY2(r.finished, "the run did not end");
    QCOMPARE(r.stdoutText().split('\n'), (Welcome + QStringLiteral("\n")).split('\n'));
    QCOMPARE(r.status, status);
    QCOMPARE(storedAccounts(run), QStringList());
}

void TestSignalDuringWait::signalDuringServiceLookupIsNotReportedAsMalformedReply_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("status");
    for (const Signal& signal : Signals) {
        QTest::newRow(qPrintable(QStringLiteral("zun editbackupplan, ") + QLatin1String(signal.name)))
            << "zun" << QStringList{"editbackupplan", "-n", "Docs"} << "PlanGetList" << signal.number
            << signal.status;
    }
}

// Before, zun printed "Local command reply format error" and "Wrong plan name specified": it read
// the reply of a lookup the signal had cut short.
void TestSignalDuringWait::signalDuringServiceLookupIsNotReportedAsMalformedReply() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, request);
    QFETCH(int, signalNumber);
    QFETCH(int, status);
    CliRun run;
    run.setScript(QJsonObject());
    run.addAccount(QStringLiteral("Local"));
    QCOMPARE(run.zunV2({"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "/", "-n", "Docs", "-c"})
                 .status,
             0);
    const QStringList before = planFiles(run);
    const QByteArray stored = run.readFile(QStringLiteral("plans/") + before.value(0));
    QFile::remove(run.path(QStringLiteral("service/journal.jsonl")));
    // The lookup is answered long after the test is over.
    run.script(request, QJsonArray{QJsonObject{{QStringLiteral("delay"), 50000}}});
    const CliRun::Result r = run.signalledAt(program, arguments, request, signalNumber);
    QVERIFY2(run.journalNames().contains(request), r.out.constData());
    QVERIFY2(r.finished, "the run did not end");
    QCOMPARE(r.stdoutText().split('\n'), (Welcome + QStringLiteral("\n")).split('\n'));
    QCOMPARE(r.status, status);
    QCOMPARE(planFiles(run), before);
    QCOMPARE(run.readFile(QStringLiteral("plans/") + before.value(0)), stored);
}

void TestSignalDuringWait::signalDuringDiagnosticProgramLeavesNoArchive_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments"); // a folder to save into follows where the command takes one
    QTest::addColumn<bool>("saves");
    QTest::addColumn<QString>("hanging");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("status");
    struct Command {
        const char* name;
        const char* program;
        QStringList arguments;
        bool saves;
    };
    const Command commands[] = {
        {"zunV2 feedback save-log", "zunV2", {"feedback", "save-log", "-p"}, true},
        {"zun savelog", "zun", {"savelog", "-p"}, true},
        {"zunV2 feedback send-log",
         "zunV2",
         {"feedback", "send-log", "-u", "Ann", "-e", "ann@example.com"},
         false},
        {"zun sendlog", "zun", {"sendlog", "-u", "Ann", "-e", "ann@example.com"}, false},
    };
    // The process list is the first program of the collection; df runs after several others.
    for (const Command& command : commands) {
        for (const char* hanging : {"ps", "df"}) {
            for (const Signal& signal : Signals) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 hangs, %3")
                                             .arg(QLatin1String(command.name), QLatin1String(hanging),
                                                  QLatin1String(signal.name))))
                    << command.program << command.arguments << command.saves << hanging << signal.number
                    << signal.status;
            }
        }
    }
}

// The signal stops the program the collection waits for, and no later one starts. Before, what had
// been collected was still packed: the log send's archive stayed in the temporary folder, where
// nobody was told of it.
void TestSignalDuringWait::signalDuringDiagnosticProgramLeavesNoArchive() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, saves);
    QFETCH(QString, hanging);
    QFETCH(int, signalNumber);
    QFETCH(int, status);
    DiagnosticPrograms programs(hanging);
    CliRun run;
    // Nothing goes out: the send never begins.
    standaloneConfig(run, QStringLiteral("http://127.0.0.1:9/ReportIssue"));
    run.setEnv(QStringLiteral("PATH"), programs.path());
    const QString folder = run.path(QStringLiteral("saved"));
    if (saves)
        arguments << folder;
    const CliRun::Result r = run.signalledWhen(
        program, arguments, [&programs] { return programs.hangs(); }, signalNumber);
    QVERIFY2(programs.hangs(), r.out.constData());
    QVERIFY2(r.finished, "the run did not end");
    QCOMPARE(r.stdoutText().split('\n'), (Welcome + QStringLiteral("\n")).split('\n'));
    QCOMPARE(r.status, status);
    // The program the run waited for is stopped, and none is started after it.
    QVERIFY(!programs.hangingRuns());
    const QStringList started = programs.started();
    QCOMPARE(started.indexOf(hanging), started.size() - 1);
    // Neither an archive nor the working folder stays behind.
    QCOMPARE(entriesOf(folder), QStringList());
    QCOMPARE(entriesOf(run.tmp()), QStringList());
}

void TestSignalDuringWait::signalDuringLogSendIsNotReportedAsFailedSend_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // after the welcome; @TMP@ is the temporary folder
    QTest::addColumn<QStringList>("kept"); // in the temporary folder
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("status");
    const QStringList v2{"feedback", "send-log", "-u", "Ann", "-e", "ann@example.com"};
    const QStringList classic{"sendlog", "-u", "Ann", "-e", "ann@example.com"};
    const QString sending = QStringLiteral("Sending logs to server...\n");
    // Asked for, the archive is kept, and the user told where, before it is sent.
    const QString told = QStringLiteral("Diagnostic logs are saved to @TMP@/zunData_logs.zip, please send "
                                        "the file to help@example.com manually\n");
    const QStringList archive{"zunData_logs.zip"};
    for (const Signal& signal : Signals) {
        const QString name = QLatin1String(signal.name);
        // zunV2 ends the welcome with an empty line, zun ends its run with one.
        QTest::newRow(qPrintable(QStringLiteral("zunV2 feedback send-log, ") + name))
            << "zunV2" << v2 << QStringLiteral("\n") + sending << QStringList() << signal.number
            << signal.status;
        QTest::newRow(qPrintable(QStringLiteral("zun sendlog, ") + name))
            << "zun" << classic << sending + QStringLiteral("\n") << QStringList() << signal.number
            << signal.status;
        QTest::newRow(qPrintable(QStringLiteral("zunV2 feedback send-log, kept, ") + name))
            << "zunV2" << v2 + QStringList{"-l", "true"} << QStringLiteral("\n") + told + sending << archive
            << signal.number << signal.status;
        QTest::newRow(qPrintable(QStringLiteral("zun sendlog, kept, ") + name))
            << "zun" << classic + QStringList{"-l"} << told + sending + QStringLiteral("\n") << archive
            << signal.number << signal.status;
    }
}

// The report-issue service takes the report and does not answer before the signal. Before, the
// send cut short left in the temporary folder an archive nobody was told of.
void TestSignalDuringWait::signalDuringLogSendIsNotReportedAsFailedSend() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QFETCH(QStringList, kept);
    QFETCH(int, signalNumber);
    QFETCH(int, status);
    SilentServer server;
    QVERIFY(server.listen());
    CliRun run;
    standaloneConfig(run, server.baseUrl() + QStringLiteral("/ReportIssue"));
    const CliRun::Result r = run.signalledWhen(
        program, arguments, [&server] { return server.received(); }, signalNumber);
    QVERIFY2(server.received(), r.out.constData());
    QVERIFY2(r.finished, "the run did not end");
    QCOMPARE(r.stdoutText().split('\n'),
             (Welcome + expected.replace(QStringLiteral("@TMP@"), run.tmp())).split('\n'));
    QCOMPARE(r.status, status);
    QCOMPARE(entriesOf(run.tmp()), kept);
}

void TestSignalDuringWait::signalDuringUpdateCheckIsNotReportedAsFailedCheck_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("status");
    for (const Signal& signal : Signals) {
        const QString name = QLatin1String(signal.name);
        QTest::newRow(qPrintable(QStringLiteral("zunV2 check_update, ") + name))
            << "zunV2" << QStringList{"check_update"} << signal.number << signal.status;
        QTest::newRow(qPrintable(QStringLiteral("zun checknewversion, ") + name))
            << "zun" << QStringList{"checknewversion", "-i"} << signal.number << signal.status;
    }
}

// A check cut short has read no feed: it says neither "Current version is up to date." nor that the
// check failed.
void TestSignalDuringWait::signalDuringUpdateCheckIsNotReportedAsFailedCheck() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, signalNumber);
    QFETCH(int, status);
    SilentServer server;
    QVERIFY(server.listen());
    CliRun run;
    run.writeJson(QStringLiteral("config/zunData.conf"),
                  QJsonObject{{"productInfoUrl", server.baseUrl() + QStringLiteral("/feed.json")}});
    const CliRun::Result r = run.signalledWhen(
        program, arguments, [&server] { return server.received(); }, signalNumber);
    QVERIFY2(server.received(), r.out.constData());
    QVERIFY2(r.finished, "the run did not end");
    QCOMPARE(r.stdoutText().split('\n'), (Welcome + QStringLiteral("\n")).split('\n'));
    QCOMPARE(r.status, status);
}

void TestSignalDuringWait::networkRunStartsNoSystemBusThread_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("zunV2 check_update") << "zunV2" << QStringList{"check_update"};
    QTest::newRow("zun checknewversion") << "zun" << QStringList{"checknewversion", "-i"};
}

// The request's network access manager loads no bearer plugin: the ConnMan and NetworkManager ones
// open the system bus through a thread of Qt's D-Bus module, which a run cut short by a signal at
// the wrong moment left behind. The run's file opens are watched with strace.
void TestSignalDuringWait::networkRunStartsNoSystemBusThread() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QSKIP("strace is not installed");
    LocalCloudServer server([](const LocalCloudServer::Request&) {
        return LocalCloudServer::Answer{503, {}};
    });
    QVERIFY(server.listen());
    CliRun run;
    run.writeJson(QStringLiteral("config/zunData.conf"),
                  QJsonObject{{"productInfoUrl", server.baseUrl() + QStringLiteral("/feed.json")}});
    const QString log = run.tmp() + QStringLiteral("/openat.log");
    const CliRun::Result r =
        run.run(QStringLiteral("strace"),
                QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), log,
                            QStringLiteral("-e"), QStringLiteral("trace=openat"), programPath(program)} +
                    arguments,
                QByteArray(), 60000);
    QVERIFY(r.finished);
    if (r.err.contains("ptrace"))
        QSKIP(r.err.constData());
    QVERIFY2(!server.requests().isEmpty(), r.out.constData());
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList opened;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.contains("/bearer/") || line.contains("libQt5DBus"))
            opened << QString::fromUtf8(line);
    }
    QCOMPARE(opened, QStringList());
}

QTEST_GUILESS_MAIN(TestSignalDuringWait)
#include "tst_signal_during_wait.moc"
