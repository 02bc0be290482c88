/*
 * Adds SFTP accounts through zunV2 against one sshd shared by all rows, then inspects the output
 * and the files the run leaves behind. addWords reads port, user and folder from the server, so
 * initTestCase must have started it, while prepare sets up each row's new CliRun. Accepted
 * sign-ins are followed into the saved parameters, journal, log and host key file; refused ones
 * are compared with a message filled in from the running server.
 */
#include "CliRun.h"
#include "SshServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

// zunV2 account add sftp against OpenSSH's sshd on 127.0.0.1: the check signs in with the password
// or the key file, the account is saved with its secret encrypted, the server's host key is
// remembered, and a refused sign-in or a changed host key ends the run without a save.
namespace {

const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n\n");
const QString Success = QStringLiteral("\nSuccess.\n");
const QString SaveStorage = QStringLiteral("{38D04C66-28F5-4523-AFE1-895222149162}");
const QString CheckFailed = QStringLiteral("Check cloud config operation finished with error:");

} // namespace

class TestZunV2AccountSftp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void addIsCheckedAndSaved_data();
    void addIsCheckedAndSaved();
    void refusals_data();
    void refusals();

private:
    // Returns a full add command that lacks just the sign-in; the caller's credential words go at
    // the end.
    QStringList addWords(const QStringList& credentials) const;
    void prepare(CliRun& run) const;
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_server->port()); }

    // Created in initTestCase, not in a constructor, so that a failed start is reported as a test
    // failure with its error text.
    std::unique_ptr<SshServer> m_server;
};

void TestZunV2AccountSftp::initTestCase() {
    m_server = std::make_unique<SshServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorText()));
}

// Stops the server at the end of the tests instead of leaving it to the destruction of the test
// object.
void TestZunV2AccountSftp::cleanupTestCase() {
    m_server.reset();
}

QStringList TestZunV2AccountSftp::addWords(const QStringList& credentials) const {
    return QStringList{"account",
                       "add",
                       "sftp",
                       "-n",
                       "nas",
                       "-e",
                       "127.0.0.1",
                       "--port",
                       QString::number(m_server->port()),
                       "-u",
                       m_server->user(),
                       "-c",
                       m_server->folder() + "/"} +
           credentials;
}

void TestZunV2AccountSftp::prepare(CliRun& run) const {
    run.writeJson("config/defaultSettings.conf", QJsonObject{{"ShowAllAccounts", "true"}});
    run.setScript(QJsonObject());
}

void TestZunV2AccountSftp::addIsCheckedAndSaved_data() {
    QTest::addColumn<bool>("withKey");
    QTest::newRow("password") << false;
    QTest::newRow("key file") << true;
}

void TestZunV2AccountSftp::addIsCheckedAndSaved() {
    QFETCH(bool, withKey);
    CliRun run;
    prepare(run);
    const QStringList credentials = withKey ? QStringList{"-k", m_server->privateKeyFile()}
                                            : QStringList{"--password", m_server->password()};
    const CliRun::Result r = run.zunV2(addWords(credentials));
    QCOMPARE(r.stdoutText(), Welcome + Success);
    QCOMPARE(r.status, 0);

    const QJsonObject params = lastFields(run, SaveStorage).value("params").toObject();
    QCOMPARE(params.value("Address").toString(), QStringLiteral("127.0.0.1"));
    // QCOMPARE needs the same type on both sides, hence the cast.
    QCOMPARE(params.value("Port").toInt(), int(m_server->port()));
    QCOMPARE(params.value("User").toString(), m_server->user());
    QCOMPARE(params.value("Path").toString(), m_server->folder() + "/");
    QCOMPARE(params.value("KeepAlive").toBool(false), true);
    // The key is spelled UseProy in the saved parameters, and a lookup under another spelling
    // would yield the false default and fail.
    QCOMPARE(params.value("UseProy").toBool(false), true);
    const QString secretKey = withKey ? "PrivateKey" : "Password";
    // The secret of the unused sign-in method must be absent, not merely empty.
    QCOMPARE(params.contains(withKey ? "Password" : "PrivateKey"), false);
    const QString secret = params.value(secretKey).toString();
    QVERIFY(!secret.isEmpty());
    // For the key file a slice of 30 bytes from offset 40 is searched: it lies past the header
    // line that key files share and within one line, so newlines escaped in JSON can't hide a
    // match.
    const QByteArray clear = withKey ? m_server->privateKey().mid(40, 30) : m_server->password().toUtf8();
    QVERIFY(!secret.toUtf8().contains(clear));
    // Searches the whole journal, so a secret in an entry other than SaveStorage is found too.
    QVERIFY(!QJsonDocument(run.journal()).toJson().contains(clear));
    QVERIFY(!run.readFile("logs/CommandLineV2.log").contains(clear));

    const QJsonObject remembered =
        QJsonDocument::fromJson(run.readFile("config/sftp-host-keys.json")).object();
    // Comparing the whole object also rules out further entries beside this server's.
    QCOMPARE(remembered, QJsonObject({{server(), m_server->hostKeyFingerprint()}}));
}

// The names in braces and the lone "*" are placeholders that refusals() replaces with the running
// server's values.
void TestZunV2AccountSftp::refusals_data() {
    QTest::addColumn<QStringList>("credentials");
    QTest::addColumn<QString>("rememberedKey");
    QTest::addColumn<QString>("printed");
    // An empty remembered key means no host key file is written, so the server is met for the
    // first time.
    QTest::newRow("wrong password") << QStringList{"--password", "not-it"} << QString()
                                    << "The server {server} refused the sign-in of {user}.";
    QTest::newRow("changed host key")
        << QStringList{"--password", "*"} << "SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
        << "The host key of {server} has changed: the server now offers the key {fingerprint}, not the "
           "remembered key SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA. The connection was refused. "
           "If "
           "the server's key was changed on purpose, remove {server} from {file} and check again.";
}

void TestZunV2AccountSftp::refusals() {
    // Fetched as a changeable list because a lone "*" is replaced below; the pattern is anchored,
    // so "--password" and "not-it" stay as they are.
    QFETCH(QStringList, credentials);
    QFETCH(QString, rememberedKey);
    QFETCH(QString, printed);
    CliRun run;
    prepare(run);
    if (!rememberedKey.isEmpty())
        run.writeJson("config/sftp-host-keys.json", QJsonObject{{server(), rememberedKey}});
    // The password of the changed-key row is the right one: the server never gets to see it.
    credentials.replaceInStrings(QRegularExpression("^\\*$"), m_server->password());
    const CliRun::Result r = run.zunV2(addWords(credentials));
    const QString message = QString(printed)
                                .replace("{server}", server())
                                .replace("{user}", m_server->user())
                                .replace("{fingerprint}", m_server->hostKeyFingerprint())
                                .replace("{file}", run.path("config/sftp-host-keys.json"));
    QCOMPARE(r.stdoutText(), Welcome + CheckFailed + message + "\n");
    QCOMPARE(r.status, 255);
    // Neither a refused password nor a changed host key may leave a saved account.
    QVERIFY(lastFields(run, SaveStorage).isEmpty());
}

QTEST_GUILESS_MAIN(TestZunV2AccountSftp)
#include "tst_zunv2_account_sftp.moc"
