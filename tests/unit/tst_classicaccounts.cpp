#include "ClassicAccountSupport.h"
#include "ConsoleCapture.h"
#include "FolderTree.h"
#include "TestHome.h"

#include "cli-classic/RunResult.h"
#include "cli-classic/account/AccountCommands.h"
#include "cli-classic/account/AccountFactory.h"
#include "cli-classic/account/Azure.h"
#include "cli-classic/account/BackBlaze.h"
#include "cli-classic/account/FileSystem.h"
#include "cli-classic/account/Google.h"
#include "cli-classic/account/UpdateAccount.h"
#include "platform/crypt/CryptNS.h"
#include "platform/network/ComputerName.h"
#include "platform/product/UserProfiles.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace AccountTestSupport;
using namespace ClassicAccountSupport;
using Cli::Account::Base;
using Cli::Account::Factory;

namespace {
const QString SaveName = QStringLiteral("SaveStorage");

QString className(const Base* account) {
    if (dynamic_cast<const Cli::Account::FileSystem*>(account))
        return QStringLiteral("FileSystem");
    if (dynamic_cast<const Cli::Account::Azure*>(account))
        return QStringLiteral("Azure");
    if (dynamic_cast<const Cli::Account::BackBlaze*>(account))
        return QStringLiteral("BackBlaze");
    if (dynamic_cast<const Cli::Account::Google*>(account))
        return QStringLiteral("Google");
    return QStringLiteral("Base");
}
} // namespace

// The classic account model without a storage server: the factory, the help decisions, the
// file-system type, the save request and its failures, the checks and maps of the HTTP types.
class ClassicAccountsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        m_home = useTemporaryHome();
        qputenv("USER", "tester");
    }

    void init() {
        QVERIFY(writeScript());
        clearJournal();
        m_console.take();
    }

    void factoryWordTable_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("kind");
        QTest::newRow("filesystem") << "filesystem" << 1 << "FileSystem";
        QTest::newRow("azure") << "azure" << 3 << "Azure";
        QTest::newRow("azureblob") << "azureblob" << 3 << "Azure";
        QTest::newRow("google") << "google" << 7 << "Google";
        QTest::newRow("backblaze") << "backblaze" << 31 << "BackBlaze";
        QTest::newRow("a word no table holds") << "dropbox" << -1 << "Base";
        QTest::newRow("capitals are not looked up") << "FileSystem" << -1 << "Base";
        QTest::newRow("empty") << "" << -1 << "Base";
    }
    void factoryWordTable() {
        QFETCH(QString, word);
        QFETCH(int, type);
        QFETCH(QString, kind);
        const QSharedPointer<Base> account = Factory::create(word);
        QVERIFY(account);
        QCOMPARE(account->type(), type);
        QCOMPARE(className(account.data()), kind);
    }

    void factoryTakesTwentyFiveWords() {
        QCOMPARE(Cli::Account::NameToType.size(), 25);
        QCOMPARE(Cli::Account::NameToType.value("oracle"), 4);
        QCOMPARE(Cli::Account::NameToType.value("oraclecloud"), 4);
        QCOMPARE(Cli::Account::NameToType.value("alibaba"), 30);
        QCOMPARE(Cli::Account::NameToType.value("alibabacloud"), 30);
        for (auto it = Cli::Account::NameToType.cbegin(); it != Cli::Account::NameToType.cend(); ++it)
            QCOMPARE(it.key(), it.key().toLower());
    }

    void factoryNumbersNoClassServes_data() {
        QTest::addColumn<int>("type");
        for (int type : {-7, -1, 0, 10, 16, 17, 18, 22, 27, 32, 34, 38, 99})
            QTest::newRow(qPrintable(QString::number(type))) << type;
    }
    void factoryNumbersNoClassServes() {
        QFETCH(int, type);
        const QSharedPointer<Base> account = Factory::create(type);
        QCOMPARE(account->type(), -1);
        QVERIFY(!account->write({{"-st", "word as typed"}, {"-d", "name"}}));
        QCOMPARE(account->errorString(), QString("Unknown storage type: word as typed"));
        QCOMPARE(account->error(), 1);
        QVERIFY(!account->isHelpNeeded());
        QCOMPARE(account->helpString(), QString());
    }

    void helpDecisions_data() {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<Options>("options");
        QTest::addColumn<bool>("help");
        QTest::newRow("add without -d") << false << Options{{"-c", "/data"}} << true;
        QTest::newRow("add with -h among others")
            << false << Options{{"-d", "a"}, {"-c", "/data"}, {"-h", "true"}} << true;
        QTest::newRow("add with -d") << false << Options{{"-d", "a"}, {"-c", "relative"}} << false;
        QTest::newRow("edit with -d alone") << true << Options{{"-d", "a"}} << true;
        QTest::newRow("edit with -d and -h") << true << Options{{"-d", "a"}, {"-h", "true"}} << true;
        QTest::newRow("edit with -d and -c") << true << Options{{"-d", "a"}, {"-c", "relative"}} << false;
    }
    void helpDecisions() {
        QFETCH(bool, editing);
        QFETCH(Options, options);
        QFETCH(bool, help);
        Cli::Account::FileSystem account(1);
        const bool written = editing ? account.edit(options) : account.write(options);
        QVERIFY(!written);
        QCOMPARE(account.isHelpNeeded(), help);
        if (!help)
            QCOMPARE(account.errorString(), QString("Wrong local container specified!"));
        QVERIFY(journalOf(SaveName).isEmpty());
    }

    void fileSystemPathRules_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::newRow("no -c") << QString() << "Wrong local container specified!";
        QTest::newRow("relative") << "backups/"
                                  << "Wrong local container specified!";
        QTest::newRow("under a regular file") << "/proc/version/x"
                                              << "Can not create a directory in the specified path!";
    }
    void fileSystemPathRules() {
        QFETCH(QString, path);
        QFETCH(QString, error);
        Cli::Account::FileSystem account(1);
        Options options{{"-d", "local"}, {"-bp", "host1"}};
        if (!path.isNull())
            options.insert("-c", path);
        QVERIFY(!account.write(options));
        QCOMPARE(account.errorString(), error);
        QCOMPARE(account.error(), 0);
        QVERIFY(journalOf(SaveName).isEmpty());
    }

    // The backup folder is made below the account's folder: a prefix that would lead elsewhere is
    // refused before any folder is made or the account is saved.
    void fileSystemPrefixStaysInTheFolder_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("folders");
        const QString refused =
            "Wrong backup prefix specified! A prefix may not start with \"/\" or have a \"..\" part.";
        QTest::newRow("parent") << ".." << refused << QStringList{"nas"};
        QTest::newRow("out through a folder") << "a/../../b" << refused << QStringList{"nas"};
        QTest::newRow("absolute") << "/abs" << refused << QStringList{"nas"};
        QTest::newRow("plain name") << "host1" << QString() << QStringList{"nas", "nas/ZUN_host1"};
        QTest::newRow("nested") << "a/b" << QString() << QStringList{"nas", "nas/ZUN_a", "nas/ZUN_a/b"};
    }
    void fileSystemPrefixStaysInTheFolder() {
        QFETCH(QString, prefix);
        QFETCH(QString, error);
        QFETCH(QStringList, folders);
        QTemporaryDir area;
        QVERIFY(QDir(area.path()).mkdir("nas"));
        Cli::Account::FileSystem account(1);
        // Each row's account has a name of its own: a saved one stays for the rows after it.
        const QString name = QStringLiteral("prefix %1").arg(QTest::currentDataTag());
        QCOMPARE(account.write({{"-d", name}, {"-c", area.filePath("nas")}, {"-bp", prefix}}),
                 error.isNull());
        QCOMPARE(account.errorString(), error);
        QCOMPARE(account.error(), 0);
        QCOMPARE(foldersBelow(area.path()), folders);
        QCOMPARE(lastSaveFields().value("prefix").toString(), error.isNull() ? prefix : QString());
    }

    void fileSystemMakesThePrefixFolderAndStoresThePath() {
        const QString folder = m_home + "/../fs-target/data";
        Cli::Account::FileSystem account(1);
        QVERIFY(account.write({{"-d", "local"}, {"-c", folder}, {"-bp", "host1"}}));
        QVERIFY(QFileInfo(folder + "/ZUN_host1").isDir());
        const QJsonObject fields = lastSaveFields();
        QCOMPARE(fields.value("type").toInt(), 1);
        QCOMPARE(fields.value("displayName").toString(), QString("local"));
        QCOMPARE(fields.value("prefix").toString(), QString("host1"));
        QCOMPARE(fields.value("profile").toString(), ZUN::INFO::UserProfiles::currentName());
        QCOMPARE(QUuid(fields.value("ID").toString()), QUuid(fields.value("params")["StorageId"].toString()));
        QCOMPARE(fields.value("params").toObject(), QJsonObject({{"StorageId", fields.value("ID")},
                                                                 {"DisplayName", "local"},
                                                                 {"BackupPrefix", "host1"},
                                                                 {"Path", folder + "/"}}));
        QCOMPARE(m_console.take(), QString());
    }

    void addWithoutPrefixTakesTheComputerName() {
        Cli::Account::FileSystem account(1);
        QVERIFY(account.write({{"-d", "named"}, {"-c", m_home + "/../fs-named"}}));
        QCOMPARE(lastSaveFields().value("prefix").toString(), KOR::Network::ComputerName::name());
    }

    void editKeepsTheStoredPrefixAndChecksNothingWithoutAPath() {
        Cli::Account::FileSystem account(1);
        const QUuid id = QUuid::createUuid();
        account.setSettings({{"StorageId", id.toString()},
                             {"DisplayName", "old"},
                             {"BackupPrefix", "kept"},
                             {"Path", "/proc/version/not-checked/"}});
        QVERIFY(account.edit({{"-d", "old"}, {"-n", "renamed"}}));
        const QJsonObject fields = lastSaveFields();
        QCOMPARE(QUuid(fields.value("ID").toString()), id);
        QCOMPARE(fields.value("displayName").toString(), QString("renamed"));
        QCOMPARE(fields.value("prefix").toString(), QString("kept"));
        QCOMPARE(fields.value("params")["Path"].toString(), QString("/proc/version/not-checked/"));
    }

    void saveFailureChain_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("printed");
        QTest::newRow("the service refuses")
            << QJsonObject{{"status", 3}, {"message", "An account named x already exists"}}
            << "An account named x already exists\n";
        QTest::newRow("error signal") << QJsonObject{{"error", true}} << "Local command reply format error\n";
        QTest::newRow("time-out") << QJsonObject{{"timeout", true}} << "Local command reply format error\n";
        QTest::newRow("not a JSON object")
            << QJsonObject{{"malformed", true}} << "Local command reply format error\n";
        QTest::newRow("not registered")
            << QJsonObject{{"notRegistered", true}} << "Commnunication command don't registrate\n";
        QTest::newRow("the reply says error")
            << QJsonObject{{"data", QJsonObject{{"SaveStorage", "error"}}}} << "Error on exec command\n";
    }
    void saveFailureChain() {
        QFETCH(QJsonObject, step);
        QFETCH(QString, printed);
        QVERIFY(writeScript({{SaveName, QJsonArray{step}}}));
        Cli::Account::FileSystem account(1);
        QVERIFY(!account.write({{"-d", "chain"}, {"-c", m_home + "/../fs-chain"}, {"-bp", "p"}}));
        QCOMPARE(m_console.take(), printed);
        QCOMPARE(account.errorString(), QString("Failed to create an account"));
        QCOMPARE(account.error(), 14);
    }

    void saveCountsAnyOtherReplyAsSaved_data() {
        QTest::addColumn<QJsonObject>("data");
        QTest::newRow("success") << QJsonObject{{"SaveStorage", "success"}};
        QTest::newRow("no SaveStorage member") << QJsonObject{};
    }
    void saveCountsAnyOtherReplyAsSaved() {
        QFETCH(QJsonObject, data);
        QVERIFY(writeScript({{SaveName, QJsonArray{QJsonObject{{"data", data}}}}}));
        QVERIFY(UpdateAccount({}, QUuid::createUuid(), "n", "p", 1));
        QCOMPARE(m_console.take(), QString());
    }

    // USER is missing under cron: the profile is the effective user's all the same.
    void saveSendsTheEffectiveUserWithoutUser() {
        const QByteArray user = qgetenv("USER");
        qunsetenv("USER");
        const bool saved = UpdateAccount({{"Flag", true}, {"Count", 3}}, QUuid::createUuid(), "n", "p", 1);
        qputenv("USER", user);
        QVERIFY(saved);
        const QJsonObject fields = lastSaveFields();
        QCOMPARE(fields.value("profile"), QJsonValue(ZUN::INFO::UserProfiles::currentName()));
        QCOMPARE(fields.value("params").toObject(), QJsonObject({{"Flag", true}, {"Count", 3}}));
    }

    void azureChecks_data() {
        QTest::addColumn<Options>("options");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");
        const Options base{{"-d", "az"}, {"-c", "box"}, {"-ac", "acct"}, {"-sk", "key"}};
        QTest::newRow("no account name")
            << Options{{"-d", "az"}, {"-c", "box"}, {"-sk", "key"}} << 10 << "Account name must be specified";
        QTest::newRow("no shared key")
            << Options{{"-d", "az"}, {"-c", "box"}, {"-ac", "acct"}} << 11 << "Shared key must be specified";
        Options lower = base;
        lower.insert("-at", "public");
        QTest::newRow("account type in lower case") << lower << 13 << "Unknown account type was specified";
        Options stack = base;
        stack.insert("-at", "AzureStack");
        QTest::newRow("Azure Stack without endpoint") << stack << 12 << "Endpoint must be specified";
        Options noContainer = base;
        noContainer.remove("-c");
        QTest::newRow("no container") << noContainer << 3 << "Container must be specified";
        Options ssl = base;
        ssl.insert("-ssl", "1");
        QTest::newRow("-ssl 1") << ssl << 15 << "Wrong yes/no value specified: 1";
    }
    void azureChecks() {
        QFETCH(Options, options);
        QFETCH(int, code);
        QFETCH(QString, error);
        Opened<Cli::Account::Azure> account(3);
        QVERIFY(!account.parse(options));
        QCOMPARE(account.errorString(), error);
        QCOMPARE(account.error(), code);
    }

    void azureMaps() {
        Opened<Cli::Account::Azure> account(3);
        QVERIFY(account.parse({{"-d", "az"},
                               {"-c", "box"},
                               {"-ac", "acct"},
                               {"-sk", "shared-secret"},
                               {"-at", "Government"},
                               {"-ep", "https://stack.example/"},
                               {"-ssl", "NO"}}));
        QMap<QString, QVariant> config = account.config();
        QCOMPARE(config.value("Username").toString(), QString("acct"));
        QCOMPARE(config.value("Password").toString(), QString("shared-secret"));
        QCOMPARE(config.value("Type").toString(), QString("AzureStack"));
        QCOMPARE(config.value("Endpoint").toString(), QString("https://stack.example"));
        QCOMPARE(config.value("UseSsl"), QVariant(false));
        QCOMPARE(config.value("ContainerName").toString(), QString("box"));
        QCOMPARE(config.value("CloudType").toString(), QString("AzureBlob"));
        const QMap<QString, QVariant> stored = account.settings();
        QCOMPARE(stored.value("UserName").toString(), QString("acct"));
        QCOMPARE(SHARED::cryptNS::decrypt_local_password(stored.value("Password").toString()),
                 QString("shared-secret"));
        QVERIFY(stored.value("Password").toString() != "shared-secret");
        QCOMPARE(stored.value("Type").toString(), QString("AzureStack"));
        QCOMPARE(stored.value("UseSsl"), QVariant(false));

        Opened<Cli::Account::Azure> loaded(3);
        loaded.setSettings(stored);
        QVERIFY(loaded.parse({{"-d", "az"}, {"-at", "China"}}));
        QCOMPARE(loaded.config().value("Password").toString(), QString("shared-secret"));
        QCOMPARE(loaded.config().value("Type").toString(), QString("China"));
        QVERIFY(!loaded.config().contains("Endpoint"));
        QVERIFY(!loaded.settings().contains("Endpoint"));
    }

    void backblazeBucketByNameOrId_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("found");
        QTest::newRow("by name") << "photos" << true;
        QTest::newRow("by id") << "id-photos" << true;
        QTest::newRow("name in other letter case") << "Photos" << false;
        QTest::newRow("not listed") << "weekly" << false;
    }
    void backblazeBucketByNameOrId() {
        QFETCH(QString, given);
        QFETCH(bool, found);
        Opened<Cli::Account::BackBlaze> account(31);
        QVERIFY(account.parse(
            {{"-d", "b2"}, {"-ac", "key-id"}, {"-ak", "app-key"}, {"-c", given}, {"-ssl", "no"}}));
        account.containerList = QStringList{"no separator", "nightly|id-nightly", "photos|id-photos"};
        QCOMPARE(account.checkContainer(), found);
        if (!found) {
            QCOMPARE(account.errorString(), QString("The specified bucket does not exist!"));
            return;
        }
        const QMap<QString, QVariant> stored = account.settings();
        QCOMPARE(stored.value("ContainerName").toString(), QString("photos"));
        QCOMPARE(stored.value("ContainerId").toString(), QString("id-photos"));
        QCOMPARE(stored.value("AccountId").toString(), QString("key-id"));
        QCOMPARE(SHARED::cryptNS::decrypt_local_password(stored.value("ApplicationKey").toString()),
                 QString("app-key"));
        QVERIFY(!stored.contains("UseSsl"));
        QVERIFY(!account.config().contains("UseSsl"));
        QVERIFY(!account.config().contains("ContainerName"));
    }

    void googleAuthTypeInference_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("type");
        // access key, secret key, project, code, refresh token, e-mail, key path
        QTest::newRow("keys") << QStringList{"a", "s", "", "a", "", "", ""} << 2;
        QTest::newRow("code and project") << QStringList{"a", "", "p", "a", "", "", ""} << 3;
        QTest::newRow("token and project") << QStringList{"", "", "p", "", "t", "", ""} << 3;
        QTest::newRow("service account") << QStringList{"", "", "p", "", "", "e", "k"} << 4;
        QTest::newRow("keys and project") << QStringList{"a", "s", "p", "a", "", "", ""} << 1;
        QTest::newRow("service account and -ac") << QStringList{"a", "", "p", "a", "", "e", "k"} << 1;
        QTest::newRow("-ac alone") << QStringList{"a", "", "", "a", "", "", ""} << 0;
    }
    void googleAuthTypeInference() {
        QFETCH(QStringList, values);
        QFETCH(int, type);
        QCOMPARE(Cli::Account::Google::checkAuthType(values[0], values[1], values[2], values[3], values[4],
                                                     values[5], values[6]),
                 type);
    }

    void googleChecks_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<Options>("options");
        QTest::addColumn<QString>("error");
        QTest::newRow("-ac alone") << QByteArray() << Options{{"-d", "g"}, {"-c", "b"}, {"-ac", "x"}}
                                   << "auth params are wrong specified";
        QTest::newRow("several")
            << QByteArray() << Options{{"-d", "g"}, {"-c", "b"}, {"-ac", "x"}, {"-sk", "y"}, {"-pi", "p"}}
            << "several auth types are specified at the same time";
        QTest::newRow("endpoint")
            << QByteArray() << Options{{"-d", "g"}, {"-c", "b"}, {"-ac", "x"}, {"-sk", "y"}, {"-ep", "e"}}
            << "This account type does not support custom endpoint";
        QTest::newRow("missing key file")
            << QByteArray() << Options{{"-d", "g"}, {"-c", "b"}, {"-ac", "x"}, {"-pk", "/nonexistent/key"}}
            << "specified private key path doesn't exist!";
        QTest::newRow("stored keys, -pi given")
            << QByteArray("2") << Options{{"-d", "g"}, {"-pi", "p"}}
            << "Incorrect parameters were specified for \"Access and Secret Key\" authorization type";
        QTest::newRow("stored service account, -ac given")
            << QByteArray("4") << Options{{"-d", "g"}, {"-ac", "x"}}
            << "Incorrect parameters were specified for \"OAuth 2.0 (Service Account)\" authorization type";
        QTest::newRow("token without SSL")
            << QByteArray() << Options{{"-d", "g"}, {"-c", "b"}, {"-pi", "p"}, {"-rt", "t"}, {"-ssl", "no"}}
            << QString::fromUtf8("\xd1\x81"
                                 "an not disable SSL with this authorization type");
    }
    void googleChecks() {
        QFETCH(QByteArray, stored);
        QFETCH(Options, options);
        QFETCH(QString, error);
        Opened<Cli::Account::Google> account(7);
        if (stored == "2")
            account.setSettings({{"AuthType", 0},
                                 {"AccessKey", "a"},
                                 {"SecretKey", SHARED::cryptNS::encrypt_local_password("s")}});
        if (stored == "4")
            account.setSettings(
                {{"AuthType", 1}, {"ProjectId", SHARED::cryptNS::encrypt_local_password("p")}});
        if (!stored.isEmpty())
            account.edit({});
        QVERIFY(!account.parse(options));
        QCOMPARE(account.errorString(), error);
    }

    void googleServiceAccountKeyRoundTrip() {
        QTemporaryFile key;
        QVERIFY(key.open());
        const QByteArray bytes(
            "-----BEGIN PRIVATE KEY-----\n\x01\xff\xfe binary\n-----END PRIVATE KEY-----\n");
        key.write(bytes);
        key.flush();
        Opened<Cli::Account::Google> account(7);
        QVERIFY(account.parse({{"-d", "g"},
                               {"-c", "b"},
                               {"-se", "svc@example.test"},
                               {"-pk", key.fileName()},
                               {"-pi", "project-1"}}));
        const QMap<QString, QVariant> config = account.config();
        QCOMPARE(config.value("AuthType").toInt(), 1);
        QCOMPARE(config.value("PrivateKey").toByteArray(), bytes.toBase64());
        const QMap<QString, QVariant> stored = account.settings();
        QCOMPARE(stored.value("AuthType").toInt(), 1);
        QCOMPARE(SHARED::cryptNS::decrypt_local_password(stored.value("PrivateKey").toString()).toUtf8(),
                 bytes.toBase64());
        QCOMPARE(SHARED::cryptNS::decrypt_local_password(stored.value("ServiceAccount").toString()),
                 QString("svc@example.test"));
        QCOMPARE(SHARED::cryptNS::decrypt_local_password(stored.value("ProjectId").toString()),
                 QString("project-1"));
        Opened<Cli::Account::Google> loaded(7);
        loaded.setSettings(stored);
        QCOMPARE(loaded.config().value("PrivateKey").toByteArray(), bytes.toBase64());
    }

    void googleExchangeFormEncodesEveryValue() {
        QCOMPARE(
            Cli::Account::Google::exchangeForm("4/a&b=c+d%e", "id.example", "se&cret="),
            QByteArray("code=4%2Fa%26b%3Dc%2Bd%25e&client_id=id.example&client_secret=se%26cret%3D&"
                       "redirect_uri=urn%3Aietf%3Awg%3Aoauth%3A2.0%3Aoob&grant_type=authorization_code"));
    }

    void helpTexts_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("text");
        QTest::newRow("Azure, add")
            << 3 << false
            << QString("addAccount -st Azure -d <displayName> -ac <AccountName> -sk <SharedKey> -c "
                       "<ContainerName> [-at <AccountType>] [-ep <Endpoint>] [-bp <backupPrefix>] [-ssl "
                       "<yes|no>]\n\t-d    displayName    : Account name to edit.\n\t-ac   accountName    : "
                       "Account name.\n\t-sk   sharedKey      : SharedKey.\n\t-c    containerName  : "
                       "Container name.\n\t-at   accountType    : Account type: Public(default), Germany, "
                       "China, Government, AzureStack.\n\t-ep   endpoint       : Endpoint for Azure Stack "
                       "account type.\n\t-bp   backupPrefix   : Backup prefix to differentiate between "
                       "backups from different computers. Optional, by default is computer name.\n\t-ssl  "
                       "<yes|no>       : Use SSL. Default: yes\n\t-h show help");
        QTest::newRow("Backblaze, edit")
            << 31 << true
            << QString("editAccount -d <displayName> [-n <newDisplayName>] [-ac <AccountID>] [-ak "
                       "<ApplicationKey>] [-c <BucketName|BucketID>] [-bp <backupPrefix>]\n\t-d   "
                       "displayName           : Account name to edit.\n\t-n   newDisplayName        : New "
                       "display name.\n\t-ac  KeyID                 : Key ID.\n\t-ak  ApplicationKey        "
                       ": Application key.\n\t-c   BucketName|BucketID   : Bucket name or id.\n\t-bp  "
                       "backupPrefix          : Backup prefix to differentiate between backups from "
                       "different computers. Optional, by default is computer name.\n\t-h show help");
        QTest::newRow("Google, add")
            << 7 << false
            << QString("addAccount -st Google -d <displayName> <-ac <accessKey> -sk <SecretKey> | -ac "
                       "<authentication_code> -pi <project_id> | -se <service_email> -pk <private_key_path> "
                       "-pi <project_id>> -c <Container(Bucket)> [-bp <backupPrefix>] [-ssl "
                       "<yes|no(default)>]\n\t-d   displayName         : Account name to edit.\n\t-ac  "
                       "accessKey           : AccessKey.\n\t-sk  secretKey           : SecretKey.\n\t-ac  "
                       "authentication_code : Please use this url to get authentication code: "
                       "https://accounts.google.com/o/oauth2/v2/"
                       "auth?client_id=408157230684-q3wkx8rnap2hyz7tfc0muj4bdel9so1v.apps.googleusercontent."
                       "com&redirect_uri=urn:ietf:wg:oauth:2.0:oob&response_type=code&scope=https://"
                       "www.googleapis.com/auth/devstorage.full_control%20email\n\t-pi  project_id          "
                       ": Project id.\n\t-se  service_email       : Service account email adress.\n\t-pk  "
                       "private_key_path    : Service account private key path.\n\t-c   container           "
                       ": Bucket name.\n\t-bp  backupPrefix        : Backup prefix to differentiate between "
                       "backups from different computers. Optional, by default is computer name.\n\t-ssl "
                       "<yes(default) | no> : Use SSL.\n\t-h show help");
    }
    void helpTexts() {
        QFETCH(int, type);
        QFETCH(bool, editing);
        QFETCH(QString, text);
        const QSharedPointer<Base> account = Factory::create(type);
        if (editing)
            QVERIFY(!account->edit({{"-d", "name"}}));
        QCOMPARE(account->helpString().split('\n'), text.split('\n'));
    }

    void accountTableAndJson() {
        const QJsonArray accounts{
            QJsonObject{{"DisplayName", "a"}, {"Type", 1}, {"SpaceUsed", 5}},
            QJsonObject{{"DisplayName", "bbb"}, {"Type", 2}, {"SpaceUsed", 5000000000.0}},
            QJsonObject{{"DisplayName", "cc"}, {"Type", 32}, {"SpaceUsed", "lots"}},
        };
        QCOMPARE(ParseCommand::_private::accountTable(accounts),
                 QString("a   : FileSystem\nbbb : AmazonS3\ncc  : \n"));
        QCOMPARE(
            ParseCommand::_private::accountJson(accounts),
            QString("{\"Accounts\":[{\"Name\":\"a\",\"SpaceUsed\":\"5\"},{\"Name\":\"bbb\",\"SpaceUsed\":"
                    "\"5000000000\"},{\"Name\":\"cc\",\"SpaceUsed\":\"0\"}]}"));
        QCOMPARE(ParseCommand::_private::accountTable({}), QString());
        QCOMPARE(ParseCommand::_private::accountJson({}), QString("{\"Accounts\":[]}"));
    }

private:
    QString m_home;
    ConsoleCapture m_console;
};

QTEST_GUILESS_MAIN(ClassicAccountsTest)
#include "tst_classicaccounts.moc"
