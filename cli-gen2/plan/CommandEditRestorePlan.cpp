#include "cli-gen2/plan/CommandEditRestorePlan.h"

#include "cli-gen2/plan/PlanEdit.h"
#include "common/ServiceCall.h"
#include "platform/communication/v2/Plan.h"
#include "platform/core/Functions.h"
#include "platform/core/KorDebug.h"

#include <QTimer>

namespace ZUN::CLI {

namespace V2 = ZUN::Common::Communication::V2;
using ZUN::Info::Plan::Restore;
using ZUN::Info::Plan::RestoreFile;

HelpLine CommandEditRestorePlan::helpLine() {
    return {QStringLiteral("edit_restore"), tr("edit an existing restore plan")};
}

CommandEditRestorePlan::CommandEditRestorePlan(QObject* parent)
    : CommandPlanBase(helpLine(), EditAction, RestorePlan, parent) {}

int CommandEditRestorePlan::process(const QStringList& args) {
    const int code = CommandPlanBase::process(args);
    if (code != ProcessDone)
        return code;
    return lookUpPlanToEdit(ZUN::Info::Plan::Base::RestoreSubType, [this] { changeAndSendPlan(); });
}

// The EditPlan command is made before the options are applied: a plan that could not be sent is
// neither changed nor asked about. The options are applied once; a resend after need-retry sends
// what they made then.
void CommandEditRestorePlan::changeAndSendPlan() {
    V2::Command* command = editCommand();
    if (!command)
        return;
    if (!changePlan() || runEnded()) {
        command->deleteLater();
        return;
    }
    PlanEdit::send(command, m_planId, m_planXml, this, &CommandEditRestorePlan::onEditPlanResult);
}

void CommandEditRestorePlan::editPlan() {
    if (V2::Command* command = editCommand())
        PlanEdit::send(command, m_planId, m_planXml, this, &CommandEditRestorePlan::onEditPlanResult);
}

V2::Command* CommandEditRestorePlan::editCommand() {
    try {
        return PlanEdit::create(this);
    } catch (const QString& failure) {
        KOR::KorDebug("ZUN").warning() << failure;
        emit error(failure);
        return nullptr;
    }
}

bool CommandEditRestorePlan::changePlan() {
    m_plan = QSharedPointer<RestoreFile>::create();
    m_plan->fromXml(QString::fromUtf8(m_planXml));
    try {
        applyOptions(*m_plan);
    } catch (const QString& failure) {
        refuse(failure);
        return false;
    }
    m_planXml = m_plan->toXml().toUtf8();
    return true;
}

void CommandEditRestorePlan::applyOptions(RestoreFile& plan) {
    if (isSet(m_nameOption) && value(m_nameOption) != plan.name())
        plan.setName(value(m_nameOption));
    if (isSet(m_bunchOption))
        plan.setIsArchive(true);
    if (isSet(m_accountOption)) {
        if (!loadConnectionInfo() || getStorageId().isNull())
            throw QString();
        if (plan.storage() != getStorageId())
            plan.setStorage(getStorageId());
    } else {
        setStorageId(plan.storage());
    }
    if (isSet(m_restoreLocationOption) && value(m_restoreLocationOption) != plan.destination()) {
        plan.setRestoreToOriginalLocation(false);
        plan.setDestination(value(m_restoreLocationOption));
    }
    if (isSet(m_overwriteFilesOption)) {
        if (isTrue(m_overwriteFilesOption)) {
            plan.setSkipExistingFiles(false);
        } else {
            plan.setSkipExistingFiles(true);
            plan.setOnlyNewFiles(false);
        }
    }
    if (isSet(m_syncOption))
        plan.setSyncBeforeRun(isTrue(m_syncOption));
    if (isSet(m_restoreNewFilesOption)) {
        if (plan.skipExistingFiles())
            throw QStringLiteral("[ ") + names(m_restoreNewFilesOption) +
                tr(" ] can't be set separately from [ ") + names(m_overwriteFilesOption) + tr(" ] true.\n");
        plan.setOnlyNewFiles(isTrue(m_restoreNewFilesOption));
    }
    if (!plan.restorePoint().isEmpty()) {
        QUuid bunch;
        QDateTime time;
        if (readRestorePointText(plan.restorePoint(), &bunch, &time)) {
            setBunchId(bunch);
            if (!isSet(m_restorePointOption))
                m_restorePointTime = time;
        }
    }
    if (isSet(m_restorePointOption)) {
        const QDateTime time = parsePointInTime(value(m_restorePointOption));
        if (!time.isValid())
            throw tr(
                "Wrong point in time specified. (Date format: 'dd.MM.yyyy hh:mm' or 'dd/MM/yy hh:mm XM')\n");
        m_restorePointTime = time;
    }
    m_latestVersion = plan.restoreType() == Restore::LatestVersion;
    if (!loadBunchFromConnection(plan.storage()))
        throw tr("Could not edit backup plan.\n");
    if (!getBunchId().isNull() && !loadBunchRestorePoints())
        throw tr("Cannot get restore points for bunch.\n");
    if (!initRestorePoint(plan))
        throw tr("Could not edit backup plan.\n");
    if (isSet(m_restorePointOption) && !m_restorePointTime.isValid())
        throw tr("Could not edit plan.\n");
    if (!setRestoreItems(plan))
        throw tr("Could not edit plan.\n");
    if (!setSchedule(plan.schedule(), plan.isArchive(), m_schedule, QTime()))
        throw tr("Could not edit plan.");
    setNotificationType(plan.notification());
    if (isSet(m_subjectOption) && value(m_subjectOption) != plan.notification().subject())
        plan.notification().setSubject(value(m_subjectOption));
    if (!cloudType(plan.storage()))
        throw tr("Could not edit restore plan.\n");
    if (!value(m_runMissedOption).isEmpty())
        plan.setRunMissedPlan(isTrue(m_runMissedOption));
    if (isSet(m_decryptionPasswordOption)) {
        plan.setUseEncryption(!value(m_decryptionPasswordOption).isEmpty());
        plan.setEncryptionPassword(value(m_decryptionPasswordOption));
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
}

void CommandEditRestorePlan::onEditPlanResult() {
    ServiceCall::finishRun<V2::Plan::EditPlan::Response>(sender(), this, &CommandEditRestorePlan::editPlan,
                                                         ServiceCall::FailureLog::Yes);
}

} // namespace ZUN::CLI
