/*
 * Tests the Backblaze provider against a local service that records the requests it gets. init
 * builds a new service with two buckets whose names differ only in letter case. Tests that use the
 * network then follow one order: set any restriction, start the service, pass its url to
 * setCloudEndpoint, and only then call the provider. The provider signs in first and lists buckets
 * with the token it received. Buckets are written as name, bar and id, and a lone bar means that
 * none is chosen.
 */
#include "BackblazeService.h"
#include "CloudTestSupport.h"
#include "LogCapture.h"
#include "TestCertificate.h"
#include "TestHome.h"

#include "definitions/CloudConfig.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/ListContainers.h"
#include "platform/cloud/providers/BackblazeProvider.h"
#include "platform/network/SslCertificateCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using Platform::Cloud::BackblazeProvider;
using Platform::Cloud::ProviderResult;
namespace Config = KOR::Cloud::Config;
namespace ErrorCode = Platform::Cloud::ErrorCode;

namespace {

// The service is built with this same pair, so a change to either half is what makes it refuse the
// sign-in.
const QString KeyId = QStringLiteral("0024a48fe8875c60000000002");
const QString ApplicationKey = QStringLiteral("K002yyTXPw+mcBpNbLh/ZcXsLPiS9a0");
const QString PhotosId = QStringLiteral("4a48fe8875c6214145260818");
const QString LowerPhotosId = QStringLiteral("1c2b3a4d5e6f708192a3b4c5");

// The key id goes into the setting called AccountId. The account's real id is not part of these
// settings.
QMap<QString, QVariant> accountConfig(const QString& keyId, const QString& key, const QString& container) {
    return {{Config::Type, KOR::Cloud::TypeName.value(KOR::Cloud::Type::BackBlaze)},
            {Config::BackBlaze::AccountId, keyId},
            {Config::BackBlaze::ApplicationKey, key},
            {KOR::Cloud::OperationConfig::ContainerName, container}};
}

QStringList namesOf(const QJsonArray& containers) {
    QStringList names;
    for (const QJsonValue& container : containers)
        names << container.toObject().value(QStringLiteral("Name")).toString();
    return names;
}

} // namespace

// Backblaze B2's native API against a stand-in of the service that checks every request.
class BackblazeProviderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTemporaryHome(); }

    // A new service for each test function and data row starts with no recorded requests and
    // without the bucket restriction another test may have set. It is not started here, because a
    // restriction or a certificate has to be given first.
    void init() {
        m_service = std::make_unique<BackblazeService>(KeyId, ApplicationKey);
        m_service->addBucket(QStringLiteral("Photos"), PhotosId);
        m_service->addBucket(QStringLiteral("photos"), LowerPhotosId);
    }

    void listsBucketsAsNameAndIdThroughTheManager() {
        QVERIFY(m_service->start());
        QVERIFY(setCloudEndpoint(BackblazeProvider::AuthorizeEndpoint, m_service->url()));

        LogCapture log;
        // The settings name the bucket "Photos", yet both buckets are expected back: the chosen
        // bucket does not narrow a listing.
        const auto operation = runOperation(KOR::Cloud::OperationManager::instance()->listContainers(
            accountConfig(KeyId, ApplicationKey, "Photos|")));
        QVERIFY(operation);
        QCOMPARE(operation->errorMessage(), QString());
        QVERIFY(operation->isComplite());
        QVERIFY(!operation->isError());
        auto* listing = dynamic_cast<KOR::Cloud::Operation::ListContainers*>(operation.data());
        QVERIFY(listing);
        // Names differing only in case are two buckets, each with its own id.
        QCOMPARE(namesOf(listing->data()), QStringList({"Photos|" + PhotosId, "photos|" + LowerPhotosId}));

        const QList<LocalCloudServer::Request> requests = m_service->requests();
        // One request signs in and the second asks for the buckets, so the listing is at index 1.
        QCOMPARE(requests.size(), 2);
        // The second request carries the token as it is, without a prefix and without the
        // application key.
        QCOMPARE(requests.at(1).header("Authorization"), BackblazeService::Token.toUtf8());
        // The account id belongs to the service and is not the key id from the settings. Comparing
        // the whole body shows that nothing else is sent.
        QCOMPARE(QJsonDocument::fromJson(requests.at(1).body).object(),
                 QJsonObject({{"accountId", BackblazeService::AccountId}}));
        QVERIFY(!log.text().contains(ApplicationKey));
    }

    // Each row spoils one half of the pair, and both expect the same text, which does not tell
    // which half was wrong.
    void refusedCredentials_data() {
        QTest::addColumn<QString>("keyId");
        QTest::addColumn<QString>("key");
        QTest::newRow("wrong key") << KeyId << QStringLiteral("K002wrong");
        QTest::newRow("wrong key id") << QStringLiteral("0024a48fe8875c60000000009") << ApplicationKey;
    }
    void refusedCredentials() {
        QFETCH(QString, keyId);
        QFETCH(QString, key);
        QVERIFY(m_service->start());
        QVERIFY(setCloudEndpoint(BackblazeProvider::AuthorizeEndpoint, m_service->url()));

        BackblazeProvider provider;
        // Both calls finish before the first comparison, since the list is built first. Checking
        // and listing must fail in the same way.
        for (const ProviderResult& result : {provider.check(accountConfig(keyId, key, "Photos|")),
                                             provider.listContainers(accountConfig(keyId, key, "Photos|"))}) {
            QCOMPARE(result.code, ErrorCode::CredentialsRefused);
            QCOMPARE(result.message, QStringLiteral("Invalid authorization"));
            QCOMPARE(result.endpoint, m_service->url());
        }
    }

    // The account names its bucket by name or by id; names keep their letter case.
    void checkFindsTheBucket_data() {
        QTest::addColumn<QString>("container");
        QTest::addColumn<bool>("found");
        QTest::newRow("name and bar") << "Photos|" << true;
        QTest::newRow("other case of a name") << "photos|" << true;
        QTest::newRow("name and id") << "Photos|" + PhotosId << true;
        // An id is accepted without a name, either alone or, as in the next row, in front of the
        // bar where a name would stand.
        QTest::newRow("id only") << LowerPhotosId << true;
        QTest::newRow("id before the bar") << LowerPhotosId + "|" << true;
        // Name and id both exist but belong to different buckets, so the pair must match one
        // bucket as a whole.
        QTest::newRow("name with the other bucket's id") << "Photos|" + LowerPhotosId << false;
        // Neither "Photos" nor "photos" may answer to this spelling; a comparison that ignored
        // case would find one of them.
        QTest::newRow("case not listed") << "PHOTOS|" << false;
        QTest::newRow("missing bucket") << "Music|" << false;
    }
    void checkFindsTheBucket() {
        QFETCH(QString, container);
        QFETCH(bool, found);
        QVERIFY(m_service->start());
        QVERIFY(setCloudEndpoint(BackblazeProvider::AuthorizeEndpoint, m_service->url()));

        const ProviderResult result =
            BackblazeProvider().check(accountConfig(KeyId, ApplicationKey, container));
        QCOMPARE(result.isError(), !found);
        // The texts are compared for failing rows only; a found bucket just has to give no error.
        if (!found) {
            QCOMPARE(result.code, ErrorCode::Failed);
            QCOMPARE(result.message, QStringLiteral("The specified container does not exist."));
        }
    }

    void checkWithoutBucketSignsInOnly() {
        QVERIFY(m_service->start());
        QVERIFY(setCloudEndpoint(BackblazeProvider::AuthorizeEndpoint, m_service->url()));

        const ProviderResult result = BackblazeProvider().check(accountConfig(KeyId, ApplicationKey, "|"));
        QCOMPARE(result.code, ErrorCode::None);
        // A single request proves that the bucket list was not fetched, because there was no
        // bucket to look for. The path below also pins the API version in use.
        QCOMPARE(m_service->requests().size(), 1);
        QCOMPARE(m_service->requests().at(0).url.path(), QStringLiteral("/b2api/v3/b2_authorize_account"));
    }

    void keyOfOneBucketListsThatBucket() {
        // The restriction is set before the service starts and applies to the key. The settings
        // hold just a bar, so they give no hint of which bucket to expect.
        m_service->restrictToBucket(LowerPhotosId);
        QVERIFY(m_service->start());
        QVERIFY(setCloudEndpoint(BackblazeProvider::AuthorizeEndpoint, m_service->url()));

        const ProviderResult result =
            BackblazeProvider().listContainers(accountConfig(KeyId, ApplicationKey, "|"));
        QCOMPARE(result.message, QString());
        QCOMPARE(namesOf(result.containers), QStringList({"photos|" + LowerPhotosId}));
    }

    void untrustedCertificateThenTrusted() {
        TestCertificate certificate;
        QCOMPARE(certificate.problem(), QString());
        // Starting with a certificate chain and key makes this service answer over TLS.
        QVERIFY(m_service->start(certificate.chain(), certificate.key()));
        QVERIFY(setCloudEndpoint(BackblazeProvider::AuthorizeEndpoint, m_service->url()));

        const ProviderResult refused =
            BackblazeProvider().listContainers(accountConfig(KeyId, ApplicationKey, "|"));
        QCOMPARE(refused.code, ErrorCode::UntrustedCertificate);
        QCOMPARE(refused.peerChain.value(0), certificate.certificate());
        QCOMPARE(refused.endpoint, m_service->url());
        // The connection was dropped during the handshake, so no request, and with it no
        // credentials, reached the service.
        QVERIFY(m_service->requests().isEmpty());

        KOR::Network::Ssl::SslCertificateCache::instance()->update({certificate.pem()});
        const ProviderResult trusted =
            BackblazeProvider().listContainers(accountConfig(KeyId, ApplicationKey, "|"));
        // Emptied before the results are compared, since a failing comparison leaves the function
        // and the shared cache would go on trusting the certificate in later tests.
        KOR::Network::Ssl::SslCertificateCache::instance()->update({});
        QCOMPARE(trusted.message, QString());
        QCOMPARE(namesOf(trusted.containers), QStringList({"Photos|" + PhotosId, "photos|" + LowerPhotosId}));
    }

    // Needs no running service. The message of a JSON answer is used as it is, here "busy"; an
    // answer that is not JSON, such as an HTML page, gives a sentence with the status number.
    void serviceErrorsCarryTheirMessage() {
        QCOMPARE(BackblazeProvider::errorText(
                     503, R"({"status":503,"code":"service_unavailable","message":"busy"})"),
                 QStringLiteral("busy"));
        QCOMPARE(BackblazeProvider::errorText(500, "<html>"),
                 QStringLiteral("Backblaze B2 answered with HTTP status 500."));
    }

private:
    // Held by pointer so that init can replace the whole service, which also destroys the one from
    // the test before.
    std::unique_ptr<BackblazeService> m_service;
};

QTEST_GUILESS_MAIN(BackblazeProviderTest)
#include "tst_backblazeprovider.moc"
