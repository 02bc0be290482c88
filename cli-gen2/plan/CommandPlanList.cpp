#include "cli-gen2/plan/CommandPlanList.h"

#include "cli-gen2/plan/PlanObject.h"
#include "platform/communication/Manager.h"
#include "platform/communication/v2/Plan.h"
#include "platform/core/Functions.h"
#include "platform/core/KorDebug.h"

#include <QTimer>

namespace ZUN::CLI {

namespace V2 = ZUN::Common::Communication::V2;
using ZUN::Common::Communication::Manager;

namespace {
constexpr int RetryDelayMs = 60000;
}

CommandPlanList::CommandPlanList(QObject* parent)
    : CommandBase(QStringLiteral("list"), tr("list all plan names and ids "), parent, true)
    , m_backupOption(QStringList{QStringLiteral("b"), QStringLiteral("backup")},
                     tr("Lists existing backup plans"))
    , m_restoreOption(QStringList{QStringLiteral("r"), QStringLiteral("restore")},
                      tr("Lists existing restore plans")) {
    addOption(m_backupOption, true);
    addOption(m_restoreOption, true);
}

// Neither flag (only a stray word followed the command) lists every plan, as both flags do:
// the command always sends a request and so always ends the run.
int CommandPlanList::process(const QStringList& args) {
    const int code = exec(args);
    if (code != ProcessStarted)
        return code;
    const bool backup = parser().isSet(m_backupOption);
    const bool restore = parser().isSet(m_restoreOption);
    if (backup && !restore)
        m_listKind = BackupPlans;
    else if (restore && !backup)
        m_listKind = RestorePlans;
    else
        m_listKind = AllPlans;
    requestCurrentList();
    return ProcessStarted;
}

void CommandPlanList::requestCurrentList() {
    switch (m_listKind) {
    case BackupPlans:
        getBackupPlanList();
        break;
    case RestorePlans:
        getRestorePlanList();
        break;
    default:
        getAllPlanList();
        break;
    }
}

void CommandPlanList::getAllPlanList() {
    requestList(V2::Plan::GetPlanList::CommandId);
}

void CommandPlanList::getBackupPlanList() {
    requestList(V2::Plan::GetBackupPlanList::CommandId);
}

void CommandPlanList::getRestorePlanList() {
    requestList(V2::Plan::GetRestorePlanList::CommandId);
}

QString CommandPlanList::heading() const {
    switch (m_listKind) {
    case BackupPlans:
        return tr("Backup plan list");
    case RestorePlans:
        return tr("Restore plan list");
    default:
        return tr("Plan list");
    }
}

void CommandPlanList::requestList(const QUuid& commandId) {
    try {
        if (Manager::instance().isNull())
            throw QStringLiteral("Communication manager is 0x00");
        V2::Command* command = Manager::instance()->commandFactoryV2(commandId);
        if (!command)
            throw QStringLiteral("Communication command not registered");
        command->setRequest(QSharedPointer<V2::Plan::GetPlanList::Request>::create());
        connect(command, &V2::Command::complite, this, &CommandPlanList::onGetPlanListResult,
                Qt::QueuedConnection);
        connect(command, &V2::Command::error, this, &CommandPlanList::onGetPlanListResult,
                Qt::QueuedConnection);
        connect(command, &V2::Command::timeout, this, &CommandPlanList::onGetPlanListResult,
                Qt::QueuedConnection);
        command->exec();
    } catch (const QString& failure) {
        KOR::KorDebug("ZUN").warning() << failure;
        emit error(failure);
    }
}

void CommandPlanList::onGetPlanListResult() {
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
            QTimer::singleShot(Platform::scaledDelay(RetryDelayMs), this,
                               &CommandPlanList::requestCurrentList);
            return;
        case V2::Command::StatusSuccess:
            break;
        default:
            throw tr("Internal error");
        }
        const auto response = command->response().dynamicCast<V2::Plan::GetPlanList::Response>();
        if (!response)
            throw tr("Internal error: invalid command response format");
        KOR::KorDebug("").output() << heading() << "\n";
        int counter = 1;
        for (const auto& plan : response->planList())
            KOR::KorDebug("").output() << PlanObject(plan).toString(counter++, false) << "\n";
        emit finished(ShowSuccessYes);
    } catch (const QString& failure) {
        emit error(failure);
    }
}

} // namespace ZUN::CLI
