#include "ClassicAccountSupport.h"
#include "ConsoleCapture.h"
#include "LogCapture.h"
#include "OpenStackService.h"
#include "SshServer.h"
#include "TestHome.h"

#include "cli-classic/account/AccountFactory.h"
#include "cli-classic/account/SFtp.h"
#include "platform/cloud/IOperation.h"
#include "platform/crypt/CryptNS.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using namespace AccountTestSupport;
using namespace ClassicAccountSupport;
using Cli::Account::Base;
using Cli::Account::Factory;

namespace {
const QString OpenStackUser = QStringLiteral("backup-user");
const QString OpenStackKey = QStringLiteral("s3cr3t+api/key");
const QString TenantId = QStringLiteral("8f1c2b0a4d5e4f60a1b2c3d4e5f60718");
const QString ProjectId = QStringLiteral("b146f6a39f7d4bbf817967029a2dcd44");

QString decrypt(const QJsonValue& value) {
    return SHARED::cryptNS::decrypt_local_password(value.toString());
}

// An SFTP account whose cloud library makes no trial listing.
class SFtpWithoutListing : public Cli::Account::SFtp {
public:
    using SFtp::SFtp;

protected:
    QSharedPointer<KOR::Cloud::IOperation> trialListing(const QMap<QString, QVariant>&) const override {
        return {};
    }
};
} // namespace

// The classic SFTP and OpenStack accounts checked against the servers the cloud library's own
// tests use (OpenSSH's sshd, the OpenStack stand-in): what is checked, stored and refused.
class ClassicAccountServersTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useTemporaryHome();
        qputenv("USER", "tester");
        m_ssh = std::make_unique<SshServer>();
        QVERIFY2(m_ssh->isRunning(), qPrintable(m_ssh->errorText()));
        QVERIFY(m_keyFile.open());
        m_keyFile.write(m_ssh->privateKey());
        m_keyFile.flush();
    }

    void cleanupTestCase() { m_ssh.reset(); }

    void init() {
        QVERIFY(writeScript());
        clearJournal();
        m_console.take();
    }

    void sftpAddsAfterTheTrialListing_data() {
        QTest::addColumn<bool>("withKey");
        QTest::newRow("password") << false;
        QTest::newRow("private key, the password given as well") << true;
    }
    void sftpAddsAfterTheTrialListing() {
        QFETCH(bool, withKey);
        LogCapture log;
        Options options = sftpOptions(QStringLiteral("sftp %1").arg(int(withKey)));
        options.insert("-useProxy", "no");
        if (withKey)
            options.insert("-pk", m_keyFile.fileName());
        const QSharedPointer<Base> account = Factory::create("sftp");
        QVERIFY2(account->write(options), qPrintable(account->errorString()));
        const QJsonObject params = lastSaveFields().value("params").toObject();
        QCOMPARE(params.value("User").toString(), m_ssh->user());
        QCOMPARE(params.value("Address").toString(), QString("127.0.0.1"));
        QCOMPARE(params.value("Port").toInt(), int(m_ssh->port()));
        QCOMPARE(params.value("Path").toString(), m_ssh->folder());
        // The trial listing does without keep-alive; the account keeps its own choice.
        QCOMPARE(params.value("KeepAlive"), QJsonValue(true));
        QCOMPARE(params.value("UseProy"), QJsonValue(false));
        QCOMPARE(lastSaveFields().value("type").toInt(), 33);
        if (withKey) {
            QVERIFY(!params.contains("Password"));
            QCOMPARE(decrypt(params.value("PrivateKey")).toLatin1(), m_ssh->privateKey());
        } else {
            QVERIFY(!params.contains("PrivateKey"));
            QCOMPARE(decrypt(params.value("Password")), m_ssh->password());
        }
        const QByteArray journalText = QJsonDocument(journal().constLast()).toJson();
        QVERIFY(!journalText.contains(m_ssh->password().toUtf8()));
        QVERIFY(!log.text().contains(m_ssh->password()));
        QCOMPARE(m_console.take(), QString());
    }

    void sftpRefusals_data() {
        QTest::addColumn<Options>("extra");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("prefixOnly");
        const QString server = QStringLiteral("127.0.0.1:%1").arg(m_ssh->port());
        QTest::newRow("wrong password")
            << Options{{"-pass", "wrong"}}
            << "The server " + server + " refused the sign-in of " + m_ssh->user() + "." << false;
        QTest::newRow("missing folder")
            << Options{{"-c", m_ssh->folder() + "/absent"}}
            << "The folder " + m_ssh->folder() + "/absent does not exist on the server." << false;
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QString closed = QString::number(probe.serverPort());
        probe.close();
        QTest::newRow("nobody at the port")
            << Options{{"-port", closed}}
            << "The server 127.0.0.1:" + closed + " cannot be reached: " << true;
    }
    void sftpRefusals() {
        QFETCH(Options, extra);
        QFETCH(QString, error);
        QFETCH(bool, prefixOnly);
        Options options = sftpOptions(QStringLiteral("refused"));
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            options.insert(it.key(), it.value());
        const QSharedPointer<Base> account = Factory::create("sftp");
        QVERIFY(!account->write(options));
        QCOMPARE(account->error(), 2);
        if (prefixOnly)
            QVERIFY2(account->errorString().startsWith(error), qPrintable(account->errorString()));
        else
            QCOMPARE(account->errorString(), error);
        QVERIFY(journalOf("SaveStorage").isEmpty());
    }

    void sftpWithoutListingOperation() {
        SFtpWithoutListing account(33);
        QVERIFY(!account.write(sftpOptions(QStringLiteral("no listing"))));
        QCOMPARE(account.errorString(), QString("Can't load containers."));
        QCOMPARE(account.error(), 5);
        QVERIFY(journalOf("SaveStorage").isEmpty());
    }

    // Only -keepAlive changes: the stored account is saved again without reaching the server, which
    // is no longer there.
    void sftpEditOfKeepAliveConnectsNot() {
        const QSharedPointer<Base> added = Factory::create("sftp");
        QVERIFY2(added->write(sftpOptions(QStringLiteral("kept"))), qPrintable(added->errorString()));
        QVariantMap stored = lastSaveFields().value("params").toObject().toVariantMap();
        stored.insert("Port", 1);
        clearJournal();
        const QSharedPointer<Base> edited = Factory::create(33);
        edited->setSettings(stored);
        QVERIFY2(edited->edit({{"-d", "kept"}, {"-keepAlive", "no"}}), qPrintable(edited->errorString()));
        const QJsonObject params = lastSaveFields().value("params").toObject();
        QCOMPARE(params.value("KeepAlive"), QJsonValue(false));
        QCOMPARE(params.value("Port").toInt(), 1);
        QCOMPARE(decrypt(params.value("Password")), m_ssh->password());
    }

    void openStackAddsWithTheListedRegion_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<Options>("extra");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QVariantMap>("stored");
        QTest::newRow("no keystone") << "openstack" << Options{} << "Backups"
                                     << QVariantMap{{"AuthType", 1}, {"Region", ""}};
        QTest::newRow("keystone 2, tenant name and id")
            << "oracle" << Options{{"-kv", "2"}, {"-tn", "backups"}, {"-ti", TenantId}} << "archive"
            << QVariantMap{{"AuthType", 2},
                           {"Region", "RegionTwo"},
                           {"TenantName", "backups"},
                           {"TenantId", TenantId}};
        QTest::newRow("keystone 2, region given")
            << "softlayer" << Options{{"-kv", "2"}, {"-ti", TenantId}, {"-reg", "RegionTwo"}} << "archive"
            << QVariantMap{{"Region", "RegionTwo"}, {"TenantName", ""}};
        QTest::newRow("keystone 2, Rackspace without tenant")
            << "rackspace" << Options{{"-kv", "2"}} << "photos"
            << QVariantMap{{"AuthType", 2}, {"Region", "RegionOne"}};
        QTest::newRow("keystone 3, project by name")
            << "hpcloud" << Options{{"-kv", "3"}, {"-dn", "Default"}, {"-us", "yes"}, {"-pn", "backups"}}
            << "photos" << QVariantMap{{"AuthType", 3},  {"Region", "RegionOne"}, {"DomainName", "Default"},
                                       {"DomainId", ""}, {"UseScope", true},      {"ProjectName", "backups"},
                                       {"ProjectId", ""}};
        QTest::newRow("keystone 3, project by id")
            << "openstack" << Options{{"-kv", "3"}, {"-di", "default"}, {"-us", "yes"}, {"-pi", ProjectId}}
            << "archive"
            << QVariantMap{{"Region", "RegionTwo"}, {"DomainId", "default"}, {"ProjectId", ProjectId}};
        QTest::newRow("keystone 3 unscoped, the default project")
            << "openstack" << Options{{"-kv", "3"}, {"-dn", "Default"}} << "photos"
            << QVariantMap{{"Region", "RegionOne"}, {"UseScope", false}};
    }
    void openStackAddsWithTheListedRegion() {
        QFETCH(QString, word);
        QFETCH(Options, extra);
        QFETCH(QString, container);
        QFETCH(QVariantMap, stored);
        const std::unique_ptr<OpenStackService> service = openStackService();
        service->setApiKeyCredentials(word == QLatin1String("rackspace"));
        QVERIFY(service->start());
        LogCapture log;
        Options options = openStackOptions(service->identityUrl() + "/", container);
        options.insert("-d", "os " + QString::fromLatin1(QTest::currentDataTag()));
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            options.insert(it.key(), it.value());
        const QSharedPointer<Base> account = Factory::create(word);
        QVERIFY2(account->write(options), qPrintable(account->errorString()));
        const QJsonObject params = lastSaveFields().value("params").toObject();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QCOMPARE(params.value(it.key()).toVariant(), it.value());
        QCOMPARE(params.value("ContainerName").toString(), container);
        QCOMPARE(params.value("Endpoint").toString(), service->identityUrl());
        QCOMPARE(params.value("UserName").toString(), OpenStackUser);
        QCOMPARE(decrypt(params.value("ApiKey")), OpenStackKey);
        QVERIFY(!params.contains("UseSsl"));
        QCOMPARE(params.value("UseInternalUrl"), QJsonValue(false));
        QVERIFY(!QJsonDocument(journal().constLast()).toJson().contains(OpenStackKey.toUtf8()));
        QVERIFY(!log.text().contains(OpenStackKey));
    }

    void openStackRefusals_data() {
        QTest::addColumn<Options>("extra");
        QTest::addColumn<QString>("container");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");
        QTest::newRow("wrong key") << Options{{"-ak", "wrong"}} << "photos" << 2
                                   << "The request you have made requires authentication.";
        QTest::newRow("container in other letter case")
            << Options{} << "backups" << 0 << "The specified container does not exist";
        QTest::newRow("container of another region")
            << Options{{"-reg", "RegionOne"}} << "archive" << 0 << "The specified container does not exist";
    }
    void openStackRefusals() {
        QFETCH(Options, extra);
        QFETCH(QString, container);
        QFETCH(int, code);
        QFETCH(QString, error);
        const std::unique_ptr<OpenStackService> service = openStackService();
        QVERIFY(service->start());
        Options options = openStackOptions(service->identityUrl(), container);
        options.insert("-kv", "2");
        options.insert("-tn", "backups");
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            options.insert(it.key(), it.value());
        const QSharedPointer<Base> account = Factory::create("openstack");
        QVERIFY(!account->write(options));
        QCOMPARE(account->errorString(), error);
        QCOMPARE(account->error(), code);
        QVERIFY(journalOf("SaveStorage").isEmpty());
    }

private:
    Options sftpOptions(const QString& name) const {
        return {{"-d", name},
                {"-user", m_ssh->user()},
                {"-pass", m_ssh->password()},
                {"-server", "127.0.0.1"},
                {"-port", QString::number(m_ssh->port())},
                {"-c", m_ssh->folder()},
                {"-bp", "host"}};
    }

    static Options openStackOptions(const QString& endpoint, const QString& container) {
        return {{"-d", "os"},      {"-un", OpenStackUser}, {"-ak", OpenStackKey},
                {"-ep", endpoint}, {"-c", container},      {"-bp", "host"}};
    }

    static std::unique_ptr<OpenStackService> openStackService() {
        auto service = std::make_unique<OpenStackService>(OpenStackUser, OpenStackKey);
        service->setTenant(QStringLiteral("backups"), TenantId);
        service->setDomain(QStringLiteral("Default"), QStringLiteral("default"));
        service->setProject(QStringLiteral("backups"), ProjectId);
        service->addContainer(QStringLiteral("RegionOne"), QStringLiteral("photos"));
        service->addContainer(QStringLiteral("RegionOne"), QStringLiteral("Backups"));
        service->addContainer(QStringLiteral("RegionTwo"), QStringLiteral("archive"));
        return service;
    }

    std::unique_ptr<SshServer> m_ssh;
    QTemporaryFile m_keyFile;
    ConsoleCapture m_console;
};

QTEST_GUILESS_MAIN(ClassicAccountServersTest)
#include "tst_classicaccountservers.moc"
