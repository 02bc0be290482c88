#include "cli-gen2/TavCommandGroup.h"

#include "cli-gen2/CommandVersion.h"
#include "cli-gen2/SendUninstallNotification.h"
#include "cli-gen2/account/AccountGroup.h"
#include "cli-gen2/config/ConfigGroup.h"
#include "cli-gen2/feedback/FeedbackGroup.h"
#include "cli-gen2/plan/PlanGroup.h"
#include "cli-gen2/storage/StorageGroup.h"

namespace ZUN::CLI {

TavCommandGroup::TavCommandGroup(QObject* parent)
    : CommandGroupBase(QString(), QString(), parent, true) {
    addSubItem(QSharedPointer<CommandBase>(new CommandVersion(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new SendUninstallNotification(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new PlanGroup(nullptr)));
    // Held by the shared pointer alone: a QObject parent as well would delete it twice.
    addSubItem(QSharedPointer<CommandBase>(new AccountGroup(nullptr, false)));
    addSubItem(QSharedPointer<CommandBase>(new FeedbackGroup(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new StorageGroup(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new ConfigGroup(nullptr)));
}

} // namespace ZUN::CLI
