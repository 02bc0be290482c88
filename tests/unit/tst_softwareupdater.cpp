/*
 * Covers the updater at three depths: tables of input for its pure helpers, notification documents
 * passed straight to onNotification, and whole runs in which a feed on m_server leads to a check
 * and then a download by the service. In a whole run the feed's address goes into a
 * ProductInformation record, and checkFinished has to arrive before startDownload is called.
 * Outcomes are read from error(), errorString() and progress() rather than from signal arguments.
 * The server object is shared by the tests, so each registers its answers under paths of its own.
 */
#include "AccountTestSupport.h"
#include "LocalHttpServer.h"
#include "TestHome.h"

#include "common/SoftwareUpdater.h"
#include "definitions/NotificationIds.h"
#include "platform/communication/Notification.h"
#include "platform/product/ProductInformation.h"
#include "platform/service/Service.h"

#include <QtTest>

using ZUN::ProductInformation;
using ZUN::CLI::SoftwareUpdater;
namespace System = ZUN::Common::Communication::Notification::Format::System;

namespace {

// Gives the message the type id that onNotification reacts to; the row with another id shows that
// such a document leaves the updater untouched.
QJsonDocument progressDocument(const QJsonObject& message) {
    return ZUN::Common::Communication::Notification::document(System::UpdateProgress::Type, message);
}

QByteArray feed(const QString& version, const QString& url) {
    return QJsonDocument(QJsonObject{{"version", version}, {"downloadUrl", url}}).toJson();
}

} // namespace

// The updater: the version check against the vendor's feed, the download the service runs, and how
// progress notifications become a percentage that is always defined and within 0..100.
class SoftwareUpdaterTest : public QObject {
    Q_OBJECT
private slots:
    // A failed check here makes Qt Test skip the test functions, so none of them runs without the
    // script or a listening server.
    void initTestCase() {
        useTemporaryHome();
        QVERIFY(AccountTestSupport::writeScript());
        QVERIFY(m_server.isListening());
    }

    // The previous column matters only in the rows where size is not positive; elsewhere it holds
    // values such as 7 or 30 to show that they do not leak into the result.
    void percent_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("percent");
        QTest::newRow("half") << qint64(512) << qint64(1024) << 7 << 50;
        // 1023 * 100 / 1024 is 99.9, and rounding it up would report completion with a byte still
        // to come.
        QTest::newRow("fraction cut off") << qint64(1023) << qint64(1024) << 0 << 99;
        QTest::newRow("third") << qint64(1) << qint64(3) << 0 << 33;
        QTest::newRow("all") << qint64(1024) << qint64(1024) << 0 << 100;
        // The plain quotient would be 400, so this row needs the upper bound; the negative count
        // below needs the lower one.
        QTest::newRow("more than all") << qint64(4096) << qint64(1024) << 0 << 100;
        QTest::newRow("nothing yet") << qint64(0) << qint64(1024) << 30 << 0;
        QTest::newRow("negative count") << qint64(-5) << qint64(1024) << 30 << 0;
        // There is nothing to divide by, so the last known percentage, 40, is kept instead of
        // jumping back to 0.
        QTest::newRow("size zero keeps") << qint64(10) << qint64(0) << 40 << 40;
        QTest::newRow("size unknown keeps") << qint64(10) << qint64(-1) << 40 << 40;
        // 3 GiB of 6 GiB. The leading qint64 makes the whole product 64-bit; in plain int it would
        // overflow.
        QTest::newRow("beyond 32 bits")
            << qint64(3) * 1024 * 1024 * 1024 << qint64(6) * 1024 * 1024 * 1024 << 0 << 50;
    }
    void percent() {
        QFETCH(qint64, count);
        QFETCH(qint64, size);
        QFETCH(int, previous);
        QFETCH(int, percent);
        QCOMPARE(SoftwareUpdater::percent(count, size, previous), percent);
    }

    void versionsCompareBySegment_data() {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("newer");
        // Compared as text, "10.0.1" would sort below "9.9" because '1' comes before '9'; as
        // numbers the first segments decide, 10 over 9.
        QTest::newRow("10.0.1 over 9.9") << "10.0.1"
                                         << "9.9" << true;
        QTest::newRow("9.9 under 10.0.1") << "9.9"
                                          << "10.0.1" << false;
        QTest::newRow("same") << "1.0.0"
                              << "1.0.0" << false;
        QTest::newRow("extra segment") << "1.0.1"
                                       << "1.0" << true;
        QTest::newRow("no latest") << ""
                                   << "1.0" << false;
    }
    void versionsCompareBySegment() {
        QFETCH(QString, latest);
        QFETCH(QString, running);
        QFETCH(bool, newer);
        QCOMPARE(SoftwareUpdater::isNewer(latest, running), newer);
    }

    // The emitted column counts updateProgress signals, which separates a document that was
    // handled from one that was only rejected.
    void notifications_data() {
        QTest::addColumn<QJsonDocument>("document");
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("errorString");
        QTest::addColumn<int>("emitted");
        // With the right type this message would give 50, so progress 0 and no signal prove that
        // the type is checked before the fields are used.
        QTest::newRow("other type ignored")
            << ZUN::Common::Communication::Notification::document(
                   QUuid("{47f131a6-328f-462d-b1f8-ff12095a31b0}"), QJsonObject{{"count", 5}, {"size", 10}})
            << 0 << 0 << "" << 0;
        // The trailing blank is expected back, so the service's message must be passed on
        // untrimmed. The signal is sent for a failure too, which lets a listener wait on that one
        // signal.
        QTest::newRow("download error")
            << progressDocument({{"Error", true}, {"message", "Disk full "}}) << 0 << 4 << "Disk full " << 1;
        QTest::newRow("half") << progressDocument({{"Error", false}, {"count", 512}, {"size", 1024}}) << 50
                              << 0 << "" << 1;
        // A message without an "Error" field counts as ordinary progress.
        QTest::newRow("complete") << progressDocument({{"count", 1024}, {"size", 1024}}) << 100 << 0 << ""
                                  << 1;
        // The size gives no percentage, so the previous value stays, which is 0 in a fresh
        // updater; the signal is still sent.
        QTest::newRow("size zero") << progressDocument({{"count", 1024}, {"size", 0}}) << 0 << 0 << "" << 1;
        QTest::newRow("size missing") << progressDocument({{"count", 1024}}) << 0 << 0 << "" << 1;
        // An array cannot be read as a notification: the error code is the same 4 as for a failed
        // download, but no signal follows.
        QTest::newRow("not a notification")
            << QJsonDocument(QJsonArray{1, 2}) << 0 << 4 << "Can not create update notification" << 0;
    }
    // A null product record is enough here, since handling a notification does not depend on it.
    // The spy is read without running the event loop, so updateProgress has to be emitted inside
    // onNotification.
    void notifications() {
        QFETCH(QJsonDocument, document);
        QFETCH(int, progress);
        QFETCH(int, error);
        QFETCH(QString, errorString);
        QFETCH(int, emitted);
        SoftwareUpdater updater{QSharedPointer<ProductInformation>()};
        QSignalSpy progressed(&updater, &SoftwareUpdater::updateProgress);
        updater.onNotification(document);
        QCOMPARE(updater.progress(), progress);
        QCOMPARE(updater.error(), error);
        QCOMPARE(updater.errorString(), errorString);
        QCOMPARE(progressed.count(), emitted);
    }

    // The first error wins: 10 of 10 arriving afterwards must not turn a failed download into a
    // finished one.
    void errorFromANotificationStays() {
        SoftwareUpdater updater{QSharedPointer<ProductInformation>()};
        updater.onNotification(progressDocument({{"Error", true}, {"message", "Broken"}}));
        updater.onNotification(progressDocument({{"count", 10}, {"size", 10}}));
        QCOMPARE(updater.error(), 4);
        QCOMPARE(updater.errorString(), QStringLiteral("Broken"));
    }

    // Both starts must refuse by their return value, and the refused download must leave error 1
    // from the check in place.
    void withoutARecordNothingStarts() {
        SoftwareUpdater updater{QSharedPointer<ProductInformation>()};
        QSignalSpy finished(&updater, &SoftwareUpdater::checkFinished);
        QVERIFY(!updater.startCheckNewVersion());
        QCOMPARE(updater.error(), 1);
        QCOMPARE(updater.errorString(), QStringLiteral("Product information does not available."));
        QVERIFY(!updater.isNewVersionAvailable());
        QVERIFY(!updater.startDownload());
        QCOMPARE(updater.error(), 1);
        // Lets the event loop run for a moment, so a checkFinished that had been queued would be
        // caught by the count below.
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
    }

    void checkReadsTheFeed_data() {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("newer");
        // The build address is never fetched here, because this test stops after the check.
        QTest::newRow("newer build") << 200 << feed("99.0", "http://127.0.0.1:1/b.bin") << 0 << true;
        QTest::newRow("up to date") << 200 << feed("0.1", "http://127.0.0.1:1/b.bin") << 0 << false;
        QTest::newRow("feed fails") << 503 << QByteArray() << 2 << false;
    }
    void checkReadsTheFeed() {
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(int, error);
        QFETCH(bool, newer);
        // The row's name makes the path unique, with blanks replaced: "newer build" becomes
        // "/check-newer-build.json".
        const QString path = QStringLiteral("/check-%1.json").arg(QTest::currentDataTag()).replace(' ', '-');
        m_server.answer(path, httpStatus, body);
        auto record = QSharedPointer<ProductInformation>::create(QUrl(m_server.url(path)));
        SoftwareUpdater updater(record);
        QSignalSpy finished(&updater, &SoftwareUpdater::checkFinished);
        QVERIFY(updater.startCheckNewVersion());
        // QSignalSpy::wait returns true only for a signal that arrives during the wait, so
        // checkFinished must come from the event loop and not from within startCheckNewVersion.
        QVERIFY(finished.wait(10000));
        QCOMPARE(updater.error(), error);
        QCOMPARE(updater.errorString().isEmpty(), error == 0);
        QCOMPARE(updater.isNewVersionAvailable(), newer);
    }

    void downloadFollowsTheServiceToTheEnd() {
        QByteArray build;
        // 1,228,800 bytes in a cycle of 26 letters. Blocks of a power-of-two size do not line up
        // with that cycle, so swapped or shifted blocks would show in the comparison at the end.
        for (int i = 0; i < 1200 * 1024; ++i)
            build.append(char('a' + i % 26));
        m_server.answer("/zun-99.0.bin", 200, build);
        m_server.answer("/feed-download.json", 200, feed("99.0", m_server.url("/zun-99.0.bin")));
        auto record = QSharedPointer<ProductInformation>::create(QUrl(m_server.url("/feed-download.json")));
        SoftwareUpdater updater(record);
        QSignalSpy checked(&updater, &SoftwareUpdater::checkFinished);
        QVERIFY(updater.startCheckNewVersion());
        QVERIFY(checked.wait(10000));

        QList<int> seen;
        // Connected after the check, so the list holds only what the download reports.
        connect(&updater, &SoftwareUpdater::updateProgress, this, [&] { seen << updater.progress(); });
        QVERIFY(updater.startDownload());
        // Stops on an error as well as at 100, so a failed download is reported at once instead of
        // after the full 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(updater.error() != 0 || updater.progress() > 99, 20000);
        QCOMPARE(updater.error(), 0);
        QCOMPARE(seen.last(), 100);
        // Equal neighbours are allowed, as several notifications can fall within one percent;
        // going backwards is not.
        for (int i = 1; i < seen.size(); ++i)
            QVERIFY(seen.at(i - 1) <= seen.at(i) && seen.at(i) <= 100);

        QFile stored(AccountTestSupport::servicePath("updates/zun-99.0.bin"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), build);
        // The service must have been asked exactly once, with the build address from the feed as
        // the only field.
        const QList<QJsonObject> sent =
            AccountTestSupport::journalOf(Platform::Service::idText(System::Update::Type));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("fields").toObject(),
                 QJsonObject({{"BuildUrl", m_server.url("/zun-99.0.bin")}}));
    }

    // One address is well formed but has no answer registered on the server, the other is turned
    // down for its form; both must end in the same error code.
    void failedDownloadIsAnError_data() {
        QTest::addColumn<QString>("buildUrl");
        QTest::addColumn<QString>("errorStart");
        QTest::newRow("build missing") << m_server.url("/missing.bin") << "";
        QTest::newRow("address the service refuses")
            << "ftp://127.0.0.1/zun.bin"
            << "The build address is not valid: ftp://127.0.0.1/zun.bin";
    }
    void failedDownloadIsAnError() {
        QFETCH(QString, buildUrl);
        QFETCH(QString, errorStart);
        const QString path = QStringLiteral("/feed-%1.json").arg(QTest::currentDataTag()).replace(' ', '-');
        m_server.answer(path, 200, feed("99.0", buildUrl));
        auto record = QSharedPointer<ProductInformation>::create(QUrl(m_server.url(path)));
        SoftwareUpdater updater(record);
        QSignalSpy checked(&updater, &SoftwareUpdater::checkFinished);
        QVERIFY(updater.startCheckNewVersion());
        QVERIFY(checked.wait(10000));
        // The start itself succeeds even for an address that is refused; the failure reaches the
        // updater later, as error 4.
        QVERIFY(updater.startDownload());
        QTRY_VERIFY_WITH_TIMEOUT(updater.error() != 0 || updater.progress() > 99, 20000);
        QCOMPARE(updater.error(), 4);
        QVERIFY(!updater.errorString().isEmpty());
        QVERIFY(updater.errorString().startsWith(errorStart));
        // A failed download must not leave a file under the name of the build.
        QVERIFY(!QFile::exists(AccountTestSupport::servicePath("updates/missing.bin")));
    }

private:
    LocalHttpServer m_server;
};

QTEST_GUILESS_MAIN(SoftwareUpdaterTest)
#include "tst_softwareupdater.moc"
