/*
 * Collects the name, key, type, endpoint and container of an Azure account and turns them into a
 * cloud configuration and a set of parameters to store. process() reads and checks the options
 * before updateAccount(). cloudConfig() then completes an edit from the stored account and may
 * also rewrite the endpoint and the TLS value, so initParams() has to come after it to store the
 * settled values. The account type decides whether the endpoint plays a part at all.
 */
#include "cli-gen2/account/AzureBlobAccount.h"

#include "definitions/CliTables.h"
#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/cloud/EndpointHelper.h"
#include "platform/core/KorDebug.h"
#include "platform/crypt/CryptNS.h"

#include <QUrl>

namespace ZUN::CLI {

namespace {
namespace Stored = ZUN::Info::StorageAccountConfigFormat::Cloud;
namespace Azure = KOR::Cloud::Config::AzureBlob;
} // namespace

AzureBlobAccount::AzureBlobAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType,
                                   QObject* parent)
    : BaseAccount(row, commandType, parent)
    , accountNameOption({QStringLiteral("a"), QStringLiteral("account-name")}, tr("Account name"),
                        QStringLiteral("accountName"))
    , sharedKeyOption({QStringLiteral("s"), QStringLiteral("shared-key")}, tr("Shared key"),
                      QStringLiteral("sharedKey"))
    , typeOption({QStringLiteral("t"), QStringLiteral("type")}, tr("Type"), QStringLiteral("Type"))
    , containerNameOption({QStringLiteral("c"), QStringLiteral("container-name")}, tr("Container Name"),
                          QStringLiteral("containerName")) {
    // An add without the type option is a public cloud account and needs no endpoint. An edit sets
    // none of these, so that null can mean "take the stored value".
    if (isAdd()) {
        typeValue = Azure::AccountTypes::Value::Public;
        prefixValue = defaultPrefix();
        // A new account talks TLS unless the user turns it off.
        useSslValue = true;
    }
    addOption(accountNameOption, true);
    addOption(sharedKeyOption, false);
    addOption(typeOption, true);
    addOption(endpointOption, true);
    addOption(prefixOption, true);
    addOption(containerNameOption, true);
    addOption(sslOption, true);
}

// Reads the current typeValue, so the answer can change during an edit: before cloudConfig() has
// filled in the stored type, an edit without the type option gets false.
bool AzureBlobAccount::isAzureStack() const {
    return typeValue.toString().trimmed() == Azure::AccountTypes::Value::AzureStack;
}

int AzureBlobAccount::process(const QStringList& args) {
    const int result = BaseAccount::process(args);
    if (result != ProcessStarted)
        return result;
    if (isAdd()) {
        if (!setMandatoryOption(accountNameOption, accountNameValue) ||
            !setMandatoryOption(sharedKeyOption, sharedKeyValue) ||
            !setMandatoryOption(containerNameOption, containerNameValue))
            return ProcessUnknownCommand;
    } else {
        setOptionalOption(accountNameOption, accountNameValue);
        setOptionalOption(sharedKeyOption, sharedKeyValue);
        setOptionalOption(containerNameOption, containerNameValue);
    }
    // Empty in an edit that does not name a container, until cloudConfig() replaces it with the
    // stored name.
    containerName = containerNameValue.toString();
    containerCheck = true;
    setOptionalOption(typeOption, typeValue);
    if (!readSwitch(sslOption, useSslValue))
        return ProcessUnknownCommand;
    // Without the option the value stays as it is, which in an add is the default prefix.
    if (parser().isSet(prefixOption))
        prefixValue = parser().value(prefixOption);
    // The type is checked only when it was given in this run. Choosing Azure Stack makes the
    // endpoint mandatory at the same time; an edit that leaves the type out relies on the stored
    // type and endpoint instead.
    if (parser().isSet(typeOption)) {
        if (!TypesValue.contains(typeValue.toString())) {
            KOR::KorDebug("").output() << tr("Unknown azure type.\n");
            return ProcessUnknownCommand;
        }
        if (isAzureStack() && !setMandatoryOption(endpointOption, endpointValue))
            return ProcessUnknownCommand;
    }
    return updateAccount();
}

QMap<QString, QVariant> AzureBlobAccount::cloudConfig() {
    QMap<QString, QVariant> config = BaseAccount::cloudConfig();
    if (isEdit()) {
        // Must be settled before the first UseSsl insert below. A stored boolean is kept as it is,
        // and anything else counts as true.
        if (useSslValue.isNull()) {
            const QJsonValue stored = storedParams().value(Stored::UseSsl);
            useSslValue = stored.isBool() ? stored.toBool() : true;
        }
        fillFromStored(accountNameValue, Stored::AzureBlob::UserName);
        fillSecretFromStored(sharedKeyValue, Stored::AzureBlob::Password);
        // containerName was copied in process() while this value was still null, so both have to
        // be updated together.
        if (containerNameValue.isNull()) {
            containerNameValue = storedText(Stored::ContainerName);
            containerName = containerNameValue.toString();
        }
        // The stored type has to be in place before isAzureStack() is asked below, or an edit of
        // an Azure Stack account would lose its endpoint.
        fillFromStored(typeValue, Stored::AzureBlob::AccountType);
        fillFromStored(endpointValue, Stored::Endpoint);
    }
    config.insert(KOR::Cloud::Api::Config::Http::UseSsl, useSslValue.toBool());
    config.insert(Azure::Username, accountNameValue.toString().trimmed());
    config.insert(Azure::Password, sharedKeyValue.toString().trimmed());
    config.insert(KOR::Cloud::OperationConfig::ContainerName, containerNameValue.toString().trimmed());
    config.insert(Azure::AccountTypes::Key, typeValue.toString().trimmed());
    if (isAzureStack()) {
        // An ssl option on the command line wins over a scheme written in the endpoint, which is
        // then left as typed. Without the option the scheme decides: https gives true and http
        // gives false.
        if (!parser().isSet(sslOption)) {
            const QUrl url(endpointValue.toString().trimmed(), QUrl::TolerantMode);
            if (!url.scheme().isEmpty()) {
                useSslValue = url.scheme() == QLatin1String("https");
                endpointValue = url.authority();
            }
        }
        // Only the first part of the pair goes into the configuration; initParams() stores the
        // toEndpoint() form of the same value.
        config.insert(KOR::Cloud::Api::Config::Http::Endpoint,
                      KOR::Utitlity::EndpointHelper::toPair(endpointValue.toString().trimmed()).first);
        // Replaces the entry inserted above, because the scheme of the endpoint may have changed
        // the value since then.
        config.insert(KOR::Cloud::Api::Config::Http::UseSsl, useSslValue.toBool());
    }
    return config;
}

QJsonObject AzureBlobAccount::initParams() {
    QJsonObject params{
        {Stored::AzureBlob::UserName, accountNameValue.toString().trimmed()},
        {Stored::AzureBlob::Password,
         SHARED::cryptNS::encrypt_local_password(sharedKeyValue.toString().trimmed())},
        {Stored::AzureBlob::AccountType, typeValue.toString().trimmed()},
        {Stored::ContainerName, containerNameValue.toString().trimmed()},
        {Stored::UseSsl, useSslValue.toBool()},
    };
    // For any other type no endpoint is put into the parameters, even if endpointValue holds one
    // from the stored account.
    if (isAzureStack())
        params.insert(Stored::Endpoint,
                      KOR::Utitlity::EndpointHelper::toEndpoint(endpointValue.toString().trimmed()));
    return params;
}

} // namespace ZUN::CLI
