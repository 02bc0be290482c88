/*
 * Keeps the options of the plan commands in one static table and uses it for two jobs: building
 * the option objects and registering them. A row names its option through pointers to members, so
 * planOption and scheduleGroup find the row of a member with rowOf and turn it into a
 * QCommandLineOption with built. Later registerOptions walks the same table, picks the rows whose
 * mask holds the bit of this command, and follows the same pointers back to the finished objects.
 * The option members, m_actionType and m_planType must therefore be set before registerOptions
 * runs. A lookup that finds no row ends the program.
 */
#include "cli-gen2/plan/CommandPlanBase.h"

namespace ZUN::CLI {

namespace {

// Which of the four commands take an option: one bit a command.
enum Takes : unsigned {
    // No bit is set, so the mask test in registerOptions fails for each command. A row marked this
    // way still has a use: scheduleGroup looks up all the roles for whichever group it builds, and
    // rowOf would abort on a role that had no row.
    Nobody = 0,
    // The shift is the same formula as in commandBit, written out here because that function is
    // not constexpr and an enumerator needs a constant. The two must change together, or rows
    // would be matched against the wrong command.
    CreateBackups = 1 << (CreateAction * 2 + BackupPlan),
    CreateRestores = 1 << (CreateAction * 2 + RestorePlan),
    EditBackups = 1 << (EditAction * 2 + BackupPlan),
    EditRestores = 1 << (EditAction * 2 + RestorePlan),
    // Used for settings that make sense only for a backup, such as compression or retention. Both
    // the create and the edit command get them.
    Backups = CreateBackups | EditBackups,
    // The counterpart for restores, covering both actions. No row combines it with Backups by
    // hand; a row meant for both kinds uses Every.
    Restores = CreateRestores | EditRestores,
    // Cuts across the plan kinds instead of the actions. The “i,id” row uses it, so both edit
    // commands accept a plan ID and neither create command does.
    Edits = EditBackups | EditRestores,
    // The union of all four command bits. A fifth command would need its own bit added here too,
    // or the rows marked Every would pass it by.
    Every = Backups | Restores
};

// Gives the single bit that stands for a command, to be tested against the takenBy mask of a row.
// The plan type fills the low place of the shift and the action the place above it, so commands
// stay distinct only while the plan type has two values, 0 and 1. A third plan type would need a
// larger factor than 2, here and in Takes.
unsigned commandBit(ActionType actionType, PlanType planType) {
    // For example, an action value of 1 with a plan type value of 0 shifts by 1 * 2 + 0 = 2 and
    // gives 4; a plan type value of 1 shifts by 3 and gives 8.
    return 1u << (actionType * 2 + planType);
}

// Decides which registration call registerOptions makes for a row. Rows start as Logged, so a new
// option that carries a secret is written to the log in clear unless its row calls unlogged().
enum class Logging {
    // The value may be written to the log in clear.
    Logged,
    // The value is a secret: the log shows stars.
    Unlogged,
    // Known to the parser only: whether its value is logged is up to the commands that register
    // the same name as loggable.
    ParserOnly
};

} // namespace

// One option of the plan commands: where the command keeps it, its names (comma separated), value
// name, help text (translated when it is built), the commands that register it, and its default
// value. The help text of a schedule option may speak of the plan's kind: `restoreHelp`, where
// given, is the text of the restore commands.
struct PlanOptionRow {
    // A plain option, or a role of one of the two schedule groups.
    const QCommandLineOption CommandPlanBase::*member;
    // Set together with `role`, and null in a plain row, where `member` is set instead. The option
    // and role helpers keep to this either-or rule, and registerOptions depends on it: it tests
    // `member` alone and then follows these two without a further check.
    const CommandPlanBase::ScheduleGroup CommandPlanBase::*group;
    // The same role occurs once for each schedule group, so it identifies a row only together with
    // `group`. With the enable role, m_schedule leads to “schedule” and m_fullSchedule to
    // “full-schedule”.
    QCommandLineOption CommandPlanBase::ScheduleGroup::*role;
    // Split at each comma without trimming, so there must be no spaces around the commas. The text
    // is read as Latin-1, which plain ASCII names satisfy. The names are given without leading
    // dashes.
    const char* names;
    // The placeholder that the help screen shows after the option name. It also decides how the
    // option is parsed: QCommandLineOption expects a value only when this name is not empty.
    const char* valueName;
    // A mask of Takes bits. It is a plain unsigned so that it can be tested directly against the
    // result of commandBit.
    unsigned takenBy;
    // Source text that goes through tr() in built, not here, so the table itself stays free of any
    // language. tr() reads it as UTF-8, which is why typographic quotes may be used here but not
    // in the fields read as Latin-1.
    const char* help;
    // Null means that both kinds of plan share `help`. The text is picked only when built is
    // called with RestorePlan, which planOption never does, so it has an effect on the rows of
    // schedule groups and none on plain options.
    const char* restoreHelp = nullptr;
    // Null becomes a null QString, which leaves the option without a default. With a default,
    // QCommandLineParser::value() returns it even when the user left the option out, while isSet()
    // still reports false; code that must know whether the user gave the option has to ask
    // isSet().
    const char* defaultValue = nullptr;
    // The modifiers below change this field for the few rows that need it; the option and role
    // helpers leave it at this value.
    Logging logging = Logging::Logged;

    // Like the three modifiers after it, returns a changed copy, so calls can be chained on the
    // temporary that option() or role() yields. Returning a reference to that temporary instead
    // would be valid only until the end of the full expression. The modifiers are constexpr so
    // that the whole table can be a constant, filled in before any constructor of a global object
    // runs.
    constexpr PlanOptionRow forRestore(const char* text) const {
        PlanOptionRow row = *this;
        // Only the pointer is stored, so the text has to live as long as the table. String
        // literals do; the buffer of a temporary string would not.
        row.restoreHelp = text;
        return row;
    }
    // Works in any place in a chain, since it touches a field no other modifier sets. The
    // “monthly-day” row calls forRestore first and then byDefault("1"), and the reverse order
    // would give the same row.
    constexpr PlanOptionRow byDefault(const char* value) const {
        PlanOptionRow row = *this;
        // The default is kept as text even for numbers and switches, because QCommandLineOption
        // holds its values as strings. It has to be written as the user would type it.
        row.defaultValue = value;
        return row;
    }
    // For passwords and the encryption hint. It changes only how the value is logged: the option
    // is still parsed, listed in the help and added to m_registered like the others.
    constexpr PlanOptionRow unlogged() const {
        PlanOptionRow row = *this;
        // Shares its field with parserOnly(), so if both were called on one row the later call
        // would win.
        row.logging = Logging::Unlogged;
        return row;
    }
    // Sends the row to addParserOption instead of addOption. The plan name uses it, and a command
    // that wants the name in its log has to register it as loggable itself.
    constexpr PlanOptionRow parserOnly() const {
        PlanOptionRow row = *this;
        row.logging = Logging::ParserOnly;
        return row;
    }
};

namespace {

// Makes the row of an option that is a direct member of the command. Leaving out the group and
// role parameters means that a plain row cannot be given half of a schedule key by mistake.
constexpr PlanOptionRow option(const QCommandLineOption CommandPlanBase::*member, const char* names,
                               const char* valueName, unsigned takenBy, const char* help) {
    // The values are matched to the fields of PlanOptionRow by position, so a field inserted among
    // the first seven shifts them here and in role(). The fields after `help` keep their default
    // initialisers: no restore text, no default value, and logged.
    return PlanOptionRow{member, nullptr, nullptr, names, valueName, takenBy, help};
}

// Makes the row of one part of a schedule group. Two pointers are needed because the option sits
// one level deeper: the first selects the group inside the command, the second the option inside
// that group.
constexpr PlanOptionRow role(const CommandPlanBase::ScheduleGroup CommandPlanBase::*group,
                             QCommandLineOption CommandPlanBase::ScheduleGroup::*role, const char* name,
                             const char* valueName, unsigned takenBy, const char* help) {
    // The null `member` is what tells registerOptions to take the path through group and role.
    return PlanOptionRow{nullptr, group, role, name, valueName, takenBy, help};
}

} // namespace

// In the order the commands register them, which is the order of their help screens.
const PlanOptionRow CommandPlanBase::s_optionRows[] = {
    option(&CommandPlanBase::m_nameOption, "n,name", "planName", Every,
           "Backup plan name. Default value is “Backup plan dd.mm.yyyy hh:mm:ss”")
        .parserOnly(),
    option(&CommandPlanBase::m_idOption, "i,id", "planId", Edits, "Backup plan ID"),
    option(&CommandPlanBase::m_confirmOption, "c,confirm", "", Every, "Confirm create or edit plan "),
    option(&CommandPlanBase::m_formatOption, "f,format", "cbf/nbf", CreateBackups,
           "Sets the backup format. Possible values: nbf, cbf (default)"),
    option(&CommandPlanBase::m_accountOption, "a,account", "accountName", Every,
           "Storage account. Possible values: AccountID or AccountName"),
    option(&CommandPlanBase::m_transferAccelerationOption, "t,transfer-acceleration", "transferAcceleration",
           Every, "Sets Amazon S3 Transfer Acceleration. Possible values: true, false (default)"),
    option(&CommandPlanBase::m_syncOption, "sync", "syncBeforeRun", Every,
           "Runs sync before restore plan run. Possible values: on, off (default)"),
    option(&CommandPlanBase::m_sourceOption, "s,source", "backupSource", Every,
           "Sets backup source(s). Repeatable parameter. Example: -- source "
           "“path1” --source “path2” --source “path3”"),
    option(&CommandPlanBase::m_runMissedOption, "run-missed-option", "true/false", Every,
           "Executes the plan if it was missed for some reason. Possible values: true, false (default)"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::enable, "schedule", "true/false", Every,
         "Enables schedule for the plan. Possible values: true, false (default)"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::specificDateSwitch, "specific-date-option",
         "true/false", Every,
         "Runs the plan on a specific date. Applies to the current backup format only. "
         "Possible values: true, false (default)"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::specificDate, "specific-date-value", "date", Every,
         "Runs backup plan on specific date and time. Applies to the current backup format "
         "only. Example: --specific-date-value “03.04.2022 14:05”")
        .forRestore("Runs restore plan on specific date and time. Applies to the current backup format "
                    "only. Example: --specific-date-value “03.04.2022 14:05”"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::stopSwitch, "stop-auto-option", "true/false", Every,
         "Enables plan stopping if it runs more than specified period. Possible values: "
         "true, false (default)"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::stopHours, "stop-auto-hours-value", "hours", Every,
         "Sets the value in hours for the --stop-auto-option. Value range: 0-99. "
         "Example: --stop-auto-option “true” --stop-auto-hours value “6”"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::stopMinutes, "stop-auto-minutes-value", "minutes",
         Every,
         "Sets the value in minutes for the --stop-auto-option. Value range: 0-59. Example: "
         "--stop-auto-option “true” --stop-auto-hours value “5” --stop-auto-minutes-value “45”"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::recurringSwitch, "use-recurring-option", "true/false",
         Every,
         "Enables recurring schedule usage. Applies to the current backup format only. "
         "Possible values: true, false (default)"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::frequency, "frequency-value", "value", Every,
         "Sets the frequency value for recurring schedule. Possible values (Daily, Weekly, Monthly)"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::occursAtSwitch, "occurs-at-option", "true/false",
         Every,
         "Enables/disables the backup plan execution at specific time. This parameter is used "
         "with the --frequency-value set “Daily”.  Possible values: true, false")
        .forRestore("Enables/disables the restore plan execution at specific time. This parameter is used "
                    "with the --frequency-value set “Daily”.  Possible values: true, false"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::occursAtTime, "occurs-at-value", "value", Every,
         "Sets the date and time of the backup plan execution. This parameter is used with the "
         "--frequency-value set “Daily” and the --occurs-at-option set “true”")
        .forRestore("Sets the date and time of the restore plan execution. This parameter is used with the "
                    "--frequency-value set “Daily” and the --occurs-at-option set “true”"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::occursEverySwitch, "occurs-every-option", "option",
         Every,
         "Sets the time in minutes for the --occurs-every-option parameter. Possible values: integer, "
         "value range 1-60. This parameter is used with schedule frequency set as daily"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::occursEveryPeriod, "occurs-every-value", "value",
         Every,
         "Sets the time in minutes for the --occurs-every-option parameter. Possible values: integer, "
         "value range 1-60. This parameter is used with schedule frequency set as daily"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::occursEveryFrom, "occurs-every-from", "value", Every,
         "Sets the start date and time the occurs every option is enabled. Example: "
         "--occurs-every-from “11:30”"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::occursEveryTo, "occurs-every-to", "value", Every,
         "Sets the date and time the ‘occurs every’ option is enabled until. Example: "
         "--occurs-every-to “23:00”"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::weekDays, "week-day-numbers", "numbers", Every,
         "Sets the day of the week the backup plan is executed. Possible values, integer, range "
         "1-7. This parameter is used with the --frequency-value=Weekly parameter.")
        .forRestore("Sets the day of the week the restore plan is executed. Possible values, integer, "
                    "range 1-7. This parameter is used with the --frequency-value=Weekly parameter."),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::monthlyType, "monthly-type-value", "value", Every,
         "Sets the type of monthly backup execution. Possible values: 0-6. If 0 is set, backup "
         "will be executed every month on the day specified by --monthly-day parameter. If "
         "values in 1-6 [First, Second, Third, Fourth, Penultimate, Last] range are set, backup "
         "will be executed every month on the specific week (e.g first week, second week, etc "
         "..) on the day specified by --monthly-day parameter.")
        .forRestore("Sets the type of monthly restore execution. Possible values: 0-6. If 0 is set, "
                    "restore will be executed every month on the day specified by --monthly-day parameter. "
                    "If values in 1-6 [First, Second, Third, Fourth, Penultimate, Last] range are set, "
                    "restore will be executed every month on the specific week (e.g first week, second "
                    "week, etc ..) on the day specified by --monthly-day parameter."),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::monthlyDay, "monthly-day", "day", Every,
         "Sets the day of the week for recurring incremental backup execution. Value range: "
         "1-7. This parameter can be used only with --frequency-value=Monthly")
        .forRestore("Sets the day of the week for recurring incremental restore execution. Value range: "
                    "1-7. This parameter can be used only with --frequency-value=Monthly")
        .byDefault("1"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::monthlyEvery, "monthly-every", "value", Every,
         "Sets the month for recurring incremental backup execution. Value range: 1-12. This "
         "parameter can be used only with --frequency-value=Monthly")
        .forRestore("Sets the month for recurring incremental restore execution. Value range: 1-12. This "
                    "parameter can be used only with --frequency-value=Monthly")
        .byDefault("1"),
    role(&CommandPlanBase::m_schedule, &ScheduleGroup::monthlyRepeatFrom, "monthly-repeat-from", "value",
         Every,
         "Sets the specific date for recurring incremental backup execution. Value format: "
         "“dd.mm.yyyy”. This parameter can be used only with --frequency-value=Monthly")
        .forRestore("Sets the specific date for recurring incremental restore execution. Value format: "
                    "“dd.mm.yyyy”. This parameter can be used only with --frequency-value=Monthly"),
    option(&CommandPlanBase::m_notificationOption, "notification", "notification", Every,
           "Sets the condition for sending notification email. Possible values: "
           "\"error-only\" (default) (when plan fails), \"on\" (in all cases), \"off\""),
    option(&CommandPlanBase::m_subjectOption, "subject", "subject", Every,
           "Sets the subject of notification email. Available variables for "
           "this parameter:: %COMPUTER_NAME%\t%RESULT%\t%PLAN_NAME%\n"),
    option(&CommandPlanBase::m_storageClassOption, "storage-class", "storageClass", Backups,
           "Sets storage class. Applies for storage account that support storage classes (Amazon AWS, "
           "Azure). Values for Amazon: Standard, StandardIA, Intelligent, OneZoneIA, DeepArchive, Glacier, "
           "GlacierIR. Azure: hot, cool, archive."),
    option(&CommandPlanBase::m_consistencyCheckOption, "consistency-check", "true/false", Backups,
           "Configures the full consistency check execution. Possible values; true (default), false"),
    option(&CommandPlanBase::m_sseOption, "sse", "true/false", Backups,
           "Sets the server-side encryption mode. Applies to Amazon S3 storage "
           "only, Possible values: true, false (default)"),
    option(&CommandPlanBase::m_saveConfigOption, "saveconfig", "true/false", Backups,
           "Saves backup plan configuration to backup storage. Applies to current "
           "backup format only. Possible values: true (default), false"),
    option(&CommandPlanBase::m_blockLevelOption, "block-level", "true/false", Backups,
           "Enables the block-level backup. Applies to the current "
           "backup format only. Possible values: true, false (default)"),
    option(&CommandPlanBase::m_compressionOption, "compression", "true/false", Backups,
           "Enables compression. Possible values: true (default), false"),
    option(&CommandPlanBase::m_encryptionOption, "e,encryption", "true/false", Backups,
           "Enables backup encryption. Possible values: true, false (default)"),
    option(&CommandPlanBase::m_encryptionAlgorithmOption, "encryption-algorithm", "algorithm", Backups,
           "Sets the key length for encryption algorithm (AES). This parameter is used "
           "with encryption enabled. Possible values: aes-128, aes-192, aes-256 "
           "(default). Example: --encryption-algorithm aes-192"),
    option(&CommandPlanBase::m_encryptionPasswordOption, "encryption-password", "encryptionPassword", Backups,
           "Sets the encryption password. This parameter is used with the encryption enabled")
        .unlogged(),
    option(&CommandPlanBase::m_encryptionHintOption, "encryption-hint", "encryptionHint", Backups,
           "Sets the hint for encryption password. This parameter is used with the encryption enabled")
        .unlogged(),
    option(&CommandPlanBase::m_emptyOption, "empty", "true/false", Backups,
           "Enables empty directory backup. Possible values: true, false (default)"),
    option(&CommandPlanBase::m_retentionPolicyOption, "retention-policy", "policy", Backups,
           "Sets the retention policy mode. Possible values: Default(default), Custom"),
    option(&CommandPlanBase::m_nbfRetentionPolicyOption, "nbf-retention-policy", "policy", Backups,
           "Enables retention policy in plans in the new backup "
           "format. Possible values: true, false (default)")
        .byDefault("true"),
    option(&CommandPlanBase::m_keepBackupTypeOption, "keep-backup-type", "type", Backups,
           "Sets the period type for retention policy. This parameter is used with "
           "--nbf-retention-policy. Possible values: Year, Month, Week, Day. Example: "
           "--nbf-retention-policy “true” --keep-backup-type “Week”")
        .byDefault("Day"),
    option(&CommandPlanBase::m_keepBackupNumberOption, "keep-backup-number", "number", Backups,
           "Sets the period for retention policy. This parameter is used with --nbf-retention-policy and "
           "--keep-backup-type parameters. Possible values: 1-999. Example: --nbf-retention-policy “true” "
           "--keep-backup-type “Month” --keep-backup-number “8”")
        .byDefault("1"),
    option(&CommandPlanBase::m_deleteVersionOlderOption, "delete-version-older", "deleteVersionOlder",
           Backups,
           "Enables ‘Delete version older than’ option. This parameter is used with "
           "--delete-version-older-type and--delete-version-older-age "),
    option(&CommandPlanBase::m_deleteVersionOlderAgeOption, "delete-version-older-age", "deleteVersionAge",
           Backups,
           "Sets the period length for the delete version older than parameter. This parameter must be "
           "used with --delete-version-older and --delete-version-older-type parameters. Example: "
           "--delete-version-older-type Week  --delete-version-older-age 2"),
    option(&CommandPlanBase::m_deleteVersionOlderTypeOption, "delete-version-older-type", "type", Backups,
           "Sets the period type for the delete version older than parameter. This parameter is used with "
           "--delete-version-older and --delete-version-older-age parameters. "),
    option(&CommandPlanBase::m_keepLastVersionOption, "keep-last-version", "keepLastVersion", Backups,
           "Enables/disables keeping the last file version on backup storage. Applies "
           "to the current backup format only"),
    option(&CommandPlanBase::m_keepVersionOption, "keep-version", "keepVersion", Backups,
           "Enables keeping the specified number of file versions kept on backup storage. This parameter "
           "cannot be applied to plans in the new backup format."),
    option(&CommandPlanBase::m_keepVersionNumberOption, "keep-version-number", "number", Backups,
           "Sets the numbers of file versions kept on backup storage. The value must be an integer and >0. "
           "This parameter cannot be applied to plans in the new backup format.")
        .byDefault("1"),
    option(&CommandPlanBase::m_deleteLocallyOption, "delete-locally", "true/false", Backups,
           "Enables the delete locally deleted files option. Possible values: true, false (default)"),
    option(&CommandPlanBase::m_deleteLocallyDelayOption, "delete-locally-delay", "delay", Backups,
           "Sets delay for locally deleted files delay. Example: –delete-locally-delay 4 sets the 4-day "
           "delay of deleting files in backup storage that were deleted locally"),
    option(&CommandPlanBase::m_deleteDateTypeOption, "delete-date-type", "type", Backups,
           "Sets the period type for retention policy to count. This parameter is used "
           "with --delete-version-older parameter. Applies to the current backup "
           "format. Possible values: backup-date, modified-date (default)."),
    option(&CommandPlanBase::m_fileMaskTypeOption, "file-mask-type", "type", Backups,
           "Sets the filter type for file mask. Possible values: skip, backup, all(default)."),
    option(&CommandPlanBase::m_fileMaskOption, "file-mask", "mask", Backups,
           "Sets the file mask. Examples: *.bak; *.tmp"),
    option(&CommandPlanBase::m_skipFoldersOption, "skip-folders", "skipFolders", Backups,
           "Skips specified directories. Examples: abc*; xyz*"),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::enable, "full-schedule", "true/false", Backups,
         "Enables the schedule for a full backup. Possible values: true, false."),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::stopHours, "full-stop-auto-hours-value", "hours",
         Backups,
         "Sets the threshold period in hours for a full backup plan execution. Possible "
         "values: integer, range 0-24."),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::stopMinutes, "full-stop-auto-minutes-value",
         "minutes", Backups,
         "Sets the threshold period in minutes for a full backup plan execution. "
         "Possible values: integer, range 0-60."),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::stopSwitch, "full-stop-auto-option", "true/false",
         Backups,
         "Enables the automatic backup plan termination of a full backup. Possible "
         "values: true, false (default)"),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::frequency, "full-frequency-value", "value",
         Backups,
         "Sets the frequency value for the full backup period. Possible values: Daily, Weekly (only "
         "for the new backup format), Monthly (only for the new backup format)"),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::occursAtSwitch, "full-occurs-at-option",
         "true/false", Backups,
         "Enables or disables the ‘occurs at’ schedule setting for a full backup. "
         "Possible values: true, false."),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::occursAtTime, "full-occurs-at-value", "value",
         Backups,
         "Set the date and time for ‘occurs at’ schedule setting for a full backup, This parameter can "
         "be used only with the --full-frequency-value=Daily. Values: Datetime in the “hh:mm” format"),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::occursEverySwitch, "full-occurs-every-option",
         "true/false", Backups,
         "Enables or disables the ‘occurs every’ schedule setting for a full backup. This parameter "
         "can be used only with --full-frequency-value=Daily  Possible values: true, false"),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::occursEveryPeriod, "full-occurs-every-value",
         "value", Backups,
         "Sets the period of full backup execution in minutes. Value range: 1-60. This "
         "parameter can be used with --full-frequency-value=Daily"),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::occursEveryFrom, "full-occurs-every-from", "value",
         Backups,
         "Sets the starting time of recurring full backup execution. Value format: "
         "“hh:mm”. This parameter can be used only with --full-frequency-value=Daily"),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::occursEveryTo, "full-occurs-every-to", "value",
         Backups,
         "Sets the ending time of recurring full backup execution. Value format: "
         "“hh:mm”. This parameter can be used only with --full-frequency-value=Daily"),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::weekDays, "full-week-day-numbers", "numbers",
         Backups,
         "Sets the days of the week for recurring full backup execution. Value range: "
         "1-7. Multiple ays of the week must be separated with commas. This parameter "
         "can be used only with --full-frequency-value=Weekly"),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::monthlyType, "full-monthly-type-value", "value",
         Backups,
         "Sets the type of monthly backup execution. Possible values: 0-6. If 0 is set, backup will be "
         "executed every month on the day specified by --full-monthly-day parameter. If values in 1-6 "
         "[First, Second, Third, Fourth, Penultimate, Last] range are set, backup will be executed "
         "every month on the specific week (e.g first week, second week, etc ..) on the day specified "
         "by --full-monthly-day parameter."),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::monthlyDay, "full-monthly-day", "day", Backups,
         "Sets the day of the week for recurring full backup execution. Value range: "
         "1-7. This parameter can be used only with --full-frequency-value=Monthly")
        .byDefault("1"),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::monthlyEvery, "full-monthly-every", "value",
         Backups,
         "Sets the month for recurring full backup execution. Value range: 1-12. This "
         "parameter can be used only with --full-frequency-value=Monthly")
        .byDefault("1"),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::monthlyRepeatFrom, "full-monthly-repeat-from",
         "date", Backups,
         "Sets the specific date for recurring full backup execution. Value format: “dd.mm.yyyy”. This "
         "parameter can be used only with --full-frequency-value=Monthly"),
    // A forced full backup never runs once at a date: these are offered by no command.
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::specificDateSwitch, "full-specific-date-option",
         "true/false", Nobody,
         "Runs the plan on a specific date. Applies to the current backup format only. "
         "Possible values: true, false (default)"),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::specificDate, "full-specific-date-value", "date",
         Nobody,
         "Runs backup plan on specific date and time. Applies to the current backup "
         "format only. Example: --specific-date-value “03.04.2022 14:05”"),
    role(&CommandPlanBase::m_fullSchedule, &ScheduleGroup::recurringSwitch, "full-use-recurring-option",
         "true/false", Nobody,
         "Enables or disables the recurring schedule. Possible values: true, false (default)"),
    option(&CommandPlanBase::m_detailedReportOption, "detailed-report", "true/false", Backups,
           "Generates the detailed report of the backup plan "
           "execution. Possible values: true, false (default)"),
    option(&CommandPlanBase::m_excludeOption, "exclude", "excludeFiles", Backups,
           "Excludes files and directories from backup dataset. Repeatable parameter. "
           "Example: --exclude “path1” --exclude “path2” --exclude “path3”"),
    option(&CommandPlanBase::m_hiddenOption, "hidden", "true/false", Backups,
           "Disables/enables system and hidden file backup. Possible values: "
           "false, true (default, hidden files will be not backed up)"),
    option(&CommandPlanBase::m_skipInUseOption, "skip-in-use", "true/false", Backups,
           "Disables/enables files in use backup. Possible values: true, "
           "false (default, files in use will be backed up)"),
    option(&CommandPlanBase::m_preActionEnabledOption, "pre-action-enabled", "true/false", Backups,
           "Enables the execution of a pre-backup action. Possible values: true, false (default)"),
    option(&CommandPlanBase::m_preActionCommandOption, "pre-action-command", "command", Backups,
           "Sets the path to the script to be executed before the backup. The path must match one of the "
           "formats: “\\“path/to/file\\” arg1 arg2” or '\"/path/to/file\" arg1 arg2'."),
    option(&CommandPlanBase::m_preActionExitOnFailOption, "pre-action-exitonfail", "true/false", Backups,
           "Sets the condition of the pre-backup action. Possible values: true, false. If the value is set "
           "as “true”, a backup plan is not executed if a pre-backup action fails. If the value is set "
           "“false”, backup plan is executed regardless of the pre-backup action result."),
    option(&CommandPlanBase::m_postActionEnabledOption, "post-action-enabled", "true/false", Backups,
           "Enables the execution of a post-backup action. Possible values: true, false (default)"),
    option(&CommandPlanBase::m_postActionCommandOption, "post-action-command", "command", Backups,
           "Sets the path to the script to be executed after the backup. The path must match one of the "
           "formats: “\\“path/to/file\\” arg1 arg2” or '\"/path/to/file\" arg1 arg2'."),
    option(&CommandPlanBase::m_postActionRunOnFailOption, "post-action-runonfail", "true/false", Backups,
           "Sets the condition of the post-backup action. Possible values: true, false. If the value is "
           "set as “false”, a post-backup action is not executed if a backup plan fails. If the value is "
           "set “true”, post-backup action is executed regardless of the backup plan result."),
    option(&CommandPlanBase::m_latestVersionOption, "latest-version", "", Restores,
           "Restores the latest version"),
    option(&CommandPlanBase::m_restorePointOption, "restore-point", "restorePoint", Restores,
           "Restore point. Display format: dd.mm.yyyy hh:mm Or mm/dd/yy hh:mm AP"),
    option(&CommandPlanBase::m_restoreLocationOption, "restore-location", "location", Restores,
           "Sets the path to restore"),
    option(&CommandPlanBase::m_overwriteFilesOption, "overwrite-files", "true/false", Restores,
           "Overwrite existing files upon restore. Possible values: true/false "),
    option(&CommandPlanBase::m_restoreNewFilesOption, "restore-new-files", "files", Restores,
           "Enables or disables the restore new files only option. Possible values: true, false."),
    option(&CommandPlanBase::m_decryptionPasswordOption, "decryption-password", "password", Restores,
           "Sets password for encrypted backups to decrypt them upon restore")
        .unlogged(),
    option(&CommandPlanBase::m_glacierRetrievalRateOption, "glacier-retrieval-rate", "mode", Restores,
           "Sets retrieval mode (Expedited, Standard, Bulk, Skip) from long-term "
           "storage classes. Applies to Amazon S3 storage only"),
    option(&CommandPlanBase::m_restoreOnceOption, "restore-once", "true/false", Restores,
           "Sets the restore mode for the restore plan. Possible values: true, false (default). If a value "
           "is set as “true”, restore is executed only once, the plan is not saved. If the value is set as "
           "“false”, the restore plan configuration is saved"),
    option(&CommandPlanBase::m_bunchOption, "bunch", "Bunch", Restores,
           "Bunch (backup plan)  ID or plan name. Applies to the new backup format only"),
    option(&CommandPlanBase::m_restoreDeletedFilesOption, "restore-deleted-files", "true/false", Restores,
           "Restore files that had been deleted at the source location prior to the "
           "backup. true(default, always true for legacy restore format), false."),
};

// Finds the row of an option by the identity of its member, not by its name, so renaming an option
// on the command line needs a change in the table alone. A plain option is looked up with null for
// group and role, a schedule part with null for member. The reference stays valid for the life of
// the program, since the table is static.
const PlanOptionRow& CommandPlanBase::rowOf(const QCommandLineOption CommandPlanBase::*member,
                                            const ScheduleGroup CommandPlanBase::*group,
                                            QCommandLineOption ScheduleGroup::*role) {
    // A linear scan is enough here: it runs once for each option built. If two rows had the same
    // key, the first would be used for building, but registerOptions would still visit both and
    // register the same object twice.
    for (const PlanOptionRow& row : s_optionRows) {
        // All three pointers have to agree. Null pointers to members compare equal, so the unused
        // parts of the key match by themselves. Without the group test, a search for a part of
        // m_fullSchedule would stop at the m_schedule row with the same role, which stands earlier
        // in the table.
        if (row.member == member && row.group == group && row.role == role)
            return row;
    }
    // qFatal logs the message and ends the program, so there is no return after it. The failure
    // shows up as soon as the option is built, on any command that builds it, and not only when a
    // user types it.
    qFatal("A plan option without its row in the option table");
}

// Turns a row into a finished option. The translation happens in this call and the result is
// stored in the option, so a translator has to be installed before the command is constructed; one
// installed later does not change the help text.
QCommandLineOption CommandPlanBase::built(const PlanOptionRow& row, PlanType planType) {
    // Falls back to the shared text when a restore has none of its own. For RestorePlan,
    // “specific-date-value” gives “Runs restore plan on…”, while “schedule” has no restore text
    // and reads the same for both kinds.
    const char* help = planType == RestorePlan && row.restoreHelp ? row.restoreHelp : row.help;
    // “n,name” splits into “n” and “name”, so the user can type -n or --name; a text without a
    // comma gives a list with one name. The order is kept, so names() later returns the short name
    // first.
    return QCommandLineOption(QString::fromLatin1(row.names).split(QLatin1Char(',')), tr(help),
                              QString::fromLatin1(row.valueName), QString::fromLatin1(row.defaultValue));
}

// Builds a plain option from its row. The pointer to member serves only as a search key and is
// never followed, so the function may be used to initialise the very member it names.
QCommandLineOption CommandPlanBase::planOption(const QCommandLineOption CommandPlanBase::*member) {
    // The plan type matters only for choosing a restore text, and no plain row has one, so a fixed
    // BackupPlan gives the right help for restore commands too. A plain row that gained a
    // forRestore() text would need the real plan type passed in here.
    return built(rowOf(member, nullptr, nullptr), BackupPlan);
}

// Builds all the options of one schedule group, whether or not the command will register them.
// Which of them the user can type is decided later by the takenBy masks. As in planOption, `group`
// is only a key, so the group being initialised is not read.
CommandPlanBase::ScheduleGroup CommandPlanBase::scheduleGroup(const ScheduleGroup CommandPlanBase::*group,
                                                              PlanType planType) {
    // Fixes the group and the plan type so that the list below has to vary only the role. Both are
    // captured by value, and the lambda does not outlive this call.
    const auto part = [group, planType](QCommandLineOption ScheduleGroup::*role) {
        return built(rowOf(nullptr, group, role), planType);
    };
    // The parts are matched to the members of ScheduleGroup by position, so this list must follow
    // their declaration order. All parts have the same type, so swapping two lines would still
    // compile and would put, say, the hours option where the minutes are expected. The order of
    // the table rows does not matter here: the full schedule lists its stop hours and minutes
    // before the stop switch and is still built correctly.
    return ScheduleGroup{part(&ScheduleGroup::enable),
                         part(&ScheduleGroup::specificDateSwitch),
                         part(&ScheduleGroup::specificDate),
                         part(&ScheduleGroup::stopSwitch),
                         part(&ScheduleGroup::stopHours),
                         part(&ScheduleGroup::stopMinutes),
                         part(&ScheduleGroup::recurringSwitch),
                         part(&ScheduleGroup::frequency),
                         part(&ScheduleGroup::occursAtSwitch),
                         part(&ScheduleGroup::occursAtTime),
                         part(&ScheduleGroup::occursEverySwitch),
                         part(&ScheduleGroup::occursEveryPeriod),
                         part(&ScheduleGroup::occursEveryFrom),
                         part(&ScheduleGroup::occursEveryTo),
                         part(&ScheduleGroup::weekDays),
                         part(&ScheduleGroup::monthlyType),
                         part(&ScheduleGroup::monthlyDay),
                         part(&ScheduleGroup::monthlyEvery),
                         part(&ScheduleGroup::monthlyRepeatFrom)};
}

// Offers the parser the options this command takes, in table order. Names are added to
// m_registered without clearing it first, so the method is meant to run once for each command
// object.
void CommandPlanBase::registerOptions() {
    // Worked out once, since the action and plan type do not change during the loop. Exactly one
    // bit is set, so the test below is true only if the row lists this very command.
    const unsigned command = commandBit(m_actionType, m_planType);
    for (const PlanOptionRow& row : s_optionRows) {
        // For a command that creates a backup, “f,format” passes because its mask is
        // CreateBackups, “i,id” is skipped because it has only the edit bits, and rows marked
        // Nobody are skipped for every command. Skipped options still exist as members, but the
        // parser does not learn their names.
        if (!(row.takenBy & command))
            continue;
        // Binds to the option object held by this command and does not copy it or build a new one,
        // so what is registered is the same object that the command later asks the parser about.
        // For a schedule row the group is resolved on the command first, and then the role on that
        // group.
        const QCommandLineOption& option = row.member ? this->*row.member : (this->*row.group).*row.role;
        // Has to be tested before the call below, which knows only logged or not logged. A
        // ParserOnly row reaching it would pass false and be registered as a secret.
        if (row.logging == Logging::ParserOnly)
            addParserOption(option);
        else
            addOption(option, row.logging == Logging::Logged);
        // Records all the names of the option, aliases included: the “e,encryption” row adds both
        // “e” and “encryption”. It runs after either kind of registration, so parser-only options
        // are recorded too, while rows skipped above leave no trace.
        m_registered += option.names();
    }
}

} // namespace ZUN::CLI
