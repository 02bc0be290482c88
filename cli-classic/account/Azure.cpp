/*
 * Adds the Azure fields to the shared account flow. Values come from two sources: setSettings()
 * loads the stored account for an edit, then parse() lays the given options over it, and
 * checkOptions() judges the merged result. From the same fields settings() builds the record to
 * store and config() the connection data for the cloud library. The shared key is kept in plain
 * form in the object and encrypted just for the stored record.
 */
#include "cli-classic/account/Azure.h"

#include "cli-classic/account/AccountOptionNames.h"
#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/cloud/EndpointHelper.h"
#include "platform/crypt/CryptNS.h"

namespace Cli::Account {

namespace {
namespace Option = Cli::Command::Account::OptionName;
namespace Word = Cli::Command::Account::OptionName::Azure::AccountType::Value;
namespace Value = KOR::Cloud::Config::AzureBlob::AccountTypes::Value;
namespace Stored = ZUN::Info::StorageAccountConfigFormat::Cloud;
namespace Cloud = KOR::Cloud::Config::AzureBlob;
} // namespace

// accountTypes maps the words typed after -at to the values the cloud library uses; accountType
// holds the latter. A new account without -at or -ep stays Public.
Azure::Azure(int type)
    : BaseHttp(type)
    , accountType(Value::Public)
    , accountTypes{{Word::Public, Value::Public},
                   {Word::Germany, Value::Germany},
                   {Word::China, Value::China},
                   {Word::Government, Value::Government},
                   {Word::AzureStack, Value::AzureStack}} {
    sslOption = true;
}

bool Azure::parse(const QMap<QString, QString>& options) {
    // The base goes first: it rejects an unknown type and handles help requests, so the Azure
    // checks do not report missing fields to a user who asked for help.
    if (!BaseHttp::parse(options))
        return false;
    if (has(options, Option::Azure::accountName))
        accountName = options.value(Option::Azure::accountName);
    if (has(options, Option::Azure::sharedKey))
        sharedKey = options.value(Option::Azure::sharedKey);
    // The lookup is case-sensitive. "-at public" finds nothing and gives an empty type, which
    // checkOptions() refuses with code 13 unless -ep follows up with a type of its own. The
    // endpoint is cleared so that one stored for Azure Stack does not stay with another cloud;
    // hence an edit with just "-at AzureStack" fails with code 12 and needs -ep as well.
    if (has(options, Option::Azure::AccountType::Key)) {
        accountType = accountTypes.value(options.value(Option::Azure::AccountType::Key));
        endpoint.clear();
    }
    // Must stay after the -at step, which would otherwise wipe the endpoint just given. An
    // endpoint implies Azure Stack, so -ep overrides whatever -at chose.
    if (has(options, Option::Common::endpoint)) {
        accountType = Value::AzureStack;
        endpoint = KOR::Utitlity::EndpointHelper::toEndpoint(options.value(Option::Common::endpoint));
    }
    // Any of these can change which containers are reachable, so an edit that gives one makes
    // write() list and check the containers again.
    for (const QString& word : {Option::Azure::accountName, Option::Azure::sharedKey,
                                Option::Azure::AccountType::Key, Option::Common::endpoint}) {
        if (has(options, word))
            connectionChanged = true;
    }
    // Checked after the merge, so an edit may leave out the name or key as long as the stored
    // account supplied them.
    return checkOptions(options);
}

// The first problem found is the one reported. The type is checked before the endpoint, because
// whether an endpoint is required depends on it.
bool Azure::checkOptions(const QMap<QString, QString>& options) {
    const auto failed = [this](int code, const QString& text) {
        errorCode = code;
        errorText = text;
        return false;
    };
    if (accountName.isEmpty())
        return failed(10, tr("Account name must be specified"));
    if (sharedKey.isEmpty())
        return failed(11, tr("Shared key must be specified"));
    // Compares with the map's values, not its keys, since accountType holds the library's value.
    // This also covers a type loaded from a stored account.
    if (!accountTypes.values().contains(accountType))
        return failed(13, tr("Unknown account type was specified"));
    if (accountType == Value::AzureStack && endpoint.isEmpty())
        return failed(12, tr("Endpoint must be specified"));
    return BaseHttp::checkOptions(options);
}

// Code 9 gets a text that names the option to correct; other messages pass through unchanged.
QString Azure::errorHandler(int code, const QString& message) const {
    if (code == 9)
        return tr("Shared Key is wrong");
    return message;
}

void Azure::setSettings(QMap<QString, QVariant> settings) {
    BaseHttp::setSettings(settings);
    if (settings.contains(Stored::AzureBlob::UserName))
        accountName = settings.value(Stored::AzureBlob::UserName).toString();
    // The counterpart of the encryption in settings(); the two must change together, or stored
    // accounts could no longer be loaded for an edit.
    if (settings.contains(Stored::AzureBlob::Password))
        sharedKey =
            SHARED::cryptNS::decrypt_local_password(settings.value(Stored::AzureBlob::Password).toString());
    if (settings.contains(Stored::ContainerName))
        container = settings.value(Stored::ContainerName).toString();
    // The stored value is already the library's, so it does not go through accountTypes.
    if (settings.contains(Stored::AzureBlob::AccountType))
        accountType = settings.value(Stored::AzureBlob::AccountType).toString();
    if (settings.contains(Stored::Endpoint))
        endpoint = settings.value(Stored::Endpoint).toString();
}

QMap<QString, QVariant> Azure::settings() const {
    QMap<QString, QVariant> map = BaseHttp::settings();
    map.insert(Stored::AzureBlob::UserName, accountName);
    map.insert(Stored::AzureBlob::Password, SHARED::cryptNS::encrypt_local_password(sharedKey));
    map.insert(Stored::AzureBlob::AccountType, accountType);
    map.insert(Stored::ContainerName, container);
    map.insert(Stored::UseSsl, useSsl);
    // Left out when empty, so a record without the key means that no endpoint of its own was set.
    if (!endpoint.isEmpty())
        map.insert(Stored::Endpoint, endpoint);
    return map;
}

// The key goes in unencrypted here, unlike in settings(), so this map is meant for the connection
// and not for storing.
QMap<QString, QVariant> Azure::config() const {
    QMap<QString, QVariant> map = BaseHttp::config();
    map.insert(Cloud::Username, accountName);
    map.insert(Cloud::Password, sharedKey);
    map.insert(Cloud::AccountTypes::Key, accountType);
    if (!endpoint.isEmpty())
        map.insert(KOR::Cloud::Api::Config::Http::Endpoint, endpoint);
    map.insert(KOR::Cloud::OperationConfig::ContainerName, container);
    return map;
}

QString Azure::helpString() const {
    const bool editing = mode == 1;
    // The three texts go into one arg() call, which replaces %1 to %3 in a single pass, so a
    // percent sign in an inserted text is not taken for a placeholder. %3 is empty when adding, as
    // -n applies to an edit.
    return QStringLiteral(
               "%1 %2\n\t-d    displayName    : Account name to edit.%3\n\t-ac   accountName    : Account "
               "name.\n\t-sk   sharedKey      : SharedKey.\n\t-c    containerName  : Container name.\n\t-at  "
               " "
               "accountType    : Account type: Public(default), Germany, China, Government, "
               "AzureStack.\n\t-ep   "
               "endpoint       : Endpoint for Azure Stack account type.\n\t-bp   backupPrefix   : Backup "
               "prefix "
               "to differentiate between backups from different computers. Optional, by default is computer "
               "name.\n\t-ssl  <yes|no>       : Use SSL. Default: yes\n\t-h show help")
        .arg(commandName(),
             editing
                 ? QStringLiteral(
                       "-d <displayName> [-n <newDisplayName>] [-ac <AccountName>] [-sk <SharedKey>] "
                       "[-at <AccountType>] [-ep <Endpoint>] [-c <ContainerName>] [-bp "
                       "<backupPrefix>] [-ssl <yes|no>]")
                 : QStringLiteral("-st Azure -d <displayName> -ac <AccountName> -sk <SharedKey> -c "
                                  "<ContainerName> [-at <AccountType>] [-ep <Endpoint>] [-bp <backupPrefix>] "
                                  "[-ssl <yes|no>]"),
             editing ? QStringLiteral("\n\t-n    newDisplayName : New display name.") : QString());
}

} // namespace Cli::Account
