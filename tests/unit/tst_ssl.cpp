/*
 * Tests the TLS code with certificates made on the spot: initTestCase has the openssl program
 * produce a root and a leaf signed by it, and the tests check text, file names, cache contents and
 * real handshakes against them. A change to the trusted file reaches a connection in two steps:
 * updateSslCertificateCache reloads the cache, then TlsDefaults::apply carries it into Qt's
 * default configuration. The service's replies can be forced through its script file. Settings,
 * configuration, cache and script outlive a single test, so tests set the state they depend on or
 * put back what they changed.
 */
#include "ConsoleCapture.h"
#include "TestHome.h"

#include "common/Ssl.h"
#include "platform/core/GlobalConfig.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/defines/SharedDefines.h"
#include "platform/network/SslCertificateCache.h"
#include "platform/network/TlsDefaults.h"
#include "platform/settings/DefaultSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSemaphore>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using KOR::Network::Ssl::Certificate;
using ZUN::CLI::Ssl;

namespace {

// A TLS endpoint on 127.0.0.1 that presents a certificate chain. It runs in a thread of its own,
// because the service's peer-certificate fetch blocks the main thread while it waits.
class TlsEndpoint : public QThread {
public:
    TlsEndpoint(const QList<QSslCertificate>& chain, const QSslKey& key)
        : m_chain(chain)
        , m_key(key) {}
    // Ends the event loop and waits for run() to return, so the server is gone before m_chain and
    // m_key are destroyed.
    ~TlsEndpoint() override {
        quit();
        wait();
    }
    // Hides QThread::start and returns only once run() has stored the port. The port is 0 if
    // listening failed; the semaphore is released in that case too, so the caller does not hang.
    quint16 start() {
        QThread::start();
        m_ready.acquire();
        return m_port;
    }

protected:
    void run() override {
        // Created inside run() so that the server and its sockets belong to this thread and get
        // their events from exec() below.
        Server server(m_chain, m_key);
        // Port 0 lets the system pick a free one, so endpoints do not clash with each other or
        // with other programs.
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        m_ready.release();
        exec();
    }

private:
    class Server : public QTcpServer {
    public:
        Server(const QList<QSslCertificate>& chain, const QSslKey& key)
            : m_chain(chain)
            , m_key(key) {}

    protected:
        // Replaces QTcpServer's queue of pending plain sockets. The chain and the key have to be
        // set before startServerEncryption, because the handshake presents them.
        void incomingConnection(qintptr descriptor) override {
            auto* socket = new QSslSocket(this);
            socket->setSocketDescriptor(descriptor);
            socket->setLocalCertificateChain(m_chain);
            socket->setPrivateKey(m_key);
            // The client is not asked for a certificate; only the client's view of the server is
            // under test.
            socket->setPeerVerifyMode(QSslSocket::VerifyNone);
            // A finished connection frees its socket early; one still open goes with the server,
            // its parent.
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            socket->startServerEncryption();
        }

    private:
        QList<QSslCertificate> m_chain;
        QSslKey m_key;
    };

    // Set before the thread starts and only read from run() afterwards, so no lock is needed.
    QList<QSslCertificate> m_chain;
    QSslKey m_key;
    // Starts empty, so the acquire in start() blocks until run() has released it once.
    QSemaphore m_ready;
    quint16 m_port = 0;
};

// Replaces the whole script, which is why tests that force a reply write the journal-only script
// again at their end. QVERIFY in a free function returns from that function alone: the failure is
// recorded, but the caller carries on.
void writeScript(const QJsonObject& script) {
    QVERIFY(Platform::JsonFile::writeAtomic(
        ZUN::Defines::AppPath::to().service() + QStringLiteral("/script.json"), script));
}

} // namespace

// TLS set-up and the trusted-certificate store: what init hands to the core configuration, how a
// certificate is shown to a user, and that trusting a certificate really changes which peers a
// connection accepts.
class SslTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useTemporaryHome();
        // The service reads whether a script exists when it starts.
        writeScript(QJsonObject{{"journal", true}});
        QVERIFY(m_folder.isValid());
        // A self-signed root with all three name fields filled in, as
        // certificateTextShowsEveryField expects them under the issuer. "-nodes" leaves the key
        // without a passphrase, so openssl has nothing to ask for.
        QVERIFY(openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                         "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "30", "-subj",
                         "/CN=Example Root/O=Example CA/OU=Trust Unit"}));
        // The subject has no organizational unit on purpose: the certificate text must still show
        // that line, with nothing after the label.
        QVERIFY(
            openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                     "leaf.key", "-out", "leaf.csr", "-subj", "/CN=backup.example.test/O=Example Org"}));
        // The host check during a handshake goes by the alternative names, so the leaf has to
        // carry the name that handshake() passes.
        QFile extensions(m_folder.filePath("leaf.ext"));
        QVERIFY(extensions.open(QIODevice::WriteOnly));
        extensions.write("subjectAltName=DNS:backup.example.test,IP:127.0.0.1\n");
        // Flushes the text to disk before openssl, a separate process, reads it.
        extensions.close();
        QVERIFY(openssl({"x509", "-req", "-in", "leaf.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                         "-CAcreateserial", "-out", "leaf.pem", "-days", "30", "-extfile", "leaf.ext"}));
        m_leaf = Certificate(readFile("leaf.pem"), Certificate::PEM);
        m_ca = Certificate(readFile("ca.pem"), Certificate::PEM);
        // readFile gives an empty array when a file cannot be read, which would otherwise surface
        // only later as a null certificate.
        QVERIFY(!m_leaf.isNull());
        QVERIFY(!m_ca.isNull());
    }

    // Dates and fingerprints come from openssl rather than from the code under test, so the
    // expected text is an independent result.
    void certificateTextShowsEveryField() {
        const QString expected =
            QStringLiteral("Subject Name\n"
                           "\tCommon Name (CN):         backup.example.test\n"
                           "\tOrganization (O):         Example Org\n"
                           "\tOrganizational Unit (OU): \n"
                           "Issue Name\n"
                           "\tCommon Name (CN):         Example Root\n"
                           "\tOrganization (O):         Example CA\n"
                           "\tOrganizational Unit (OU): Trust Unit\n"
                           "Valid\n") +
            QStringLiteral("\tfrom:                     ") + opensslDate("-startdate") + QLatin1Char('\n') +
            QStringLiteral("\tuntil:                    ") + opensslDate("-enddate") + QLatin1Char('\n') +
            QStringLiteral("Certificate fingerprints\n") + QStringLiteral("\tMD5:                      ") +
            opensslFingerprint("-md5") + QLatin1Char('\n') + QStringLiteral("\tSHA-256:                  ") +
            opensslFingerprint("-sha256") + QLatin1Char('\n') +
            QStringLiteral("\tSHA-1:                    ") + opensslFingerprint("-sha1") + QLatin1Char('\n');
        const QString shown = Ssl::showSslCertificate(m_leaf);
        // Compared line by line, so a failure names the first line that differs instead of
        // printing two long texts.
        QCOMPARE(shown.split('\n'), expected.split('\n'));
        // A digest of n bytes takes 2n digits and n - 1 colons: 16 bytes give 47, 32 give 95 and
        // 20 give 59. This also rules out the placeholder that opensslFingerprint returns when
        // openssl fails.
        QCOMPARE(opensslFingerprint("-md5").size(), 47);
        QCOMPARE(opensslFingerprint("-sha256").size(), 95);
        QCOMPARE(opensslFingerprint("-sha1").size(), 59);
    }

    void fingerprintText_data() {
        QTest::addColumn<QByteArray>("digest");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        // A byte below 16 keeps its leading zero, otherwise the groups would differ in width.
        QTest::newRow("one byte") << QByteArray("\x0a", 1) << QStringLiteral("0A");
        QTest::newRow("three bytes") << QByteArray("\xab\xcd\xef", 3) << QStringLiteral("AB:CD:EF");
    }
    void fingerprintText() {
        QFETCH(QByteArray, digest);
        QFETCH(QString, text);
        QCOMPARE(Ssl::fingerprintText(digest), text);
    }

    void certificateNameBecomesOneSafeFileName_data() {
        QTest::addColumn<QString>("commonName");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("host name kept") << "backup.example.test"
                                        << "backup.example.test";
        QTest::newRow("slash") << "a/b"
                               << "a_b";
        // Only the separators are replaced. The dots may stay, because without a slash they are
        // ordinary characters within one name.
        QTest::newRow("climbing out") << "../../etc/passwd"
                                      << ".._.._etc_passwd";
        QTest::newRow("backslashes") << "..\\..\\x"
                                     << ".._.._x";
        // As whole names, "." and ".." mean folders, so here the dots themselves have to go.
        QTest::newRow("dot") << "."
                             << "_";
        QTest::newRow("dot dot") << ".."
                                 << "__";
        QTest::newRow("empty") << ""
                               << "_";
        QTest::newRow("tab and line end") << "a\tb\nc"
                                          << "a_b_c";
        // The explicit length of 5 takes in the NUL and the x after it; without it the string
        // would end at "nul".
        QTest::newRow("nul") << QString::fromUtf16(u"nul\u0000x", 5) << "nul_x";
        // U+2028 lies outside the ASCII control characters but still breaks a line, so a check for
        // low codes alone would miss it.
        QTest::newRow("line separator") << QString::fromUtf16(u"a\u2028b") << "a_b";
        // The literal is split because a hex escape takes in every hex digit that follows, and 'b'
        // is one.
        QTest::newRow("delete character") << "a\x7f"
                                             "b"
                                          << "a_b";
        // The limit counts UTF-8 bytes, not characters: 300 one-byte letters are cut to 200, and
        // in the next row 150 two-byte letters, 300 bytes, are cut to 100.
        QTest::newRow("long ascii cut") << QString(300, 'a') << QString(200, 'a');
        QTest::newRow("long two-byte cut") << QString(150, QChar(0xe9)) << QString(100, QChar(0xe9));
        const QString face = QString::fromUtf16(u"\U0001F600");
        // Each face takes four bytes in UTF-8 and two QChars: 60 of them are 240 bytes, and 50
        // fill the 200 exactly. A cut must not leave half a surrogate pair.
        QTest::newRow("long pairs cut whole") << face.repeated(60) << face.repeated(50);
    }
    void certificateNameBecomesOneSafeFileName() {
        QFETCH(QString, commonName);
        QFETCH(QString, fileName);
        const QString safe = Ssl::safeFileName(commonName);
        QCOMPARE(safe, fileName);
        QVERIFY(safe.toUtf8().size() <= Ssl::MaxFileNameBytes);
        // The diagnostic archive names certificate files "<counter>.<name>" in one folder.
        QTemporaryDir folder;
        // Constructing the QFile does not touch the disk, so the folder can still be created on
        // the next line.
        QFile file(folder.path() + QStringLiteral("/certs/1.") + safe);
        QVERIFY(QDir().mkpath(folder.path() + QStringLiteral("/certs")));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        // A separator that survived in the name would put the file in some other folder.
        QCOMPARE(QFileInfo(file).absoluteDir().path(), folder.path() + QStringLiteral("/certs"));
    }

    // The order carries meaning: a server's chain starts with its own certificate, and the trust
    // test below takes the root from position 1.
    void chainIsReadInTextOrder() {
        const QList<Certificate> chain =
            Certificate::read(readFile("leaf.pem") + readFile("ca.pem"), Certificate::PEM);
        QCOMPARE(chain.size(), 2);
        QCOMPARE(chain.at(0).subjectName(Certificate::CommonName), QStringLiteral("backup.example.test"));
        QCOMPARE(chain.at(1).subjectName(Certificate::CommonName), QStringLiteral("Example Root"));
        QVERIFY(Certificate::read(QByteArray(), Certificate::PEM).isEmpty());
        // Writing a certificate as PEM and reading it back must give an equal one, since the store
        // keeps certificates in that form.
        QCOMPARE(Certificate(m_leaf.to(Certificate::PEM), Certificate::PEM), m_leaf);
    }

    // Only the word true, in either case, turns verification off; anything else leaves it on, so a
    // mistyped setting does not weaken connections.
    void initHandsTheSettingsToTheConfiguration_data() {
        QTest::addColumn<QString>("ignoreSsl");
        QTest::addColumn<QString>("attempts");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<bool>("verifyPeer");
        QTest::addColumn<unsigned>("expectedAttempts");
        QTest::addColumn<unsigned>("expectedInterval");
        QTest::newRow("false verifies") << "false"
                                        << "7"
                                        << "15" << true << 7u << 15u;
        QTest::newRow("False verifies") << "False"
                                        << "7"
                                        << "15" << true << 7u << 15u;
        QTest::newRow("unset verifies") << ""
                                        << ""
                                        << "" << true << 0u << 0u;
        // Neither "abc" nor "-3" is an unsigned number, and both fall back to 0 instead of
        // wrapping round to a huge count.
        QTest::newRow("garbled verifies") << "yes please"
                                          << "abc"
                                          << "-3" << true << 0u << 0u;
        QTest::newRow("true ignores") << "true"
                                      << "1"
                                      << "2" << false << 1u << 2u;
        QTest::newRow("TRUE ignores") << "TRUE"
                                      << "1"
                                      << "2" << false << 1u << 2u;
        // The blank is not trimmed, so the value is not the word true and peers are still
        // verified.
        QTest::newRow("padded true still verifies") << " true"
                                                    << "1"
                                                    << "2" << true << 1u << 2u;
    }
    void initHandsTheSettingsToTheConfiguration() {
        QFETCH(QString, ignoreSsl);
        QFETCH(QString, attempts);
        QFETCH(QString, interval);
        QFETCH(bool, verifyPeer);
        QFETCH(unsigned, expectedAttempts);
        QFETCH(unsigned, expectedInterval);
        QVERIFY(ZUN::DefaultSettings::setIgnoreSSL(ignoreSsl));
        QVERIFY(ZUN::DefaultSettings::setConnectionRetryAttempts(attempts));
        QVERIFY(ZUN::DefaultSettings::setConnectionRetryInterval(interval));
        KOR::Core::GlobalConfig* config = KOR::Core::GlobalConfig::instance();
        // Clears what earlier rows assigned, so assigned() below lists only the work of this init
        // call.
        config->reset();
        Ssl::init();
        QCOMPARE(config->verifyPeer(), verifyPeer);
        // init only fills the configuration; Qt's default changes here, which is why the two are
        // checked one after the other.
        Platform::TlsDefaults::apply();
        QCOMPARE(QSslConfiguration::defaultConfiguration().peerVerifyMode(),
                 verifyPeer ? QSslSocket::VerifyPeer : QSslSocket::VerifyNone);
        QCOMPARE(config->connectionRetryAttempts(), expectedAttempts);
        QCOMPARE(config->connectionRetryInterval(), expectedInterval);
        QCOMPARE(config->caCertificatesInfoPath(), SHARED::defines::Path::caCertificatesInfo());
        QCOMPARE(config->trustedCertificatePath(), ZUN::Defines::AppPath::to().trustedCertificate());
        QCOMPARE(config->connectionTimeout(), 0u);
        // Compared as an ordered list, so adding, dropping or moving an assignment in init means
        // changing this test too.
        QCOMPARE(config->assigned(),
                 QStringList({"caCertificatesInfoPath", "trustedCertificatePath", "verifyPeer",
                              "useCertificateCache", "connectionRetryAttempts", "connectionRetryInterval",
                              "connectionTimeout"}));
    }

    // Start-up only records the values; Qt's defaults follow when a connection opens.
    void defaultsFollowWhenAConnectionOpens() {
        // Brings Qt's defaults back to verifying peers, whatever the tests before this one left
        // behind.
        KOR::Core::GlobalConfig::instance()->reset();
        Platform::TlsDefaults::apply();
        QCOMPARE(QSslConfiguration::defaultConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
        QVERIFY(ZUN::DefaultSettings::setIgnoreSSL(QStringLiteral("true")));
        Ssl::init();
        QCOMPARE(QSslConfiguration::defaultConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
        Platform::TlsDefaults::apply();
        QCOMPARE(QSslConfiguration::defaultConfiguration().peerVerifyMode(), QSslSocket::VerifyNone);

        // Counted before the test root is trusted, as the measure for the check at the end that
        // the other authorities are still there.
        const int systemCount = QSslConfiguration::defaultConfiguration().caCertificates().size();
        writeTrustedFile(readFile("ca.pem"));
        Ssl::updateSslCertificateCache();
        // The cache already holds the root, but Qt's defaults must not follow until apply() runs.
        QVERIFY(
            !QSslConfiguration::defaultConfiguration().caCertificates().contains(m_ca.toQSslCertificate()));
        Platform::TlsDefaults::apply();
        QVERIFY(
            QSslConfiguration::defaultConfiguration().caCertificates().contains(m_ca.toQSslCertificate()));
        // The way back matters as much: a root that left the store must also leave Qt's defaults,
        // not linger from the previous apply().
        writeTrustedFile(QByteArray());
        Ssl::updateSslCertificateCache();
        Platform::TlsDefaults::apply();
        QVERIFY(
            !QSslConfiguration::defaultConfiguration().caCertificates().contains(m_ca.toQSslCertificate()));
        QVERIFY(QSslConfiguration::defaultConfiguration().caCertificates().size() >= systemCount);
        // The setting and the configuration outlast the test, so verification is switched on
        // again.
        QVERIFY(ZUN::DefaultSettings::setIgnoreSSL(QStringLiteral("false")));
        Ssl::init();
    }

    // The same root stored twice counts once in the cache, which serves connections, but twice in
    // the list, which shows the store as it is.
    void duplicateStoredTextsFoldInTheCacheOnly() {
        writeTrustedFile(readFile("ca.pem") + readFile("ca.pem"));
        Ssl::updateSslCertificateCache();
        QCOMPARE(KOR::Network::Ssl::SslCertificateCache::instance()->certificates().size(), 1);
        QCOMPARE(Ssl::listSslCertificates().size(), 2);
        writeTrustedFile(QByteArray());
        Ssl::updateSslCertificateCache();
        QVERIFY(KOR::Network::Ssl::SslCertificateCache::instance()->certificates().isEmpty());
        QVERIFY(Ssl::listSslCertificates().isEmpty());
    }

    void trustingTheFetchedCertificateLetsConnectionsThrough() {
        QVERIFY(ZUN::DefaultSettings::setIgnoreSSL(QStringLiteral("false")));
        KOR::Core::GlobalConfig::instance()->reset();
        Ssl::init();
        writeTrustedFile(QByteArray());
        Ssl::updateSslCertificateCache();

        TlsEndpoint endpoint(QSslCertificate::fromData(readFile("leaf.pem") + readFile("ca.pem")),
                             QSslKey(readFile("leaf.key"), QSsl::Ec));
        const quint16 port = endpoint.start();
        QVERIFY(port != 0);
        // Nothing is trusted yet, so the handshake has to fail; without this check the success at
        // the end would prove nothing.
        QVERIFY(!handshake(port));

        // The fetch must return the chain even though the peer is not trusted, because the user
        // has to see it before deciding.
        const QList<Certificate> chain = Ssl::loadSslCertificate(QStringLiteral("127.0.0.1:%1").arg(port));
        QCOMPARE(m_console.take(), QString());
        QCOMPARE(chain.size(), 2);
        QCOMPARE(chain.at(0), m_leaf);
        QCOMPARE(chain.at(1), m_ca);

        // Trusting the root, not the leaf: the leaf is then accepted through the chain the
        // endpoint presents.
        Ssl::addSslCertificateToStorage(chain.at(1));
        // The root is in the store by now but not in this process's cache, so connections are
        // still refused until the refresh below.
        QVERIFY(!handshake(port));
        Ssl::updateSslCertificateCache();
        QVERIFY(handshake(port));
        QCOMPARE(Ssl::listSslCertificates(), QList<Certificate>{m_ca});
    }

    // A certificate trusted at the prompt is pinned: the cache holds it apart from the roots, so
    // it is never added to the authorities that verify other servers' chains.
    void pinnedCertificateIsKeptApartFromTheRoots() {
        writeTrustedFile(readFile("ca.pem"));
        const QString pinned = ZUN::Defines::AppPath::to().pinnedCertificate();
        // The result is ignored, since the file need not exist.
        QFile::remove(pinned);
        Ssl::pinSslCertificate(m_leaf);
        QCOMPARE(m_console.take(), QString());
        QFile stored(pinned);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // The file holds this one certificate as PEM and nothing else.
        QCOMPARE(stored.readAll(), m_leaf.to(Certificate::PEM));
        Ssl::updateSslCertificateCache();
        auto* cache = KOR::Network::Ssl::SslCertificateCache::instance();
        QVERIFY(cache->isPinned(m_leaf.toQSslCertificate()));
        QVERIFY(!cache->isPinned(m_ca.toQSslCertificate()));
        // The leaf must be missing here: the cache's list of roots is what becomes trusted
        // authorities for every connection.
        QCOMPARE(cache->certificates(), QList<QSslCertificate>{m_ca.toQSslCertificate()});
        QCOMPARE(Ssl::listSslCertificates(), QList<Certificate>{m_ca});

        // Removing the file and refreshing must also undo the pin in the cache, which leaves the
        // later tests without it.
        QVERIFY(QFile::remove(pinned));
        writeTrustedFile(QByteArray());
        Ssl::updateSslCertificateCache();
        QVERIFY(!cache->isPinned(m_leaf.toQSslCertificate()));
    }

    void ignoringSslAcceptsAnUntrustedPeer() {
        writeTrustedFile(QByteArray());
        Ssl::updateSslCertificateCache();
        // The endpoint sends only the leaf, whose issuer is not in the store, so it can pass only
        // while verification is off.
        TlsEndpoint endpoint(QSslCertificate::fromData(readFile("leaf.pem")),
                             QSslKey(readFile("leaf.key"), QSsl::Ec));
        const quint16 port = endpoint.start();
        QVERIFY(ZUN::DefaultSettings::setIgnoreSSL(QStringLiteral("True")));
        Ssl::init();
        QVERIFY(handshake(port));
        // Switching back in the same process must make the next connection fail again; handshake()
        // applies the defaults each time, so no restart is needed.
        QVERIFY(ZUN::DefaultSettings::setIgnoreSSL(QStringLiteral("false")));
        Ssl::init();
        QVERIFY(!handshake(port));
    }

    // The step column is the reply forced on the service's GetPeerSslCertificate command. The
    // printed texts are compared to the letter, so a change of wording has to be made in both
    // places.
    void peerCertificateFailuresArePrinted_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("printed");
        QTest::newRow("not registered") << QJsonObject{{"notRegistered", true}} << "127.0.0.1:1"
                                        << "Commnunication command does not registered";
        QTest::newRow("command error") << QJsonObject{{"error", true}} << "127.0.0.1:1"
                                       << "Local command reply format error";
        QTest::newRow("malformed reply") << QJsonObject{{"malformed", true}} << "127.0.0.1:1"
                                         << "Local command reply format error";
        // A reply with a failure status carries its own message, which is printed as it came.
        QTest::newRow("refused") << QJsonObject{{"status", 3}, {"message", "No route"}} << "127.0.0.1:1"
                                 << "No route";
        QTest::newRow("endpoint not valid") << QJsonObject() << ""
                                            << "The endpoint is not valid: ";
    }
    void peerCertificateFailuresArePrinted() {
        QFETCH(QJsonObject, step);
        QFETCH(QString, endpoint);
        QFETCH(QString, printed);
        // Each command name maps to an array of steps; this one holds a single forced reply.
        writeScript(QJsonObject{{"commands", QJsonObject{{"GetPeerSslCertificate", QJsonArray{step}}}}});
        QVERIFY(Ssl::loadSslCertificate(endpoint).isEmpty());
        QCOMPARE(m_console.take(), printed);
        writeScript(QJsonObject{{"journal", true}});
    }

    void nothingListeningGivesAnEmptyChain() {
        quint16 closedPort = 0;
        {
            // Borrows a free port from the system and closes it at the end of the block, which
            // leaves a number with nothing listening on it.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            closedPort = probe.serverPort();
        }
        // The endpoint may also be a full URL with scheme and path, unlike the bare host and port
        // used above.
        QVERIFY(
            Ssl::loadSslCertificate(QStringLiteral("https://127.0.0.1:%1/bucket").arg(closedPort)).isEmpty());
        // Only the beginning is compared, because the port differs from run to run.
        QVERIFY(
            m_console.take().startsWith(QStringLiteral("Can not get the certificate of https://127.0.0.1:")));
    }

    void unregisteredStoreCommandIsPrinted() {
        writeScript(QJsonObject{
            {"commands",
             QJsonObject{{"AppendToSslStorage", QJsonArray{QJsonObject{{"notRegistered", true}}}}}}});
        Ssl::addSslCertificateToStorage(m_ca);
        // Storing has its own wording for an unregistered command, different from the one printed
        // by the fetch.
        QCOMPARE(m_console.take(), QStringLiteral("Commnunication command does not registrate"));
        writeScript(QJsonObject{{"journal", true}});
    }

    // A failed read is not an empty store: the root cached before must survive, otherwise one busy
    // service would make trusted servers fail.
    void failedStoreReadLeavesTheCache() {
        writeTrustedFile(readFile("ca.pem"));
        Ssl::updateSslCertificateCache();
        QCOMPARE(KOR::Network::Ssl::SslCertificateCache::instance()->certificates().size(), 1);
        writeScript(QJsonObject{
            {"commands", QJsonObject{{"ReadFromSslStorage",
                                      QJsonArray{QJsonObject{{"status", 3}, {"message", "busy"}}}}}}});
        Ssl::updateSslCertificateCache();
        QCOMPARE(KOR::Network::Ssl::SslCertificateCache::instance()->certificates().size(), 1);
        // The failed refresh also stays silent on the console.
        QCOMPARE(m_console.take(), QString());
        writeScript(QJsonObject{{"journal", true}});
    }

private:
    // Runs in m_folder, so the arguments can use bare file names. On success the trimmed output
    // replaces m_lastOutput; on failure the old text stays, so callers must check the result
    // before reading it.
    bool openssl(const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(m_folder.path());
        process.start(QStringLiteral("openssl"), arguments);
        // waitForFinished is also false when the program could not be started, so a machine
        // without openssl ends up here.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            qWarning() << "openssl" << arguments << process.readAllStandardError();
            return false;
        }
        m_lastOutput = QString::fromLatin1(process.readAllStandardOutput()).trimmed();
        return true;
    }

    QString opensslFingerprint(const char* digest) {
        if (!openssl({"x509", "-in", "leaf.pem", "-noout", "-fingerprint", QString::fromLatin1(digest)}))
            return QStringLiteral("<openssl failed>");
        // Keeps what follows the first '=', since openssl puts the name of the digest in front of
        // it.
        return m_lastOutput.mid(m_lastOutput.indexOf(QLatin1Char('=')) + 1);
    }

    // openssl prints "notBefore=Dec  5 19:55:00 2026 GMT"; the text shows it in the system
    // locale's short form.
    QString opensslDate(const char* which) {
        if (!openssl({"x509", "-in", "leaf.pem", "-noout", QString::fromLatin1(which)}))
            return QStringLiteral("<openssl failed>");
        // openssl pads a one-digit day with a second blank; simplified() folds it so that "MMM d"
        // matches.
        const QString text = m_lastOutput.mid(m_lastOutput.indexOf(QLatin1Char('=')) + 1).simplified();
        // The C locale is needed because openssl prints English month names whatever the system
        // language.
        QDateTime date = QLocale::c().toDateTime(text, QStringLiteral("MMM d hh:mm:ss yyyy 'GMT'"));
        // 'GMT' is matched as plain letters, so the parsed value counts as local time. This
        // relabels it as UTC without shifting the hour, and the text then shows the UTC time.
        date.setTimeSpec(Qt::UTC);
        return QLocale::system().toString(date, QLocale::ShortFormat);
    }

    QByteArray readFile(const QString& name) {
        QFile file(m_folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Replaces the whole store, so an empty array clears it. The cache does not notice; callers
    // follow up with updateSslCertificateCache.
    void writeTrustedFile(const QByteArray& pem) {
        const QString path = ZUN::Defines::AppPath::to().trustedCertificate();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pem);
    }

    // A connection of the network library: it brings the TLS defaults up to date first.
    static bool handshake(quint16 port) {
        Platform::TlsDefaults::apply();
        QSslSocket socket;
        // The socket connects by address but checks the certificate against the name given last,
        // which the leaf carries.
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port,
                                      QStringLiteral("backup.example.test"));
        // False covers a refused certificate as well as a timeout. The call blocks this thread,
        // which works because the endpoint answers from its own.
        return socket.waitForEncrypted(10000);
    }

    QTemporaryDir m_folder;
    ConsoleCapture m_console;
    // Standard output of the last successful openssl run, valid until the next one.
    QString m_lastOutput;
    // Both are set once in initTestCase and only read afterwards; the leaf is signed by the root
    // in m_ca.
    Certificate m_leaf;
    Certificate m_ca;
};

QTEST_GUILESS_MAIN(SslTest)
#include "tst_ssl.moc"
