/*
 * Adds or edits an SFTP account that signs in with either a password or a private key. process
 * validates the options and fills the value members, cloudConfig completes them from the stored
 * account on an edit and builds the configuration, and initParams builds the parameters to store.
 * passwordAuthValue records which of the two secrets applies, and both builders follow it.
 * initParams reads what cloudConfig has completed, so it must run second.
 */
#include "cli-gen2/account/SFTPAccount.h"

#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/core/Functions.h"
#include "platform/core/KorDebug.h"
#include "platform/crypt/CryptNS.h"

namespace ZUN::CLI {

namespace {
namespace Stored = ZUN::Info::StorageAccountConfigFormat::Network;
namespace Net = KOR::Cloud::Config::Network;
// Used for a new account and also for a stored account that has no port number.
constexpr int DefaultPort = 22;
} // namespace

SFTPAccount::SFTPAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType, QObject* parent)
    : BaseAccount(row, commandType, parent)
    , userOption({QStringLiteral("u"), QStringLiteral("user")}, tr("User"), QStringLiteral("user"))
    , keepAliveOption(QStringList{QStringLiteral("keep-alive")}, tr("Keep alive. Default: ON"),
                      QStringLiteral("KeepAlive"))
    , containerPathOption({QStringLiteral("c"), QStringLiteral("container-path")},
                          tr("Server container path"), QStringLiteral("containerPath"))
    , portOption(QStringList{QStringLiteral("port")}, tr("Server port. Default: 22"),
                 QStringLiteral("ServerPort"))
    , useProxyOption(QStringList{QStringLiteral("use-proxy")}, tr("Use proxy. Default: ON"),
                     QStringLiteral("UseProxy"))
    , passwordOption(QStringList{QStringLiteral("password")}, tr("Password"), QStringLiteral("password"))
    , privateKeyOption({QStringLiteral("k"), QStringLiteral("private-key")}, tr("Private key"),
                       QStringLiteral("privateKey")) {
    // These defaults are set for add alone; on an edit the members stay null, which lets
    // cloudConfig recognise an option that was left out and keep the stored setting.
    if (isAdd()) {
        portOption.setDefaultValue(QString::number(DefaultPort));
        portValue = DefaultPort;
        keepAliveValue = true;
        useProxyValue = true;
        prefixValue = defaultPrefix();
    }
    addOption(userOption, true);
    addOption(keepAliveOption, true);
    addOption(containerPathOption, true);
    addOption(prefixOption, true);
    addOption(portOption, true);
    addOption(useProxyOption, true);
    addOption(passwordOption, false);
    addOption(privateKeyOption, false);
    addOption(endpointOption, true);
}

// Returns 0 for anything unusable, which is unambiguous because valid ports start at 1. " 2222 "
// gives 2222 after trimming, while "70000", "-1" and "abc" all give 0.
int SFTPAccount::portNumber(const QString& text) {
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : 0;
}

int SFTPAccount::process(const QStringList& args) {
    const int result = BaseAccount::process(args);
    if (result != ProcessStarted)
        return result;
    // The joined names, such as "k,private-key", show the user both spellings of an option in the
    // messages below.
    const QString password = passwordOption.names().join(QLatin1Char(','));
    const QString key = privateKeyOption.names().join(QLatin1Char(','));
    // Just one secret can be in force, so giving both is refused for add and edit alike, before
    // any member is changed by this method.
    if (parser().isSet(passwordOption) && parser().isSet(privateKeyOption)) {
        KOR::KorDebug("").output() << "Options "
                                   << "[ " << password << " ]"
                                   << " and [ " << key << " ]"
                                   << " are incompatible";
        return ProcessInvalidOptions;
    }
    if (isAdd()) {
        if (!setMandatoryOption(userOption, userValue) ||
            !setMandatoryOption(containerPathOption, containerPathValue))
            return ProcessUnknownCommand;
        // A new account has no stored secret to fall back on. An edit may omit both options, and
        // cloudConfig then reuses what the account holds.
        if (!parser().isSet(passwordOption) && !parser().isSet(privateKeyOption)) {
            KOR::KorDebug("").output() << "Options "
                                       << "[ " << password << " ]"
                                       << " or [ " << key << " ]"
                                       << " is mandatory";
            return ProcessInvalidOptions;
        }
    } else {
        setOptionalOption(userOption, userValue);
        setOptionalOption(containerPathOption, containerPathValue);
    }
    if (!readSwitch(useProxyOption, useProxyValue) || !readSwitch(keepAliveOption, keepAliveValue))
        return ProcessUnknownCommand;
    setOptionalOption(prefixOption, prefixValue);
    // Reading the port only when it was given keeps the default on add, and the null that stands
    // for "keep the stored port" on edit.
    if (parser().isSet(portOption)) {
        const int port = portNumber(parser().value(portOption));
        if (port == 0) {
            KOR::KorDebug("").output() << "Option [ port ] must be a number from 1 to 65535.\n";
            return ProcessUnknownCommand;
        }
        portValue = port;
    }
    setOptionalOption(privateKeyOption, privateKeyValue);
    setOptionalOption(passwordOption, passwordValue);
    // The option names a file, so its content is read into privateKey before updateAccount is
    // called; an unreadable file ends the run without touching the account. Choosing a key also
    // switches password sign-in off, which decides what cloudConfig and initParams write.
    if (parser().isSet(privateKeyOption)) {
        if (!readPrivateKeyFile(privateKeyValue.toString(), &privateKey))
            return ProcessFailed;
        passwordAuthValue = false;
    }
    return updateAccount();
}

QMap<QString, QVariant> SFTPAccount::cloudConfig() {
    QMap<QString, QVariant> config = BaseAccount::cloudConfig();
    if (isEdit()) {
        const QJsonObject stored = storedParams();
        // Fallbacks cover stored accounts that lack a field: the port becomes 22, and keep-alive
        // and proxy become on, the same values a new account starts with.
        if (portValue.isNull())
            portValue = stored.value(Stored::Port).toInt(DefaultPort);
        if (keepAliveValue.isNull())
            keepAliveValue = stored.value(Stored::KeepAlive).toBool(true);
        if (useProxyValue.isNull())
            useProxyValue = stored.value(Stored::UseProxy).toBool(true);
        fillFromStored(containerPathValue, Stored::Ftp::Path);
        fillFromStored(userValue, Stored::Ftp::User);
        fillSecretFromStored(passwordValue, Stored::Ftp::Password);
        // The stored key is taken when the edit names no new secret and the account has one. If a
        // password was given, this is skipped, so the old key does not displace it.
        if (!parser().isSet(passwordOption) && !parser().isSet(privateKeyOption) &&
            stored.contains(Stored::Ftp::Sftp::PrivateKey)) {
            // Reverses the storing step in initParams: decrypt to text, then back to UTF-8 bytes.
            privateKey = SHARED::cryptNS::decrypt_local_password(
                             stored.value(Stored::Ftp::Sftp::PrivateKey).toString())
                             .toUtf8();
            passwordAuthValue = false;
        }
        fillFromStored(endpointValue, Stored::Address);
    }
    config.insert(Net::Address, endpointValue.toString().trimmed());
    config.insert(Net::Port, portValue.toInt());
    config.insert(Net::KeepAlive, keepAliveValue.toBool());
    config.insert(Net::UseProxy, useProxyValue.toBool());
    // The configuration gets the path after removeTrailingCharacterAfterSlash, whereas initParams
    // stores the trimmed path without that step.
    config.insert(Net::Sftp::Path, SHARED::functions::help::trim::removeTrailingCharacterAfterSlash(
                                       containerPathValue.toString().trimmed()));
    config.insert(Net::Sftp::User, userValue.toString().trimmed());
    // Exactly one of the two secrets goes into the map, even if the edit has loaded a stored
    // password as well.
    if (passwordAuthValue)
        config.insert(Net::Sftp::Password, passwordValue.toString().trimmed());
    else
        config.insert(Net::Sftp::PrivateKey, privateKey);
    return config;
}

// Uses the members that cloudConfig has completed. An edit therefore writes the full set of
// fields, including those the user did not mention, and a default here would replace a stored
// setting.
QJsonObject SFTPAccount::initParams() {
    QJsonObject params{
        {Stored::Address, endpointValue.toString().trimmed()},
        {Stored::Port, portValue.toInt()},
        {Stored::KeepAlive, keepAliveValue.toBool()},
        {Stored::UseProxy, useProxyValue.toBool()},
        {Stored::Ftp::Path, containerPathValue.toString().trimmed()},
        {Stored::Ftp::User, userValue.toString().trimmed()},
    };
    // Mirrors the choice in cloudConfig, so the secret that was put into the configuration is the
    // one stored. The other is left out, and a later edit recognises a key account by the presence
    // of the private key field.
    if (passwordAuthValue)
        params.insert(Stored::Ftp::Password,
                      SHARED::cryptNS::encrypt_local_password(passwordValue.toString().trimmed()));
    else
        params.insert(Stored::Ftp::Sftp::PrivateKey,
                      SHARED::cryptNS::encrypt_local_password(QString::fromUtf8(privateKey)));
    return params;
}

} // namespace ZUN::CLI
