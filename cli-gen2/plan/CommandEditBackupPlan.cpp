#include "cli-gen2/plan/CommandEditBackupPlan.h"

#include "cli-gen2/plan/PlanEdit.h"
#include "common/ServiceCall.h"
#include "definitions/Branding.h"
#include "definitions/CliTables.h"
#include "platform/communication/v2/Plan.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/Rebranding.h"

namespace ZUN::CLI {

namespace V2 = ZUN::Common::Communication::V2;
using ZUN::Info::Plan::BackupFile;
using ZUN::Info::Plan::BackupStorageInfo;
namespace Keys = ZUN::Defines::RebrandingKeys;

namespace {

bool branding(const QString& key) {
    return ZUN::Defines::Rebranding::instance()->value(key).toBool();
}

// A failed step of the option application: its text is printed as it is.
struct Failed {
    QString text;
};

} // namespace

HelpLine CommandEditBackupPlan::helpLine() {
    return {QStringLiteral("edit_backup"), tr("edit an existing backup plan")};
}

CommandEditBackupPlan::CommandEditBackupPlan(QObject* parent)
    : CommandPlanBase(helpLine(), EditAction, BackupPlan, parent) {}

int CommandEditBackupPlan::process(const QStringList& args) {
    const int code = CommandPlanBase::process(args);
    if (code != ProcessDone)
        return code;
    return lookUpPlanToEdit(ZUN::Info::Plan::Base::BackupSubType, [this] {
        if (!changePlan()) {
            refuse(QString());
            return;
        }
        if (!runEnded())
            editPlan();
    });
}

bool CommandEditBackupPlan::changePlan() {
    m_plan = QSharedPointer<BackupFile>::create();
    m_plan->fromXml(QString::fromUtf8(m_planXml));
    try {
        applyOptions(*m_plan);
    } catch (const Failed& failure) {
        KOR::KorDebug("").output() << failure.text;
        return false;
    } catch (const QString& failure) {
        KOR::KorDebug("").output() << failure;
        return false;
    }
    m_planXml = m_plan->toXml().toUtf8();
    return true;
}

// The steps run in this order, and the first refusal (thrown) ends the edit.
void CommandEditBackupPlan::applyOptions(BackupFile& plan) {
    const bool nbf = plan.isArchive();
    applyAccount(plan);
    applyAmazonSwitches(plan.storageInfo());
    applySourceOptions(plan);
    applyCbfSwitches(plan, nbf);
    setStorageClass(plan.storageInfo(), storageType());
    applyContentOptions(plan);
    if (!setRetentionPolicy(plan, nbf))
        throw Failed{tr("Could not edit plan.\n")};
    applySchedules(plan, nbf);
    applyNotification(plan, nbf);
}

// A switch is applied when given with a value other than the stored one.
bool CommandEditBackupPlan::differs(const QCommandLineOption& option, bool stored) const {
    return isSet(option) && value(option) != SwitchModeName.value(stored);
}

// The account's kind, the name, and the account itself when --account names one.
void CommandEditBackupPlan::applyAccount(BackupFile& plan) {
    if (!cloudType(plan.storage()))
        throw Failed{tr("Could not edit backup plan")};
    if (isSet(m_nameOption) && value(m_nameOption) != plan.name())
        plan.setName(value(m_nameOption));
    if (isSet(m_accountOption)) {
        if (!loadConnectionInfo() || getStorageId().isNull())
            throw Failed{QString()};
        if (getStorageId() != plan.storage())
            plan.setStorage(getStorageId());
    } else {
        setStorageId(plan.storage());
    }
}

// Server-side encryption and transfer acceleration: Amazon accounts only, where branding shows them.
void CommandEditBackupPlan::applyAmazonSwitches(BackupStorageInfo& storage) {
    if (storageType() != KOR::Cloud::Type::AmazonS3) {
        if (isSet(m_sseOption))
            throw Failed{tr("Warning: SSE should be changed only for Amazon account.\n")};
        if (isSet(m_transferAccelerationOption))
            throw Failed{
                tr("Warning: Amazon S3 Transfer Acceleration should be changed only for Amazon account.\n")};
        return;
    }
    if (isSet(m_sseOption)) {
        if (!branding(Keys::SSE::Visible))
            throw Failed{tr("Warning: SSE cannot be changed, please contact your service provider.\n")};
        storage.setUseSSE(isTrue(m_sseOption));
    }
    if (isSet(m_transferAccelerationOption)) {
        if (!branding(Keys::AmazonS3::S3Accelerate::Visible))
            throw Failed{tr("Warning: Amazon S3 Transfer Acceleration cannot be changed, please contact your "
                            "service provider.\n")};
        storage.setUseS3Accelerated(isTrue(m_transferAccelerationOption));
    }
}

void CommandEditBackupPlan::applySourceOptions(BackupFile& plan) {
    if (differs(m_syncOption, plan.syncBeforeRun()))
        plan.setSyncBeforeRun(isTrue(m_syncOption));
    if (!initIncludeExcludeItems(plan) || !initPreAction(plan) || !initPostAction(plan))
        throw Failed{tr("Could not edit plan.\n")};
    if (differs(m_hiddenOption, plan.excludeSystemAndHidden()))
        plan.setExcludeSystemAndHidden(isTrue(m_hiddenOption));
    if (differs(m_skipInUseOption, plan.skipInUseFiles()))
        plan.setSkipInUseFiles(isTrue(m_skipInUseOption));
}

// Saved configuration and block level, which only plans in the current format take.
void CommandEditBackupPlan::applyCbfSwitches(BackupFile& plan, bool nbf) {
    if (differs(m_saveConfigOption, plan.savePlanInCloud())) {
        if (nbf)
            throw onlyForCbf(m_saveConfigOption);
        plan.setSavePlanInCloud(isTrue(m_saveConfigOption));
    }
    if (differs(m_blockLevelOption, plan.useDifferentialUpload())) {
        if (nbf)
            throw onlyForCbf(m_blockLevelOption);
        plan.setUseDifferentialUpload(isTrue(m_blockLevelOption));
    } else if (!nbf && !plan.useDifferentialUpload() && anyFullScheduleOptionSet()) {
        throw Failed{tr("Usage of full related options is mandatory with [block-level] true.\n")};
    }
}

// Compression, encryption, empty folders and the filters of what is backed up.
void CommandEditBackupPlan::applyContentOptions(BackupFile& plan) {
    if (differs(m_compressionOption, plan.useCompression()))
        setCompression(plan);
    setEncryption(plan);
    if (forceFullBackup())
        KOR::KorDebug("").output() << tr("This changes will force a Full backup.\n");
    if (differs(m_emptyOption, plan.backupEmptyFolders()))
        setBackupEmptyFolders(plan);
    setFileMaskType(plan);
    if (isSet(m_fileMaskOption)) {
        const QStringList masks = value(m_fileMaskOption).split(QLatin1Char(';'));
        if (masks != plan.filter())
            plan.setFilter(masks);
    }
    if (isSet(m_skipFoldersOption)) {
        const QString folders = value(m_skipFoldersOption);
        plan.setExcludeFolderList(folders.isEmpty() ? QStringList() : folders.split(QLatin1Char(';')));
    }
}

void CommandEditBackupPlan::applySchedules(BackupFile& plan, bool nbf) {
    if (differs(m_runMissedOption, plan.runMuissedPlan()))
        plan.setRunMissedPlan(isTrue(m_runMissedOption));
    if (!setSchedule(plan.schedule(), nbf, m_schedule, QTime()))
        throw Failed{tr("Could not edit plan.\n")};
    if (!anyFullScheduleOptionSet() && !isSet(m_schedule.occursAtTime))
        return;
    if (!plan.forceFullSchedule().isEnable() && !isSet(m_fullSchedule.enable) &&
        !isSet(m_schedule.occursAtTime))
        throw Failed{tr("Usage of full related options is mandatory with [full-schedule] true.\n")};
    if (!plan.schedule().isEnable())
        throw Failed{tr("Could not edit plan. Option [schedule] true is mandatory.\n")};
    if (!setSchedule(plan.forceFullSchedule(), nbf, m_fullSchedule, plan.schedule().occursAt()))
        throw Failed{tr("Could not edit plan.\n")};
}

void CommandEditBackupPlan::applyNotification(BackupFile& plan, bool nbf) {
    setNotificationType(plan.notification());
    if (differs(m_detailedReportOption, plan.notification().generateDetailedReport()))
        plan.notification().setGenerateDetailedReport(isTrue(m_detailedReportOption));
    if (isSet(m_subjectOption) && value(m_subjectOption) != plan.notification().subject())
        plan.notification().setSubject(value(m_subjectOption));
    if (isSet(m_consistencyCheckOption)) {
        if (!nbf)
            throw Failed{QStringLiteral("Option ") + names(m_consistencyCheckOption) +
                         QStringLiteral(" can't be used with CBF.\n")};
        plan.setUseConsistencyCheck(isTrue(m_consistencyCheckOption));
    }
}

// A resend after need-retry sends the plan as it was changed the first time.
void CommandEditBackupPlan::editPlan() {
    try {
        PlanEdit::send(m_planId, m_planXml, this, &CommandEditBackupPlan::onEditPlanResult);
    } catch (const QString& failure) {
        emit error(failure);
    }
}

void CommandEditBackupPlan::onEditPlanResult() {
    V2::Command* command = ServiceCall::takeReply(sender());
    if (!command)
        return;
    try {
        if (command->status() == V2::Command::StatusNeedRetry) {
            KOR::KorDebug("ZUN").warning() << "GetConnection command return need retry... timeout 1 min.\n";
            ServiceCall::retryLater(this, &CommandEditBackupPlan::editPlan);
            return;
        }
        if (command->status() == V2::Command::StatusError)
            throw command->errorMessage();
        if (command->status() != V2::Command::StatusSuccess)
            throw tr("Internal error.\n");
        if (!command->response().dynamicCast<V2::Plan::EditPlan::Response>())
            throw tr("Internal error: invalid command response format.\n");
        emit finished(ShowSuccessYes);
    } catch (const QString& failure) {
        KOR::KorDebug("ZUN").warning() << failure;
        emit error(failure);
    }
}

} // namespace ZUN::CLI
