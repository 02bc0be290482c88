/*
 * Stops one plan in the same steps as the start command: the options give a lookup, the lookup
 * gives the plan, and its id goes to the service in a StopPlan request. Control returns to the
 * event loop between the steps, so m_planId carries the id from the lookup's slot to stopPlan(),
 * which finishRun() also receives as the call that sends again.
 */
#include "cli-gen2/plan/CommandStopPlan.h"

#include "cli-gen2/plan/LoadPlanObject.h"
#include "cli-gen2/plan/PlanSelection.h"
#include "common/ServiceCall.h"
#include "platform/communication/v2/Plan.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/PlanStatus.h"

namespace ZUN::CLI {

namespace V2 = ZUN::Common::Communication::V2;
using namespace PlanSelection;

HelpLine CommandStopPlan::helpLine() {
    return {QStringLiteral("stop"), tr("stop plan now")};
}

CommandStopPlan::CommandStopPlan(QObject* parent)
    : CommandBase(helpLine(), parent, true)
    , m_idOption(QStringList{QStringLiteral("id")}, tr("Plan ID"), QStringLiteral("planId"))
    , m_nameOption(QStringList{QStringLiteral("n"), QStringLiteral("name")}, tr("Plan name"),
                   QStringLiteral("planName")) {
    addOption(m_idOption, true);
    addOption(m_nameOption, true);
}

int CommandStopPlan::process(const QStringList& args) {
    const int code = exec(args);
    if (code != ProcessStarted)
        return code;
    return startLookup(this, parser(), m_idOption, m_nameOption, &CommandStopPlan::onLoadPlanObjectResult);
}

void CommandStopPlan::onLoadPlanObjectResult() {
    const auto plan = PlanSelection::foundPlan(sender(), this);
    if (!plan)
        return;
    m_planId = plan->id();
    // Only the exact status Stopped ends the run here; a plan in another state still gets the stop
    // request.
    if (plan->status() == ZUN::Info::Plan::PlanStatus(ZUN::Info::Plan::PlanStatus::Stopped)) {
        emit error(tr("Plan already stopped"));
        return;
    }
    stopPlan();
}

// Reports a request that could not be sent, in the log as well as to the owner. The "already
// stopped" answer goes straight to error and leaves no log line.
void CommandStopPlan::fail(const QString& text) {
    KOR::KorDebug("ZUN").warning() << text;
    emit error(text);
}

void CommandStopPlan::stopPlan() {
    try {
        auto request = QSharedPointer<V2::Plan::StopPlan::Request>::create();
        request->setPlanId(m_planId);
        ServiceCall::send(V2::Plan::StopPlan::CommandId, request, this, &CommandStopPlan::onStopPlanResult);
    } catch (const QString& failure) {
        fail(failure);
    }
}

void CommandStopPlan::onStopPlanResult() {
    // FailureLog::Yes is passed here, in keeping with fail(), which logs the failures on the
    // sending side.
    ServiceCall::finishRun<V2::Plan::StopPlan::Response>(sender(), this, &CommandStopPlan::stopPlan,
                                                         ServiceCall::FailureLog::Yes);
}

} // namespace ZUN::CLI
