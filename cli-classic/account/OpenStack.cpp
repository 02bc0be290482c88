/*
 * Holds the credentials of an OpenStack-type account and moves them between three forms:
 * command-line options, saved settings and the map that opens a connection. setSettings loads
 * saved values into the members, parse lays the given options over them, and checkOptions then
 * judges the merged result, so on an edit an option left out is covered by the loaded value.
 * config and settings both read the same members, but config carries the API key as it is while
 * settings encrypts it. parseContainers has to run before checkContainer, which looks the chosen
 * container up in the collected list and can take the region from it.
 */
#include "cli-classic/account/OpenStack.h"

#include "cli-classic/account/AccountOptionNames.h"
#include "common/CommonHelpers.h"
#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/cloud/EndpointHelper.h"
#include "platform/cloud/InfoFactory.h"
#include "platform/crypt/CryptNS.h"

#include <QJsonObject>

namespace Cli::Account {

namespace {
namespace Option = Cli::Command::Account::OptionName;
namespace Stored = ZUN::Info::StorageAccountConfigFormat::Cloud;
namespace Cloud = KOR::Cloud::Config::OpenStack;

// Options that alter how or where the account signs in. parse sets connectionChanged when one of
// them is given. The container, backup prefix and display name are not among them, and a new
// option that affects the login has to be added here as well as read in parse.
const QStringList& connectionOptions() {
    static const QStringList words{
        Option::Common::endpoint,         Option::OpenStack::userName,   Option::OpenStack::apiKey,
        Option::OpenStack::keystoneVers,  Option::OpenStack::tenantName, Option::OpenStack::tenantID,
        Option::OpenStack::domainName,    Option::OpenStack::domainID,   Option::OpenStack::projectName,
        Option::OpenStack::projectID,     Option::OpenStack::region,     Option::OpenStack::useScope,
        Option::OpenStack::useInternalURL};
    return words;
}

// The range that counts as a usable version, 1 to 3. checkOptions refuses other numbers, config
// and settings leave them out of their maps, and setSettings ignores them when loading.
bool isVersion(int version) {
    return version >= 1 && version <= 3;
}
} // namespace

OpenStack::OpenStack(int type)
    : BaseHttp(type) {
    certificatePrompt = true;
    // The cast yields a null pointer when the factory's object for this type is not an OpenStack
    // info. The constructor cannot report that, so parse refuses to go on with a null pointer and
    // helpString merely leaves out the endpoint list.
    providerInfo = KOR::Cloud::Info::InfoFactory::create(static_cast<KOR::Cloud::Type>(type))
                       .dynamicCast<KOR::Cloud::Info::OpenStack>();
}

OpenStack::~OpenStack() = default;

// Members are overwritten as the options are read, before validation, so after a false return the
// object may hold a mix of old and new values and should not be saved. The reason for a refusal
// made here is in errorText.
bool OpenStack::parse(const QMap<QString, QString>& options) {
    if (!providerInfo) {
        errorText = tr("Can not load account info");
        return false;
    }
    // Tests only that the option is present, so an option given with an empty value clears the
    // member, while an absent one keeps what was loaded or the default.
    const auto text = [&options](const QString& word, QString* member) {
        if (options.contains(word))
            *member = options.value(word);
    };
    if (has(options, Option::Common::endpoint))
        endpoint = KOR::Utitlity::EndpointHelper::toEndpoint(options.value(Option::Common::endpoint));
    text(Option::OpenStack::userName, &userName);
    text(Option::OpenStack::apiKey, &apiKey);
    if (has(options, Option::OpenStack::keystoneVers))
        keystoneVersion = options.value(Option::OpenStack::keystoneVers).toInt();
    text(Option::OpenStack::tenantName, &tenantName);
    text(Option::OpenStack::tenantID, &tenantId);
    text(Option::OpenStack::domainName, &domainName);
    text(Option::OpenStack::domainID, &domainId);
    text(Option::OpenStack::projectName, &projectName);
    text(Option::OpenStack::projectID, &projectId);
    text(Option::OpenStack::region, &region);
    // Returns true for an absent option and leaves the member as it was; false means the value was
    // given but could not be read as yes or no. The calls below are joined with ||, so the first
    // bad value is the one reported and the second option is then not read.
    const auto yesNo = [this, &options](const QString& word, bool* member) {
        if (!options.contains(word) || ZUN::CLI::CommonHelpers::parseYesNo(options.value(word), member))
            return true;
        errorText = ZUN::CLI::CommonHelpers::yesNoRefusal(options.value(word));
        return false;
    };
    if (!yesNo(Option::OpenStack::useScope, &useScope) ||
        !yesNo(Option::OpenStack::useInternalURL, &useInternalUrl))
        return false;
    // Runs before BaseHttp::parse so that the flag is already set when the base class takes over.
    // It is only ever raised here, not cleared.
    for (const QString& word : connectionOptions()) {
        if (has(options, word))
            connectionChanged = true;
    }
    if (!BaseHttp::parse(options))
        return false;
    // Comes last because it judges the members, which have their final values only once both this
    // class and the base class have read their options.
    return checkOptions(options);
}

// Looks at the members rather than at the options, which are only handed on to the base class. The
// first failing test decides the message.
bool OpenStack::checkOptions(const QMap<QString, QString>& options) {
    const auto failed = [this](const QString& text) {
        errorText = text;
        return false;
    };
    if (userName.isEmpty())
        return failed(tr("User name must be specified"));
    if (apiKey.isEmpty())
        return failed(tr("Api key must be specified"));
    if (endpoint.isEmpty())
        return failed(tr("Endpoint must be specified"));
    // One of name or id is enough. Rackspace is exempt, so with version 2 it can pass with both
    // empty.
    if (keystoneVersion == 2 && cloudType != int(KOR::Cloud::Type::Rackspace) && tenantId.isEmpty() &&
        tenantName.isEmpty())
        return failed(tr("Tenant name/id must be specified"));
    // A domain is needed with or without scope, while a project is needed only with scope. For
    // example, version 3 with a domain name, no project and useScope false passes; the same with
    // useScope true is refused.
    if (keystoneVersion == 3) {
        if (domainId.isEmpty() && domainName.isEmpty())
            return failed(tr("Domain name/id must be specified"));
        if (useScope && projectId.isEmpty() && projectName.isEmpty())
            return failed(tr("Project name/id must be specified"));
    }
    // Numbers outside the range skip both version blocks above and are caught here: 5 matches
    // neither 2 nor 3 and ends in this message.
    if (!isVersion(keystoneVersion))
        return failed(tr("Wrong keystone version specified!"));
    return BaseHttp::checkOptions(options);
}

// Builds the map for connecting, with the API key in plain form, so it must not be stored or
// logged. Only the entries belonging to the current keystone version are added; with version 1
// neither tenant, domain nor region is passed on.
QMap<QString, QVariant> OpenStack::config() const {
    QMap<QString, QVariant> map = BaseHttp::config();
    map.insert(KOR::Cloud::Api::Config::Http::Endpoint, endpoint);
    map.insert(Cloud::Username, userName);
    map.insert(Cloud::ApiKey, apiKey);
    map.insert(Cloud::UseInternalUrl, useInternalUrl);
    if (isVersion(keystoneVersion))
        map.insert(Cloud::AuthType, keystoneVersion);
    if (keystoneVersion == 2) {
        // Name and id are alternatives here and the name wins: with tenantName "demo" and tenantId
        // "42" only "demo" is passed. The id is inserted even when empty, which can happen for
        // Rackspace. Domain and project below follow the same pattern.
        if (!tenantName.isEmpty())
            map.insert(Cloud::Auth_Keystore_V2::TenantName, tenantName);
        else
            map.insert(Cloud::Auth_Keystore_V2::TenantId, tenantId);
        map.insert(Cloud::Auth_Keystore_V2::Region, region);
    }
    if (keystoneVersion == 3) {
        if (!domainName.isEmpty())
            map.insert(Cloud::Auth_Keystore_V3::DomainName, domainName);
        else
            map.insert(Cloud::Auth_Keystore_V3::DomainId, domainId);
        map.insert(Cloud::Auth_Keystore_V3::UseScope::Key, useScope);
        if (useScope) {
            if (!projectName.isEmpty())
                map.insert(Cloud::Auth_Keystore_V3::UseScope::ProjectName, projectName);
            else
                map.insert(Cloud::Auth_Keystore_V3::UseScope::ProjectId, projectId);
        }
        map.insert(Cloud::Auth_Keystore_V3::Region, region);
    }
    map.insert(KOR::Cloud::OperationConfig::ContainerName, container);
    return map;
}

// The counterpart of setSettings: a key written here has to be read there. Unlike config it keeps
// both name and id, so neither is lost on saving, and it stores the region whatever the version.
// Values of a version other than the current one are not written, so switching from 3 to 2 drops
// the domain and project from the saved account.
QMap<QString, QVariant> OpenStack::settings() const {
    namespace Keys = Stored::OpenStack;
    QMap<QString, QVariant> map = BaseHttp::settings();
    map.insert(Stored::ContainerName, container);
    map.insert(Stored::Endpoint, endpoint);
    map.insert(Keys::UserName, userName);
    // An empty key is left out rather than stored in encrypted form, and setSettings then leaves
    // the member untouched.
    if (!apiKey.isEmpty())
        map.insert(Keys::ApiKey, SHARED::cryptNS::encrypt_local_password(apiKey));
    map.insert(Keys::Keystore::Region, region);
    if (isVersion(keystoneVersion))
        map.insert(Keys::AuthType, keystoneVersion);
    if (keystoneVersion == 2) {
        map.insert(Keys::Keystore::V2::TenantId, tenantId);
        map.insert(Keys::Keystore::V2::TenantName, tenantName);
    }
    if (keystoneVersion == 3) {
        map.insert(Keys::Keystore::V3::DomainId, domainId);
        map.insert(Keys::Keystore::V3::DomainName, domainName);
        map.insert(Keys::Keystore::V3::UseScope::Key, useScope);
        if (useScope) {
            map.insert(Keys::Keystore::V3::UseScope::ProjectId, projectId);
            map.insert(Keys::Keystore::V3::UseScope::ProjectName, projectName);
        }
    }
    map.insert(Keys::UseInternalUrl, useInternalUrl);
    return map;
}

// Keys missing from the map leave their members as they are, which is what lets settings omit the
// entries of the other keystone versions. Meant to run before parse, since it would otherwise
// overwrite values given as options.
void OpenStack::setSettings(QMap<QString, QVariant> settings) {
    namespace Keys = Stored::OpenStack;
    BaseHttp::setSettings(settings);
    const auto text = [&settings](const QString& key, QString* member) {
        if (settings.contains(key))
            *member = settings.value(key).toString();
    };
    text(Stored::ContainerName, &container);
    text(Stored::Endpoint, &endpoint);
    text(Keys::UserName, &userName);
    text(Keys::Keystore::Region, &region);
    text(Keys::Keystore::V2::TenantId, &tenantId);
    text(Keys::Keystore::V2::TenantName, &tenantName);
    text(Keys::Keystore::V3::DomainId, &domainId);
    text(Keys::Keystore::V3::DomainName, &domainName);
    text(Keys::Keystore::V3::UseScope::ProjectId, &projectId);
    text(Keys::Keystore::V3::UseScope::ProjectName, &projectName);
    if (settings.contains(Keys::ApiKey))
        apiKey = SHARED::cryptNS::decrypt_local_password(settings.value(Keys::ApiKey).toString());
    // A stored number outside 1 to 3 is ignored and the current version stays, which is 1 on a
    // fresh object.
    if (settings.contains(Keys::AuthType) && isVersion(settings.value(Keys::AuthType).toInt()))
        keystoneVersion = settings.value(Keys::AuthType).toInt();
    if (settings.contains(Keys::Keystore::V3::UseScope::Key))
        useScope = settings.value(Keys::Keystore::V3::UseScope::Key).toBool();
    if (settings.contains(Keys::UseInternalUrl))
        useInternalUrl = settings.value(Keys::UseInternalUrl).toBool();
}

// Adds to the list and the region map without clearing them. If a name occurs twice, the list
// holds it twice and the map keeps the region of the later entry. An entry without a region gets
// an empty string.
void OpenStack::parseContainers(const QJsonArray& list) {
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        const QString name = entry.value(ContainerName).toString();
        containerList.append(name);
        containerRegions.insert(name, entry.value(QStringLiteral("Region")).toString());
    }
}

// The name must match a listed one exactly, including case.
bool OpenStack::checkContainer() {
    if (!containerList.contains(container)) {
        errorText = tr("The specified container does not exist");
        return false;
    }
    // A region that is already set wins over the listing. Otherwise the container's own region is
    // taken, which may still be empty if the listing gave none.
    if (region.isEmpty())
        region = containerRegions.value(container);
    return true;
}

QString OpenStack::helpString() const {
    // Mode 1 edits an existing account: most options are then shown in brackets as optional, the
    // storage type is left out, and the new display name is explained.
    const bool editing = mode == 1;
    const QString usage =
        editing ? QStringLiteral(
                      "-d <displayName> [-un <UserName>] [-ak <ApiKey>] [-c <BackupContainer>] [-ep "
                      "<Endpoint>] [-useInternalUrl <yes/no(default)>] [-reg <Region>] [-kv <no> | <-kv 2 "
                      "-tn <TenantName> | -ti <TenantID>> | <-kv 3 [-us <yes|no> -pn <project_name> | -pi "
                      "<project_id>] -dn <DomainName> | -di DomainID>] [-bp <BackupPrefix>]")
                : QStringLiteral("-st ") + typeName +
                      QStringLiteral(
                          " -d <displayName> -un <UserName> -ak <ApiKey> -c <BackupContainer> -ep "
                          "<Endpoint> [-useInternalUrl <yes/no(default)>] [-reg <Region>] <-kv <no> | <-kv "
                          "2 -tn <TenantName> | -ti <TenantID>> | <-kv 3 [-us <yes|no> -pn <project_name> "
                          "| -pi <project_id>] -dn <DomainName> | -di DomainID>> [-bp <BackupPrefix>]");
    QString endpoints = QStringLiteral("\n\t-ep  Endpoint        : Auth endpoint.");
    const QMap<QString, QUrl> listed = providerInfo ? providerInfo->endpoints() : QMap<QString, QUrl>();
    if (!editing && !listed.isEmpty()) {
        endpoints += QStringLiteral(" Endpoint list:");
        // QMap iterates in key order, so the endpoints come out sorted by name. Both values go
        // into a single arg call, so a percent sign inside an address is not mistaken for a place
        // marker.
        for (auto it = listed.cbegin(); it != listed.cend(); ++it)
            endpoints += QStringLiteral("\n\t                         %1: %2")
                             .arg(it.key(), it.value().toDisplayString());
    }
    return QStringLiteral(
               "%1 %2\n\t-d   displayName     : Display name.%3\n\t-un  UserName        : User "
               "name.\n\t-ak  ApiKey          : Api key.\n\t-reg Region          : Region. "
               "Optional.\n\t-c   BackupContainer : Backup container.%4\n\t-bp  BackupPrefix    : Backup "
               "prefix to differentiate between backups from different computers. Optional, by default "
               "is computer name.\n\t-kv  Keystone Version: Keystone version. Possible values 2, 3, "
               "no.\n\t-pn  project_name    : Project name. Use only with keystone version 3.\n\t-pi  "
               "project_id      : Project id. Use only with keystone version 3.\n\t-tn  TenantName      : "
               "Tenant name. Use only with keystone version 2.\n\t-ti  TenantID        : Tenant id. Use "
               "only with keystone version 2.\n\t-us  Use_scope       : Use scope. Use only with keystone "
               "version 3. Possilble values yes, no.\n\t-dn  DomainName      : Domain name. Use only with "
               "keystone version 3.\n\t-di  DomainID        : Domain id. Use only with keystone version "
               "3.\n\t-useInternalUrl      : Use internal url. Optional, by default is no. Possilble "
               "values yes, no.\n\t-h show help")
        .arg(commandName(), usage,
             editing ? QStringLiteral("\n\t-n   newDisplayName  : New display name.") : QString(), endpoints);
}

} // namespace Cli::Account
