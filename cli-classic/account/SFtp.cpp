#include "cli-classic/account/SFtp.h"

#include "cli-classic/account/AccountOptionNames.h"
#include "common/CloudOperationWait.h"
#include "common/CommonHelpers.h"
#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/cloud/IOperation.h"
#include "platform/cloud/InfoFactory.h"
#include "platform/cloud/OperationManager.h"
#include "platform/core/KeyFile.h"
#include "platform/crypt/CryptNS.h"

#include <QFile>

namespace Cli::Account {

namespace {
namespace Option = Cli::Command::Account::OptionName;
namespace Stored = ZUN::Info::StorageAccountConfigFormat::Network;
namespace Cloud = KOR::Cloud::Config::Network;

QString yesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}
} // namespace

SFtp::SFtp(int type)
    : BaseNetwork(type) {
    const auto info = KOR::Cloud::Info::InfoFactory::create(static_cast<KOR::Cloud::Type>(type))
                          .dynamicCast<KOR::Cloud::Info::Sftp>();
    if (info) {
        defaultPort = info->defaultPort();
        defaultKeepAlive = info->defaultKeepAlive();
        defaultUseProxy = info->defaultUseProxy();
    }
    port = defaultPort;
    keepAlive = defaultKeepAlive;
    useProxy = defaultUseProxy;
}

int SFtp::authType() const {
    if (!privateKeyPath.isEmpty() || !privateKey.isEmpty())
        return 2;
    return password.isEmpty() ? 0 : 1;
}

QByteArray SFtp::readPrivateKey(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw tr("Private key file open error: %1").arg(file.errorString());
    QByteArray key;
    if (!Platform::KeyFile::read(file, &key))
        throw tr("Private key file is larger than 1 MiB");
    return key;
}

// A port is a number from 1 to 65535; anything else is refused before a connection is tried.
bool SFtp::parse(const QMap<QString, QString>& options) {
    if (!BaseNetwork::parse(options))
        return false;
    if (has(options, Option::SFTP::UserName))
        user = options.value(Option::SFTP::UserName);
    if (has(options, Option::SFTP::Password))
        password = options.value(Option::SFTP::Password);
    if (has(options, Option::SFTP::PrivateKey))
        privateKeyPath = options.value(Option::SFTP::PrivateKey);
    if (has(options, Option::SFTP::ServerAddress))
        server = options.value(Option::SFTP::ServerAddress);
    if (has(options, Option::SFTP::ServerPort)) {
        const QString text = options.value(Option::SFTP::ServerPort);
        bool number = false;
        port = text.toInt(&number);
        if (!number || port < 1 || port > 65535) {
            errorText = tr("Wrong port value specified: %1. Must be a number from 1 to 65535.").arg(text);
            return false;
        }
    }
    if (has(options, Option::SFTP::ServerPath))
        path = options.value(Option::SFTP::ServerPath);
    if (has(options, Option::SFTP::KeepAlive)) {
        const QString value = options.value(Option::SFTP::KeepAlive);
        if (!ZUN::CLI::CommonHelpers::parseYesNo(value, &keepAlive)) {
            errorText = ZUN::CLI::CommonHelpers::yesNoRefusal(value);
            return false;
        }
    }
    for (const QString& word : {Option::SFTP::UserName, Option::SFTP::Password, Option::SFTP::PrivateKey,
                                Option::SFTP::ServerAddress, Option::SFTP::ServerPort,
                                Option::SFTP::ServerPath, Option::Common::UseProxy}) {
        if (has(options, word))
            connectionChanged = true;
    }
    return checkOptions(options);
}

bool SFtp::checkOptions(const QMap<QString, QString>& options) {
    const auto failed = [this](const QString& text) {
        errorText = text;
        return false;
    };
    if (user.isEmpty())
        return failed(tr("User name must be specified."));
    authMode = authType();
    if (authMode == 0)
        return failed(tr("User name and password or user name and private key must be specified."));
    if (server.isEmpty())
        return failed(tr("Server address must be specified."));
    if (path.isEmpty())
        return failed(tr("Server path must be specified."));
    if (authMode == 2 && !privateKeyPath.isEmpty()) {
        try {
            privateKey = readPrivateKey(privateKeyPath);
        } catch (const QString& text) {
            return failed(text);
        }
    }
    return BaseNetwork::checkOptions(options);
}

// The key is bytes; it is stored and loaded as Latin-1 text, which maps every byte to one
// character and back, so a key file that is not UTF-8 comes back unchanged.
void SFtp::setSettings(QMap<QString, QVariant> settings) {
    BaseNetwork::setSettings(settings);
    if (settings.contains(Stored::Ftp::User))
        user = settings.value(Stored::Ftp::User).toString();
    if (settings.contains(Stored::Ftp::Password))
        password = SHARED::cryptNS::decrypt_local_password(settings.value(Stored::Ftp::Password).toString());
    if (settings.contains(Stored::Ftp::Sftp::PrivateKey))
        privateKey =
            SHARED::cryptNS::decrypt_local_password(settings.value(Stored::Ftp::Sftp::PrivateKey).toString())
                .toLatin1();
    if (settings.contains(Stored::Address))
        server = settings.value(Stored::Address).toString();
    if (settings.contains(Stored::Ftp::Path))
        path = settings.value(Stored::Ftp::Path).toString();
    if (settings.contains(Stored::Port))
        port = settings.value(Stored::Port).toInt();
    if (settings.contains(Stored::KeepAlive))
        keepAlive = settings.value(Stored::KeepAlive).toBool();
}

QMap<QString, QVariant> SFtp::settings() const {
    QMap<QString, QVariant> map = BaseNetwork::settings();
    map.insert(Stored::Ftp::User, user);
    if (authMode == 1)
        map.insert(Stored::Ftp::Password, SHARED::cryptNS::encrypt_local_password(password));
    else
        map.insert(Stored::Ftp::Sftp::PrivateKey, SHARED::cryptNS::encrypt_local_password(QString::fromLatin1(
                                                      privateKey.constData(), privateKey.size())));
    map.insert(Stored::Address, server);
    map.insert(Stored::Port, port);
    map.insert(Stored::KeepAlive, keepAlive);
    map.insert(Stored::Ftp::Path, path);
    return map;
}

QMap<QString, QVariant> SFtp::config() const {
    QMap<QString, QVariant> map = BaseNetwork::config();
    map.insert(Cloud::Sftp::User, user);
    map.insert(Cloud::Sftp::Path, path);
    map.insert(Cloud::Address, server);
    map.insert(Cloud::Port, port);
    map.insert(Cloud::KeepAlive, keepAlive);
    if (authMode == 1)
        map.insert(Cloud::Sftp::Password, password);
    else
        map.insert(Cloud::Sftp::PrivateKey, privateKey);
    return map;
}

QSharedPointer<KOR::Cloud::IOperation> SFtp::trialListing(const QMap<QString, QVariant>& config) const {
    return KOR::Cloud::OperationManager::instance()->listing(config, QString(), QStringLiteral("ZUN_"),
                                                             QStringLiteral("/"), quint16(1000));
}

// A library that makes no listing fails the check as the HTTP accounts' listing does.
bool SFtp::listContainers() {
    QMap<QString, QVariant> trial = config();
    trial.insert(Cloud::KeepAlive, false);
    const QSharedPointer<KOR::Cloud::IOperation> operation = trialListing(trial);
    if (!operation) {
        errorCode = 5;
        errorText = tr("Can't load containers.");
        return false;
    }
    ZUN::CLI::CloudOperationWait::runToEnd(*operation);
    const bool failed = operation->isError();
    if (failed) {
        errorCode = 2;
        errorText = operation->errorMessage();
        if (errorText.isEmpty())
            errorText = tr("Failed to connect to %1:%2").arg(server).arg(port);
    }
    return !failed;
}

bool SFtp::checkContainer() {
    return true;
}

QString SFtp::helpString() const {
    const bool editing = mode == 1;
    const QString usage =
        editing
            ? QStringLiteral("-d <displayName> [-n <newDisplayName>] [-user <User>] [-pass <Password>] [-pk "
                             "<PrivateKey>] [-server <ServerAddress>] [-c <ContainerPath>] [-port <Port>] "
                             "[-keepAlive <yes/no>] [-bp <backupPrefix>]  [-useProxy <yes/no>]")
            : QStringLiteral(
                  "-st SFTP -d <displayName> -user <User> <-pass <Password> | -pk <PrivateKey>> "
                  "-server <ServerAddress> -c <ContainerPath> [-port <Port>] [-keepAlive <yes/no>] "
                  "[-bp <backupPrefix>] [-useProxy <yes/no>]");
    return QStringLiteral(
               "%1 %2\n\t-d         DisplayName     : Account name to edit.%3\n\t-user      User         "
               "   : User name\n\t-pass      Password        : Password\n\t-pk        PrivateKey      : "
               "Private Key\n\t-server    ServerAddress   : Server address: hostname or IP\n\t-c        "
               " Container path  : Server container path\n\t-port      Port            : Server port. "
               "Default: %4\n\t-keepAlive <yes|no>        : Keep alive. Default: %5\n\t-useProxy  "
               "<yes|no>        : Use proxy. Default: %6\n\t-bp        BackupPrefix    : Backup prefix "
               "to differentiate between backups from different computers. Optional, by default is "
               "computer name.\n\t-h show help")
        .arg(commandName(), usage,
             editing ? QStringLiteral("\n\t-n   newDisplayName : New display name.") : QString(),
             QString::number(defaultPort), yesNo(defaultKeepAlive), yesNo(defaultUseProxy));
}

} // namespace Cli::Account
