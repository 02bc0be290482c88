/*
 * Turns the command line into a file backup plan and sends it to the service as XML. After the
 * base class has processed the options and the user has confirmed, createBackupPlan() resolves the
 * account, fills m_plan step by step and sends it. Inside the steps a refusal is a thrown QString;
 * initPlan() catches it and reports it, so a plan that was refused is not sent. The verdict of the
 * service comes back later in onCreatePlanResult(). The nbf flag, taken from the format option,
 * decides which options the steps accept.
 */
#include "cli-gen2/plan/CommandCreateBackupPlan.h"

#include "cli-gen2/plan/PlanSave.h"
#include "definitions/Branding.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/Rebranding.h"

namespace ZUN::CLI {

using ZUN::Info::Plan::BackupFile;
using ZUN::Info::Plan::BackupStorageInfo;
namespace Keys = ZUN::Defines::RebrandingKeys;

namespace {

bool branding(const QString& key) {
    return ZUN::Defines::Rebranding::instance()->value(key).toBool();
}

QString fullScheduleMandatory() {
    return CommandCreateBackupPlan::tr(
        "Usage of full related options is mandatory with [full-schedule] true.\n");
}

} // namespace

HelpLine CommandCreateBackupPlan::helpLine() {
    return {QStringLiteral("create_backup"), tr("create a new plan to backup files to storage")};
}

CommandCreateBackupPlan::CommandCreateBackupPlan(QObject* parent)
    : CommandPlanBase(helpLine(), CreateAction, BackupPlan, parent) {}

int CommandCreateBackupPlan::process(const QStringList& args) {
    const int code = CommandPlanBase::process(args);
    // The base class returns ProcessDone when this command should carry on; any other code is
    // passed straight to the caller.
    if (code != ProcessDone)
        return code;
    if (confirmed(tr("Please confirm create backup plan.\n")))
        createBackupPlan();
    return ProcessStarted;
}

void CommandCreateBackupPlan::createBackupPlan() {
    m_plan = QSharedPointer<BackupFile>::create();
    if (!resolveAccount())
        return;
    if (!initPlan()) {
        refuse(QString());
        return;
    }
    // The run may have ended while the plan was being filled, even though initPlan() returned
    // true; nothing may be sent then.
    if (runEnded())
        return;
    try {
        PlanSave::send(m_plan->toXml(), m_plan->id().toString(),
                       tr("Communication command don't registered\nFail\n"), this,
                       &CommandCreateBackupPlan::onCreatePlanResult);
    } catch (const QString& failure) {
        emit error(failure);
    }
}

// The run ends with the service's verdict: success only once it has taken the plan.
void CommandCreateBackupPlan::onCreatePlanResult() {
    const QString failure = PlanSave::failureOf(sender());
    if (failure.isEmpty())
        emit finished(ShowSuccessYes);
    else
        emit error(failure);
}

bool CommandCreateBackupPlan::initPlan() {
    // Only the exact name of the new format selects it; any other value gives the current format.
    const bool nbf = value(m_formatOption) == m_planFormatName.value(Nbf);
    try {
        fillPlan(nbf);
    } catch (const QString& failure) {
        refuse(failure);
        return false;
    }
    return true;
}

// The steps run in this order, and the first refusal (thrown as its text) ends the plan.
void CommandCreateBackupPlan::fillPlan(bool nbf) {
    BackupFile& plan = *m_plan;
    fillIdentity(plan, nbf);
    fillStorageOptions(plan.storageInfo());
    fillSourceOptions(plan);
    fillUploadOptions(plan, nbf);
    fillFilters(plan);
    // This helper reports failure by its return value, so it is turned into a throw to stop the
    // remaining steps like any other refusal.
    if (!setRetentionPolicy(plan, nbf))
        throw tr("Could not create plan.");
    fillSchedules(plan, nbf);
    fillNotification(plan, nbf);
}

void CommandCreateBackupPlan::fillIdentity(BackupFile& plan, bool nbf) {
    // Without --name the plan keeps the name the plan library gives a new plan.
    if (isSet(m_nameOption))
        plan.setName(value(m_nameOption).trimmed());
    plan.setId(QUuid::createUuid());
    plan.setStorage(getStorageId());
    plan.setAccountId(QUuid::createUuid());
    plan.setIsArchive(nbf);
    // An account whose storage id has no known cloud type cannot hold a plan.
    if (!cloudType(getStorageId()))
        throw tr("Could not create backup plan.");
    if (nbf && KOR::Cloud::OpenStack.contains(storageType()))
        throw tr("OpenStack is not supported as a backup storage for backup plans in the new backup format.");
}

// Server-side encryption, transfer acceleration and the storage class: what branding fixes first,
// then what the account's kind allows.
void CommandCreateBackupPlan::fillStorageOptions(BackupStorageInfo& storage) {
    // When branding hides the setting, its default is forced and giving the option at all is
    // refused, even with the same value. With Visible false and DefaultValue true the plan gets
    // SSE on, and the option set to true still throws.
    if (!branding(Keys::SSE::Visible)) {
        storage.setUseSSE(branding(Keys::SSE::DefaultValue));
        if (isSet(m_sseOption))
            throw tr("Warning: SSE cannot be changed, please contact your service provider.\n");
    }
    if (!branding(Keys::AmazonS3::S3Accelerate::Visible)) {
        storage.setUseS3Accelerated(branding(Keys::AmazonS3::S3Accelerate::DefaultValue));
        if (isSet(m_transferAccelerationOption))
            throw tr(
                "Warning: Amazon S3 Transfer Acceleration cannot be changed, please contact your service "
                "provider.\n");
    }
    const KOR::Cloud::Type type = storageType();
    setStorageClass(storage, type);
    // Presence alone counts here as well: on another kind of account the option is refused even
    // when its value is false. The branding defaults set above stay in the plan.
    if (type != KOR::Cloud::Type::AmazonS3) {
        if (isSet(m_sseOption))
            throw tr("Warning: SSE should be changed only for Amazon account.\n");
        if (isSet(m_transferAccelerationOption))
            throw tr("Warning: Amazon S3 Transfer Acceleration should be changed only for Amazon account.\n");
    }
    // Reached with the option set only for an Amazon S3 account whose branding shows the setting,
    // so the user's value may replace what the plan holds.
    if (isSet(m_sseOption))
        storage.setUseSSE(isTrue(m_sseOption));
    if (isSet(m_transferAccelerationOption))
        storage.setUseS3Accelerated(isTrue(m_transferAccelerationOption));
}

void CommandCreateBackupPlan::fillSourceOptions(BackupFile& plan) {
    if (isSet(m_syncOption))
        plan.setSyncBeforeRun(isTrue(m_syncOption));
    // The helpers run from left to right and the first failure skips the rest.
    if (!initIncludeExcludeItems(plan) || !initPreAction(plan) || !initPostAction(plan))
        throw tr("Could not create plan.");
    if (isSet(m_hiddenOption))
        plan.setExcludeSystemAndHidden(isTrue(m_hiddenOption));
    if (isSet(m_skipInUseOption))
        plan.setSkipInUseFiles(isTrue(m_skipInUseOption));
}

// How the data goes up: saved configuration and block level (current format only), compression,
// encryption, empty folders.
void CommandCreateBackupPlan::fillUploadOptions(BackupFile& plan, bool nbf) {
    if (isSet(m_saveConfigOption)) {
        if (nbf)
            throw onlyForCbf(m_saveConfigOption);
        plan.setSavePlanInCloud(isTrue(m_saveConfigOption));
    }
    if (isSet(m_blockLevelOption)) {
        if (nbf)
            throw onlyForCbf(m_blockLevelOption);
        // Options that detail the full schedule mean nothing without the one that enables it, so
        // they are refused before the plan takes the block level value.
        if (anyFullScheduleOptionSet() && !isSet(m_fullSchedule.enable))
            throw fullScheduleMandatory();
        plan.setUseDifferentialUpload(isTrue(m_blockLevelOption));
    } else if (!nbf && anyFullScheduleOptionSet()) {
        throw tr("Usage of full related options is mandatory with [block-level] true.\n");
    }
    setCompression(plan);
    setEncryption(plan);
    if (isSet(m_emptyOption)) {
        if (nbf)
            plan.setBackupEmptyFolders(isTrue(m_emptyOption));
        else
            setBackupEmptyFolders(plan);
    }
}

void CommandCreateBackupPlan::fillFilters(BackupFile& plan) {
    setFileMaskType(plan);
    if (isSet(m_fileMaskOption))
        plan.setFilter(value(m_fileMaskOption).split(QLatin1Char(';')));
    // Splitting an empty string gives a list with one empty entry, not an empty list; the check
    // keeps such an entry out of the excluded folders. "a;b" gives two entries.
    if (isSet(m_skipFoldersOption) && !value(m_skipFoldersOption).isEmpty())
        plan.setExcludeFolderList(value(m_skipFoldersOption).split(QLatin1Char(';')));
}

void CommandCreateBackupPlan::fillSchedules(BackupFile& plan, bool nbf) {
    if (isSet(m_runMissedOption))
        plan.setRunMissedPlan(isTrue(m_runMissedOption));
    // The main schedule has to be filled first, because the full schedule below receives its
    // occursAt() time. The main one has no earlier schedule to refer to and gets a null time.
    if (!setSchedule(plan.schedule(), nbf, m_schedule, QTime()))
        throw tr("Could not create plan.");
    if (isSet(m_fullSchedule.enable)) {
        if (!isSet(m_schedule.enable))
            throw tr("Can not set full schedule. Option [schedule] true is mandatory.\n");
        if (!setSchedule(plan.forceFullSchedule(), nbf, m_fullSchedule, plan.schedule().occursAt()))
            throw tr("Could not create plan.");
    } else if (anyFullScheduleOptionSet()) {
        throw fullScheduleMandatory();
    }
}

void CommandCreateBackupPlan::fillNotification(BackupFile& plan, bool nbf) {
    setNotificationType(plan.notification());
    if (isSet(m_detailedReportOption))
        plan.notification().setGenerateDetailedReport(isTrue(m_detailedReportOption));
    if (isSet(m_subjectOption))
        plan.notification().setSubject(value(m_subjectOption));
    // The reverse of the block level rule: this option belongs to the new format and is refused in
    // the current one, whatever its value.
    if (isSet(m_consistencyCheckOption)) {
        if (!nbf)
            throw QStringLiteral("Option ") + names(m_consistencyCheckOption) +
                QStringLiteral(" can't be used with CBF.\n");
        plan.setUseConsistencyCheck(isTrue(m_consistencyCheckOption));
    }
}

} // namespace ZUN::CLI
