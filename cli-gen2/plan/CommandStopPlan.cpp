#include "cli-gen2/plan/CommandStopPlan.h"

#include "cli-gen2/plan/LoadPlanObject.h"
#include "cli-gen2/plan/PlanSelection.h"
#include "platform/communication/Manager.h"
#include "platform/communication/v2/Plan.h"
#include "platform/core/Functions.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/PlanStatus.h"

#include <QTimer>

namespace ZUN::CLI {

namespace V2 = ZUN::Common::Communication::V2;
using ZUN::Common::Communication::Manager;
using namespace PlanSelection;

namespace {
constexpr int RetryDelayMs = 60000;
}

CommandStopPlan::CommandStopPlan(QObject* parent)
    : CommandBase(QStringLiteral("stop"), tr("stop plan now"), parent, true)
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
    int result = ProcessDone;
    LoadPlanObject* lookup =
        createLookup(this, parser(), m_idOption, m_nameOption, Conflict::Report, &result);
    if (!lookup)
        return result;
    connect(lookup, &LoadPlanObject::finished, this, &CommandStopPlan::onLoadPlanObjectResult);
    return lookup->exec() ? ProcessStarted : ProcessDone;
}

void CommandStopPlan::onLoadPlanObjectResult() {
    auto* lookup = qobject_cast<LoadPlanObject*>(sender());
    if (!lookup)
        return;
    lookup->deleteLater();
    const auto plan = lookup->planObject();
    if (!plan) {
        emit error(QString());
        return;
    }
    m_planId = plan->id();
    if (plan->status() == ZUN::Info::Plan::PlanStatus(ZUN::Info::Plan::PlanStatus::Stopped)) {
        emit error(tr("Plan already stopped"));
        return;
    }
    stopPlan();
}

void CommandStopPlan::fail(const QString& text) {
    KOR::KorDebug("ZUN").warning() << text;
    emit error(text);
}

void CommandStopPlan::stopPlan() {
    try {
        if (Manager::instance().isNull())
            throw QStringLiteral("Communication manager is 0x00");
        V2::Command* command = Manager::instance()->commandFactoryV2(V2::Plan::StopPlan::CommandId);
        if (!command)
            throw QStringLiteral("Communication command not registered");
        auto request = QSharedPointer<V2::Plan::StopPlan::Request>::create();
        request->setPlanId(m_planId);
        command->setRequest(request);
        connect(command, &V2::Command::complite, this, &CommandStopPlan::onStopPlanResult,
                Qt::QueuedConnection);
        connect(command, &V2::Command::error, this, &CommandStopPlan::onStopPlanResult, Qt::QueuedConnection);
        connect(command, &V2::Command::timeout, this, &CommandStopPlan::onStopPlanResult,
                Qt::QueuedConnection);
        command->exec();
    } catch (const QString& failure) {
        fail(failure);
    }
}

void CommandStopPlan::onStopPlanResult() {
    auto* command = qobject_cast<V2::Command*>(sender());
    if (!command)
        return;
    command->deleteLater();
    try {
        switch (command->status()) {
        case V2::Command::StatusError:
            throw command->errorMessage();
        case V2::Command::StatusNeedRetry:
            KOR::KorDebug("ZUN").warning() << "GetConnection command return need retry... timeout 1 min";
            QTimer::singleShot(Platform::scaledDelay(RetryDelayMs), this, &CommandStopPlan::stopPlan);
            return;
        case V2::Command::StatusSuccess:
            break;
        default:
            throw tr("Internal error");
        }
        if (!command->response().dynamicCast<V2::Plan::StopPlan::Response>())
            throw tr("Internal error: invalid command response format.\n");
        emit finished(ShowSuccessYes);
    } catch (const QString& failure) {
        fail(failure);
    }
}

} // namespace ZUN::CLI
