/*
 * Fills the set group with the commands SettingsRegistry::create() makes for set mode, so a new
 * setting in the table needs no change here.
 */
#include "cli-gen2/settings/SetSettingsGroup.h"

#include "cli-gen2/settings/SettingsRegistry.h"

namespace ZUN::CLI {

HelpLine SetSettingsGroup::helpLine() {
    return {QStringLiteral("set"), tr("set a new value for a setting")};
}

SetSettingsGroup::SetSettingsGroup(QObject* parent)
    : CommandGroupBase(helpLine(), parent, true) {
    for (const QSharedPointer<CommandBase>& setting : SettingsRegistry::create(SettingCommandSet))
        addSubItem(setting);
}

} // namespace ZUN::CLI
