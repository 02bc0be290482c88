#include "cli-gen2/plan/PlanGroup.h"

#include "cli-gen2/plan/CommandCreateBackupPlan.h"
#include "cli-gen2/plan/CommandCreateRestorePlan.h"
#include "cli-gen2/plan/CommandDeletePlan.h"
#include "cli-gen2/plan/CommandEditBackupPlan.h"
#include "cli-gen2/plan/CommandEditRestorePlan.h"
#include "cli-gen2/plan/CommandPlanDetailInfo.h"
#include "cli-gen2/plan/CommandPlanList.h"
#include "cli-gen2/plan/CommandStartPlan.h"
#include "cli-gen2/plan/CommandStopPlan.h"

namespace ZUN::CLI {

PlanGroup::PlanGroup(QObject* parent)
    : CommandGroupBase(QStringLiteral("plan"), tr("plan commands"), parent, true) {
    addSubItem(QSharedPointer<CommandBase>(new CommandPlanList(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new CommandPlanDetailInfo(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new CommandStartPlan(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new CommandStopPlan(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new CommandDeletePlan(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new CommandCreateBackupPlan(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new CommandCreateRestorePlan(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new CommandEditBackupPlan(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new CommandEditRestorePlan(nullptr)));
}

} // namespace ZUN::CLI
