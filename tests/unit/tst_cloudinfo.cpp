/*
 * Checks the information object that InfoFactory::create() returns for a cloud type: which class
 * it has, and which endpoints, port and signature it offers as defaults. The tables hold raw type
 * numbers, which the tests cast to Type, so numbers that yield no object can be tried as well.
 * Some tests write to the configuration first and then look for the value in a newly created
 * object. They put the setting back before comparing, because the slots of this class share one
 * configuration.
 */
#include "CloudTestSupport.h"
#include "TestHome.h"

#include "definitions/CloudInfo.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/GoogleStorageInfo.h"
#include "platform/cloud/InfoFactory.h"
#include "platform/cloud/providers/GoogleStorageProvider.h"
#include "platform/defines/ConfigurationFile.h"

#include <QtTest>

using KOR::Cloud::Type;
using KOR::Cloud::Info::InfoFactory;
namespace Info = KOR::Cloud::Info;

// Lets a Type be stored in a QVariant. The tables below still use int columns and cast in the
// test.
Q_DECLARE_METATYPE(KOR::Cloud::Type)

// The provider information the account types read their defaults from.
class TestCloudInfo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporaryHome(); }

    // An empty kind means that create() must return null. "Base" means an object that is none of
    // the three derived classes checked below.
    void kindPerType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("kind");
        QTest::newRow("file system") << 1 << "Base";
        QTest::newRow("Amazon S3") << 2 << "AmazonS3Like";
        QTest::newRow("Azure") << 3 << "Base";
        QTest::newRow("Oracle Cloud") << 4 << "OpenStack";
        QTest::newRow("Rackspace") << 5 << "OpenStack";
        QTest::newRow("OpenStack") << 6 << "OpenStack";
        QTest::newRow("Google") << 7 << "Base";
        QTest::newRow("SoftLayer") << 8 << "OpenStack";
        QTest::newRow("HP Cloud") << 9 << "OpenStack";
        QTest::newRow("HP Helion") << 10 << "OpenStack";
        QTest::newRow("S3-compatible") << 11 << "AmazonS3Like";
        QTest::newRow("Minio") << 21 << "AmazonS3Like";
        QTest::newRow("Wasabi") << 29 << "AmazonS3Like";
        QTest::newRow("Backblaze") << 31 << "Base";
        QTest::newRow("SFTP") << 33 << "Sftp";
        QTest::newRow("Amazon S3 (VQ)") << 37 << "AmazonS3Like";
        // This row and the next two are numbers without provider information: zero, a gap between
        // 31 and 33, and one beyond the highest number used above.
        QTest::newRow("no type 0") << 0 << "";
        QTest::newRow("no type 32") << 32 << "";
        QTest::newRow("past the table") << 39 << "";
    }
    void kindPerType() {
        QFETCH(int, type);
        QFETCH(QString, kind);
        const QSharedPointer<Info::Base> info = InfoFactory::create(static_cast<Type>(type));
        QCOMPARE(info.isNull(), kind.isEmpty());
        // Rows that expect null end here, as the checks below dereference the pointer.
        if (info.isNull())
            return;
        QCOMPARE(int(info->type()), type);
        // Each comparison works both ways. For Wasabi only this cast may succeed; for Azure,
        // listed as "Base", all three casts must fail.
        QCOMPARE(!info.dynamicCast<Info::AmazonS3Like>().isNull(), kind == "AmazonS3Like");
        QCOMPARE(!info.dynamicCast<Info::Sftp>().isNull(), kind == "Sftp");
        QCOMPARE(!info.dynamicCast<Info::OpenStack>().isNull(), kind == "OpenStack");
    }

    void s3DefaultEndpoints_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("Amazon S3") << 2 << "s3.amazonaws.com";
        QTest::newRow("Amazon S3 China") << 20 << "s3.cn-north-1.amazonaws.com.cn";
        QTest::newRow("Wasabi") << 29 << "s3.wasabisys.com";
        QTest::newRow("Alibaba Cloud") << 30 << "oss-cn-hangzhou.aliyuncs.com";
        // An empty endpoint means that the type has no default of its own.
        QTest::newRow("S3-compatible names its own") << 11 << "";
        QTest::newRow("Minio names its own") << 21 << "";
    }
    void s3DefaultEndpoints() {
        QFETCH(int, type);
        QFETCH(QString, endpoint);
        // The cast gives null both for a missing object and for one of another class, so a single
        // check covers both.
        const auto info = InfoFactory::create(static_cast<Type>(type)).dynamicCast<Info::AmazonS3Like>();
        QVERIFY(info);
        QCOMPARE(info->defaultEndpoint().toString(), endpoint);
        QCOMPARE(info->defaultEndpoint().isEmpty(), endpoint.isEmpty());
        QCOMPARE(info->defaultSignature(), Info::AmazonS3Like::Signature::V4);
    }

    void s3EndpointFollowsTheConfiguration() {
        // The setting has to be in place before create() runs. It is cleared again before the
        // comparison because a failing QCOMPARE leaves the function at once and would hand the
        // changed endpoint to later tests. The object must therefore still report the endpoint
        // after the setting is gone.
        QVERIFY(setCloudEndpoint(QStringLiteral("Wasabi"), QStringLiteral("http://127.0.0.1:9")));
        const auto info = InfoFactory::create(Type::Wasabi).dynamicCast<Info::AmazonS3Like>();
        QVERIFY(setCloudEndpoint(QStringLiteral("Wasabi"), QString()));
        QCOMPARE(info->defaultEndpoint(), QUrl(QStringLiteral("http://127.0.0.1:9")));
    }

    void sftpDefaults() {
        const auto info = InfoFactory::create(Type::Sftp).dynamicCast<Info::Sftp>();
        QVERIFY(info);
        QCOMPARE(info->defaultPort(), 22);
        QCOMPARE(info->defaultKeepAlive(), true);
        QCOMPARE(info->defaultUseProxy(), true);
    }

    void openStackEndpoints() {
        const auto rackspace = InfoFactory::create(Type::Rackspace).dynamicCast<Info::OpenStack>();
        QVERIFY(rackspace);
        // The keys are compared as an ordered list, so UK has to come before US.
        QCOMPARE(rackspace->endpoints().keys(), QStringList({"UK", "US"}));
        QCOMPARE(rackspace->endpoints().value("US"),
                 QUrl(QStringLiteral("https://identity.api.rackspacecloud.com/v2.0")));
        // These types share the OpenStack class but bring no endpoints.
        for (const Type type : {Type::OracleCloud, Type::Openstack, Type::SoftLayer, Type::HPCloud})
            QVERIFY(InfoFactory::create(type).dynamicCast<Info::OpenStack>()->endpoints().isEmpty());

        // The setting's name joins provider and region, so "RackspaceUK" replaces the UK entry of
        // the Rackspace endpoints.
        QVERIFY(setCloudEndpoint(QStringLiteral("RackspaceUK"), QStringLiteral("https://127.0.0.1:9/v2.0")));
        const auto pointed = InfoFactory::create(Type::Rackspace).dynamicCast<Info::OpenStack>();
        QVERIFY(setCloudEndpoint(QStringLiteral("RackspaceUK"), QString()));
        QCOMPARE(pointed->endpoints().value("UK"), QUrl(QStringLiteral("https://127.0.0.1:9/v2.0")));
    }

    void googleClientIdIsTheConfiguredClient() {
        const QString key = Platform::Cloud::GoogleStorageProvider::ClientIdKey;
        // The blanks around the value are deliberate: ClientID() must return it without them.
        QVERIFY(Platform::ConfigurationFile::setValue(key, QStringLiteral(" 1234-local.apps.example.test ")));
        QCOMPARE(KOR::Cloud::Info::GoogleStorage::ClientID(), QByteArray("1234-local.apps.example.test"));
        // A default QJsonValue is null. ClientID() must then be empty, so it may not keep the
        // result of its earlier call.
        QVERIFY(Platform::ConfigurationFile::setValue(key, QJsonValue()));
        QCOMPARE(KOR::Cloud::Info::GoogleStorage::ClientID(), QByteArray());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCloudInfo)
#include "tst_cloudinfo.moc"
