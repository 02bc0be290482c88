#include "cli-gen2/StandaloneCommandGroup.h"

#include "cli-gen2/CommandCheckUpdate.h"
#include "cli-gen2/CommandVersion.h"
#include "cli-gen2/GroupRegistry.h"

namespace ZUN::CLI {

// The items are made when the run needs them: `version` makes no other command.
StandaloneCommandGroup::StandaloneCommandGroup(QObject* parent)
    : CommandGroupBase(QString(), QString(), parent, true) {
    addPendingItem<CommandVersion>();
    addPendingItem<CommandCheckUpdate>();
    GroupRegistry::addGroups(*this, true);
}

} // namespace ZUN::CLI
