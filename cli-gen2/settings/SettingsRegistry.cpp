/*
 * Turns the settings table into command objects for get or set mode. create() walks the rows and
 * makes a RowSetting for a plain row, or asks ownClass() for the dedicated class.
 */
#include "cli-gen2/settings/SettingsRegistry.h"

#include "cli-gen2/settings/ConnectionSetting.h"
#include "cli-gen2/settings/LoggingModeSetting.h"
#include "cli-gen2/settings/NotificationSetting.h"
#include "cli-gen2/settings/ProxySetting.h"
#include "cli-gen2/settings/RetentionPolicySetting.h"
#include "cli-gen2/settings/RowSetting.h"
#include "cli-gen2/settings/SymlinksBackupSetting.h"
#include "cli-gen2/settings/WebAccessSetting.h"

namespace ZUN::CLI::SettingsRegistry {

namespace {

// Each class used here needs a constructor taking name, description and type. The result is a bare
// pointer that the caller must take over, as create() does.
template <typename Setting> CommandBase* make(const SettingRow& row, SettingCommandType type) {
    return new Setting(settingText(row.gen2.name), settingText(row.gen2.description), type);
}

CommandBase* ownClass(const SettingRow& row, SettingCommandType type) {
    switch (row.ownClass) {
    case SettingClass::Notification:
        return make<NotificationSetting>(row, type);
    case SettingClass::Proxy:
        return make<ProxySetting>(row, type);
    case SettingClass::WebAccess:
        return make<WebAccessSetting>(row, type);
    case SettingClass::SymlinksBackup:
        return make<SymlinksBackupSetting>(row, type);
    case SettingClass::Logging:
        return make<LoggingModeSetting>(row, type);
    case SettingClass::Connection:
        return make<ConnectionSetting>(row, type);
    case SettingClass::RetentionPolicy:
        return make<RetentionPolicySetting>(row, type);
    // A row marked as having its own class but naming none gives a null pointer, which create()
    // leaves out of the list.
    case SettingClass::None:
        break;
    }
    return nullptr;
}

} // namespace

QList<QSharedPointer<CommandBase>> create(SettingCommandType type, const SettingTable& table) {
    QList<QSharedPointer<CommandBase>> settings;
    for (const SettingRow& row : table) {
        // A row without a gen2 name is skipped before its texts are used.
        if (row.gen2.name == nullptr)
            continue;
        CommandBase* setting =
            row.rule.kind == SettingKind::OwnClass ? ownClass(row, type) : new RowSetting(row, type);
        // The null test keeps empty pointers out of the list, so callers can use the entries
        // without checking; the shared pointer then owns the command.
        if (setting != nullptr)
            settings.append(QSharedPointer<CommandBase>(setting));
    }
    return settings;
}

} // namespace ZUN::CLI::SettingsRegistry
