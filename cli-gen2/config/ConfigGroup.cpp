/*
 * Builds the "config" command group and adds the export and import commands to it as pending
 * items.
 */
#include "cli-gen2/config/ConfigGroup.h"

#include "cli-gen2/config/CommandExportConfig.h"
#include "cli-gen2/config/CommandImportConfig.h"

namespace ZUN::CLI {

ConfigGroup::ConfigGroup(QObject* parent)
    : CommandGroupBase(QStringLiteral("config"), tr("general settings"), parent, true) {
    addPendingItem<CommandExportConfig>();
    addPendingItem<CommandImportConfig>();
}

} // namespace ZUN::CLI
