#include "cli-gen2/plan/CommandCreateRestorePlan.h"

#include "cli-gen2/plan/LoadPlanObject.h"
#include "cli-gen2/plan/PlanSave.h"
#include "cli-gen2/plan/PlanSelection.h"
#include "common/ServiceCall.h"
#include "platform/communication/v2/Plan.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/PlanStatus.h"

namespace ZUN::CLI {

namespace V2 = ZUN::Common::Communication::V2;
using ZUN::Info::Plan::Restore;
using ZUN::Info::Plan::RestoreFile;

HelpLine CommandCreateRestorePlan::helpLine() {
    return {QStringLiteral("create_restore"), tr("create a new plan to restore files from storage")};
}

CommandCreateRestorePlan::CommandCreateRestorePlan(QObject* parent)
    : CommandPlanBase(helpLine(), CreateAction, RestorePlan, parent) {}

int CommandCreateRestorePlan::process(const QStringList& args) {
    const int code = CommandPlanBase::process(args);
    if (code != ProcessDone)
        return code;
    if (confirmed(tr("Please confirm create restore plan.\n")))
        createRestorePlan();
    return ProcessStarted;
}

void CommandCreateRestorePlan::createRestorePlan() {
    m_plan = QSharedPointer<RestoreFile>::create();
    if (!resolveAccount())
        return;
    if (!loadBunchFromConnection(getStorageId())) {
        emit error(QString());
        return;
    }
    if (isSet(m_bunchOption)) {
        if (getBunchId().isNull()) {
            emit error(tr("Bunch with specified id(or name) not found.\n"));
            return;
        }
        if (!loadBunchRestorePoints()) {
            emit error(tr("Cannot get restore points for bunch.\n"));
            return;
        }
        if (!loadGenerationsFromBunch()) {
            emit error(tr("Cannot get generations for bunch.\n"));
            return;
        }
    }
    if (runEnded())
        return;
    if (!initPlan()) {
        refuse(QString());
        return;
    }
    if (runEnded())
        return;
    try {
        PlanSave::send(m_plan->toXml(), m_plan->id().toString(), tr("Communication command don't registered"),
                       this, &CommandCreateRestorePlan::onCreatePlanResult);
    } catch (const QString& failure) {
        emit error(failure);
    }
}

// The run ends with the service's verdict. A one-time plan is started only once the service has
// taken it, and is found by the id this command gave it: a name may belong to other plans too.
void CommandCreateRestorePlan::onCreatePlanResult() {
    const QString failure = PlanSave::failureOf(sender());
    if (!failure.isEmpty()) {
        emit error(failure);
        return;
    }
    if (m_plan->deletePlan() != Restore::OnSucceeds) {
        emit finished(ShowSuccessYes);
        return;
    }
    auto* lookup = new LoadPlanObject(m_plan->id(), this);
    connect(lookup, &LoadPlanObject::finished, this, &CommandCreateRestorePlan::onLoadPlanObjectResult);
    if (!lookup->exec()) {
        lookup->deleteLater();
        emit error(QString());
    }
}

void CommandCreateRestorePlan::onLoadPlanObjectResult() {
    const auto plan = PlanSelection::foundPlan(sender(), this);
    if (!plan)
        return;
    m_planId = plan->id();
    if (plan->status() == ZUN::Info::Plan::PlanStatus(ZUN::Info::Plan::PlanStatus::Running)) {
        KOR::KorDebug("").output() << tr("Plan already running.\n");
        emit finished(ShowSuccessYes);
        return;
    }
    startPlan();
}

void CommandCreateRestorePlan::startPlan() {
    try {
        auto request = QSharedPointer<V2::Plan::StartPlan::Request>::create();
        request->setPlanId(m_planId);
        ServiceCall::send(V2::Plan::StartPlan::CommandId, request, this,
                          &CommandCreateRestorePlan::onStartPlanResult);
    } catch (const QString& failure) {
        emit error(failure);
    }
}

void CommandCreateRestorePlan::onStartPlanResult() {
    ServiceCall::finishRun<V2::Plan::StartPlan::Response>(sender(), this,
                                                          &CommandCreateRestorePlan::startPlan);
}

bool CommandCreateRestorePlan::initPlan() {
    RestoreFile& plan = *m_plan;
    // Without --name the plan keeps the name the plan library gives a new plan.
    if (isSet(m_nameOption))
        plan.setName(value(m_nameOption).trimmed());
    plan.setId(QUuid::createUuid());
    plan.setStorage(getStorageId());
    plan.setAccountId(QUuid::createUuid());
    if (isSet(m_bunchOption))
        plan.setIsArchive(true);
    if (m_restorePointTime.isNull() && isSet(m_restorePointOption)) {
        const QDateTime time = parsePointInTime(value(m_restorePointOption));
        if (!time.isValid()) {
            KOR::KorDebug("").output()
                << tr("Wrong point in time specified. (Date format: 'dd.MM.yyyy hh:mm' or "
                      "'dd/MM/yy hh:mm XM')\n");
            return false;
        }
        m_restorePointTime = time;
    }
    if (!initRestorePoint(plan) || !setRestoreItems(plan))
        return false;
    const QString location = value(m_restoreLocationOption);
    plan.setRestoreToOriginalLocation(location.isEmpty());
    plan.setDestination(location);
    if (isSet(m_overwriteFilesOption)) {
        if (isTrue(m_overwriteFilesOption)) {
            plan.setSkipExistingFiles(false);
        } else {
            plan.setSkipExistingFiles(true);
            plan.setOnlyNewFiles(false);
        }
    }
    if (isSet(m_restoreNewFilesOption)) {
        if (plan.skipExistingFiles()) {
            KOR::KorDebug("").output()
                << "[ " << names(m_restoreNewFilesOption) << tr(" ] can't be set separately from [ ")
                << names(m_overwriteFilesOption) << tr(" ] true.\n");
            return false;
        }
        plan.setOnlyNewFiles(isTrue(m_restoreNewFilesOption));
    }
    if (isSet(m_syncOption))
        plan.setSyncBeforeRun(isTrue(m_syncOption));
    if (isSet(m_runMissedOption))
        plan.setRunMissedPlan(isTrue(m_runMissedOption));
    if (!setSchedule(plan.schedule(), plan.isArchive(), m_schedule, QTime())) {
        KOR::KorDebug("").output() << tr("Could not create plan.\n");
        return false;
    }
    setNotificationType(plan.notification());
    if (isSet(m_subjectOption))
        plan.notification().setSubject(value(m_subjectOption));
    if (isSet(m_decryptionPasswordOption)) {
        plan.setUseEncryption(!value(m_decryptionPasswordOption).isEmpty());
        plan.setEncryptionPassword(value(m_decryptionPasswordOption));
    } else if (isEncrypted()) {
        KOR::KorDebug("").output() << tr("Could not create plan. Need value of the '--decryption-password' "
                                         "option.\n");
        return false;
    }
    if (storageType() == KOR::Cloud::Type::AmazonS3) {
        if (isSet(m_transferAccelerationOption))
            plan.storageInfo().setUseS3Accelerated(isTrue(m_transferAccelerationOption));
        if (isSet(m_glacierRetrievalRateOption))
            plan.storageInfo().setType(ZUN::Info::Plan::Restore::StorageInfo::Type(
                m_retrievalModeValue.value(value(m_glacierRetrievalRateOption))));
    }
    plan.setDeletePlan(isTrue(m_restoreOnceOption) ? Restore::OnSucceeds : Restore::Never);
    if (isSet(m_restoreDeletedFilesOption))
        plan.setRestoreDeletedFiles(isTrue(m_restoreDeletedFilesOption) || !plan.isArchive());
    return true;
}

} // namespace ZUN::CLI
