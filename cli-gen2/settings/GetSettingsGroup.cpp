/*
 * Fills the "get" group with the commands SettingsRegistry::create() returns for
 * SettingCommandGet. helpLine() is static, so the constructor can pass its result to the base
 * class.
 */
#include "cli-gen2/settings/GetSettingsGroup.h"

#include "cli-gen2/settings/SettingsRegistry.h"

namespace ZUN::CLI {

HelpLine GetSettingsGroup::helpLine() {
    return {QStringLiteral("get"), tr("get the current value for a setting")};
}

GetSettingsGroup::GetSettingsGroup(QObject* parent)
    : CommandGroupBase(helpLine(), parent, true) {
    for (const QSharedPointer<CommandBase>& setting : SettingsRegistry::create(SettingCommandGet))
        addSubItem(setting);
}

} // namespace ZUN::CLI
