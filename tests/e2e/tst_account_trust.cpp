#include "CliRun.h"
#include "LocalCloudServer.h"
#include "TestPki.h"

#include "common/Ssl.h"
#include "platform/network/Certificate.h"

#include <QtTest>

// The certificate trust prompt of the S3-compatible account commands of both programs, against an
// S3 stand-in on 127.0.0.1 over TLS: the certificate offered is the one the failed connection
// received, a yes trusts that certificate alone (pinned, not a root that signs for other hosts), a
// server whose chain ends at a private root is trusted from the prompt, and a certificate issued
// to another host says so in the prompt and in the error.
namespace {

const QString TrustQuestion = QStringLiteral("Trust the following certificate? [no]:");
const QString Refused = QStringLiteral("\nUnable to add account: the SSL certificate is not trusted.\n");
const QString Mismatch = QStringLiteral("The certificate is issued to evil.example, not to 127.0.0.1.\n");

LocalCloudServer::Answer s3Answer(const LocalCloudServer::Request& request) {
    LocalCloudServer::Answer answer;
    answer.contentType = "application/xml";
    if (request.url.path() == QLatin1String("/"))
        answer.body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ListAllMyBucketsResult><Buckets><Bucket>"
                      "<Name>secure</Name></Bucket></Buckets></ListAllMyBucketsResult>";
    else
        answer.body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ListBucketResult><Name>secure</Name>"
                      "</ListBucketResult>";
    return answer;
}

struct Program {
    QString name;
    QString welcome;
    // What the program prints when the account was saved, and after the reason it was not.
    QString saved;
    QString failed;
    // The connections the program makes to the server up to its prompt.
    int connectionsToPrompt;
};

Program programOf(const QString& name) {
    if (name == QLatin1String("zunV2"))
        return {name, QStringLiteral("Zun Backup Command Line Interface started\n\n"),
                QStringLiteral("\nSuccess.\n"), QStringLiteral("\n"), 2};
    return {name, QStringLiteral("Zun Backup Command Line Interface started\n"), QStringLiteral("Success\n"),
            QStringLiteral("Fail\n"), 1};
}

CliRun::Result addAccount(CliRun& run, const Program& program, const QString& url, const QString& name,
                          const QByteArray& input) {
    if (program.name == QLatin1String("zunV2"))
        return run.zunV2({"account", "add", "s3compatible", "-n", name, "-e", url, "-a", "KEY", "-s",
                          "SECRET", "-b", "secure", "-v", "AWS4", "-p", "host1"},
                         input);
    return run.zun({"addaccount", "-st", "s3compatible", "-d", name, "-ac", "KEY", "-sk", "SECRET", "-c",
                    "secure", "-ep", url, "-bp", "host1"},
                   input);
}

// The prompt for the certificate, with the lines that name its problems.
QString prompt(const QSslCertificate& certificate, const QString& problems = QString()) {
    return QStringLiteral("To continue working, you need to perform the following action:\n") +
           ZUN::CLI::Ssl::showSslCertificate(KOR::Network::Ssl::Certificate(certificate)) + problems +
           TrustQuestion;
}

} // namespace

class TestAccountTrust : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(m_pki.makeRoot("evil", "/CN=evil.example"), qPrintable(m_pki.problem()));
        QVERIFY2(m_pki.makeServer("signedByEvil", "/CN=127.0.0.1", "IP:127.0.0.1", "evil"),
                 qPrintable(m_pki.problem()));
        QVERIFY2(m_pki.makeRoot("companyRoot", "/CN=Company Root/O=Company"), qPrintable(m_pki.problem()));
        QVERIFY2(m_pki.makeServer("companyStore", "/CN=store.company.test",
                                  "IP:127.0.0.1,DNS:store.company.test", "companyRoot"),
                 qPrintable(m_pki.problem()));
        QVERIFY2(m_pki.makeServer("first", "/CN=127.0.0.1/O=First", "IP:127.0.0.1"),
                 qPrintable(m_pki.problem()));
        QVERIFY2(m_pki.makeServer("replacement", "/CN=127.0.0.1/O=Replacement", "IP:127.0.0.1"),
                 qPrintable(m_pki.problem()));
    }

    void certificateTrustedAtThePromptSignsForNoOtherServer_data() { addPrograms(); }
    void certificateTrustedAtThePromptSignsForNoOtherServer() {
        QFETCH(QString, program);
        const Program shape = programOf(program);
        CliRun run;
        run.setScript(QJsonObject());
        LocalCloudServer evil(s3Answer, {m_pki.certificate("evil")}, m_pki.key("evil"));
        QVERIFY(evil.listen());
        const CliRun::Result first = addAccount(run, shape, evil.baseUrl(), "e", "y\n");
        // Trusted, the certificate still names another host: the error says so.
        QCOMPARE(first.stdoutText(), shape.welcome + prompt(m_pki.certificate("evil"), Mismatch) +
                                         "SSL handshake failed\n" + Mismatch + shape.failed);
        QVERIFY(evil.requests().isEmpty());
        QCOMPARE(run.readFile("config/certs/pinned.pem"), m_pki.pem("evil"));
        QCOMPARE(run.readFile("config/certs/trusted.pem"), QByteArray());

        // A server whose certificate the trusted one signed is not trusted on that ground.
        LocalCloudServer signedByEvil(s3Answer, {m_pki.certificate("signedByEvil")},
                                      m_pki.key("signedByEvil"));
        QVERIFY(signedByEvil.listen());
        const CliRun::Result second = addAccount(run, shape, signedByEvil.baseUrl(), "s", QByteArray());
        QCOMPARE(second.stdoutText(),
                 shape.welcome + prompt(m_pki.certificate("signedByEvil")) + Refused + shape.failed);
        QVERIFY(signedByEvil.requests().isEmpty());
    }

    void serverOfAPrivateRootIsTrustedFromThePrompt_data() { addPrograms(); }
    void serverOfAPrivateRootIsTrustedFromThePrompt() {
        QFETCH(QString, program);
        const Program shape = programOf(program);
        CliRun run;
        run.setScript(QJsonObject());
        LocalCloudServer store(s3Answer,
                               {m_pki.certificate("companyStore"), m_pki.certificate("companyRoot")},
                               m_pki.key("companyStore"));
        QVERIFY(store.listen());
        const CliRun::Result first = addAccount(run, shape, store.baseUrl(), "c", "y\n");
        QCOMPARE(first.stdoutText(), shape.welcome + prompt(m_pki.certificate("companyStore")) + shape.saved);
        QCOMPARE(first.status, 0);
        QCOMPARE(run.readFile("config/certs/pinned.pem"), m_pki.pem("companyStore"));

        // Trusted now: the next account on that server asks nothing.
        const CliRun::Result again = addAccount(run, shape, store.baseUrl(), "d", QByteArray());
        QCOMPARE(again.stdoutText(), shape.welcome + shape.saved);
        QCOMPARE(again.status, 0);
    }

    // The server's certificate is replaced right after the connection that failed: the prompt
    // offers the certificate that connection received, and trusting it does not trust the
    // replacement.
    void promptOffersTheCertificateTheFailedConnectionReceived_data() { addPrograms(); }
    void promptOffersTheCertificateTheFailedConnectionReceived() {
        QFETCH(QString, program);
        const Program shape = programOf(program);
        CliRun run;
        run.setScript(QJsonObject());
        LocalCloudServer server(s3Answer, {m_pki.certificate("first")}, m_pki.key("first"));
        server.presentLater(shape.connectionsToPrompt, {m_pki.certificate("replacement")},
                            m_pki.key("replacement"));
        QVERIFY(server.listen());
        const CliRun::Result result = addAccount(run, shape, server.baseUrl(), "f", "y\n");
        // The replacement is offered in turn, and refused by the end of the input.
        QCOMPARE(result.stdoutText(), shape.welcome + prompt(m_pki.certificate("first")) +
                                          prompt(m_pki.certificate("replacement")) + Refused + shape.failed);
        QCOMPARE(run.readFile("config/certs/pinned.pem"), m_pki.pem("first"));
        QVERIFY(server.requests().isEmpty());
    }

private:
    void addPrograms() {
        QTest::addColumn<QString>("program");
        QTest::newRow("zunV2") << "zunV2";
        QTest::newRow("zun") << "zun";
    }

    TestPki m_pki;
};

QTEST_GUILESS_MAIN(TestAccountTrust)
#include "tst_account_trust.moc"
