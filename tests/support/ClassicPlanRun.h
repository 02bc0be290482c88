#pragma once

#include "CliRun.h"

#include <QJsonObject>
#include <QList>
#include <QSharedPointer>
#include <QUuid>

namespace ZUN::Info::Plan {
class Base;
}

// What the tests of the classic plan create and edit commands read back from a run: the plans
// they sent and the plans the service then keeps.
namespace ClassicPlanRun {

// The fields of every CommonPlanEdit the service received, in order.
QList<QJsonObject> planEdits(const CliRun& run);
// The plan the service stores under that id, as the plan model reads it; null when there is none.
QSharedPointer<ZUN::Info::Plan::Base> storedPlan(const CliRun& run, const QUuid& id);
// Plan passwords are kept sealed with the installation's key: the run gets this process's key,
// so that both read the same plans.
void shareKey(CliRun& run);
// Whether a worker process still runs the plan: a started plan's worker outlives the program that
// started it, and a test waits for it before its state folder goes.
bool workerRuns(const QUuid& id);

} // namespace ClassicPlanRun
