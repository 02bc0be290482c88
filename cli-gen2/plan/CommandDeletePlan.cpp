#include "cli-gen2/plan/CommandDeletePlan.h"

#include "cli-gen2/plan/LoadPlanObject.h"
#include "cli-gen2/plan/PlanSelection.h"
#include "platform/communication/Manager.h"
#include "platform/communication/v2/Plan.h"
#include "platform/core/Functions.h"
#include "platform/core/KorDebug.h"

#include <QTimer>

namespace ZUN::CLI {

namespace V2 = ZUN::Common::Communication::V2;
using ZUN::Common::Communication::Manager;
using namespace PlanSelection;

namespace {
constexpr int RetryDelayMs = 60000;
}

CommandDeletePlan::CommandDeletePlan(QObject* parent)
    : CommandBase(QStringLiteral("delete"), tr("delete plan"), parent, true)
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
    int result = ProcessDone;
    LoadPlanObject* lookup =
        createLookup(this, parser(), m_idOption, m_nameOption, Conflict::Report, &result);
    if (!lookup)
        return result;
    connect(lookup, &LoadPlanObject::finished, this, &CommandDeletePlan::onLoadPlanObjectResult);
    return lookup->exec() ? ProcessStarted : ProcessDone;
}

void CommandDeletePlan::onLoadPlanObjectResult() {
    auto* lookup = qobject_cast<LoadPlanObject*>(sender());
    if (!lookup)
        return;
    lookup->deleteLater();
    const auto plan = lookup->planObject();
    if (!plan) {
        emit error(QString());
        return;
    }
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
        if (Manager::instance().isNull())
            throw QStringLiteral("Communication manager is 0x00.\n");
        V2::Command* command = Manager::instance()->commandFactoryV2(V2::Plan::RemovePlan::CommandId);
        if (!command)
            throw QStringLiteral("Communication command not registered");
        auto request = QSharedPointer<V2::Plan::RemovePlan::Request>::create();
        request->setPlanId(m_planId);
        command->setRequest(request);
        connect(command, &V2::Command::complite, this, &CommandDeletePlan::onDeletePlanResult,
                Qt::QueuedConnection);
        connect(command, &V2::Command::error, this, &CommandDeletePlan::onDeletePlanResult,
                Qt::QueuedConnection);
        connect(command, &V2::Command::timeout, this, &CommandDeletePlan::onDeletePlanResult,
                Qt::QueuedConnection);
        command->exec();
    } catch (const QString& failure) {
        KOR::KorDebug("ZUN").warning() << failure;
        emit error(failure);
    }
}

void CommandDeletePlan::onDeletePlanResult() {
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
            QTimer::singleShot(Platform::scaledDelay(RetryDelayMs), this, &CommandDeletePlan::deletePlan);
            return;
        case V2::Command::StatusSuccess:
            break;
        default:
            throw tr("Internal error");
        }
        if (!command->response().dynamicCast<V2::Plan::RemovePlan::Response>())
            throw tr("Internal error: invalid command response format.\n");
        emit finished(ShowSuccessYes);
    } catch (const QString& failure) {
        emit error(failure);
    }
}

} // namespace ZUN::CLI
