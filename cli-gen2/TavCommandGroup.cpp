#include "cli-gen2/TavCommandGroup.h"

#include "cli-gen2/CommandVersion.h"
#include "cli-gen2/SendUninstallNotification.h"
#include "cli-gen2/account/AccountGroup.h"
#include "cli-gen2/config/ConfigGroup.h"
#include "cli-gen2/feedback/FeedbackGroup.h"
#include "cli-gen2/plan/PlanGroup.h"
#include "cli-gen2/storage/StorageGroup.h"

namespace ZUN::CLI {

// The items are made when the run needs them, as in the standalone tree.
TavCommandGroup::TavCommandGroup(QObject* parent)
    : CommandGroupBase(QString(), QString(), parent, true) {
    addPendingItem<CommandVersion>();
    // Not listed in the help tree.
    addPendingItem(QStringLiteral("senduninstallnotification"), maker<SendUninstallNotification>());
    addPendingItem(QStringLiteral("plan"), maker<PlanGroup>());
    // Held by the shared pointer alone: a QObject parent as well would delete it twice.
    addPendingItem(Account, [] { return QSharedPointer<CommandBase>(new AccountGroup(nullptr, false)); });
    addPendingItem(QStringLiteral("feedback"), maker<FeedbackGroup>());
    addPendingItem(QStringLiteral("storage"), maker<StorageGroup>());
    addPendingItem(QStringLiteral("config"), maker<ConfigGroup>());
}

} // namespace ZUN::CLI
