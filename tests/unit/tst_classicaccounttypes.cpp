#include "ClassicAccountSupport.h"
#include "TestHome.h"

#include "cli-classic/account/AccountFactory.h"
#include "cli-classic/account/OpenStack.h"
#include "cli-classic/account/S3Compatible.h"
#include "cli-classic/account/SFtp.h"
#include "platform/crypt/CryptNS.h"

#include <QJsonArray>
#include <QTemporaryFile>
#include <QtTest>

using namespace AccountTestSupport;
using namespace ClassicAccountSupport;
using Cli::Account::Base;
using Cli::Account::Factory;

namespace {
QString decrypt(const QVariant& value) {
    return SHARED::cryptNS::decrypt_local_password(value.toString());
}

// The lines that end the SFTP help, the add form's and the edit form's alike.
const QString sftpTail =
    QStringLiteral("-user      User            : User name\n\t"
                   "-pass      Password        : Password\n\t"
                   "-pk        PrivateKey      : Private Key\n\t"
                   "-server    ServerAddress   : Server address: hostname or IP\n\t"
                   "-c         Container path  : Server container path\n\t"
                   "-port      Port            : Server port. Default: 22\n\t"
                   "-keepAlive <yes|no>        : Keep alive. Default: yes\n\t"
                   "-useProxy  <yes|no>        : Use proxy. Default: yes\n\t"
                   "-bp        BackupPrefix    : Backup prefix to differentiate between backups from "
                   "different computers. Optional, by default is computer name.\n\t"
                   "-h show help");
// The lines that end every OpenStack family help, after its endpoint.
const QString keystoneTail = QStringLiteral(
    "-bp  BackupPrefix    : Backup prefix to differentiate between backups from different computers. "
    "Optional, by default is computer name.\n\t"
    "-kv  Keystone Version: Keystone version. Possible values 2, 3, no.\n\t"
    "-pn  project_name    : Project name. Use only with keystone version 3.\n\t"
    "-pi  project_id      : Project id. Use only with keystone version 3.\n\t"
    "-tn  TenantName      : Tenant name. Use only with keystone version 2.\n\t"
    "-ti  TenantID        : Tenant id. Use only with keystone version 2.\n\t"
    "-us  Use_scope       : Use scope. Use only with keystone version 3. Possilble values yes, no.\n\t"
    "-dn  DomainName      : Domain name. Use only with keystone version 3.\n\t"
    "-di  DomainID        : Domain id. Use only with keystone version 3.\n\t"
    "-useInternalUrl      : Use internal url. Optional, by default is no. Possilble values yes, no.\n\t"
    "-h show help");
} // namespace

// The S3 family, SFTP and OpenStack accounts of the classic program without a server: their checks
// in order, the cloud configuration they hand over and what they store.
class ClassicAccountTypesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useTemporaryHome();
        qputenv("USER", "tester");
        QVERIFY(writeScript());
    }

    void factoryServesTheFamilies_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("type");
        QTest::newRow("amazons3") << "amazons3" << 2;
        QTest::newRow("minio") << "minio" << 21;
        QTest::newRow("alibaba") << "alibaba" << 30;
        QTest::newRow("oracle") << "oracle" << 4;
        QTest::newRow("rackspace") << "rackspace" << 5;
        QTest::newRow("hpcloud") << "hpcloud" << 9;
        QTest::newRow("sftp") << "sftp" << 33;
    }
    void factoryServesTheFamilies() {
        QFETCH(QString, word);
        QFETCH(int, type);
        const QSharedPointer<Base> account = Factory::create(word);
        QCOMPARE(account->type(), type);
        const bool s3 = dynamic_cast<Cli::Account::S3Compatible*>(account.data());
        const bool openStack = dynamic_cast<Cli::Account::OpenStack*>(account.data());
        const bool sftp = dynamic_cast<Cli::Account::SFtp*>(account.data());
        QCOMPARE(int(s3) + int(openStack) + int(sftp), 1);
        QCOMPARE(Factory::create(10)->type(), -1);
    }

    // The usage texts, with the defaults the cloud library gives (SFTP port 22, Rackspace's
    // published endpoints, no default endpoint for the S3-compatible types).
    void helpTexts_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("text");
        QTest::newRow("sftp add")
            << "sftp" << false
            << QString("addAccount -st SFTP -d <displayName> -user <User> <-pass <Password> | -pk "
                       "<PrivateKey>> -server <ServerAddress> -c <ContainerPath> [-port <Port>] [-keepAlive "
                       "<yes/no>] [-bp <backupPrefix>] [-useProxy <yes/no>]\n\t"
                       "-d         DisplayName     : Account name to edit.\n\t") +
                   sftpTail;
        QTest::newRow("sftp edit")
            << "sftp" << true
            << QString("editAccount -d <displayName> [-n <newDisplayName>] [-user <User>] [-pass <Password>] "
                       "[-pk <PrivateKey>] [-server <ServerAddress>] [-c <ContainerPath>] [-port <Port>] "
                       "[-keepAlive <yes/no>] [-bp <backupPrefix>]  [-useProxy <yes/no>]\n\t"
                       "-d         DisplayName     : Account name to edit.\n\t"
                       "-n   newDisplayName : New display name.\n\t") +
                   sftpTail;
        QTest::newRow("rackspace add")
            << "rackspace" << false
            << QString("addAccount -st Rackspace -d <displayName> -un <UserName> -ak <ApiKey> -c "
                       "<BackupContainer> -ep <Endpoint> [-useInternalUrl <yes/no(default)>] [-reg <Region>] "
                       "<-kv <no> | <-kv 2 -tn <TenantName> | -ti <TenantID>> | <-kv 3 [-us <yes|no> -pn "
                       "<project_name> | -pi <project_id>] -dn <DomainName> | -di DomainID>> [-bp "
                       "<BackupPrefix>]\n\t"
                       "-d   displayName     : Display name.\n\t"
                       "-un  UserName        : User name.\n\t"
                       "-ak  ApiKey          : Api key.\n\t"
                       "-reg Region          : Region. Optional.\n\t"
                       "-c   BackupContainer : Backup container.\n\t"
                       "-ep  Endpoint        : Auth endpoint. Endpoint list:\n\t"
                       "                         UK: https://lon.identity.api.rackspacecloud.com/v2.0\n\t"
                       "                         US: https://identity.api.rackspacecloud.com/v2.0\n\t") +
                   keystoneTail;
        QTest::newRow("openstack edit")
            << "openstack" << true
            << QString("editAccount -d <displayName> [-un <UserName>] [-ak <ApiKey>] [-c <BackupContainer>] "
                       "[-ep <Endpoint>] [-useInternalUrl <yes/no(default)>] [-reg <Region>] [-kv <no> | "
                       "<-kv 2 -tn <TenantName> | -ti <TenantID>> | <-kv 3 [-us <yes|no> -pn <project_name> "
                       "| -pi <project_id>] -dn <DomainName> | -di DomainID>] [-bp <BackupPrefix>]\n\t"
                       "-d   displayName     : Display name.\n\t"
                       "-n   newDisplayName  : New display name.\n\t"
                       "-un  UserName        : User name.\n\t"
                       "-ak  ApiKey          : Api key.\n\t"
                       "-reg Region          : Region. Optional.\n\t"
                       "-c   BackupContainer : Backup container.\n\t"
                       "-ep  Endpoint        : Auth endpoint.\n\t") +
                   keystoneTail;
        QTest::newRow("s3compatible add")
            << "s3compatible" << false
            << QString(
                   "addAccount -st S3Compatible -d <displayName> -ac <accessKey> -sk <secretKey> -c <bucket> "
                   "-ep <endpoint> [-bp <backupPrefix>] [-ssl <yes(default)|no>] [-sv <SignatureVersion>]\n\t"
                   "-d   displayName      : Account name to edit.\n\t"
                   "-ac  accessKey        : AccessKey.\n\t"
                   "-sk  secretKey        : SecretKey.\n\t"
                   "-c   bucket           : Bucket name.\n\t"
                   "-ep  endpoint         : Endpoint.\n\t"
                   "-bp  backupPrefix     : Backup prefix to differentiate between backups from different "
                   "computers. Optional, by default is computer name.\n\t"
                   "-ssl <yes|no>         : Use SSL.\n\t"
                   "-sv  SignatureVersion : Signature version . Possible values: aws2(default), aws4.\n\t"
                   "-h show help");
        QTest::newRow("minio edit")
            << "minio" << true
            << QString(
                   "editAccount -d <displayName> [-n <newDisplayName>] [-ac <accessKey>] [-sk <secretKey>] "
                   "[-c <bucket>] [-ep <endpoint>] [-bp <backupPrefix>] [-ssl <yes(default)|no>] \n\t"
                   "-d   displayName      : Account name to edit.\n\t"
                   "-n   newDisplayName   : New display name.\n\t"
                   "-ac  accessKey        : AccessKey.\n\t"
                   "-sk  secretKey        : SecretKey.\n\t"
                   "-c   bucket           : Bucket name.\n\t"
                   "-ep  endpoint         : Endpoint.\n\t"
                   "-bp  backupPrefix     : Backup prefix to differentiate between backups from different "
                   "computers. Optional, by default is computer name.\n\t"
                   "-ssl <yes|no>         : Use SSL.\n\t"
                   "-h show help");
        QTest::newRow("amazons3 add")
            << "amazons3" << false
            << QString("addAccount -st AmazonS3 -d <displayName> -ac <accessKey> -sk <secretKey> -c <bucket> "
                       "[-bp <backupPrefix>] [-ssl <yes(default)|no>] \n\t"
                       "-d   displayName      : Account name to edit.\n\t"
                       "-ac  accessKey        : AccessKey.\n\t"
                       "-sk  secretKey        : SecretKey.\n\t"
                       "-c   bucket           : Bucket name.\n\t"
                       "-bp  backupPrefix     : Backup prefix to differentiate between backups from "
                       "different computers. Optional, by default is computer name.\n\t"
                       "-ssl <yes|no>         : Use SSL.\n\t"
                       "-h show help");
    }
    void helpTexts() {
        QFETCH(QString, word);
        QFETCH(bool, edit);
        QFETCH(QString, text);
        const QSharedPointer<Base> account = Factory::create(word);
        QVERIFY(edit ? !account->edit({{"-d", "x"}}) : !account->write({{"-h", "true"}}));
        QVERIFY(account->isHelpNeeded());
        QCOMPARE(account->helpString().split('\n'), text.split('\n'));
    }

    void s3Checks_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<Options>("options");
        QTest::addColumn<QString>("error");
        QTest::newRow("endpoint for amazons3, before help")
            << "amazons3" << Options{{"-d", "a"}, {"-ep", "x"}, {"-h", "true"}}
            << "This type of cloud does not support endpoint";
        QTest::newRow("no access key") << "amazons3" << Options{{"-d", "a"}, {"-sk", "s"}, {"-c", "b"}}
                                       << "Access key must be specified";
        QTest::newRow("no secret key")
            << "wasabi" << Options{{"-d", "a"}, {"-ac", "k"}, {"-c", "b"}} << "Secret key must be specified";
        QTest::newRow("minio without endpoint")
            << "minio" << Options{{"-d", "a"}, {"-ac", "k"}, {"-sk", "s"}, {"-c", "b"}}
            << "Endpoint must be specified";
        QTest::newRow("signature aws3")
            << "amazons3" << Options{{"-d", "a"}, {"-ac", "k"}, {"-sk", "s"}, {"-c", "b"}, {"-sv", "aws3"}}
            << "Wrong signature version specified, possible values: aws2, aws4.";
        QTest::newRow("no bucket") << "amazons3" << Options{{"-d", "a"}, {"-ac", "k"}, {"-sk", "s"}}
                                   << "Container must be specified";
    }
    void s3Checks() {
        QFETCH(QString, word);
        QFETCH(Options, options);
        QFETCH(QString, error);
        const QSharedPointer<Base> account = Factory::create(word);
        QVERIFY(!account->write(options));
        QCOMPARE(account->errorString(), error);
        QVERIFY(!account->isHelpNeeded());
    }

    void s3Maps_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<bool>("endpointSent");
        QTest::addColumn<QString>("cloudSignature");
        QTest::addColumn<int>("storedSignature");
        QTest::newRow("s3compatible, AWS4") << 11 << "AWS4" << true << "V4" << 4;
        QTest::newRow("minio, 2") << 21 << "2" << true << "V2" << 2;
        QTest::newRow("amazons3, aws2") << 2 << "aws2" << false << "V2" << 2;
        QTest::newRow("amazons3chinese, 4") << 20 << "4" << false << "V4" << 4;
    }
    void s3Maps() {
        QFETCH(int, type);
        QFETCH(QString, signature);
        QFETCH(bool, endpointSent);
        QFETCH(QString, cloudSignature);
        QFETCH(int, storedSignature);
        Opened<Cli::Account::S3Compatible> account(type);
        Options options{
            {"-d", "s3"}, {"-ac", "AK"}, {"-sk", "clear-secret"}, {"-c", "bucket"}, {"-sv", signature}};
        if (endpointSent && type != 2)
            options.insert("-ep", "https://s3.example.test/");
        QVERIFY2(account.parse(options), qPrintable(account.errorString()));
        const QMap<QString, QVariant> config = account.config();
        QCOMPARE(config.value("AccessKey").toString(), QString("AK"));
        QCOMPARE(config.value("SecretKey").toString(), QString("clear-secret"));
        QCOMPARE(config.contains("Endpoint"), endpointSent);
        QCOMPARE(config.value("Signature").toString(), cloudSignature);
        QCOMPARE(config.value("UseSsl"), QVariant(true));
        QCOMPARE(config.value("ContainerName").toString(), QString("bucket"));
        const QMap<QString, QVariant> stored = account.settings();
        QCOMPARE(decrypt(stored.value("SecretKey")), QString("clear-secret"));
        QVERIFY(stored.value("SecretKey").toString() != "clear-secret");
        QCOMPARE(stored.value("Signature").toInt(), storedSignature);
        QVERIFY(stored.contains("Endpoint"));

        // A rename checks nothing and saves the stored values again, the secret protected anew. The
        // service keeps display names unique, so each row renames to a name of its own.
        const QString renamed = QStringLiteral("renamed %1").arg(type);
        Opened<Cli::Account::S3Compatible> loaded(type);
        loaded.setSettings(stored);
        QVERIFY2(loaded.edit({{"-d", "s3"}, {"-n", renamed}}), qPrintable(loaded.errorString()));
        QCOMPARE(loaded.config().value("SecretKey").toString(), QString("clear-secret"));
        QCOMPARE(loaded.config().value("Signature").toString(), cloudSignature);
        const QJsonObject saved = lastSaveFields().value("params").toObject();
        QCOMPARE(saved.value("DisplayName").toString(), renamed);
        QCOMPARE(saved.value("Signature").toInt(), storedSignature);
        QCOMPARE(decrypt(saved.value("SecretKey").toVariant()), QString("clear-secret"));
    }

    void sftpChecks_data() {
        QTest::addColumn<Options>("extra");
        QTest::addColumn<QString>("error");
        QTest::newRow("proxy maybe") << Options{{"-useProxy", "maybe"}}
                                     << "Wrong yes/no value specified: maybe";
        QTest::newRow("keep-alive maybe")
            << Options{{"-keepAlive", "maybe"}} << "Wrong yes/no value specified: maybe";
        QTest::newRow("port abc") << Options{{"-port", "abc"}}
                                  << "Wrong port value specified: abc. Must be a number from 1 to 65535.";
        QTest::newRow("port 0") << Options{{"-port", "0"}}
                                << "Wrong port value specified: 0. Must be a number from 1 to 65535.";
        QTest::newRow("port 65536") << Options{{"-port", "65536"}}
                                    << "Wrong port value specified: 65536. Must be a number from 1 to 65535.";
        QTest::newRow("no user") << Options{{"-user", ""}} << "User name must be specified.";
        QTest::newRow("no secret")
            << Options{{"-pass", ""}}
            << "User name and password or user name and private key must be specified.";
        QTest::newRow("no server") << Options{{"-server", ""}} << "Server address must be specified.";
        QTest::newRow("no path") << Options{{"-c", ""}} << "Server path must be specified.";
        QTest::newRow("unreadable key") << Options{{"-pk", "/nonexistent/key"}}
                                        << "Private key file open error: No such file or directory";
    }
    void sftpChecks() {
        QFETCH(Options, extra);
        QFETCH(QString, error);
        Opened<Cli::Account::SFtp> account(33);
        Options options{
            {"-d", "s"}, {"-user", "u"}, {"-pass", "p"}, {"-server", "127.0.0.1"}, {"-c", "/srv"}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            options.insert(it.key(), it.value());
        QVERIFY(!account.parse(options));
        QCOMPARE(account.errorString(), error);
    }

    // Every byte of a key survives the round trip through the stored settings, also those that
    // are not UTF-8.
    void sftpKeyIsStoredAsLatin1() {
        QByteArray bytes("-----BEGIN OPENSSH PRIVATE KEY-----\n");
        for (int byte = 0; byte < 256; ++byte)
            bytes.append(char(byte));
        QTemporaryFile key;
        QVERIFY(key.open());
        key.write(bytes);
        key.flush();
        Opened<Cli::Account::SFtp> account(33);
        QVERIFY(account.parse({{"-d", "s"},
                               {"-user", "u"},
                               {"-pass", "also-given"},
                               {"-pk", key.fileName()},
                               {"-server", "127.0.0.1"},
                               {"-c", "/srv"},
                               {"-port", "2222"},
                               {"-useProxy", "NO"}}));
        QCOMPARE(account.authType(), 2);
        const QMap<QString, QVariant> config = account.config();
        QCOMPARE(config.value("PrivateKey").toByteArray(), bytes);
        QVERIFY(!config.contains("Password"));
        QCOMPARE(config.value("Port").toInt(), 2222);
        QCOMPARE(config.value("UseProxy"), QVariant(false));
        const QMap<QString, QVariant> stored = account.settings();
        QVERIFY(!stored.contains("Password"));
        QCOMPARE(stored.value("UseProy"), QVariant(false));
        QCOMPARE(decrypt(stored.value("PrivateKey")).toLatin1(), bytes);

        Opened<Cli::Account::SFtp> loaded(33);
        loaded.setSettings(stored);
        QVERIFY(loaded.parse({{"-d", "s"}, {"-pass", "new-password"}}));
        QCOMPARE(loaded.authType(), 2);
        QCOMPARE(loaded.config().value("PrivateKey").toByteArray(), bytes);
        QVERIFY(!loaded.settings().contains("Password"));
    }

    void openStackChecks_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<Options>("extra");
        QTest::addColumn<QString>("error");
        QTest::newRow("no user") << 6 << Options{{"-un", ""}, {"-kv", "x"}} << "User name must be specified";
        QTest::newRow("no key") << 6 << Options{{"-ak", ""}} << "Api key must be specified";
        QTest::newRow("no endpoint") << 6 << Options{{"-ep", ""}} << "Endpoint must be specified";
        QTest::newRow("v2 without tenant")
            << 6 << Options{{"-kv", "2"}} << "Tenant name/id must be specified";
        QTest::newRow("v3 without domain")
            << 4 << Options{{"-kv", "3"}} << "Domain name/id must be specified";
        QTest::newRow("v3 scoped without project") << 6 << Options{{"-kv", "3"}, {"-dn", "d"}, {"-us", "YES"}}
                                                   << "Project name/id must be specified";
        QTest::newRow("version no") << 6 << Options{{"-kv", "no"}} << "Wrong keystone version specified!";
        QTest::newRow("version 4") << 9 << Options{{"-kv", "4"}} << "Wrong keystone version specified!";
        QTest::newRow("-us maybe") << 6 << Options{{"-us", "Maybe"}} << "Wrong yes/no value specified: Maybe";
        QTest::newRow("-useInternalUrl x")
            << 6 << Options{{"-useInternalUrl", "x"}} << "Wrong yes/no value specified: x";
        QTest::newRow("no container") << 6 << Options{{"-c", ""}} << "Container must be specified";
    }
    void openStackChecks() {
        QFETCH(int, type);
        QFETCH(Options, extra);
        QFETCH(QString, error);
        Opened<Cli::Account::OpenStack> account(type);
        Options options{{"-d", "os"},
                        {"-un", "user"},
                        {"-ak", "key"},
                        {"-ep", "https://auth.example/"},
                        {"-c", "backups"}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            options.insert(it.key(), it.value());
        QVERIFY(!account.parse(options));
        QCOMPARE(account.errorString(), error);
    }

    void rackspaceNeedsNoTenant() {
        Opened<Cli::Account::OpenStack> account(5);
        QVERIFY(account.parse(
            {{"-d", "os"}, {"-un", "u"}, {"-ak", "k"}, {"-ep", "e"}, {"-c", "b"}, {"-kv", "2"}}));
    }

    void openStackConfigPerVersion_data() {
        QTest::addColumn<Options>("extra");
        QTest::addColumn<QVariantMap>("sent");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("no keystone") << Options{} << QVariantMap{{"AuthType", 1}}
                                     << QStringList{"Region", "TenantName", "DomainName", "UseScope"};
        QTest::newRow("v2, name wins") << Options{{"-kv", "2"}, {"-tn", "tn"}, {"-ti", "ti"}, {"-reg", "r1"}}
                                       << QVariantMap{{"AuthType", 2}, {"TenantName", "tn"}, {"Region", "r1"}}
                                       << QStringList{"TenantId"};
        QTest::newRow("v3 scoped by id")
            << Options{{"-kv", "3"}, {"-di", "did"}, {"-us", "yes"}, {"-pi", "pid"}}
            << QVariantMap{{"AuthType", 3},
                           {"DomainId", "did"},
                           {"UseScope", true},
                           {"ProjectId", "pid"},
                           {"Region", ""}}
            << QStringList{"DomainName", "ProjectName"};
        QTest::newRow("v3 unscoped") << Options{{"-kv", "3"}, {"-dn", "dn"}, {"-pn", "pn"}}
                                     << QVariantMap{{"AuthType", 3},
                                                    {"DomainName", "dn"},
                                                    {"UseScope", false}}
                                     << QStringList{"ProjectName", "ProjectId"};
    }
    void openStackConfigPerVersion() {
        QFETCH(Options, extra);
        QFETCH(QVariantMap, sent);
        QFETCH(QStringList, absent);
        Opened<Cli::Account::OpenStack> account(6);
        Options options{{"-d", "os"},         {"-un", "user"},
                        {"-ak", "clear-key"}, {"-ep", "https://auth.example/"},
                        {"-c", "backups"},    {"-ssl", "no"}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            options.insert(it.key(), it.value());
        QVERIFY2(account.parse(options), qPrintable(account.errorString()));
        const QMap<QString, QVariant> config = account.config();
        for (auto it = sent.cbegin(); it != sent.cend(); ++it)
            QCOMPARE(config.value(it.key()), it.value());
        for (const QString& key : absent)
            QVERIFY2(!config.contains(key), qPrintable(key));
        QCOMPARE(config.value("Username").toString(), QString("user"));
        QCOMPARE(config.value("ApiKey").toString(), QString("clear-key"));
        QCOMPARE(config.value("Endpoint").toString(), QString("https://auth.example"));
        QVERIFY(!config.contains("UseSsl"));
        const QMap<QString, QVariant> stored = account.settings();
        QCOMPARE(decrypt(stored.value("ApiKey")), QString("clear-key"));
        QVERIFY(!stored.contains("UseSsl"));
    }

    void openStackRegionFromTheListing() {
        Opened<Cli::Account::OpenStack> account(6);
        QVERIFY(account.parse({{"-d", "os"}, {"-un", "u"}, {"-ak", "k"}, {"-ep", "e"}, {"-c", "backups"}}));
        account.parseContainers(QJsonArray{QJsonObject{{"Name", "Backups"}, {"Region", "east"}},
                                           QJsonObject{{"Name", "backups"}, {"Region", "west"}}});
        QVERIFY(account.checkContainer());
        QCOMPARE(account.settings().value("Region").toString(), QString("west"));

        Opened<Cli::Account::OpenStack> other(6);
        QVERIFY(other.parse({{"-d", "os"}, {"-un", "u"}, {"-ak", "k"}, {"-ep", "e"}, {"-c", "BACKUPS"}}));
        other.parseContainers(QJsonArray{QJsonObject{{"Name", "backups"}, {"Region", "west"}}});
        QVERIFY(!other.checkContainer());
        QCOMPARE(other.errorString(), QString("The specified container does not exist"));
    }
};

QTEST_GUILESS_MAIN(ClassicAccountTypesTest)
#include "tst_classicaccounttypes.moc"
