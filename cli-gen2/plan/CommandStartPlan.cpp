/*
 * Runs one plan on request in asynchronous steps: process() checks the options and starts a
 * lookup, the lookup's finished() brings the found plan to be checked, and only then does a
 * StartPlan request go to the service. The plan id stays in m_planId between the steps, because
 * startPlan() takes no arguments and is also handed to finishRun() as the call that sends again.
 * What stops the run before that is told through the signals error and refused.
 */
#include "cli-gen2/plan/CommandStartPlan.h"

#include "cli-gen2/plan/LoadPlanObject.h"
#include "cli-gen2/plan/PlanSelection.h"
#include "common/ServiceCall.h"
#include "platform/communication/v2/Plan.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/Base.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/PlanStatus.h"

namespace ZUN::CLI {

namespace V2 = ZUN::Common::Communication::V2;
using namespace PlanSelection;

HelpLine CommandStartPlan::helpLine() {
    return {QStringLiteral("start"), tr("run custom plan now")};
}

CommandStartPlan::CommandStartPlan(QObject* parent)
    : CommandBase(helpLine(), parent, true)
    , m_idOption(QStringList{QStringLiteral("id")}, tr("Plan id"), QStringLiteral("planId"))
    , m_nameOption(QStringList{QStringLiteral("n"), QStringLiteral("name")}, tr("Plan name"),
                   QStringLiteral("planName"))
    , m_forceFullOption(QStringList{QStringLiteral("f"), QStringLiteral("force-full")},
                        tr("Forces full backup")) {
    addOption(m_idOption, true);
    addOption(m_nameOption, true);
    addOption(m_forceFullOption, true);
}

int CommandStartPlan::process(const QStringList& args) {
    const int code = exec(args);
    // Any code but ProcessStarted goes back unchanged, and no lookup is made.
    if (code != ProcessStarted)
        return code;
    return startLookup(this, parser(), m_idOption, m_nameOption, &CommandStartPlan::onLoadPlanObjectResult);
}

QString CommandStartPlan::forceFullRefusal(const QByteArray& planXml) {
    const auto plan = QSharedPointer<ZUN::Info::Plan::BackupFile>::create();
    plan->fromXml(QString::fromUtf8(planXml));
    // The subtype is tested first, so a restore plan gets its own text whatever its upload
    // settings are. A backup plan passes with either differential upload or the archive format;
    // only one with both off is refused.
    if (plan->subtype() != ZUN::Info::Plan::Base::BackupSubType)
        return tr("Unknown --force-full parameter for restore plan.\n");
    if (!plan->useDifferentialUpload() && !plan->isArchive())
        return tr(
            "Unknown --force-full parameter for current backup format plan (when block level - OFF).\n");
    return QString();
}

void CommandStartPlan::onLoadPlanObjectResult() {
    const auto plan = PlanSelection::foundPlan(sender(), this);
    if (!plan)
        return;
    m_planId = plan->id();
    if (parser().isSet(m_forceFullOption)) {
        const QString refusal = forceFullRefusal(plan->planXml());
        // The plan cannot take the option: a refusal of the command line, not a failed start.
        if (!refusal.isEmpty()) {
            emit refused(refusal);
            return;
        }
    }
    // Checked after the option, so a running plan that cannot take --force-full is reported as
    // refused, not as running.
    if (plan->status() == ZUN::Info::Plan::PlanStatus(ZUN::Info::Plan::PlanStatus::Running)) {
        emit error(tr("Plan already running.\n"));
        return;
    }
    startPlan();
}

void CommandStartPlan::startPlan() {
    try {
        auto request = QSharedPointer<V2::Plan::StartPlan::Request>::create();
        request->setPlanId(m_planId);
        // Read from the parser on each call, so a repeated send carries the full flag too.
        if (parser().isSet(m_forceFullOption))
            request->setIsFull(true);
        ServiceCall::send(V2::Plan::StartPlan::CommandId, request, this,
                          &CommandStartPlan::onStartPlanResult);
    } catch (const QString& failure) {
        emit error(failure);
    }
}

void CommandStartPlan::onStartPlanResult() {
    ServiceCall::finishRun<V2::Plan::StartPlan::Response>(sender(), this, &CommandStartPlan::startPlan);
}

} // namespace ZUN::CLI
