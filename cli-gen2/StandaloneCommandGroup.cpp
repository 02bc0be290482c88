#include "cli-gen2/StandaloneCommandGroup.h"

#include "cli-gen2/CommandCheckUpdate.h"
#include "cli-gen2/CommandVersion.h"
#include "cli-gen2/account/AccountGroup.h"
#include "cli-gen2/config/ConfigGroup.h"
#include "cli-gen2/feedback/FeedbackGroup.h"
#include "cli-gen2/plan/PlanGroup.h"
#include "cli-gen2/storage/StorageGroup.h"

namespace ZUN::CLI {

StandaloneCommandGroup::StandaloneCommandGroup(QObject* parent)
    : CommandGroupBase(QString(), QString(), parent, true) {
    addSubItem(QSharedPointer<CommandBase>(new CommandVersion(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new CommandCheckUpdate(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new PlanGroup(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new AccountGroup(nullptr, true)));
    addSubItem(QSharedPointer<CommandBase>(new FeedbackGroup(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new StorageGroup(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new ConfigGroup(nullptr)));
}

} // namespace ZUN::CLI
