/*
 * Writes the details of a file backup plan by appending to the common lines of
 * PlanInfo::summary(). Which lines appear depends on the plan's settings, on the destination flags
 * set by the base constructor and, for two Amazon options, on branding switches. Schedules go
 * through the static helpers of the base class, and retentionPolicy() adds its own block just
 * before the consistency check.
 */
#include "common/PlanInfoBackupFile.h"

#include "definitions/Branding.h"
#include "platform/defines/Rebranding.h"
#include "platform/plan/BackupFile.h"

namespace ZUN::CLI {

namespace {
using ZUN::Info::Plan::BackupFile;
using ZUN::Info::Plan::RetentionPolicy;

bool branding(const QString& key) {
    return ZUN::Defines::Rebranding::instance()->value(key).toBool();
}

// The words are plural whatever the count, and a unit outside the four gives an empty text, which
// leaves the number without a unit.
QString ageUnit(RetentionPolicy::AgeType unit) {
    switch (unit) {
    case RetentionPolicy::Day:
        return QStringLiteral("days");
    case RetentionPolicy::Week:
        return QStringLiteral("weeks");
    case RetentionPolicy::Month:
        return QStringLiteral("months");
    case RetentionPolicy::Year:
        return QStringLiteral("years");
    default:
        return QString();
    }
}
} // namespace

// The same plan is held twice: the base class reads the common values through its own pointer,
// while backupPlan keeps the type needed for the backup settings. Both are null together.
PlanInfoBackupFile::PlanInfoBackupFile(QSharedPointer<const BackupFile> plan)
    : PlanInfo(plan)
    , backupPlan(plan) {}

QString PlanInfoBackupFile::summary() const {
    if (!backupPlan)
        return QString();
    const BackupFile& backup = *backupPlan;
    const auto& storage = backup.storageInfo();
    // Either kind of Amazon S3 account gets the storage class and SSE lines; transfer acceleration
    // further down tests amazonS3Destination alone.
    const bool amazonS3 = amazonS3Destination || amazonS3ChinaDestination;
    // Only an archive plan without differential upload has its full backup schedule printed.
    const bool fullBackups = !backup.useDifferentialUpload() && backup.isArchive();

    QString text = PlanInfo::summary();
    // Archive plans get no block level line, though the same setting still decides above whether
    // their full backup schedule is shown.
    if (!backup.isArchive())
        text +=
            line(QStringLiteral("Block level backup     : "), boolToString(backup.useDifferentialUpload()));
    if (!backup.items().isEmpty())
        text += list(QStringLiteral("Backup items:"), backup.items());
    if (!backup.excludeItems().isEmpty())
        text += list(QStringLiteral("Backup exclude items:"), backup.excludeItems());
    if (!backup.excludeFolderList().isEmpty())
        text += list(QStringLiteral("Skip folders:"), backup.excludeFolderList());
    if (!backup.filter().isEmpty()) {
        // The heading stays empty for a filter type that is neither of these two; list() then
        // writes the masks without a heading.
        QString heading;
        if (backup.filterType() == BackupFile::UseIncludeMask)
            heading = QStringLiteral("Backup files of these types:");
        else if (backup.filterType() == BackupFile::UseExcludeMask)
            heading = QStringLiteral("Do not Backup files of these types:");
        text += list(heading, backup.filter());
    }
    text += line(QStringLiteral("Compression            : "), boolToString(backup.useCompression()));
    text +=
        line(QStringLiteral("Do not backup hidden files : "), boolToString(backup.excludeSystemAndHidden()));
    text += line(QStringLiteral("Backup empty folders   : "), boolToString(backup.backupEmptyFolders()));
    text += line(QStringLiteral("Encryption             : "), boolToString(backup.encryption().isEnabled()));
    // The algorithm is named only when encryption is on, just below the line that says so.
    if (backup.encryption().isEnabled())
        text +=
            line(QStringLiteral("Encryption algorithm   : "),
                 BackupFile::Encyption::encryprtionAlgorithmToString(backup.encryption().encryptionType()));
    if (amazonS3)
        text += line(QStringLiteral("Storage class          : "),
                     BackupFile::StorageInfo::AmazonS3StorageClass2String(storage.storageClassAmazonS3()));
    if (azureDestination)
        text += line(QStringLiteral("Access tier            : "),
                     BackupFile::StorageInfo::AzureBlobStorageClass2String(storage.storageClassAzureBlob()));
    // Two conditions must hold: the branding shows the option, and the destination is one it
    // applies to.
    if (branding(ZUN::Defines::RebrandingKeys::SSE::Visible) && amazonS3)
        text += line(QStringLiteral("Use SSE                : "), boolToString(storage.useSSE()));
    if (branding(ZUN::Defines::RebrandingKeys::AmazonS3::S3Accelerate::Visible) && amazonS3Destination)
        text += line(QStringLiteral("Use Amazon S3 Transfer Acceleration: "),
                     boolToString(storage.useS3Accelerated()));
    // Run time and time limit come from the same schedule object, so the two lines belong
    // together; the full backup pair below reads forceFullSchedule() instead.
    text += line(QStringLiteral("Schedule               : "), scheduleInfo(backup.schedule()));
    text += line(QStringLiteral("Run missed plan        : "), boolToString(backup.runMuissedPlan()));
    text += line(QStringLiteral("Stop plan after        : "), stopAfter(backup.schedule()));
    if (fullBackups) {
        text += line(QStringLiteral("Schedule full backup   : "), scheduleInfo(backup.forceFullSchedule()));
        text += line(QStringLiteral("Stop plan after (full) : "), stopAfter(backup.forceFullSchedule()));
    }
    const auto& pre = backup.actions().pre();
    if (pre.isEnabled()) {
        // An empty value turns line() into a plain line writer: the heading, and then the program
        // itself, are passed as the label.
        text += line(QStringLiteral("Pre-Action : "), QString());
        text += line(pre.program(), QString());
        text += line(QStringLiteral("Terminate plan on failure: "), boolToString(pre.terminateOnFailure()));
    }
    const auto& post = backup.actions().post();
    if (post.isEnabled()) {
        text += line(QStringLiteral("Post-Action : "), QString());
        text += line(post.program(), QString());
        text += line(QStringLiteral("Run on backup failure: "), boolToString(post.runOnBackupFailure()));
    }
    // The block closes its own last line on every path, so the next label starts on a fresh line.
    text += retentionPolicy();
    text += line(QStringLiteral("Consistency check      : "), boolToString(backup.useConsistencyCheck()));
    return text;
}

QString PlanInfoBackupFile::retentionPolicy() const {
    if (!backupPlan)
        return QString();
    const bool archive = backupPlan->isArchive();
    const RetentionPolicy policy = backupPlan->retentionPolicy();
    QString text = QStringLiteral("Retention policy: \n");
    // The default policy returns at once, and the rules below are not read for it. Archives word
    // it as keeping backups forever.
    if (policy.type() == RetentionPolicy::DefaultPolicy)
        return text + (archive ? QStringLiteral("\tDo not Purge (Keep backup forever)\n")
                               : QStringLiteral("\tDefault\n"));

    // The age, version count and local deletion rules are independent, and each adds its own text.
    // If none is on, only the heading remains. An age of 30 with unit Day, counted from the backup
    // date of a plan that is not an archive, reads "Delete files older than 30 days from backup
    // date".
    if (policy.useDeleteOlder()) {
        const RetentionPolicy::FileAge age = policy.deleteFileAge();
        text += (archive ? QStringLiteral("\tKeep backup for %1 ")
                         : QStringLiteral("\tDelete files older than %1 "))
                    .arg(age.count);
        text += ageUnit(age.unit);
        if (policy.useBackupDate()) {
            text += QStringLiteral(" from backup date\n");
        } else {
            // Whether the last version is kept is told only when the age counts from the
            // modification date.
            text += QStringLiteral(" from modification date\n");
            text += policy.useKeepLastVersion() ? QStringLiteral("\tKeep last version\n")
                                                : QStringLiteral("\tDon't keep last version\n");
        }
    }
    if (policy.useKeepVersion())
        text += QStringLiteral("\tKeep %1 versions\n").arg(policy.keepVersion());
    if (policy.useDeleteLocaly())
        text += QStringLiteral("\tDelete files that have been deleted locally after %1 days\n")
                    .arg(policy.deleteLocalyAfter());
    return text;
}

} // namespace ZUN::CLI
