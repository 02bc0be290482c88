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
    // The plan commands hold many options: each is made when the run needs it.
    addPendingItem(QStringLiteral("list"), tr("list all plan names and ids "), maker<CommandPlanList>());
    addPendingItem(QStringLiteral("details"), tr("get plan details"), maker<CommandPlanDetailInfo>());
    addPendingItem(QStringLiteral("start"), tr("run custom plan now"), maker<CommandStartPlan>());
    addPendingItem(QStringLiteral("stop"), tr("stop plan now"), maker<CommandStopPlan>());
    addPendingItem(QStringLiteral("delete"), tr("delete plan"), maker<CommandDeletePlan>());
    addPendingItem(QStringLiteral("create_backup"), tr("create a new plan to backup files to storage"),
                   maker<CommandCreateBackupPlan>());
    addPendingItem(QStringLiteral("create_restore"), tr("create a new plan to restore files from storage"),
                   maker<CommandCreateRestorePlan>());
    addPendingItem(QStringLiteral("edit_backup"), tr("edit an existing backup plan"),
                   maker<CommandEditBackupPlan>());
    addPendingItem(QStringLiteral("edit_restore"), tr("edit an existing restore plan"),
                   maker<CommandEditRestorePlan>());
}

} // namespace ZUN::CLI
