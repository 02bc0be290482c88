#include "cli-gen2/settings/GetSettingsGroup.h"

#include "cli-gen2/settings/SettingsRegistry.h"

namespace ZUN::CLI {

GetSettingsGroup::GetSettingsGroup(QObject* parent)
    : CommandGroupBase(QStringLiteral("get"), tr("get the current value for a setting"), parent, true) {
    for (const QSharedPointer<CommandBase>& setting : SettingsRegistry::create(SettingCommandGet))
        addSubItem(setting);
}

} // namespace ZUN::CLI
