/*
 * Carries one add or edit of a storage account from the option map to the saved record. Adding and
 * editing share write(): edit() just sets mode to 1 first, and setSettings() must have loaded the
 * stored account before that, or the edit would run under a fresh id. Steps run in the order
 * parse, list containers, check container, save, and each stops the run by returning false. The
 * reason is left in helpNeeded or errorText for the caller to read.
 */
#include "cli-classic/account/AccountBase.h"

#include "cli-classic/account/AccountOptionNames.h"
#include "cli-classic/account/UpdateAccount.h"
#include "common/NameCheck.h"
#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/defines/AppPath.h"
#include "platform/defines/SharedDefines.h"
#include "platform/defines/TavSettings.h"
#include "platform/network/ComputerName.h"

#include <QJsonObject>

namespace Cli::Account {

namespace {
namespace Option = Cli::Command::Account::OptionName::Common;
namespace Stored = ZUN::Info::StorageAccountConfigFormat;
} // namespace

// A new account is saved under this random id; for an edit, setSettings() replaces it with the
// stored one.
Base::Base(int type)
    : cloudType(type)
    , id(QUuid::createUuid()) {}

Base::~Base() = default;

bool Base::write(const QMap<QString, QString>& options) {
    try {
        if (!parse(options))
            return false;
        if (helpNeeded)
            return false;
        // A new account has its container checked in any case. An edit pays for the listing when
        // parse() saw a connection option, so changing just the name or prefix works without it.
        if (mode == 0 || connectionChanged) {
            if (!listContainers() || !checkContainer())
                return false;
        }
        if (!UpdateAccount(settings(), id, displayName, backupPrefix, cloudType)) {
            errorCode = 14;
            errorText = tr("Failed to create an account");
            return false;
        }
        return true;
    } catch (...) {
        errorText = tr("Failed to write account");
        return false;
    }
}

bool Base::edit(const QMap<QString, QString>& options) {
    mode = 1;
    return write(options);
}

QString Base::helpString() const {
    return QString();
}

int Base::error() const {
    return errorCode;
}

// Keys missing from the map leave their fields as they were.
void Base::setSettings(QMap<QString, QVariant> settings) {
    if (settings.contains(Stored::StorageId))
        id = QUuid(settings.value(Stored::StorageId).toString());
    if (settings.contains(Stored::DisplayName))
        displayName = settings.value(Stored::DisplayName).toString();
    if (settings.contains(Stored::BackupPrefix))
        backupPrefix = settings.value(Stored::BackupPrefix).toString();
}

QString Base::commandName() const {
    return mode == 1 ? QStringLiteral("editAccount") : QStringLiteral("addAccount");
}

// In managed mode the prefix from the configuration wins; an empty one falls back to the computer
// name.
QString Base::defaultPrefix() const {
    const QString computer = KOR::Network::ComputerName::name();
    if (!SHARED::defines::common::is_tav())
        return computer;
    const QString managed =
        ZUN::Defines::TAV::TavSettings(ZUN::Defines::AppPath::to().config()).get().backupPrefix;
    return managed.isEmpty() ? computer : managed;
}

QMap<QString, QVariant> Base::settings() const {
    QMap<QString, QVariant> map;
    map.insert(Stored::StorageId, id);
    map.insert(Stored::DisplayName, displayName);
    map.insert(Stored::BackupPrefix, backupPrefix);
    return map;
}

QMap<QString, QVariant> Base::config() const {
    QMap<QString, QVariant> map;
    map.insert(KOR::Cloud::Config::Id, id);
    map.insert(KOR::Cloud::Config::Type,
               KOR::Cloud::TypeName.value(static_cast<KOR::Cloud::Type>(cloudType)));
    return map;
}

// A missing name asks for the help text instead of setting an error. The parse() here does not
// call this; a derived parse() does so once its own fields are filled.
bool Base::checkOptions(const QMap<QString, QString>&) {
    if (displayName.isEmpty()) {
        helpNeeded = true;
        return false;
    }
    return true;
}

bool Base::parse(const QMap<QString, QString>& options) {
    // -1 is the type the factory gives when no class serves the request, so this must come before
    // the type is used for a name lookup.
    if (cloudType == -1) {
        errorCode = 1;
        errorText = tr("Unknown storage type: ") + options.value(Option::storageType);
        return false;
    }
    typeName = KOR::Cloud::TypeName.value(static_cast<KOR::Cloud::Type>(cloudType));
    if (has(options, Option::displayName))
        displayName = options.value(Option::displayName);
    // Read after -d so that it wins: an edit with "-d old -n new" ends with displayName "new".
    if (has(options, Option::newDisplayName))
        displayName = options.value(Option::newDisplayName);
    if (has(options, Option::container)) {
        container = options.value(Option::container);
        connectionChanged = true;
    }
    // An edit without -bp keeps the prefix loaded from the stored account.
    if (has(options, Option::backupPrefix))
        backupPrefix = options.value(Option::backupPrefix);
    else if (mode == 0)
        backupPrefix = defaultPrefix();
    // In an edit -d names the account, so -d alone leaves nothing to change and leads to help.
    const bool onlyName = has(options, Option::displayName) && options.size() == 1;
    if (has(options, Option::help) || (mode == 0 && !has(options, Option::displayName)) ||
        (mode == 1 && onlyName)) {
        helpNeeded = true;
        return false;
    }
    return storedNameUsable(options);
}

// The name the account is saved under when the command gives one: -d of a new account, -n of an
// edited one (-d there only finds the account).
bool Base::storedNameUsable(const QMap<QString, QString>& options) {
    const QString given = options.value(mode == 0 ? Option::displayName : Option::newDisplayName);
    const QString refusal = ZUN::CLI::NameCheck::refusal(given);
    if (refusal.isEmpty())
        return true;
    errorCode = 1;
    errorText = refusal;
    return false;
}

bool Base::listContainers() {
    return true;
}

void Base::parseContainers(const QJsonArray& list) {
    for (const QJsonValue& entry : list)
        containerList.append(entry.toObject().value(ContainerName).toString());
}

// The match is exact, including case. The default listContainers() adds no names, so a storage
// type has to fill containerList or override this check to get past it.
bool Base::checkContainer() {
    if (containers().contains(container))
        return true;
    errorText = tr("The specified container does not exist");
    return false;
}

QString Base::errorHandler(int, const QString& message) const {
    return message;
}

} // namespace Cli::Account
