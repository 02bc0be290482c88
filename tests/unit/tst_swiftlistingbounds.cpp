#include "HostileServer.h"
#include "TestHome.h"

#include "definitions/CloudConfig.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/providers/OpenStackProvider.h"

#include <QtTest>

using Platform::Cloud::ListingQuery;
using Platform::Cloud::OpenStackProvider;
using Platform::Cloud::ProviderResult;
namespace Key = KOR::Cloud::Config::OpenStack;

// A Swift storage whose listing pages do not move past the marker, or never end: both listings of
// the OpenStack provider (the containers, and the entries of a container) end with a failure
// instead of asking for the next page for ever. The storage is the misbehaving server of
// tests/hostile/hostile_server.py, with a v1 sign-in.
class TestSwiftListingBounds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporaryHome(); }

    void endlessListingsEnd_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("entries");
        QTest::addColumn<QString>("message");
        QTest::newRow("containers, marker repeated")
            << "repeat" << false << "The storage's listing did not move past the marker photos.";
        QTest::newRow("containers, endless")
            << "endless" << false << "The storage's listing did not end within 1000 pages.";
        QTest::newRow("entries, marker repeated")
            << "repeat" << true << "The storage's listing did not move past the marker photos.";
        QTest::newRow("entries, endless")
            << "endless" << true << "The storage's listing did not end within 1000 pages.";
    }
    void endlessListingsEnd() {
        QFETCH(QString, mode);
        QFETCH(bool, entries);
        QFETCH(QString, message);
        HostileServer server(mode);
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        const QMap<QString, QVariant> config{
            {KOR::Cloud::Config::Type, KOR::Cloud::Name::Openstack},
            {KOR::Cloud::Api::Config::Http::Endpoint, server.url() + QStringLiteral("/auth/v1.0")},
            {Key::Username, QStringLiteral("backup-user")},
            {Key::ApiKey, QStringLiteral("api-key")},
            {Key::UseInternalUrl, false},
            {Key::AuthType, 1},
            {KOR::Cloud::OperationConfig::ContainerName, entries ? QStringLiteral("photos") : QString()}};
        OpenStackProvider provider;
        const ProviderResult result =
            entries ? provider.listing(config, ListingQuery()) : provider.listContainers(config);
        QCOMPARE(result.message, message);
        QCOMPARE(result.code, Platform::Cloud::ErrorCode::Failed);
        QVERIFY(result.containers.isEmpty());
        QVERIFY(result.entries.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSwiftListingBounds)
#include "tst_swiftlistingbounds.moc"
