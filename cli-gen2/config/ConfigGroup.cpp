#include "cli-gen2/config/ConfigGroup.h"

#include "cli-gen2/config/CommandExportConfig.h"
#include "cli-gen2/config/CommandImportConfig.h"
#include "cli-gen2/settings/GetSettingsGroup.h"
#include "cli-gen2/settings/SetSettingsGroup.h"

namespace ZUN::CLI {

ConfigGroup::ConfigGroup(QObject* parent)
    : CommandGroupBase(QStringLiteral("config"), tr("general settings"), parent, true) {
    addPendingItem<CommandExportConfig>();
    addPendingItem<CommandImportConfig>();
    // Listed on one line: their settings are made when a run gets or sets one.
    addPendingItem<GetSettingsGroup>();
    addPendingItem<SetSettingsGroup>();
}

} // namespace ZUN::CLI
