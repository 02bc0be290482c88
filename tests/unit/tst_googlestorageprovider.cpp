#include "CloudTestSupport.h"
#include "GoogleStorageService.h"
#include "LogCapture.h"
#include "TestCertificate.h"
#include "TestHome.h"

#include "definitions/CloudConfig.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/ListContainers.h"
#include "platform/cloud/providers/GoogleStorageProvider.h"
#include "platform/defines/ConfigurationFile.h"
#include "platform/network/SslCertificateCache.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtTest>

using Platform::Cloud::GoogleStorageProvider;
using Platform::Cloud::ProviderResult;
namespace Google = KOR::Cloud::Config::GoogleStorage;
namespace ErrorCode = Platform::Cloud::ErrorCode;

namespace {

const QString ClientId = QStringLiteral("1234-local.apps.example.test");
const QString ClientSecret = QStringLiteral("GOCSPX-local-client-secret");
const QString RefreshToken = QStringLiteral("1//0gLocal-refresh+token/with=signs&more");
const QString ProjectId = QStringLiteral("backup-project-417");

QMap<QString, QVariant> accountConfig(const QString& refreshToken, const QString& projectId,
                                      const QString& bucket = QString()) {
    return {{KOR::Cloud::Config::Type, KOR::Cloud::TypeName.value(KOR::Cloud::Type::GoogleStorage)},
            {Google::AuthType, Google::Auth_InstalledApplication::Key},
            {Google::Auth_InstalledApplication::ProjectId, projectId},
            {Google::Auth_InstalledApplication::RefreshToken, refreshToken},
            {Google::Auth_InstalledApplication::InitCode, QByteArray("4/0Adeu5BW-code")},
            {KOR::Cloud::Api::Config::Http::UseSsl, true},
            {KOR::Cloud::OperationConfig::ContainerName, bucket}};
}

QStringList namesOf(const QJsonArray& containers) {
    QStringList names;
    for (const QJsonValue& container : containers)
        names << container.toObject().value(QStringLiteral("Name")).toString();
    return names;
}

bool pointAt(const GoogleStorageService& service) {
    return setCloudEndpoint(GoogleStorageProvider::TokenEndpoint, service.tokenUrl()) &&
           setCloudEndpoint(GoogleStorageProvider::StorageEndpoint, service.url());
}

} // namespace

// Google Cloud Storage with an installed application's refresh token, against a stand-in of the
// token endpoint and the JSON API that checks every request.
class GoogleStorageProviderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useTemporaryHome();
        QVERIFY(Platform::ConfigurationFile::setValue(GoogleStorageProvider::ClientIdKey, ClientId));
        QVERIFY(Platform::ConfigurationFile::setValue(GoogleStorageProvider::ClientSecretKey, ClientSecret));
    }

    void init() {
        m_service = std::make_unique<GoogleStorageService>(ClientId, ClientSecret, RefreshToken, ProjectId);
        for (const char* name : {"archive", "nightly", "photos", "weekly", "z-last"})
            m_service->addBucket(QString::fromLatin1(name));
    }

    void exchangesTheTokenAndListsEveryPage() {
        QVERIFY(m_service->start());
        QVERIFY(pointAt(*m_service));

        LogCapture log;
        const auto operation = runOperation(
            KOR::Cloud::OperationManager::instance()->listContainers(accountConfig(RefreshToken, ProjectId)));
        QVERIFY(operation);
        QCOMPARE(operation->errorMessage(), QString());
        auto* listing = dynamic_cast<KOR::Cloud::Operation::ListContainers*>(operation.data());
        QVERIFY(listing);
        QCOMPARE(namesOf(listing->data()), QStringList({"archive", "nightly", "photos", "weekly", "z-last"}));

        const QList<LocalCloudServer::Request> requests = m_service->requests();
        QCOMPARE(requests.size(), 4);
        const QMap<QString, QString> form = requests.at(0).formFields();
        QCOMPARE(form.value("grant_type"), QStringLiteral("refresh_token"));
        QCOMPARE(form.value("refresh_token"), RefreshToken);
        QCOMPARE(form.value("client_id"), ClientId);
        QCOMPARE(form.value("client_secret"), ClientSecret);
        QCOMPARE(QUrlQuery(requests.at(3).url).queryItemValue("pageToken"), QStringLiteral("4"));
        QVERIFY(!log.text().contains(RefreshToken));
        QVERIFY(!log.text().contains(GoogleStorageService::AccessToken));
    }

    // The service knows the client given; the program signs in with the client of its
    // configuration.
    void refusedCredentials_data() {
        QTest::addColumn<QString>("clientId");
        QTest::addColumn<QString>("clientSecret");
        QTest::addColumn<QString>("refreshToken");
        QTest::addColumn<QString>("message");
        QTest::newRow("revoked refresh token") << ClientId << ClientSecret << QStringLiteral("1//0gRevoked")
                                               << QStringLiteral("Token has been expired or revoked.");
        QTest::newRow("unknown client") << QStringLiteral("5678-other.apps.example.test") << ClientSecret
                                        << RefreshToken << QStringLiteral("The OAuth client was not found.");
        QTest::newRow("wrong client secret")
            << ClientId << QStringLiteral("GOCSPX-other") << RefreshToken << QStringLiteral("Unauthorized");
        QTest::newRow("no refresh token")
            << ClientId << ClientSecret << QString() << QStringLiteral("The refresh token is needed.");
    }
    void refusedCredentials() {
        QFETCH(QString, clientId);
        QFETCH(QString, clientSecret);
        QFETCH(QString, refreshToken);
        QFETCH(QString, message);
        m_service = std::make_unique<GoogleStorageService>(clientId, clientSecret, RefreshToken, ProjectId);
        QVERIFY(m_service->start());
        QVERIFY(pointAt(*m_service));

        GoogleStorageProvider provider;
        for (const ProviderResult& result :
             {provider.check(accountConfig(refreshToken, ProjectId)),
              provider.listContainers(accountConfig(refreshToken, ProjectId))}) {
            QCOMPARE(result.code, ErrorCode::CredentialsRefused);
            QCOMPARE(result.message, message);
        }
    }

    void checkNeedsTheBucket_data() {
        QTest::addColumn<QString>("bucket");
        QTest::addColumn<QString>("message");
        QTest::newRow("listed bucket") << "nightly" << QString();
        QTest::newRow("bucket on the last page") << "z-last" << QString();
        QTest::newRow("no bucket named") << QString() << QString();
        QTest::newRow("missing bucket") << "monthly"
                                        << "The specified container does not exist.";
        QTest::newRow("other letter case") << "Nightly"
                                           << "The specified container does not exist.";
    }
    void checkNeedsTheBucket() {
        QFETCH(QString, bucket);
        QFETCH(QString, message);
        QVERIFY(m_service->start());
        QVERIFY(pointAt(*m_service));

        const ProviderResult result =
            GoogleStorageProvider().check(accountConfig(RefreshToken, ProjectId, bucket));
        QCOMPARE(result.message, message);
        QCOMPARE(result.code, message.isEmpty() ? ErrorCode::None : ErrorCode::Failed);
    }

    void unknownProjectCarriesTheStorageMessage() {
        QVERIFY(m_service->start());
        QVERIFY(pointAt(*m_service));

        const ProviderResult result =
            GoogleStorageProvider().check(accountConfig(RefreshToken, "other-project"));
        QCOMPARE(result.code, ErrorCode::Failed);
        QCOMPARE(result.message, QStringLiteral("The requested project was not found."));
        QCOMPARE(result.endpoint, m_service->url());
    }

    void untrustedCertificateThenTrusted() {
        TestCertificate certificate;
        QCOMPARE(certificate.problem(), QString());
        QVERIFY(m_service->start(certificate.chain(), certificate.key()));
        QVERIFY(pointAt(*m_service));

        const ProviderResult refused = GoogleStorageProvider().check(accountConfig(RefreshToken, ProjectId));
        QCOMPARE(refused.code, ErrorCode::UntrustedCertificate);
        QCOMPARE(refused.peerChain.value(0), certificate.certificate());
        QCOMPARE(refused.endpoint, m_service->tokenUrl());
        QVERIFY(m_service->requests().isEmpty());

        KOR::Network::Ssl::SslCertificateCache::instance()->update({certificate.pem()});
        const ProviderResult trusted =
            GoogleStorageProvider().check(accountConfig(RefreshToken, ProjectId, "weekly"));
        KOR::Network::Ssl::SslCertificateCache::instance()->update({});
        QCOMPARE(trusted.message, QString());
        QCOMPARE(trusted.code, ErrorCode::None);
    }

    void otherWaysOfSigningInAreNamedUnavailable() {
        QMap<QString, QVariant> config = accountConfig(RefreshToken, ProjectId);
        config.insert(Google::AuthType, Google::Auth_ServiceAccount::Key);
        const ProviderResult result = GoogleStorageProvider().check(config);
        QCOMPARE(result.code, ErrorCode::Failed);
        QVERIFY(!result.message.isEmpty());
    }

private:
    std::unique_ptr<GoogleStorageService> m_service;
};

QTEST_GUILESS_MAIN(GoogleStorageProviderTest)
#include "tst_googlestorageprovider.moc"
