/*
 * Tests the Azure Blob provider in two ways: live calls to a local Azurite server, and static
 * helpers fed with fixed text. accountConfig supplies the settings, and each test varies the part
 * it is about, such as key, container, SSL or account type. One plain HTTP server with three
 * containers is started once and then only read, so the order of the tests does not matter to it.
 * The certificate test starts a second server of its own over HTTPS.
 */
#include "AzuriteServer.h"
#include "CloudTestSupport.h"
#include "LogCapture.h"
#include "TestCertificate.h"
#include "TestHome.h"

#include "definitions/CloudConfig.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/ListContainers.h"
#include "platform/cloud/providers/AzureBlobProvider.h"
#include "platform/network/SslCertificateCache.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using Platform::Cloud::AzureBlobProvider;
using Platform::Cloud::ProviderResult;
namespace Azure = KOR::Cloud::Config::AzureBlob;
namespace Http = KOR::Cloud::Api::Config::Http;
namespace ErrorCode = Platform::Cloud::ErrorCode;

namespace {

// The expected addresses and the signing text below spell this name out, so they must change
// together with it.
const QString Account = QStringLiteral("zunbackups");
// The servers are created with this same key, which is why requests signed with it are accepted
// and those in refusedKey are not.
const QString Key = QStringLiteral("cGxhaW4tdGVzdC1rZXktZm9yLWF6dXJpdGUtb25seS0wMTIzNDU2Nzg5YWJjZGVm");

// AzureStack is the default type because it takes its address from the endpoint setting, which is
// how the requests reach the local server. An empty container means that the account names none.
QMap<QString, QVariant> accountConfig(const QString& endpoint, const QString& key, bool ssl,
                                      const QString& container = QString()) {
    return {{KOR::Cloud::Config::Type, KOR::Cloud::TypeName.value(KOR::Cloud::Type::AzureBlob)},
            {Azure::Username, Account},
            {Azure::Password, key},
            {Azure::AccountTypes::Key, Azure::AccountTypes::Value::AzureStack},
            {Http::Endpoint, endpoint},
            {Http::UseSsl, ssl},
            {KOR::Cloud::OperationConfig::ContainerName, container}};
}

// Keeps the order of the listing, so comparing the result checks the order as well as the names.
// An entry without Name would show up as an empty string instead of vanishing.
QStringList namesOf(const QJsonArray& containers) {
    QStringList names;
    for (const QJsonValue& container : containers)
        names << container.toObject().value(QStringLiteral("Name")).toString();
    return names;
}

} // namespace

// Azure Blob's Shared Key authorisation and container listing against Azurite, which checks the
// signature of every request as the service does.
class AzureBlobProviderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useTemporaryHome();
        // When this check fails, Qt Test skips the test functions, and the server's own problem
        // text says why.
        QVERIFY2(m_azurite.start(), qPrintable(m_azurite.problem()));
        for (const char* name : {"nightly", "photos", "weekly"})
            QVERIFY(m_azurite.createContainer(QString::fromLatin1(name)));
    }

    void listsTheContainersThroughTheManager() {
        // Capturing begins before the operation is created, so lines logged while it is being set
        // up are searched for the key too.
        LogCapture log;
        const auto operation = runOperation(KOR::Cloud::OperationManager::instance()->listContainers(
            accountConfig(m_azurite.endpoint(), Key, false)));
        QVERIFY(operation);
        QCOMPARE(operation->errorMessage(), QString());
        // The manager hands back a general operation, while the containers are available on the
        // listing type alone. A null result would mean that it built another kind of operation.
        auto* listing = dynamic_cast<KOR::Cloud::Operation::ListContainers*>(operation.data());
        QVERIFY(listing);
        QCOMPARE(namesOf(listing->data()), QStringList({"nightly", "photos", "weekly"}));
        QCOMPARE(operation->cloudConfig().value(Http::Endpoint).toString(), "http://" + m_azurite.endpoint());
        QVERIFY(!log.text().contains(Key));
    }

    void checkNeedsTheContainer_data() {
        QTest::addColumn<QString>("container");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("listed container") << "photos" << ErrorCode::None << QString();
        // Without a container there is nothing to look for, so working credentials are enough for
        // success.
        QTest::newRow("no container named") << QString() << ErrorCode::None << QString();
        QTest::newRow("missing container")
            << "monthly" << ErrorCode::Failed << "The specified container does not exist.";
    }
    void checkNeedsTheContainer() {
        QFETCH(QString, container);
        QFETCH(int, code);
        QFETCH(QString, message);
        const ProviderResult result =
            AzureBlobProvider().check(accountConfig(m_azurite.endpoint(), Key, false, container));
        // The message is compared first, so that a failure prints the provider's text and not just
        // a number.
        QCOMPARE(result.message, message);
        QCOMPARE(result.code, code);
        // The full address is reported for the missing container as well as for the successful
        // rows.
        QCOMPARE(result.endpoint, QStringLiteral("http://") + m_azurite.endpoint());
    }

    void refusedKey_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("other key") << QStringLiteral("b3RoZXIta2V5LXRoYXQtYXp1cml0ZS1kb2VzLW5vdC1rbm93");
        // The asterisk is not in the Base64 alphabet. Such a key must be reported as refused
        // credentials, just like a well-formed key that the server does not know.
        QTest::newRow("not Base64") << QStringLiteral("not*base64");
    }
    void refusedKey() {
        QFETCH(QString, key);
        AzureBlobProvider provider;
        // Both calls are made while the list is being built, before the first result is examined.
        // Checking an account and listing its containers must refuse the key alike.
        for (const ProviderResult& result :
             {provider.check(accountConfig(m_azurite.endpoint(), key, false)),
              provider.listContainers(accountConfig(m_azurite.endpoint(), key, false))}) {
            QVERIFY2(result.code == ErrorCode::CredentialsRefused, qPrintable(result.message));
            QVERIFY(!result.message.isEmpty());
            // The text may be shown to a user, so it must not repeat the key.
            QVERIFY(!result.message.contains(key));
        }
    }

    void untrustedCertificateThenTrusted() {
        TestCertificate certificate;
        QCOMPARE(certificate.problem(), QString());
        // The shared server is addressed over plain HTTP, so the certificate needs another server,
        // given the same account and key.
        AzuriteServer secure(Account, Key);
        QVERIFY2(secure.start(certificate.certificatePath(), certificate.keyPath()),
                 qPrintable(secure.problem()));
        QVERIFY(secure.createContainer(QStringLiteral("photos")));

        const ProviderResult refused =
            AzureBlobProvider().check(accountConfig(secure.endpoint(), Key, true, QStringLiteral("photos")));
        QCOMPARE(refused.code, ErrorCode::UntrustedCertificate);
        // value(0) yields a null certificate for an empty chain, so a missing chain fails the
        // comparison instead of reading out of range.
        QCOMPARE(refused.peerChain.value(0), certificate.certificate());
        QCOMPARE(refused.endpoint, QStringLiteral("https://") + secure.endpoint());

        // The provider and its settings are the same as before; only the certificate in the cache
        // turns the refusal into success.
        KOR::Network::Ssl::SslCertificateCache::instance()->update({certificate.pem()});
        const ProviderResult trusted =
            AzureBlobProvider().check(accountConfig(secure.endpoint(), Key, true, QStringLiteral("photos")));
        // The cache is one shared instance. It is emptied before the comparisons because a failing
        // one returns at once and would leave the certificate in place for later tests.
        KOR::Network::Ssl::SslCertificateCache::instance()->update({});
        QCOMPARE(trusted.message, QString());
        QCOMPARE(trusted.code, ErrorCode::None);
    }

    // The named clouds have fixed hosts and need no endpoint; AzureStack builds its address from
    // the one given. Without SSL just the scheme changes, as the two Public rows show.
    void serviceAddressPerCloud_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<QString>("url");
        QTest::newRow("public") << "Public" << QString() << true
                                << "https://zunbackups.blob.core.windows.net/";
        QTest::newRow("public without SSL")
            << "Public" << QString() << false << "http://zunbackups.blob.core.windows.net/";
        QTest::newRow("china") << "China" << QString() << true
                               << "https://zunbackups.blob.core.chinacloudapi.cn/";
        QTest::newRow("germany") << "Germany" << QString() << true
                                 << "https://zunbackups.blob.core.cloudapi.de/";
        QTest::newRow("government") << "Government" << QString() << true
                                    << "https://zunbackups.blob.core.usgovcloudapi.net/";
        QTest::newRow("stack by name")
            << "AzureStack"
            << "local.azurestack.external" << true << "https://zunbackups.blob.local.azurestack.external/";
        // The port stays at the end while the account and "blob" go in front of the host:
        // stack.example.test:8443 becomes zunbackups.blob.stack.example.test:8443.
        QTest::newRow("stack with port")
            << "AzureStack"
            << "stack.example.test:8443" << true << "https://zunbackups.blob.stack.example.test:8443/";
        // A numeric address cannot take an account label in front, so the account becomes the
        // first part of the path.
        QTest::newRow("emulator address")
            << "AzureStack"
            << "127.0.0.1:10000" << false << "http://127.0.0.1:10000/zunbackups/";
        // An account of this type without an endpoint has no address, and the result is an empty
        // URL.
        QTest::newRow("stack without endpoint") << "AzureStack" << QString() << true << QString();
    }
    void serviceAddressPerCloud() {
        QFETCH(QString, type);
        QFETCH(QString, endpoint);
        QFETCH(bool, ssl);
        QFETCH(QString, url);
        QMap<QString, QVariant> config = accountConfig(endpoint, Key, ssl);
        // Replaces the AzureStack type that accountConfig has put in.
        config.insert(Azure::AccountTypes::Key, type);
        QCOMPARE(AzureBlobProvider::serviceUrl(config).toString(), url);
    }

    // The canonical text of a listing request: verb, eleven empty standard headers, the x-ms-
    // headers sorted, then the account, the path and the sorted query parameters.
    void stringToSignOfAListing() {
        // The marker is percent-encoded here but must be signed decoded, so a%2Fb turns into a/b.
        const QUrl url(QStringLiteral("http://127.0.0.1:10000/zunbackups/?comp=list&marker=a%2Fb"));
        const QByteArray text = AzureBlobProvider::stringToSign(
            "GET", Account, url,
            {{"x-ms-version", "2021-08-06"}, {"X-MS-Date", "Wed, 16 Dec 2026 04:00:00 GMT"}});
        // The account appears twice in a row: once as the account, and once because this address
        // already carries it in its path. No line break follows the last parameter.
        QCOMPARE(text, QByteArray("GET\n\n\n\n\n\n\n\n\n\n\n\n"
                                  "x-ms-date:Wed, 16 Dec 2026 04:00:00 GMT\nx-ms-version:2021-08-06\n"
                                  "/zunbackups/zunbackups/\ncomp:list\nmarker:a/b"));
    }

    void listingPagesAndErrors() {
        QString marker;
        // The first container has nested properties and the second has none; either way only the
        // name is taken. NextMarker tells where the following page begins.
        const QByteArray page =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><EnumerationResults "
            "ServiceEndpoint=\"http://x/\"><Containers><Container><Name>a</Name><Properties>"
            "<Etag>1</Etag></Properties></Container><Container><Name>b</Name></Container>"
            "</Containers><NextMarker>/zunbackups/c</NextMarker></EnumerationResults>";
        QCOMPARE(AzureBlobProvider::containerNames(page, &marker), QStringList({"a", "b"}));
        QCOMPARE(marker, QStringLiteral("/zunbackups/c"));
        // The service puts its request id and time on further lines of the message. Only the first
        // line is kept, so the text reads as one sentence.
        const QByteArray failure =
            "<?xml version=\"1.0\"?><Error><Code>AuthenticationFailed</Code><Message>Server "
            "failed to authenticate the request.\nRequestId:1\nTime:now</Message></Error>";
        QCOMPARE(AzureBlobProvider::error(failure),
                 qMakePair(QStringLiteral("AuthenticationFailed"),
                           QStringLiteral("Server failed to authenticate the request.")));
    }

private:
    // Only constructed here; the server runs once initTestCase has called start.
    AzuriteServer m_azurite{Account, Key};
};

QTEST_GUILESS_MAIN(AzureBlobProviderTest)
#include "tst_azureblobprovider.moc"
