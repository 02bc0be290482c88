#include "HostileChecks.h"

#include <QtTest>

// The web services zunV2 calls besides the storages, against the misbehaving server of
// tests/hostile/hostile_server.py: the report of feedback send-log and the product information of
// check_update. An answer of 1 GiB, a server that never answers and one that drips its answer a byte at a
// time each end the command within its bounds, naming why, in little memory.
namespace {

HostileChecks::Storage sendLog() {
    HostileChecks::Storage service;
    service.name = QStringLiteral("send-log");
    service.words = [](const HostileServer&) {
        return QStringList{"feedback", "send-log", "-u", "Ann", "-e", "ann@example.com", "-l", "false"};
    };
    service.configuration = [](const HostileServer& server) {
        return QJsonObject{{"mode", "standalone"},
                           {"supportEmail", "help@example.com"},
                           {"reportIssueUrl", server.url() + "/report"},
                           {"reportIssueAction", "urn:SubmitNotRegistered5"}};
    };
    return service;
}

HostileChecks::Storage checkUpdate() {
    HostileChecks::Storage service;
    service.name = QStringLiteral("check_update");
    // Without a question: the download follows the check at once.
    service.words = [](const HostileServer&) { return QStringList{"check_update", "--update"}; };
    service.configuration = [](const HostileServer& server) {
        return QJsonObject{{"productInfoUrl", server.url() + "/feed.json"}};
    };
    return service;
}

} // namespace

class TestHostileWebServices : public QObject {
    Q_OBJECT

private slots:
    void hostileServiceNeitherHangsNorExhaustsMemory_data();
    void hostileServiceNeitherHangsNorExhaustsMemory();

private:
    HostileChecks m_checks{QStringLiteral("zunV2")};
};

// @URL@ stands for the service's address. The silent modes run with a request timeout of 1 s; the
// report may take ten times as long as its silence bound, since its archive goes up as a whole.
void TestHostileWebServices::hostileServiceNeitherHangsNorExhaustsMemory_data() {
    QTest::addColumn<bool>("report");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("printed");
    QTest::newRow("send-log, huge") << true << "huge"
                                    << "Failed to send logs to server.\nThe answer of @URL@/report is larger "
                                       "than 1 MiB.\n";
    QTest::newRow("send-log, announced") << true << "announced"
                                         << "Failed to send logs to server.\nThe answer of @URL@/report is "
                                            "larger than 1 MiB.\n";
    QTest::newRow("send-log, silent") << true << "silent"
                                      << "Failed to send logs to server.\nNo answer from @URL@/report within "
                                         "1 s.\n";
    QTest::newRow("send-log, drip") << true << "drip"
                                    << "Failed to send logs to server.\nThe transfer to @URL@/report did not "
                                       "end within 10 s.\n";
    QTest::newRow("check_update, huge") << false << "huge"
                                        << "The product information is larger than 1 MiB";
    QTest::newRow("check_update, silent") << false << "silent"
                                          << "No answer from @URL@/feed.json within 1 s.";
    QTest::newRow("check_update, drip") << false << "drip"
                                        << "No answer from @URL@/feed.json within 1 s.";
    QTest::newRow("check_update, build past its cap") << false << "oversize"
                                                      << "The update is larger than 2048 MiB.";
}

void TestHostileWebServices::hostileServiceNeitherHangsNorExhaustsMemory() {
    QFETCH(bool, report);
    QFETCH(QString, mode);
    QFETCH(QString, printed);
    HostileServer& server = m_checks.server(mode);
    QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
    const HostileChecks::Outcome outcome = m_checks.run(report ? sendLog() : checkUpdate(), mode);
    QVERIFY2(outcome.finished, qPrintable(outcome.printed));
    QVERIFY2(outcome.printed.contains(printed.replace(QStringLiteral("@URL@"), server.url())),
             qPrintable(outcome.printed));
    QCOMPARE(outcome.status, 255);
    QVERIFY2(outcome.peakKiB > 0 && outcome.peakKiB < HostileChecks::PeakLimitKiB,
             qPrintable(QString::number(outcome.peakKiB)));
}

QTEST_GUILESS_MAIN(TestHostileWebServices)
#include "tst_hostile_web_services.moc"
