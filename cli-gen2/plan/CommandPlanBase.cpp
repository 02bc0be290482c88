#include "cli-gen2/plan/CommandPlanBase.h"

#include "definitions/CliTables.h"

#include <QCoreApplication>

namespace ZUN::CLI {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ZUN::CLI::CommandPlanBase", text);
}

// The plan's own schedule; eight help texts speak of the plan's kind.
CommandPlanBase::ScheduleGroup incrementalGroup(PlanType planType) {
    return CommandPlanBase::ScheduleGroup{
        QCommandLineOption(QStringList{QStringLiteral("schedule")},
                           tr("Enables schedule for the plan. Possible values: true, false (default)"),
                           QStringLiteral("true/false")),
        QCommandLineOption(QStringList{QStringLiteral("specific-date-option")},
                           tr("Runs the plan on a specific date. Applies to the current backup format only. "
                              "Possible values: true, false (default)"),
                           QStringLiteral("true/false")),
        QCommandLineOption(
            QStringList{QStringLiteral("specific-date-value")},
            (planType == BackupPlan
                 ? tr("Runs backup plan on specific date and time. Applies to the current backup format "
                      "only. Example: --specific-date-value “03.04.2022 14:05”")
                 : tr("Runs restore plan on specific date and time. Applies to the current backup format "
                      "only. Example: --specific-date-value “03.04.2022 14:05”")),
            QStringLiteral("date")),
        QCommandLineOption(QStringList{QStringLiteral("stop-auto-option")},
                           tr("Enables plan stopping if it runs more than specified period. Possible values: "
                              "true, false (default)"),
                           QStringLiteral("true/false")),
        QCommandLineOption(QStringList{QStringLiteral("stop-auto-hours-value")},
                           tr("Sets the value in hours for the --stop-auto-option. Value range: 0-99. "
                              "Example: --stop-auto-option “true” --stop-auto-hours value “6”"),
                           QStringLiteral("hours")),
        QCommandLineOption(
            QStringList{QStringLiteral("stop-auto-minutes-value")},
            tr("Sets the value in minutes for the --stop-auto-option. Value range: 0-59. Example: "
               "--stop-auto-option “true” --stop-auto-hours value “5” --stop-auto-minutes-value “45”"),
            QStringLiteral("minutes")),
        QCommandLineOption(QStringList{QStringLiteral("use-recurring-option")},
                           tr("Enables recurring schedule usage. Applies to the current backup format only. "
                              "Possible values: true, false (default)"),
                           QStringLiteral("true/false")),
        QCommandLineOption(
            QStringList{QStringLiteral("frequency-value")},
            tr("Sets the frequency value for recurring schedule. Possible values (Daily, Weekly, Monthly)"),
            QStringLiteral("value")),
        QCommandLineOption(
            QStringList{QStringLiteral("occurs-at-option")},
            (planType == BackupPlan
                 ? tr("Enables/disables the backup plan execution at specific time. This parameter is used "
                      "with the --frequency-value set “Daily”.  Possible values: true, false")
                 : tr("Enables/disables the restore plan execution at specific time. This parameter is used "
                      "with the --frequency-value set “Daily”.  Possible values: true, false")),
            QStringLiteral("true/false")),
        QCommandLineOption(
            QStringList{QStringLiteral("occurs-at-value")},
            (planType == BackupPlan
                 ? tr("Sets the date and time of the backup plan execution. This parameter is used with the "
                      "--frequency-value set “Daily” and the --occurs-at-option set “true”")
                 : tr("Sets the date and time of the restore plan execution. This parameter is used with the "
                      "--frequency-value set “Daily” and the --occurs-at-option set “true”")),
            QStringLiteral("value")),
        QCommandLineOption(
            QStringList{QStringLiteral("occurs-every-option")},
            tr("Sets the time in minutes for the --occurs-every-option parameter. Possible values: integer, "
               "value range 1-60. This parameter is used with schedule frequency set as daily"),
            QStringLiteral("option")),
        QCommandLineOption(
            QStringList{QStringLiteral("occurs-every-value")},
            tr("Sets the time in minutes for the --occurs-every-option parameter. Possible values: integer, "
               "value range 1-60. This parameter is used with schedule frequency set as daily"),
            QStringLiteral("value")),
        QCommandLineOption(QStringList{QStringLiteral("occurs-every-from")},
                           tr("Sets the start date and time the occurs every option is enabled. Example: "
                              "--occurs-every-from “11:30”"),
                           QStringLiteral("value")),
        QCommandLineOption(QStringList{QStringLiteral("occurs-every-to")},
                           tr("Sets the date and time the ‘occurs every’ option is enabled until. Example: "
                              "--occurs-every-to “23:00”"),
                           QStringLiteral("value")),
        QCommandLineOption(
            QStringList{QStringLiteral("week-day-numbers")},
            (planType == BackupPlan
                 ? tr("Sets the day of the week the backup plan is executed. Possible values, integer, range "
                      "1-7. This parameter is used with the --frequency-value=Weekly parameter.")
                 : tr("Sets the day of the week the restore plan is executed. Possible values, integer, "
                      "range 1-7. This parameter is used with the --frequency-value=Weekly parameter.")),
            QStringLiteral("numbers")),
        QCommandLineOption(
            QStringList{QStringLiteral("monthly-type-value")},
            (planType == BackupPlan
                 ? tr("Sets the type of monthly backup execution. Possible values: 0-6. If 0 is set, backup "
                      "will be executed every month on the day specified by --monthly-day parameter. If "
                      "values in 1-6 [First, Second, Third, Fourth, Penultimate, Last] range are set, backup "
                      "will be executed every month on the specific week (e.g first week, second week, etc "
                      "..) on the day specified by --monthly-day parameter.")
                 : tr("Sets the type of monthly restore execution. Possible values: 0-6. If 0 is set, "
                      "restore will be executed every month on the day specified by --monthly-day parameter. "
                      "If values in 1-6 [First, Second, Third, Fourth, Penultimate, Last] range are set, "
                      "restore will be executed every month on the specific week (e.g first week, second "
                      "week, etc ..) on the day specified by --monthly-day parameter.")),
            QStringLiteral("value")),
        QCommandLineOption(
            QStringList{QStringLiteral("monthly-day")},
            (planType == BackupPlan
                 ? tr("Sets the day of the week for recurring incremental backup execution. Value range: "
                      "1-7. This parameter can be used only with --frequency-value=Monthly")
                 : tr("Sets the day of the week for recurring incremental restore execution. Value range: "
                      "1-7. This parameter can be used only with --frequency-value=Monthly")),
            QStringLiteral("day"), QStringLiteral("1")),
        QCommandLineOption(
            QStringList{QStringLiteral("monthly-every")},
            (planType == BackupPlan
                 ? tr("Sets the month for recurring incremental backup execution. Value range: 1-12. This "
                      "parameter can be used only with --frequency-value=Monthly")
                 : tr("Sets the month for recurring incremental restore execution. Value range: 1-12. This "
                      "parameter can be used only with --frequency-value=Monthly")),
            QStringLiteral("value"), QStringLiteral("1")),
        QCommandLineOption(
            QStringList{QStringLiteral("monthly-repeat-from")},
            (planType == BackupPlan
                 ? tr("Sets the specific date for recurring incremental backup execution. Value format: "
                      "“dd.mm.yyyy”. This parameter can be used only with --frequency-value=Monthly")
                 : tr("Sets the specific date for recurring incremental restore execution. Value format: "
                      "“dd.mm.yyyy”. This parameter can be used only with --frequency-value=Monthly")),
            QStringLiteral("value"))};
}

// The schedule of forced full backups (backup plans only).
CommandPlanBase::ScheduleGroup fullGroup() {
    return CommandPlanBase::ScheduleGroup{
        QCommandLineOption(QStringList{QStringLiteral("full-schedule")},
                           tr("Enables the schedule for a full backup. Possible values: true, false."),
                           QStringLiteral("true/false")),
        QCommandLineOption(QStringList{QStringLiteral("full-specific-date-option")},
                           tr("Runs the plan on a specific date. Applies to the current backup format only. "
                              "Possible values: true, false (default)"),
                           QStringLiteral("true/false")),
        QCommandLineOption(QStringList{QStringLiteral("full-specific-date-value")},
                           tr("Runs backup plan on specific date and time. Applies to the current backup "
                              "format only. Example: --specific-date-value “03.04.2022 14:05”"),
                           QStringLiteral("date")),
        QCommandLineOption(QStringList{QStringLiteral("full-stop-auto-option")},
                           tr("Enables the automatic backup plan termination of a full backup. Possible "
                              "values: true, false (default)"),
                           QStringLiteral("true/false")),
        QCommandLineOption(QStringList{QStringLiteral("full-stop-auto-hours-value")},
                           tr("Sets the threshold period in hours for a full backup plan execution. Possible "
                              "values: integer, range 0-24."),
                           QStringLiteral("hours")),
        QCommandLineOption(QStringList{QStringLiteral("full-stop-auto-minutes-value")},
                           tr("Sets the threshold period in minutes for a full backup plan execution. "
                              "Possible values: integer, range 0-60."),
                           QStringLiteral("minutes")),
        QCommandLineOption(
            QStringList{QStringLiteral("full-use-recurring-option")},
            tr("Enables or disables the recurring schedule. Possible values: true, false (default)"),
            QStringLiteral("true/false")),
        QCommandLineOption(
            QStringList{QStringLiteral("full-frequency-value")},
            tr("Sets the frequency value for the full backup period. Possible values: Daily, Weekly (only "
               "for the new backup format), Monthly (only for the new backup format)"),
            QStringLiteral("value")),
        QCommandLineOption(QStringList{QStringLiteral("full-occurs-at-option")},
                           tr("Enables or disables the ‘occurs at’ schedule setting for a full backup. "
                              "Possible values: true, false."),
                           QStringLiteral("true/false")),
        QCommandLineOption(
            QStringList{QStringLiteral("full-occurs-at-value")},
            tr("Set the date and time for ‘occurs at’ schedule setting for a full backup, This parameter can "
               "be used only with the --full-frequency-value=Daily. Values: Datetime in the “hh:mm” format"),
            QStringLiteral("value")),
        QCommandLineOption(
            QStringList{QStringLiteral("full-occurs-every-option")},
            tr("Enables or disables the ‘occurs every’ schedule setting for a full backup. This parameter "
               "can be used only with --full-frequency-value=Daily  Possible values: true, false"),
            QStringLiteral("true/false")),
        QCommandLineOption(QStringList{QStringLiteral("full-occurs-every-value")},
                           tr("Sets the period of full backup execution in minutes. Value range: 1-60. This "
                              "parameter can be used with --full-frequency-value=Daily"),
                           QStringLiteral("value")),
        QCommandLineOption(QStringList{QStringLiteral("full-occurs-every-from")},
                           tr("Sets the starting time of recurring full backup execution. Value format: "
                              "“hh:mm”. This parameter can be used only with --full-frequency-value=Daily"),
                           QStringLiteral("value")),
        QCommandLineOption(QStringList{QStringLiteral("full-occurs-every-to")},
                           tr("Sets the ending time of recurring full backup execution. Value format: "
                              "“hh:mm”. This parameter can be used only with --full-frequency-value=Daily"),
                           QStringLiteral("value")),
        QCommandLineOption(QStringList{QStringLiteral("full-week-day-numbers")},
                           tr("Sets the days of the week for recurring full backup execution. Value range: "
                              "1-7. Multiple ays of the week must be separated with commas. This parameter "
                              "can be used only with --full-frequency-value=Weekly"),
                           QStringLiteral("numbers")),
        QCommandLineOption(
            QStringList{QStringLiteral("full-monthly-type-value")},
            tr("Sets the type of monthly backup execution. Possible values: 0-6. If 0 is set, backup will be "
               "executed every month on the day specified by --full-monthly-day parameter. If values in 1-6 "
               "[First, Second, Third, Fourth, Penultimate, Last] range are set, backup will be executed "
               "every month on the specific week (e.g first week, second week, etc ..) on the day specified "
               "by --full-monthly-day parameter."),
            QStringLiteral("value")),
        QCommandLineOption(QStringList{QStringLiteral("full-monthly-day")},
                           tr("Sets the day of the week for recurring full backup execution. Value range: "
                              "1-7. This parameter can be used only with --full-frequency-value=Monthly"),
                           QStringLiteral("day"), QStringLiteral("1")),
        QCommandLineOption(QStringList{QStringLiteral("full-monthly-every")},
                           tr("Sets the month for recurring full backup execution. Value range: 1-12. This "
                              "parameter can be used only with --full-frequency-value=Monthly"),
                           QStringLiteral("value"), QStringLiteral("1")),
        QCommandLineOption(
            QStringList{QStringLiteral("full-monthly-repeat-from")},
            tr("Sets the specific date for recurring full backup execution. Value format: “dd.mm.yyyy”. This "
               "parameter can be used only with --full-frequency-value=Monthly"),
            QStringLiteral("date"))};
}

} // namespace

QVector<const QCommandLineOption*> CommandPlanBase::ScheduleGroup::all() const {
    return {&enable,          &specificDateSwitch, &specificDate,      &stopSwitch,
            &stopHours,       &stopMinutes,        &recurringSwitch,   &frequency,
            &occursAtSwitch,  &occursAtTime,       &occursEverySwitch, &occursEveryPeriod,
            &occursEveryFrom, &occursEveryTo,      &weekDays,          &monthlyType,
            &monthlyDay,      &monthlyEvery,       &monthlyRepeatFrom};
}

CommandPlanBase::CommandPlanBase(const HelpLine& line, ActionType actionType, PlanType planType,
                                 QObject* parent)
    : CommandBase(line, parent, true)
    , m_retentionTypeName{{ZUN::Info::Plan::RetentionPolicy::DefaultPolicy, tr("Default")},
                          {ZUN::Info::Plan::RetentionPolicy::CustomPolicy, tr("Custom")}}
    , m_retentionTypeValue{{tr("Default"), ZUN::Info::Plan::RetentionPolicy::DefaultPolicy},
                           {tr("Custom"), ZUN::Info::Plan::RetentionPolicy::CustomPolicy}}
    , m_planFormatName{{Cbf, QStringLiteral("cbf")}, {Nbf, QStringLiteral("nbf")}}
    , m_planFormatValue{{QStringLiteral("cbf"), Cbf}, {QStringLiteral("nbf"), Nbf}}
    , m_fileMaskTypeName{{SkipMask, QStringLiteral("skip")},
                         {BackupMask, QStringLiteral("backup")},
                         {AllMask, QStringLiteral("all")}}
    , m_fileMaskTypeValue{{QStringLiteral("skip"), SkipMask},
                          {QStringLiteral("backup"), BackupMask},
                          {QStringLiteral("all"), AllMask}}
    , m_amazonStorageClassValue{{QStringLiteral("Standard"), 1},    {QStringLiteral("Glacier"), 3},
                                {QStringLiteral("StandardIA"), 4},  {QStringLiteral("OneZoneIA"), 5},
                                {QStringLiteral("Intelligent"), 6}, {QStringLiteral("DeepArchive"), 7},
                                {QStringLiteral("GlacierIR"), 8}}
    , m_azureStorageClassValue{{QStringLiteral("hot"), 0},
                               {QStringLiteral("cool"), 1},
                               {QStringLiteral("archive"), 2}}
    , m_retrievalModeValue{{QStringLiteral("Skip"), 0},
                           {QStringLiteral("Expedited"), 1},
                           {QStringLiteral("Standard"), 2},
                           {QStringLiteral("Bulk"), 3}}
    , m_frequencyTypeName{{0, QStringLiteral("Daily")},
                          {1, QStringLiteral("Weekly")},
                          {2, QStringLiteral("Monthly")},
                          {3, QStringLiteral("DayOfMonth")},
                          {4, QStringLiteral("No")}}
    , m_frequencyTypeValue{{QStringLiteral("Daily"), 0},
                           {QStringLiteral("Weekly"), 1},
                           {QStringLiteral("Monthly"), 2},
                           {QStringLiteral("DayOfMonth"), 3},
                           {QStringLiteral("No"), 4}}
    , m_ageTypeValue{{QStringLiteral("Day"), Day},
                     {QStringLiteral("Week"), Week},
                     {QStringLiteral("Month"), Month},
                     {QStringLiteral("Year"), Year}}
    , m_encryptionAlgorithmValue{{QStringLiteral("aes-128"), 0},
                                 {QStringLiteral("aes-192"), 1},
                                 {QStringLiteral("aes-256"), 2}}
    , m_notificationTypeName{{0, tr("off")}, {1, tr("on")}, {2, tr("error-only")}}
    , m_notificationTypeValue{{tr("off"), 0}, {tr("on"), 1}, {tr("error-only"), 2}}
    , m_idOption(QCommandLineOption(QStringList{QStringLiteral("i"), QStringLiteral("id")},
                                    tr("Backup plan ID"), QStringLiteral("planId")))
    , m_nameOption(
          QCommandLineOption(QStringList{QStringLiteral("n"), QStringLiteral("name")},
                             tr("Backup plan name. Default value is “Backup plan dd.mm.yyyy hh:mm:ss”"),
                             QStringLiteral("planName")))
    , m_formatOption(QCommandLineOption(QStringList{QStringLiteral("f"), QStringLiteral("format")},
                                        tr("Sets the backup format. Possible values: nbf, cbf (default)"),
                                        QStringLiteral("cbf/nbf")))
    , m_accountOption(QCommandLineOption(QStringList{QStringLiteral("a"), QStringLiteral("account")},
                                         tr("Storage account. Possible values: AccountID or AccountName"),
                                         QStringLiteral("accountName")))
    , m_storageClassOption(QCommandLineOption(
          QStringList{QStringLiteral("storage-class")},
          tr("Sets storage class. Applies for storage account that support storage classes (Amazon AWS, "
             "Azure). Values for Amazon: Standard, StandardIA, Intelligent, OneZoneIA, DeepArchive, Glacier, "
             "GlacierIR. Azure: hot, cool, archive."),
          QStringLiteral("storageClass")))
    , m_sseOption(QCommandLineOption(QStringList{QStringLiteral("sse")},
                                     tr("Sets the server-side encryption mode. Applies to Amazon S3 storage "
                                        "only, Possible values: true, false (default)"),
                                     QStringLiteral("true/false")))
    , m_transferAccelerationOption(QCommandLineOption(
          QStringList{QStringLiteral("t"), QStringLiteral("transfer-acceleration")},
          tr("Sets Amazon S3 Transfer Acceleration. Possible values: true, false (default)"),
          QStringLiteral("transferAcceleration")))
    , m_syncOption(
          QCommandLineOption(QStringList{QStringLiteral("sync")},
                             tr("Runs sync before restore plan run. Possible values: on, off (default)"),
                             QStringLiteral("syncBeforeRun")))
    , m_sourceOption(QCommandLineOption(QStringList{QStringLiteral("s"), QStringLiteral("source")},
                                        tr("Sets backup source(s). Repeatable parameter. Example: -- source "
                                           "“path1” --source “path2” --source “path3”"),
                                        QStringLiteral("backupSource")))
    , m_excludeOption(
          QCommandLineOption(QStringList{QStringLiteral("exclude")},
                             tr("Excludes files and directories from backup dataset. Repeatable parameter. "
                                "Example: --exclude “path1” --exclude “path2” --exclude “path3”"),
                             QStringLiteral("excludeFiles")))
    , m_hiddenOption(QCommandLineOption(QStringList{QStringLiteral("hidden")},
                                        tr("Disables/enables system and hidden file backup. Possible values: "
                                           "false, true (default, hidden files will be not backed up)"),
                                        QStringLiteral("true/false")))
    , m_skipInUseOption(QCommandLineOption(QStringList{QStringLiteral("skip-in-use")},
                                           tr("Disables/enables files in use backup. Possible values: true, "
                                              "false (default, files in use will be backed up)"),
                                           QStringLiteral("true/false")))
    , m_saveConfigOption(
          QCommandLineOption(QStringList{QStringLiteral("saveconfig")},
                             tr("Saves backup plan configuration to backup storage. Applies to current "
                                "backup format only. Possible values: true (default), false"),
                             QStringLiteral("true/false")))
    , m_blockLevelOption(QCommandLineOption(QStringList{QStringLiteral("block-level")},
                                            tr("Enables the block-level backup. Applies to the current "
                                               "backup format only. Possible values: true, false (default)"),
                                            QStringLiteral("true/false")))
    , m_compressionOption(QCommandLineOption(
          QStringList{QStringLiteral("compression")},
          tr("Enables compression. Possible values: true (default), false"), QStringLiteral("true/false")))
    , m_encryptionOption(
          QCommandLineOption(QStringList{QStringLiteral("e"), QStringLiteral("encryption")},
                             tr("Enables backup encryption. Possible values: true, false (default)"),
                             QStringLiteral("true/false")))
    , m_encryptionAlgorithmOption(
          QCommandLineOption(QStringList{QStringLiteral("encryption-algorithm")},
                             tr("Sets the key length for encryption algorithm (AES). This parameter is used "
                                "with encryption enabled. Possible values: aes-128, aes-192, aes-256 "
                                "(default). Example: --encryption-algorithm aes-192"),
                             QStringLiteral("algorithm")))
    , m_encryptionPasswordOption(QCommandLineOption(
          QStringList{QStringLiteral("encryption-password")},
          tr("Sets the encryption password. This parameter is used with the encryption enabled"),
          QStringLiteral("encryptionPassword")))
    , m_encryptionHintOption(QCommandLineOption(
          QStringList{QStringLiteral("encryption-hint")},
          tr("Sets the hint for encryption password. This parameter is used with the encryption enabled"),
          QStringLiteral("encryptionHint")))
    , m_emptyOption(
          QCommandLineOption(QStringList{QStringLiteral("empty")},
                             tr("Enables empty directory backup. Possible values: true, false (default)"),
                             QStringLiteral("true/false")))
    , m_fileMaskTypeOption(QCommandLineOption(
          QStringList{QStringLiteral("file-mask-type")},
          tr("Sets the filter type for file mask. Possible values: skip, backup, all(default)."),
          QStringLiteral("type")))
    , m_fileMaskOption(QCommandLineOption(QStringList{QStringLiteral("file-mask")},
                                          tr("Sets the file mask. Examples: *.bak; *.tmp"),
                                          QStringLiteral("mask")))
    , m_skipFoldersOption(QCommandLineOption(QStringList{QStringLiteral("skip-folders")},
                                             tr("Skips specified directories. Examples: abc*; xyz*"),
                                             QStringLiteral("skipFolders")))
    , m_retentionPolicyOption(
          QCommandLineOption(QStringList{QStringLiteral("retention-policy")},
                             tr("Sets the retention policy mode. Possible values: Default(default), Custom"),
                             QStringLiteral("policy")))
    , m_deleteVersionOlderOption(
          QCommandLineOption(QStringList{QStringLiteral("delete-version-older")},
                             tr("Enables ‘Delete version older than’ option. This parameter is used with "
                                "--delete-version-older-type and--delete-version-older-age "),
                             QStringLiteral("deleteVersionOlder")))
    , m_deleteVersionOlderAgeOption(QCommandLineOption(
          QStringList{QStringLiteral("delete-version-older-age")},
          tr("Sets the period length for the delete version older than parameter. This parameter must be "
             "used with --delete-version-older and --delete-version-older-type parameters. Example: "
             "--delete-version-older-type Week  --delete-version-older-age 2"),
          QStringLiteral("deleteVersionAge")))
    , m_deleteVersionOlderTypeOption(QCommandLineOption(
          QStringList{QStringLiteral("delete-version-older-type")},
          tr("Sets the period type for the delete version older than parameter. This parameter is used with "
             "--delete-version-older and --delete-version-older-age parameters. "),
          QStringLiteral("type")))
    , m_keepLastVersionOption(
          QCommandLineOption(QStringList{QStringLiteral("keep-last-version")},
                             tr("Enables/disables keeping the last file version on backup storage. Applies "
                                "to the current backup format only"),
                             QStringLiteral("keepLastVersion")))
    , m_keepVersionOption(QCommandLineOption(
          QStringList{QStringLiteral("keep-version")},
          tr("Enables keeping the specified number of file versions kept on backup storage. This parameter "
             "cannot be applied to plans in the new backup format."),
          QStringLiteral("keepVersion")))
    , m_keepVersionNumberOption(QCommandLineOption(
          QStringList{QStringLiteral("keep-version-number")},
          tr("Sets the numbers of file versions kept on backup storage. The value must be an integer and >0. "
             "This parameter cannot be applied to plans in the new backup format."),
          QStringLiteral("number"), QStringLiteral("1")))
    , m_deleteLocallyOption(QCommandLineOption(
          QStringList{QStringLiteral("delete-locally")},
          tr("Enables the delete locally deleted files option. Possible values: true, false (default)"),
          QStringLiteral("true/false")))
    , m_deleteLocallyDelayOption(QCommandLineOption(
          QStringList{QStringLiteral("delete-locally-delay")},
          tr("Sets delay for locally deleted files delay. Example: –delete-locally-delay 4 sets the 4-day "
             "delay of deleting files in backup storage that were deleted locally"),
          QStringLiteral("delay")))
    , m_deleteDateTypeOption(
          QCommandLineOption(QStringList{QStringLiteral("delete-date-type")},
                             tr("Sets the period type for retention policy to count. This parameter is used "
                                "with --delete-version-older parameter. Applies to the current backup "
                                "format. Possible values: backup-date, modified-date (default)."),
                             QStringLiteral("type")))
    , m_nbfRetentionPolicyOption(QCommandLineOption(QStringList{QStringLiteral("nbf-retention-policy")},
                                                    tr("Enables retention policy in plans in the new backup "
                                                       "format. Possible values: true, false (default)"),
                                                    QStringLiteral("policy"), QStringLiteral("true")))
    , m_keepBackupTypeOption(
          QCommandLineOption(QStringList{QStringLiteral("keep-backup-type")},
                             tr("Sets the period type for retention policy. This parameter is used with "
                                "--nbf-retention-policy. Possible values: Year, Month, Week, Day. Example: "
                                "--nbf-retention-policy “true” --keep-backup-type “Week”"),
                             QStringLiteral("type"), QStringLiteral("Day")))
    , m_keepBackupNumberOption(QCommandLineOption(
          QStringList{QStringLiteral("keep-backup-number")},
          tr("Sets the period for retention policy. This parameter is used with --nbf-retention-policy and "
             "--keep-backup-type parameters. Possible values: 1-999. Example: --nbf-retention-policy “true” "
             "--keep-backup-type “Month” --keep-backup-number “8”"),
          QStringLiteral("number"), QStringLiteral("1")))
    , m_runMissedOption(QCommandLineOption(
          QStringList{QStringLiteral("run-missed-option")},
          tr("Executes the plan if it was missed for some reason. Possible values: true, false (default)"),
          QStringLiteral("true/false")))
    , m_schedule(incrementalGroup(planType))
    , m_fullSchedule(fullGroup())
    , m_detailedReportOption(QCommandLineOption(QStringList{QStringLiteral("detailed-report")},
                                                tr("Generates the detailed report of the backup plan "
                                                   "execution. Possible values: true, false (default)"),
                                                QStringLiteral("true/false")))
    , m_notificationOption(
          QCommandLineOption(QStringList{QStringLiteral("notification")},
                             tr("Sets the condition for sending notification email. Possible values: "
                                "\"error-only\" (default) (when plan fails), \"on\" (in all cases), \"off\""),
                             QStringLiteral("notification")))
    , m_subjectOption(QCommandLineOption(QStringList{QStringLiteral("subject")},
                                         tr("Sets the subject of notification email. Available variables for "
                                            "this parameter:: %COMPUTER_NAME%\t%RESULT%\t%PLAN_NAME%\n"),
                                         QStringLiteral("subject")))
    , m_consistencyCheckOption(QCommandLineOption(
          QStringList{QStringLiteral("consistency-check")},
          tr("Configures the full consistency check execution. Possible values; true (default), false"),
          QStringLiteral("true/false")))
    , m_preActionEnabledOption(QCommandLineOption(
          QStringList{QStringLiteral("pre-action-enabled")},
          tr("Enables the execution of a pre-backup action. Possible values: true, false (default)"),
          QStringLiteral("true/false")))
    , m_preActionCommandOption(QCommandLineOption(
          QStringList{QStringLiteral("pre-action-command")},
          tr("Sets the path to the script to be executed before the backup. The path must match one of the "
             "formats: “\\“path/to/file\\” arg1 arg2” or '\"/path/to/file\" arg1 arg2'."),
          QStringLiteral("command")))
    , m_preActionExitOnFailOption(QCommandLineOption(
          QStringList{QStringLiteral("pre-action-exitonfail")},
          tr("Sets the condition of the pre-backup action. Possible values: true, false. If the value is set "
             "as “true”, a backup plan is not executed if a pre-backup action fails. If the value is set "
             "“false”, backup plan is executed regardless of the pre-backup action result."),
          QStringLiteral("true/false")))
    , m_postActionEnabledOption(QCommandLineOption(
          QStringList{QStringLiteral("post-action-enabled")},
          tr("Enables the execution of a post-backup action. Possible values: true, false (default)"),
          QStringLiteral("true/false")))
    , m_postActionCommandOption(QCommandLineOption(
          QStringList{QStringLiteral("post-action-command")},
          tr("Sets the path to the script to be executed after the backup. The path must match one of the "
             "formats: “\\“path/to/file\\” arg1 arg2” or '\"/path/to/file\" arg1 arg2'."),
          QStringLiteral("command")))
    , m_postActionRunOnFailOption(QCommandLineOption(
          QStringList{QStringLiteral("post-action-runonfail")},
          tr("Sets the condition of the post-backup action. Possible values: true, false. If the value is "
             "set as “false”, a post-backup action is not executed if a backup plan fails. If the value is "
             "set “true”, post-backup action is executed regardless of the backup plan result."),
          QStringLiteral("true/false")))
    , m_confirmOption(QCommandLineOption(QStringList{QStringLiteral("c"), QStringLiteral("confirm")},
                                         tr("Confirm create or edit plan ")))
    , m_latestVersionOption(QCommandLineOption(QStringList{QStringLiteral("latest-version")},
                                               tr("Restores the latest version")))
    , m_bunchOption(QCommandLineOption(
          QStringList{QStringLiteral("bunch")},
          tr("Bunch (backup plan)  ID or plan name. Applies to the new backup format only"),
          QStringLiteral("Bunch")))
    , m_restorePointOption(
          QCommandLineOption(QStringList{QStringLiteral("restore-point")},
                             tr("Restore point. Display format: dd.mm.yyyy hh:mm Or mm/dd/yy hh:mm AP"),
                             QStringLiteral("restorePoint")))
    , m_restoreLocationOption(QCommandLineOption(QStringList{QStringLiteral("restore-location")},
                                                 tr("Sets the path to restore"), QStringLiteral("location")))
    , m_overwriteFilesOption(
          QCommandLineOption(QStringList{QStringLiteral("overwrite-files")},
                             tr("Overwrite existing files upon restore. Possible values: true/false "),
                             QStringLiteral("true/false")))
    , m_restoreNewFilesOption(QCommandLineOption(
          QStringList{QStringLiteral("restore-new-files")},
          tr("Enables or disables the restore new files only option. Possible values: true, false."),
          QStringLiteral("files")))
    , m_decryptionPasswordOption(QCommandLineOption(
          QStringList{QStringLiteral("decryption-password")},
          tr("Sets password for encrypted backups to decrypt them upon restore"), QStringLiteral("password")))
    , m_glacierRetrievalRateOption(
          QCommandLineOption(QStringList{QStringLiteral("glacier-retrieval-rate")},
                             tr("Sets retrieval mode (Expedited, Standard, Bulk, Skip) from long-term "
                                "storage classes. Applies to Amazon S3 storage only"),
                             QStringLiteral("mode")))
    , m_restoreOnceOption(QCommandLineOption(
          QStringList{QStringLiteral("restore-once")},
          tr("Sets the restore mode for the restore plan. Possible values: true, false (default). If a value "
             "is set as “true”, restore is executed only once, the plan is not saved. If the value is set as "
             "“false”, the restore plan configuration is saved"),
          QStringLiteral("true/false")))
    , m_restoreDeletedFilesOption(
          QCommandLineOption(QStringList{QStringLiteral("restore-deleted-files")},
                             tr("Restore files that had been deleted at the source location prior to the "
                                "backup. true(default, always true for legacy restore format), false."),
                             QStringLiteral("true/false")))
    , m_loop(this)
    , m_actionType(actionType)
    , m_planType(planType) {
    registerOptions();
    connect(this, &CommandPlanBase::waitComplete, &m_loop, &QEventLoop::quit);
}

void CommandPlanBase::registerOption(const QCommandLineOption& option, bool loggable) {
    addOption(option, loggable);
    m_registered += option.names();
}

void CommandPlanBase::registerOptions() {
    // The name goes to the parser directly: whether its value is logged in clear is up to the
    // commands that register it as loggable.
    addParserOption(m_nameOption);
    m_registered += m_nameOption.names();
    if (m_actionType == EditAction)
        registerOption(m_idOption);
    registerOption(m_confirmOption);
    if (m_actionType == CreateAction && m_planType == BackupPlan)
        registerOption(m_formatOption);
    for (const QCommandLineOption* option : {&m_accountOption, &m_transferAccelerationOption, &m_syncOption,
                                             &m_sourceOption, &m_runMissedOption})
        registerOption(*option);
    for (const QCommandLineOption* option : m_schedule.all())
        registerOption(*option);
    registerOption(m_notificationOption);
    registerOption(m_subjectOption);
    if (m_planType == BackupPlan) {
        for (const QCommandLineOption* option :
             {&m_storageClassOption, &m_consistencyCheckOption, &m_sseOption, &m_saveConfigOption,
              &m_blockLevelOption, &m_compressionOption, &m_encryptionOption, &m_encryptionAlgorithmOption})
            registerOption(*option);
        registerOption(m_encryptionPasswordOption, false);
        registerOption(m_encryptionHintOption, false);
        for (const QCommandLineOption* option :
             {&m_emptyOption, &m_retentionPolicyOption, &m_nbfRetentionPolicyOption, &m_keepBackupTypeOption,
              &m_keepBackupNumberOption, &m_deleteVersionOlderOption, &m_deleteVersionOlderAgeOption,
              &m_deleteVersionOlderTypeOption, &m_keepLastVersionOption, &m_keepVersionOption,
              &m_keepVersionNumberOption, &m_deleteLocallyOption, &m_deleteLocallyDelayOption,
              &m_deleteDateTypeOption, &m_fileMaskTypeOption, &m_fileMaskOption, &m_skipFoldersOption})
            registerOption(*option);
        // The forced-full schedule never runs once at a date: its specific-date and recurring
        // switches are not offered.
        const ScheduleGroup& full = m_fullSchedule;
        for (const QCommandLineOption* option :
             {&full.enable, &full.stopHours, &full.stopMinutes, &full.stopSwitch, &full.frequency,
              &full.occursAtSwitch, &full.occursAtTime, &full.occursEverySwitch, &full.occursEveryPeriod,
              &full.occursEveryFrom, &full.occursEveryTo, &full.weekDays, &full.monthlyType, &full.monthlyDay,
              &full.monthlyEvery, &full.monthlyRepeatFrom})
            registerOption(*option);
        for (const QCommandLineOption* option :
             {&m_detailedReportOption, &m_excludeOption, &m_hiddenOption, &m_skipInUseOption,
              &m_preActionEnabledOption, &m_preActionCommandOption, &m_preActionExitOnFailOption,
              &m_postActionEnabledOption, &m_postActionCommandOption, &m_postActionRunOnFailOption})
            registerOption(*option);
    } else {
        for (const QCommandLineOption* option :
             {&m_latestVersionOption, &m_restorePointOption, &m_restoreLocationOption,
              &m_overwriteFilesOption, &m_restoreNewFilesOption})
            registerOption(*option);
        registerOption(m_decryptionPasswordOption, false);
        for (const QCommandLineOption* option : {&m_glacierRetrievalRateOption, &m_restoreOnceOption,
                                                 &m_bunchOption, &m_restoreDeletedFilesOption})
            registerOption(*option);
    }
}

bool CommandPlanBase::isSet(const QCommandLineOption& option) const {
    return m_registered.contains(option.names().constLast()) && parser().isSet(option);
}

QString CommandPlanBase::value(const QCommandLineOption& option) const {
    return m_registered.contains(option.names().constLast()) ? parser().value(option) : QString();
}

QStringList CommandPlanBase::values(const QCommandLineOption& option) const {
    return m_registered.contains(option.names().constLast()) ? parser().values(option) : QStringList();
}

bool CommandPlanBase::isTrue(const QCommandLineOption& option) const {
    return value(option) == SwitchModeName.value(true);
}

QString CommandPlanBase::names(const QCommandLineOption& option) {
    return option.names().join(QLatin1Char(','));
}

void CommandPlanBase::setNotificationType(ZUN::Info::Plan::Notification& notification) const {
    const QString name = value(m_notificationOption);
    for (const int type : {ZUN::Info::Plan::Notification::Off, ZUN::Info::Plan::Notification::ErrorOnly,
                           ZUN::Info::Plan::Notification::On}) {
        if (name == m_notificationTypeName.value(type)) {
            notification.setType(ZUN::Info::Plan::Notification::Type(type));
            return;
        }
    }
}

bool CommandPlanBase::anyFullScheduleOptionSet() const {
    for (const QCommandLineOption* option : m_fullSchedule.all()) {
        if (isSet(*option))
            return true;
    }
    return false;
}

void CommandPlanBase::waitForAnswer() {
    m_loop.exec();
}

} // namespace ZUN::CLI
