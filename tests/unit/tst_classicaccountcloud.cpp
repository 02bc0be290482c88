#include "AzuriteServer.h"
#include "BackblazeService.h"
#include "ClassicAccountSupport.h"
#include "CloudTestSupport.h"
#include "ConsoleCapture.h"
#include "GoogleStorageService.h"
#include "LocalCloudServer.h"
#include "LogCapture.h"
#include "TestHome.h"

#include "cli-classic/account/AccountFactory.h"
#include "cli-classic/account/Google.h"
#include "platform/cloud/providers/BackblazeProvider.h"
#include "platform/cloud/providers/GoogleStorageProvider.h"
#include "platform/crypt/CryptNS.h"
#include "platform/defines/ConfigurationFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <memory>

using namespace AccountTestSupport;
using namespace ClassicAccountSupport;
using Cli::Account::Base;
using Cli::Account::Factory;
using Platform::Cloud::GoogleStorageProvider;

namespace {
const QString AzureAccount = QStringLiteral("zunclassic");
const QString AzureKey = QStringLiteral("Y2xhc3NpYy10ZXN0LWtleS1mb3ItYXp1cml0ZS1vbmx5LTAxMjM0NTY3ODlhYg==");
const QString B2KeyId = QStringLiteral("0014a48fe8875c60000000002");
const QString B2Key = QStringLiteral("K001classicApplicationKey");
const QString ClientId = QStringLiteral("5678-classic.apps.example.test");
const QString ClientSecret = QStringLiteral("classic&secret=with+signs");
const QString AuthCode = QStringLiteral("4/0Ab&code=with+signs%");
const QString RefreshToken = QStringLiteral("1//0gClassic-refresh-token");
const QString ProjectId = QStringLiteral("classic-project-7");

QString decrypt(const QJsonValue& value) {
    return SHARED::cryptNS::decrypt_local_password(value.toString());
}
} // namespace

// The classic account types checked against the same local servers as the cloud library's own
// tests: each add lists the storage's containers for real, and only then is the account saved.
class ClassicAccountCloudTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useTemporaryHome();
        qputenv("USER", "tester");
        QVERIFY2(m_azurite.start(), qPrintable(m_azurite.problem()));
        QVERIFY(m_azurite.createContainer("nightly"));
        QVERIFY(Platform::ConfigurationFile::setValue(GoogleStorageProvider::ClientIdKey, ClientId));
        QVERIFY(Platform::ConfigurationFile::setValue(GoogleStorageProvider::ClientSecretKey, ClientSecret));
    }

    void init() {
        QVERIFY(writeScript());
        clearJournal();
        m_console.take();
    }

    void azureAddsAfterListing() {
        LogCapture log;
        const QSharedPointer<Base> account = Factory::create("azure");
        QVERIFY2(account->write({{"-d", "az"},
                                 {"-ac", AzureAccount},
                                 {"-sk", AzureKey},
                                 {"-c", "nightly"},
                                 {"-ep", m_azurite.endpoint()},
                                 {"-ssl", "no"},
                                 {"-bp", "host"}}),
                 qPrintable(account->errorString()));
        const QJsonObject params = lastSaveFields().value("params").toObject();
        QCOMPARE(params.value("UserName").toString(), AzureAccount);
        QCOMPARE(decrypt(params.value("Password")), AzureKey);
        QCOMPARE(params.value("Type").toString(), QString("AzureStack"));
        QCOMPARE(params.value("Endpoint").toString(), m_azurite.endpoint());
        QCOMPARE(params.value("UseSsl"), QJsonValue(false));
        QVERIFY(!QJsonDocument(journal().constLast()).toJson().contains(AzureKey.toUtf8()));
        QVERIFY(!log.text().contains(AzureKey));
        QCOMPARE(m_console.take(), QString());
    }

    void azureRefusals_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("error");
        QTest::newRow("wrong shared key") << QString("d3Jvbmcta2V5LXdyb25nLWtleQ==") << "nightly"
                                          << "Shared Key is wrong";
        QTest::newRow("missing container") << AzureKey << "weekly"
                                           << "The specified container does not exist";
    }
    void azureRefusals() {
        QFETCH(QString, key);
        QFETCH(QString, container);
        QFETCH(QString, error);
        const QSharedPointer<Base> account = Factory::create("azureblob");
        QVERIFY(!account->write({{"-d", "az"},
                                 {"-ac", AzureAccount},
                                 {"-sk", key},
                                 {"-c", container},
                                 {"-ep", m_azurite.endpoint()},
                                 {"-ssl", "no"}}));
        QCOMPARE(account->errorString(), error);
        QVERIFY(journalOf("SaveStorage").isEmpty());
    }

    void backblazeTakesTheBucketById() {
        BackblazeService service(B2KeyId, B2Key);
        service.addBucket("Photos", "bucket-id-photos");
        QVERIFY(service.start());
        QVERIFY(setCloudEndpoint(Platform::Cloud::BackblazeProvider::AuthorizeEndpoint, service.url()));
        const QSharedPointer<Base> account = Factory::create("backblaze");
        QVERIFY2(account->write({{"-d", "b2"}, {"-ac", B2KeyId}, {"-ak", B2Key}, {"-c", "bucket-id-photos"}}),
                 qPrintable(account->errorString()));
        const QJsonObject params = lastSaveFields().value("params").toObject();
        QCOMPARE(params.value("ContainerName").toString(), QString("Photos"));
        QCOMPARE(params.value("ContainerId").toString(), QString("bucket-id-photos"));
        QCOMPARE(decrypt(params.value("ApplicationKey")), B2Key);

        const QSharedPointer<Base> refused = Factory::create("backblaze");
        QVERIFY(!refused->write({{"-d", "b2"}, {"-ac", B2KeyId}, {"-ak", "K001wrong"}, {"-c", "Photos"}}));
        QCOMPARE(refused->error(), 2);
        QVERIFY(!refused->errorString().isEmpty());
    }

    // The code goes to the token endpoint with every form value percent-encoded in a fixed field
    // order; the refresh token that comes back signs in to the bucket listing and is stored.
    void googleExchangesTheCodeAndStoresTheToken() {
        QList<QByteArray> bodies;
        LocalCloudServer exchange([](const LocalCloudServer::Request& request) {
            LocalCloudServer::Answer answer;
            const QMap<QString, QString> form = request.formFields();
            if (request.url.path() != "/oauth2/v4/token" || form.value("code") != AuthCode ||
                form.value("client_id") != ClientId || form.value("client_secret") != ClientSecret ||
                form.value("redirect_uri") != "urn:ietf:wg:oauth:2.0:oob" ||
                form.value("grant_type") != "authorization_code" ||
                request.header("Content-Type") != "application/x-www-form-urlencoded") {
                answer.status = 400;
                answer.body = R"({"error":"invalid_grant"})";
                return answer;
            }
            answer.body =
                QJsonDocument(QJsonObject{{"access_token", "ya29.unused"}, {"refresh_token", RefreshToken}})
                    .toJson();
            return answer;
        });
        QVERIFY(exchange.listen());
        GoogleStorageService storage(ClientId, ClientSecret, RefreshToken, ProjectId);
        storage.addBucket("photos");
        QVERIFY(storage.start());
        QVERIFY(setCloudEndpoint("GoogleCodeExchange", exchange.baseUrl() + "/oauth2/v4/token"));
        QVERIFY(setCloudEndpoint(GoogleStorageProvider::TokenEndpoint, storage.tokenUrl()));
        QVERIFY(setCloudEndpoint(GoogleStorageProvider::StorageEndpoint, storage.url()));

        LogCapture log;
        const QSharedPointer<Base> account = Factory::create("google");
        QVERIFY2(account->write({{"-d", "g"}, {"-ac", AuthCode}, {"-pi", ProjectId}, {"-c", "photos"}}),
                 qPrintable(account->errorString()));
        const QList<LocalCloudServer::Request> requests = exchange.requests();
        QCOMPARE(requests.size(), 1);
        const QList<QByteArray> fields = requests.constFirst().body.split('&');
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields[0], QByteArray("code=") + QUrl::toPercentEncoding(AuthCode));
        QCOMPARE(fields[2], QByteArray("client_secret=") + QUrl::toPercentEncoding(ClientSecret));
        const QJsonObject params = lastSaveFields().value("params").toObject();
        QCOMPARE(params.value("AuthType").toInt(), 2);
        QCOMPARE(decrypt(params.value("RefreshToken")), RefreshToken);
        QCOMPARE(decrypt(params.value("ProjectId")), ProjectId);
        QVERIFY(!QJsonDocument(journal().constLast()).toJson().contains(RefreshToken.toUtf8()));
        QVERIFY(!log.text().contains(RefreshToken));
        QVERIFY(!log.text().contains(ClientSecret));
    }

    void googleExchangeWithoutToken_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("refused") << 400 << QByteArray(R"({"error":"invalid_grant"})");
        QTest::newRow("no refresh_token") << 200 << QByteArray(R"({"access_token":"ya29.x"})");
        QTest::newRow("token is no text") << 200 << QByteArray(R"({"refresh_token":17})");
        QTest::newRow("not JSON") << 200 << QByteArray("refresh_token=abc");
    }
    void googleExchangeWithoutToken() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        LocalCloudServer exchange([status, body](const LocalCloudServer::Request&) {
            LocalCloudServer::Answer answer;
            answer.status = status;
            answer.body = body;
            return answer;
        });
        QVERIFY(exchange.listen());
        QVERIFY(setCloudEndpoint("GoogleCodeExchange", exchange.baseUrl() + "/oauth2/v4/token"));
        QCOMPARE(Cli::Account::Google::refreshTokenInstalledApp(AuthCode.toUtf8()), QByteArray());
        const QSharedPointer<Base> account = Factory::create("google");
        QVERIFY(!account->write({{"-d", "g"}, {"-ac", AuthCode}, {"-pi", ProjectId}, {"-c", "photos"}}));
        QCOMPARE(account->errorString(),
                 QString::fromUtf8("\xd1\x81"
                                   "an not get refresh token. Check you authentication code"));
        QVERIFY(journalOf("SaveStorage").isEmpty());
    }

private:
    AzuriteServer m_azurite{AzureAccount, AzureKey};
    ConsoleCapture m_console;
};

QTEST_GUILESS_MAIN(ClassicAccountCloudTest)
#include "tst_classicaccountcloud.moc"
