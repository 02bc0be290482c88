/*
 * Puts the plan commands under the group word "plan", so that each is reached as a second word
 * after it, such as "plan start". Only their types are registered here.
 */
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

// A new plan command needs its header included above and one addPendingItem line here; the
// position of that line has no effect on the help tree.
PlanGroup::PlanGroup(QObject* parent)
    : CommandGroupBase(QStringLiteral("plan"), tr("plan commands"), parent, true) {
    // The plan commands hold many options: each is made when the run needs it.
    addPendingItem<CommandPlanList>();
    addPendingItem<CommandPlanDetailInfo>();
    addPendingItem<CommandStartPlan>();
    addPendingItem<CommandStopPlan>();
    addPendingItem<CommandDeletePlan>();
    addPendingItem<CommandCreateBackupPlan>();
    addPendingItem<CommandCreateRestorePlan>();
    addPendingItem<CommandEditBackupPlan>();
    addPendingItem<CommandEditRestorePlan>();
}

} // namespace ZUN::CLI
