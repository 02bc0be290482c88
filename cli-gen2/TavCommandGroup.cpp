#include "cli-gen2/TavCommandGroup.h"

#include "cli-gen2/CommandVersion.h"
#include "cli-gen2/GroupRegistry.h"
#include "cli-gen2/SendUninstallNotification.h"

namespace ZUN::CLI {

// The items are made when the run needs them, as in the standalone tree.
TavCommandGroup::TavCommandGroup(QObject* parent)
    : CommandGroupBase(QString(), QString(), parent, true) {
    addPendingItem<CommandVersion>();
    // Not listed in the help tree.
    addPendingItem(QStringLiteral("senduninstallnotification"), maker<SendUninstallNotification>());
    GroupRegistry::addGroups(*this, false);
}

} // namespace ZUN::CLI
