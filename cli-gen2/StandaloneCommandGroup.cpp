#include "cli-gen2/StandaloneCommandGroup.h"

#include "cli-gen2/CommandCheckUpdate.h"
#include "cli-gen2/CommandVersion.h"
#include "cli-gen2/account/AccountGroup.h"
#include "cli-gen2/config/ConfigGroup.h"
#include "cli-gen2/feedback/FeedbackGroup.h"
#include "cli-gen2/plan/PlanGroup.h"
#include "cli-gen2/storage/StorageGroup.h"

namespace ZUN::CLI {

// The items are made when the run needs them: `version` makes no other command.
StandaloneCommandGroup::StandaloneCommandGroup(QObject* parent)
    : CommandGroupBase(QString(), QString(), parent, true) {
    addPendingItem<CommandVersion>();
    addPendingItem<CommandCheckUpdate>();
    addPendingItem(QStringLiteral("plan"), maker<PlanGroup>());
    addPendingItem(Account, [] { return QSharedPointer<CommandBase>(new AccountGroup(nullptr, true)); });
    addPendingItem(QStringLiteral("feedback"), maker<FeedbackGroup>());
    addPendingItem(QStringLiteral("storage"), maker<StorageGroup>());
    addPendingItem(QStringLiteral("config"), maker<ConfigGroup>());
}

} // namespace ZUN::CLI
