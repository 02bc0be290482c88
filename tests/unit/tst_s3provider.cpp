/*
 * Runs cloud operations against local S3 servers and checks what they report: error code, message,
 * endpoint, bucket list and certificate chain. A test builds a config map with s3Config, gets an
 * operation for it from OperationManager, and lets runToEnd block until it has finished, so the
 * result can be read like a return value. The check and listing tests share the plain HTTP server
 * started in initTestCase, while the certificate test starts its own with TLS. The URL tests at
 * the end need no server, as they ask the provider directly.
 */
#include "S3rver.h"
#include "TestHome.h"
#include "definitions/CloudConfig.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/IOperation.h"
#include "platform/cloud/ListContainers.h"
#include "platform/cloud/OperationManager.h"
#include "platform/cloud/ProviderResult.h"
#include "platform/cloud/providers/S3Provider.h"
#include "platform/network/SslCertificateCache.h"

#include <QEventLoop>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

using KOR::Cloud::IOperation;
using KOR::Cloud::OperationManager;
using ConfigMap = QMap<QString, QVariant>;
namespace ErrorCode = Platform::Cloud::ErrorCode;

// The S3 provider against s3rver on 127.0.0.1, behind a server that checks every signature: listing,
// the check with either signature version, refused credentials, a missing bucket, a server that is
// not there, and an untrusted certificate that is trusted afterwards.
namespace {

// The default keys are the pair the test server accepts, so a test names them only when it wants a
// refusal. The endpoint is host and port without a scheme, and the tls flag decides between http
// and https. Each call makes a new id, so two configs never share one.
ConfigMap s3Config(const QString& endpoint, bool tls, const QString& bucket, const QString& access = "S3RVER",
                   const QString& secret = "S3RVER", const QString& signature = "AWS4") {
    return ConfigMap{{KOR::Cloud::Config::Id, QUuid::createUuid()},
                     {KOR::Cloud::Config::Type, KOR::Cloud::Name::AmazonS3Like},
                     {KOR::Cloud::Config::AmazonS3Like::AccessKey, access},
                     {KOR::Cloud::Config::AmazonS3Like::SecretKey, secret},
                     {KOR::Cloud::Config::AmazonS3Like::Signature::Key, signature},
                     {KOR::Cloud::Api::Config::Http::UseSsl, tls},
                     {KOR::Cloud::Api::Config::Http::Endpoint, endpoint},
                     {KOR::Cloud::OperationConfig::ContainerName, bucket}};
}

// Turns an asynchronous operation into a blocking call. The signal is connected before start, so
// that the end cannot be missed. The loop must already be running when finished arrives, because a
// quit sent before exec has no effect.
QSharedPointer<IOperation> runToEnd(const QSharedPointer<IOperation>& operation) {
    QEventLoop loop;
    QObject::connect(operation.data(), &IOperation::finished, &loop, &QEventLoop::quit);
    operation->start();
    loop.exec();
    // Called only once the operation has ended. The returned shared pointer keeps the object
    // alive, so callers can still read its results.
    operation->remove();
    return operation;
}

} // namespace

// QtTest runs initTestCase first and then the slots in the order declared here. A slot ending in
// _data fills the table for the slot of the same name, so the two must be renamed together.
class TestS3Provider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void check_data();
    void check();
    void listingNamesTheBuckets();
    void serverNotThere();
    void untrustedCertificateThenTrusted();
    void publicEndpointsFollowTheType_data();
    void publicEndpointsFollowTheType();

private:
    // Set in initTestCase and owned until the test object goes away. If that function fails,
    // QtTest skips the other tests, so none of them meets a null pointer.
    QScopedPointer<S3rver> m_server;
};

void TestS3Provider::initTestCase() {
    // Comes before the server and the first use of the manager, since code that looked up the home
    // directory earlier would get the real one.
    useTemporaryHome();
    m_server.reset(new S3rver({"alpha", "beta"}));
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorText()));
}

// The first four columns go into the config, the last two are the expected result. The message is
// compared as a whole, so a success expects an empty one.
void TestS3Provider::check_data() {
    QTest::addColumn<QString>("bucket");
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("version 4") << "alpha"
                               << "S3RVER"
                               << "S3RVER"
                               << "AWS4" << ErrorCode::None << QString();
    QTest::newRow("version 2") << "beta"
                               << "S3RVER"
                               << "S3RVER"
                               << "AWS2" << ErrorCode::None << QString();
    // Bucket and keys are the same as in the row above, so only the spelling of the signature
    // version is under test.
    QTest::newRow("version 2, library spelling") << "beta"
                                                 << "S3RVER"
                                                 << "S3RVER"
                                                 << "V2" << ErrorCode::None << QString();
    QTest::newRow("no bucket named") << ""
                                     << "S3RVER"
                                     << "S3RVER"
                                     << "AWS4" << ErrorCode::None << QString();
    QTest::newRow("unknown access key")
        << "alpha"
        << "NOBODY"
        << "S3RVER"
        << "AWS4" << ErrorCode::CredentialsRefused
        << "InvalidAccessKeyId: The AWS Access Key Id you provided does not exist in "
           "our records.";
    QTest::newRow("wrong secret, version 4")
        << "alpha"
        << "S3RVER"
        << "wrong"
        << "AWS4" << ErrorCode::CredentialsRefused
        << "SignatureDoesNotMatch: The request signature we calculated does not "
           "match the signature you provided. Check your key and signing method.";
    // Same code and text as for version 4: the signature version must not alter how a wrong secret
    // is reported.
    QTest::newRow("wrong secret, version 2")
        << "alpha"
        << "S3RVER"
        << "wrong"
        << "AWS2" << ErrorCode::CredentialsRefused
        << "SignatureDoesNotMatch: The request signature we calculated does not "
           "match the signature you provided. Check your key and signing method.";
    // The server was started with alpha and beta only. The keys are right, so the result is the
    // general failure and not refused credentials.
    QTest::newRow("missing bucket") << "gamma"
                                    << "S3RVER"
                                    << "S3RVER"
                                    << "AWS4" << ErrorCode::Failed
                                    << "NoSuchBucket: The specified bucket does not exist";
}

void TestS3Provider::check() {
    QFETCH(QString, bucket);
    QFETCH(QString, access);
    QFETCH(QString, secret);
    QFETCH(QString, signature);
    QFETCH(int, code);
    QFETCH(QString, message);
    const auto operation = runToEnd(OperationManager::instance()->checkConfig(
        s3Config(m_server->endpoint(), false, bucket, access, secret, signature)));
    QVERIFY(operation->isComplite());
    QCOMPARE(operation->errorMessage(), message);
    QCOMPARE(operation->errorCode(), code);
    // An error text must not give the secret away: in the wrong secret rows it may not contain
    // "wrong". S3RVER is exempt because it is the access key as well, so finding it would not tell
    // which of the two was shown.
    QVERIFY(!operation->errorMessage().contains(secret) || secret == "S3RVER");
    // The operation's own config holds the endpoint with its scheme, though it was passed in as
    // bare host and port.
    QCOMPARE(operation->cloudConfig().value(KOR::Cloud::Api::Config::Http::Endpoint).toString(),
             "http://" + m_server->endpoint());
}

void TestS3Provider::listingNamesTheBuckets() {
    const auto operation = runToEnd(
        OperationManager::instance()->listContainers(s3Config(m_server->endpoint(), false, QString())));
    QVERIFY2(!operation->isError(), qPrintable(operation->errorMessage()));
    // The manager hands out the base type, and the bucket list is reached through the derived one.
    // The shared pointer above still owns the object.
    auto* listing = dynamic_cast<KOR::Cloud::Operation::ListContainers*>(operation.data());
    QVERIFY(listing);
    // The comparison is exact: both buckets in this order, each object with Name and no other
    // field.
    QCOMPARE(listing->data(), QJsonArray({QJsonObject{{"Name", "alpha"}}, QJsonObject{{"Name", "beta"}}}));
}

void TestS3Provider::serverNotThere() {
    quint16 port = 0;
    {
        // Port 0 lets the system choose a free port. The probe closes at the end of this block, so
        // the number is known but nobody listens on it, and the connection is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const auto operation = runToEnd(OperationManager::instance()->checkConfig(
        s3Config(QStringLiteral("127.0.0.1:%1").arg(port), false, "alpha")));
    QVERIFY(operation->isComplite());
    QCOMPARE(operation->errorCode(), ErrorCode::Failed);
    QVERIFY2(operation->errorMessage().contains("refused"), qPrintable(operation->errorMessage()));
}

void TestS3Provider::untrustedCertificateThenTrusted() {
    S3rver tls({"secure"}, true);
    QVERIFY2(tls.isRunning(), qPrintable(tls.errorText()));
    const ConfigMap config = s3Config(tls.endpoint(), true, "secure");

    // This request must run before the cache is given the certificate. The second one uses the
    // same config, so the cache makes the difference.
    const auto refused = runToEnd(OperationManager::instance()->listContainers(config));
    QCOMPARE(refused->errorCode(), ErrorCode::UntrustedCertificate);
    QCOMPARE(refused->cloudConfig().value(KOR::Cloud::Api::Config::Http::Endpoint).toString(),
             "https://" + tls.endpoint());
    // Guards the next line, as constFirst must not be called on an empty list.
    QVERIFY(!refused->peerCertificateChain().isEmpty());
    QCOMPARE(refused->peerCertificateChain().constFirst().toPem(), tls.certificate());

    KOR::Network::Ssl::SslCertificateCache::instance()->update({tls.certificate()});
    const auto trusted = runToEnd(OperationManager::instance()->checkConfig(config));
    QVERIFY2(!trusted->isError(), qPrintable(trusted->errorMessage()));
    // The cache is one instance for the whole process, so it is handed an empty list before later
    // tests run.
    KOR::Network::Ssl::SslCertificateCache::instance()->update({});
}

void TestS3Provider::publicEndpointsFollowTheType_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("url");
    QTest::newRow("amazon") << KOR::Cloud::Name::AmazonS3 << "https://s3.amazonaws.com";
    QTest::newRow("amazon china") << KOR::Cloud::Name::AmazonS3Chinese
                                  << "https://s3.cn-north-1.amazonaws.com.cn";
    QTest::newRow("wasabi") << KOR::Cloud::Name::Wasabi << "https://s3.wasabisys.com";
    QTest::newRow("alibaba") << KOR::Cloud::Name::AlibabaCloud << "https://oss-cn-hangzhou.aliyuncs.com";
}

void TestS3Provider::publicEndpointsFollowTheType() {
    QFETCH(QString, type);
    QFETCH(QString, url);
    const ConfigMap config{{KOR::Cloud::Config::Type, type}, {KOR::Cloud::Api::Config::Http::UseSsl, true}};
    QCOMPARE(Platform::Cloud::S3Provider::serviceUrl(config).toString(), url);
}

// Starts a QCoreApplication without a display, which the event loop in runToEnd depends on.
QTEST_GUILESS_MAIN(TestS3Provider)
#include "tst_s3provider.moc"
