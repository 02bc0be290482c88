#include "cli-gen2/plan/CommandDeletePlan.h"

#include "cli-gen2/plan/LoadPlanObject.h"
#include "cli-gen2/plan/PlanSelection.h"
#include "common/ServiceCall.h"
#include "platform/communication/v2/Plan.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

namespace V2 = ZUN::Common::Communication::V2;
using namespace PlanSelection;

HelpLine CommandDeletePlan::helpLine() {
    return {QStringLiteral("delete"), tr("delete plan")};
}

CommandDeletePlan::CommandDeletePlan(QObject* parent)
    : CommandBase(helpLine(), parent, true)
    , m_idOption(QStringList{QStringLiteral("id")}, tr("Plan ID"), QStringLiteral("planId"))
    , m_nameOption(QStringList{QStringLiteral("n"), QStringLiteral("name")}, tr("Plan name"),
                   QStringLiteral("planName"))
    , m_confirmOption(QStringList{QStringLiteral("c"), QStringLiteral("confirm")},
                      tr("Confirms the action")) {
    addOption(m_nameOption, true);
    addOption(m_idOption, true);
    addOption(m_confirmOption, true);
}

int CommandDeletePlan::process(const QStringList& args) {
    const int code = exec(args);
    if (code != ProcessStarted)
        return code;
    return startLookup(this, parser(), m_idOption, m_nameOption, &CommandDeletePlan::onLoadPlanObjectResult);
}

void CommandDeletePlan::onLoadPlanObjectResult() {
    const auto plan = PlanSelection::foundPlan(sender(), this);
    if (!plan)
        return;
    if (!parser().isSet(m_confirmOption)) {
        emit error(tr("Please confirm remove plan (use parameter --confirm or -c): ") + plan->displayName() +
                   QStringLiteral(".\n"));
        return;
    }
    m_planId = plan->id();
    deletePlan();
}

void CommandDeletePlan::deletePlan() {
    try {
        auto request = QSharedPointer<V2::Plan::RemovePlan::Request>::create();
        request->setPlanId(m_planId);
        ServiceCall::send(V2::Plan::RemovePlan::CommandId, request, this,
                          &CommandDeletePlan::onDeletePlanResult, QStringLiteral(".\n"));
    } catch (const QString& failure) {
        KOR::KorDebug("ZUN").warning() << failure;
        emit error(failure);
    }
}

void CommandDeletePlan::onDeletePlanResult() {
    ServiceCall::finishRun<V2::Plan::RemovePlan::Response>(sender(), this, &CommandDeletePlan::deletePlan);
}

} // namespace ZUN::CLI
