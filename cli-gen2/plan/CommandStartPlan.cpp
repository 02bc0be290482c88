#include "cli-gen2/plan/CommandStartPlan.h"

#include "cli-gen2/plan/LoadPlanObject.h"
#include "cli-gen2/plan/PlanSelection.h"
#include "platform/communication/Manager.h"
#include "platform/communication/v2/Plan.h"
#include "platform/core/Functions.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/Base.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/PlanStatus.h"

#include <QTimer>

namespace ZUN::CLI {

namespace V2 = ZUN::Common::Communication::V2;
using ZUN::Common::Communication::Manager;
using namespace PlanSelection;

namespace {
constexpr int RetryDelayMs = 60000;
}

CommandStartPlan::CommandStartPlan(QObject* parent)
    : CommandBase(QStringLiteral("start"), tr("run custom plan now"), parent, true)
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
    if (code != ProcessStarted)
        return code;
    int result = ProcessDone;
    LoadPlanObject* lookup =
        createLookup(this, parser(), m_idOption, m_nameOption, Conflict::Report, &result);
    if (!lookup)
        return result;
    connect(lookup, &LoadPlanObject::finished, this, &CommandStartPlan::onLoadPlanObjectResult);
    return lookup->exec() ? ProcessStarted : ProcessDone;
}

QString CommandStartPlan::forceFullRefusal(const QByteArray& planXml) {
    const auto plan = QSharedPointer<ZUN::Info::Plan::BackupFile>::create();
    plan->fromXml(QString::fromUtf8(planXml));
    if (plan->subtype() != ZUN::Info::Plan::Base::BackupSubType)
        return tr("Unknown --force-full parameter for restore plan.\n");
    if (!plan->useDifferentialUpload() && !plan->isArchive())
        return tr(
            "Unknown --force-full parameter for current backup format plan (when block level - OFF).\n");
    return QString();
}

void CommandStartPlan::onLoadPlanObjectResult() {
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
    if (parser().isSet(m_forceFullOption)) {
        const QString refusal = forceFullRefusal(plan->planXml());
        if (!refusal.isEmpty()) {
            emit error(refusal);
            return;
        }
    }
    if (plan->status() == ZUN::Info::Plan::PlanStatus(ZUN::Info::Plan::PlanStatus::Running)) {
        emit error(tr("Plan already running.\n"));
        return;
    }
    startPlan();
}

void CommandStartPlan::startPlan() {
    try {
        if (Manager::instance().isNull())
            throw QStringLiteral("Communication manager is 0x00");
        V2::Command* command = Manager::instance()->commandFactoryV2(V2::Plan::StartPlan::CommandId);
        if (!command)
            throw QStringLiteral("Communication command not registered");
        auto request = QSharedPointer<V2::Plan::StartPlan::Request>::create();
        request->setPlanId(m_planId);
        if (parser().isSet(m_forceFullOption))
            request->setIsFull(true);
        command->setRequest(request);
        connect(command, &V2::Command::complite, this, &CommandStartPlan::onStartPlanResult,
                Qt::QueuedConnection);
        connect(command, &V2::Command::error, this, &CommandStartPlan::onStartPlanResult,
                Qt::QueuedConnection);
        connect(command, &V2::Command::timeout, this, &CommandStartPlan::onStartPlanResult,
                Qt::QueuedConnection);
        command->exec();
    } catch (const QString& failure) {
        emit error(failure);
    }
}

void CommandStartPlan::onStartPlanResult() {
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
            QTimer::singleShot(Platform::scaledDelay(RetryDelayMs), this, &CommandStartPlan::startPlan);
            return;
        case V2::Command::StatusSuccess:
            break;
        default:
            throw tr("Internal error");
        }
        if (!command->response().dynamicCast<V2::Plan::StartPlan::Response>())
            throw tr("Internal error: invalid command response format.\n");
        emit finished(ShowSuccessYes);
    } catch (const QString& failure) {
        emit error(failure);
    }
}

} // namespace ZUN::CLI
