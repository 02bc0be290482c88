#include "cli-gen2/config/ConfigGroup.h"

#include "cli-gen2/config/CommandExportConfig.h"
#include "cli-gen2/config/CommandImportConfig.h"
#include "cli-gen2/settings/GetSettingsGroup.h"
#include "cli-gen2/settings/SetSettingsGroup.h"

namespace ZUN::CLI {

ConfigGroup::ConfigGroup(QObject* parent)
    : CommandGroupBase(QStringLiteral("config"), tr("general settings"), parent, true) {
    addSubItem(QSharedPointer<CommandBase>(new CommandExportConfig(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new CommandImportConfig(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new GetSettingsGroup(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new SetSettingsGroup(nullptr)));
}

} // namespace ZUN::CLI
