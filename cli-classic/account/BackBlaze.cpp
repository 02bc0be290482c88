/*
 * Combines command-line options with stored settings into the credentials and bucket of a
 * Backblaze B2 account, then writes them out in two forms. Loading, parsing and both map builders
 * run the BaseHttp version first and add the key ID, application key and bucket to it. Loaded
 * values stay in the members until an option replaces them, so validation sees the merged result.
 * The application key is plain text in memory and in config(), and encrypted in settings().
 */
#include "cli-classic/account/BackBlaze.h"

#include "cli-classic/account/AccountOptionNames.h"
#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/crypt/CryptNS.h"

namespace Cli::Account {

namespace {
namespace Option = Cli::Command::Account::OptionName::BackBlaze;
namespace Stored = ZUN::Info::StorageAccountConfigFormat::Cloud;
} // namespace

BackBlaze::BackBlaze(int type)
    : BaseHttp(type) {}

bool BackBlaze::parse(const QMap<QString, QString>& options) {
    if (!BaseHttp::parse(options))
        return false;
    // An option that was not given leaves the member as it is, so an edit can change one half of
    // the credentials and keep the other.
    if (has(options, Option::AccountId))
        keyId = options.value(Option::AccountId);
    if (has(options, Option::ApplicationKey))
        applicationKey = options.value(Option::ApplicationKey);
    if (has(options, Option::AccountId) || has(options, Option::ApplicationKey))
        connectionChanged = true;
    // Runs after the members are updated, because the check reads them and not the option map.
    return checkOptions(options);
}

// Tests the members, so a key loaded from the stored account satisfies the check without being
// typed again. The credentials are checked before the container rule of the base class.
bool BackBlaze::checkOptions(const QMap<QString, QString>& options) {
    if (keyId.isEmpty()) {
        errorText = tr("Key ID must be specified");
        return false;
    }
    if (applicationKey.isEmpty()) {
        errorText = tr("Application key must be specified");
        return false;
    }
    return BaseHttp::checkOptions(options);
}

// Needs containerList to be filled by a listing first. With the entry "photos|4a7b", both "-c
// photos" and "-c 4a7b" end with container "photos" and containerId "4a7b".
bool BackBlaze::checkContainer() {
    for (const QString& entry : qAsConst(containerList)) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        // An entry without a separator has one part, which would serve as both name and ID, so it
        // is passed over.
        if (parts.size() < 2)
            continue;
        if (parts.constFirst() == container || parts.constLast() == container) {
            container = parts.constFirst();
            containerId = parts.constLast();
            return true;
        }
    }
    errorText = tr("The specified bucket does not exist!");
    return false;
}

void BackBlaze::setSettings(QMap<QString, QVariant> settings) {
    BaseHttp::setSettings(settings);
    if (settings.contains(Stored::BackBlaze::ContainerId))
        containerId = settings.value(Stored::BackBlaze::ContainerId).toString();
    if (settings.contains(Stored::ContainerName))
        container = settings.value(Stored::ContainerName).toString();
    if (settings.contains(Stored::BackBlaze::AccountId))
        keyId = settings.value(Stored::BackBlaze::AccountId).toString();
    // Reverses the encryption done in settings(); the two must change together or stored accounts
    // lose their key.
    if (settings.contains(Stored::BackBlaze::ApplicationKey))
        applicationKey = SHARED::cryptNS::decrypt_local_password(
            settings.value(Stored::BackBlaze::ApplicationKey).toString());
}

QMap<QString, QVariant> BackBlaze::settings() const {
    QMap<QString, QVariant> map = BaseHttp::settings();
    map.insert(Stored::BackBlaze::ContainerId, containerId);
    map.insert(Stored::ContainerName, container);
    map.insert(Stored::BackBlaze::AccountId, keyId);
    map.insert(Stored::BackBlaze::ApplicationKey, SHARED::cryptNS::encrypt_local_password(applicationKey));
    return map;
}

QMap<QString, QVariant> BackBlaze::config() const {
    QMap<QString, QVariant> map = BaseHttp::config();
    map.insert(KOR::Cloud::Config::BackBlaze::AccountId, keyId);
    // The cloud library gets the key in plain text, unlike the stored map.
    map.insert(KOR::Cloud::Config::BackBlaze::ApplicationKey, applicationKey);
    return map;
}

QString BackBlaze::helpString() const {
    const bool editing = mode == 1;
    // %3 is the extra -n line, which is empty when adding because a new account has no name to
    // replace.
    return QStringLiteral(
               "%1 %2\n\t-d   displayName           : Account name to edit.%3\n\t-ac  KeyID              "
               "   : Key ID.\n\t-ak  ApplicationKey        : Application key.\n\t-c   "
               "BucketName|BucketID   : Bucket name or id.\n\t-bp  backupPrefix          : Backup prefix "
               "to differentiate between backups from different computers. Optional, by default is "
               "computer name.\n\t-h show help")
        .arg(commandName(),
             editing
                 ? QStringLiteral("-d <displayName> [-n <newDisplayName>] [-ac <AccountID>] [-ak "
                                  "<ApplicationKey>] [-c <BucketName|BucketID>] [-bp <backupPrefix>]")
                 : QStringLiteral("-st BackBlaze -d <displayName> -ac <AccountID> -ak <ApplicationKey> -c "
                                  "<BucketName|BucketID> [-bp <backupPrefix>]"),
             editing ? QStringLiteral("\n\t-n   newDisplayName        : New display name.") : QString());
}

} // namespace Cli::Account
