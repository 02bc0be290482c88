#include "cli-gen2/config/ConfigGroup.h"

#include "cli-gen2/config/CommandExportConfig.h"
#include "cli-gen2/config/CommandImportConfig.h"
#include "cli-gen2/settings/GetSettingsGroup.h"
#include "cli-gen2/settings/SetSettingsGroup.h"

namespace ZUN::CLI {

ConfigGroup::ConfigGroup(QObject* parent)
    : CommandGroupBase(QStringLiteral("config"), tr("general settings"), parent, true) {
    addPendingItem(QStringLiteral("export"), tr("export backup configuration to the specific file"),
                   maker<CommandExportConfig>());
    addPendingItem(QStringLiteral("import"), tr("import backup configuration from the file"),
                   maker<CommandImportConfig>());
    // Listed on one line: their settings are made when a run gets or sets one.
    addPendingItem(QStringLiteral("get"), tr("get the current value for a setting"),
                   maker<GetSettingsGroup>());
    addPendingItem(QStringLiteral("set"), tr("set a new value for a setting"), maker<SetSettingsGroup>());
}

} // namespace ZUN::CLI
