#include "CliRun.h"
#include "LocalCloudServer.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QtTest>

#include <csignal>

// SIGINT and SIGTERM against both real programs while they wait: for a storage server that has
// taken the request and does not answer, and for the backup service. The test sends the signal once
// the wait has begun (the server holds the request, or the journal the service's), never after a
// pause. A wait the signal cuts short is no failure: the run ends with 130 or 143, prints nothing
// past what every run prints (the welcome and its closing line end), and nothing is stored.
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

} // namespace

class TestSignalDuringWait : public QObject {
    Q_OBJECT
private slots:
    void signalDuringStorageCheckIsNotReportedAsNoAnswer_data();
    void signalDuringStorageCheckIsNotReportedAsNoAnswer();
    void signalDuringServiceLookupIsNotReportedAsMalformedReply_data();
    void signalDuringServiceLookupIsNotReportedAsMalformedReply();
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

QTEST_GUILESS_MAIN(TestSignalDuringWait)
#include "tst_signal_during_wait.moc"
