/*
 * Runs ProductInformation against a local HTTP server and checks what a record holds once its
 * finished signal has come. The shared record takes its address from the configuration file
 * written at the start, while the failure tests build records of their own on an address they
 * choose. Each test starts an update, waits in the event loop for the signal and only then reads
 * the status and values.
 */
#include "LocalHttpServer.h"
#include "TestHome.h"

#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/product/ProductInformation.h"

#include <QSignalSpy>
#include <QtTest>

using ZUN::ProductInformation;

// The product-information record reads the vendor's version feed over HTTP; a feed that cannot be
// read or says nothing usable leaves the record failed with a reason, never with stale values.
class ProductInformationTest : public QObject {
    Q_OBJECT
private slots:
    // The server has to be listening before its address is written, and the file has to be in
    // place before a test first calls current().
    void initTestCase() {
        useTemporaryHome();
        QVERIFY(m_server.isListening());
        QVERIFY(Platform::JsonFile::writeAtomic(
            ZUN::Defines::AppPath::to().zunDataConf(),
            QJsonObject{{QStringLiteral("productInfoUrl"), m_server.url(QStringLiteral("/feed.json"))}}));
    }

    void currentRecordReadsTheConfiguredFeed() {
        m_server.answer(QStringLiteral("/feed.json"), 200,
                        "{\"version\": \"7.2.1\", \"downloadUrl\": \"http://127.0.0.1:1/zun-7.2.1.deb\"}");
        const QSharedPointer<ProductInformation> record = ProductInformation::current();
        QVERIFY(record);
        // A second call hands out the same record, so its users share one status and one set of
        // values.
        QCOMPARE(ProductInformation::current(), record);
        QSignalSpy finished(record.data(), &ProductInformation::finished);
        record->update(true);
        // update() returns before the result is in; the signal needs the event loop, which wait()
        // runs.
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(10000));
        QCOMPARE(record->status(), int(ProductInformation::Read));
        QCOMPARE(record->lastVersion(), QStringLiteral("7.2.1"));
        QCOMPARE(record->downloadUrl(), QStringLiteral("http://127.0.0.1:1/zun-7.2.1.deb"));
        QCOMPARE(m_server.requests(QStringLiteral("/feed.json")), 1);
    }

    void unusableFeedFails_data() {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray("{\"version\": \"9.0\"}");
        QTest::newRow("not found") << 404 << QByteArray();
        QTest::newRow("not JSON") << 200 << QByteArray("<html>maintenance</html>");
        QTest::newRow("array") << 200 << QByteArray("[1, 2]");
        // Version and download address are both required: this row leaves out the one, the last
        // row the other.
        QTest::newRow("no version") << 200 << QByteArray("{\"downloadUrl\": \"http://127.0.0.1:1/x.deb\"}");
        QTest::newRow("version not a number")
            << 200 << QByteArray("{\"version\": \"latest\", \"downloadUrl\": \"http://h/x\"}");
        QTest::newRow("no download address") << 200 << QByteArray("{\"version\": \"9.0\"}");
    }
    void unusableFeedFails() {
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        // Each row gets a path of its own, so no answer set for another row can be served: "not
        // found" becomes /bad-not-found.json.
        const QString path = QStringLiteral("/bad-%1.json").arg(QTest::currentDataTag()).replace(' ', '-');
        m_server.answer(path, httpStatus, body);
        ProductInformation record(QUrl(m_server.url(path)));
        QSignalSpy finished(&record, &ProductInformation::finished);
        record.update(true);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(record.status(), int(ProductInformation::Failed));
        QVERIFY(!record.errorMessage().isEmpty());
        QVERIFY(record.lastVersion().isEmpty());
        QVERIFY(record.downloadUrl().isEmpty());
    }

    void unreachableFeedFails() {
        quint16 closedPort = 0;
        {
            // Port 0 lets the system pick a free port. The probe closes at the end of the block,
            // which leaves a port number where a connection is refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            closedPort = probe.serverPort();
        }
        ProductInformation record(QUrl(QStringLiteral("http://127.0.0.1:%1/feed.json").arg(closedPort)));
        QSignalSpy finished(&record, &ProductInformation::finished);
        record.update(true);
        QVERIFY(finished.wait(10000));
        QCOMPARE(record.status(), int(ProductInformation::Failed));
        QVERIFY(!record.errorMessage().isEmpty());
    }

    void addressThatIsNotHttpFailsFromTheEventLoop() {
        // Even an address refused without any network traffic is reported after update() has
        // returned, so a caller may connect to the signal after the call and still hear it.
        ProductInformation record(QUrl(QStringLiteral("file:///etc/passwd")));
        QSignalSpy finished(&record, &ProductInformation::finished);
        record.update(true);
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(5000));
        QCOMPARE(record.status(), int(ProductInformation::Failed));
    }

private:
    LocalHttpServer m_server;
};

QTEST_GUILESS_MAIN(ProductInformationTest)
#include "tst_productinformation.moc"
