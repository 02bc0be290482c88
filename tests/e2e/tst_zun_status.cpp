#include "CliRun.h"

#include <QJsonArray>
#include <QtTest>

// zun status against the demo plan: the first pass, the lines the service's notifications
// cause, and the end by SIGINT. The refresh period is one second; the test waits for the lines it
// expects, not for a time.
namespace {

const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n");
const QString PlanId = QStringLiteral("{d3e0c1a5-7b2f-4c8e-9a61-5f4b2e8d7c10}");

QString line(int progress, const QString& elapsed) {
    return QStringLiteral("{\"BytesSent\":0,\"DataSize\":0,\"ElapsedTime\":\"%1\",\"FailedFileCount\":0,"
                          "\"FilesInProgress\":0,\"LastRunTime\":\"\",\"Mode\":\"Unknown\",\"PlanID\":\"%2\","
                          "\"Progress\":%3,\"ScannedFileCount\":0,\"ScannedFileSize\":0,\"Speed\":0,"
                          "\"TotalFileCount\":0,\"UploadedFileCount\":0,\"UploadedFileSize\":0}\n")
        .arg(elapsed, PlanId)
        .arg(progress);
}

} // namespace

class TestZunStatus : public QObject {
    Q_OBJECT
private slots:
    void followsNotificationsUntilInterrupted_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("head");
        QTest::newRow("text mode") << QStringList{"status", "-r", "1"} << Welcome;
        QTest::newRow("JSON mode, -refresh")
            << QStringList{"STATUS", "-json", "-refresh", "1"}
            << QStringLiteral("Content-Type: application/json; charset=UTF-8\n\n");
    }

    void followsNotificationsUntilInterrupted() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, head);
        CliRun run(QStringLiteral("demo-plans"));
        run.setScript(QJsonObject{
            {QStringLiteral("notifications"),
             QJsonArray{QJsonObject{
                 {"type", "{08e30daa-82eb-4da9-aff9-aa3d88199386}"},
                 {"message", QJsonObject{{"PlanID", PlanId}, {"Progress", 64}, {"ElapsedTime", "00:00:09"}}},
                 {"delay", 10}}}}});
        const QString expected = head + line(0, QString()) + line(64, QStringLiteral("00:00:09"));
        const CliRun::Result result = run.zunInterrupted(arguments, [&expected](const QByteArray& out) {
            return QString::fromUtf8(out).size() >= expected.size();
        });
        QVERIFY(result.finished);
        const QString tail = head == Welcome ? QStringLiteral("\n") : QString();
        QCOMPARE(result.stdoutText().split('\n'), (expected + tail).split('\n'));
        QCOMPARE(result.status, 130);
        QVERIFY(!run.journalNames().contains(QStringLiteral("PlanExecuteStart")));
    }

    void usageAndRefusedOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        const QString usage =
            QStringLiteral("    -r(-refresh) Refresh time in seconds, default: 5 seconds\n    "
                           "-json        JSON status to stdout");
        QTest::newRow("no option: the usage") << QStringList{"status"} << Welcome + usage + "\n" << 0;
        QTest::newRow("-h") << QStringList{"status", "-r", "1", "-h"} << Welcome + usage + "\n" << 0;
        QTest::newRow("an unknown option")
            << QStringList{"status", "-r", "1", "-x"} << Welcome + "Unexpected node : -x\n\n"
            << 1;
    }

    void usageAndRefusedOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(int, status);
        CliRun run(QStringLiteral("demo-plans"));
        const CliRun::Result result = run.zun(arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, status);
    }
};

QTEST_GUILESS_MAIN(TestZunStatus)
#include "tst_zun_status.moc"
