#pragma once

#include "definitions/TextConstant.h"

#include <QMultiHash>

#include <functional>

namespace zun::PARSER {
class commands_parser;
}

// The keys of the value table that the plan create and edit commands fill while they parse and
// that the plan modifiers read. The numbers stay inside one run; nothing stores them.
namespace Options {
enum : int {
    PlanName,
    AccountName,
    SyncBeforeRun,
    IncludeItem,
    ExcludeItem,
    ExcludeSystem,
    IncludeFileMask,
    ExcludeFileMask,
    SkipFolders,
    BackupEmptyFolders,
    UseSSE,
    UseSIA,
    UseOneZoneIA,
    AmazonStorageClass,
    AzureBlobTier,
    UseS3Accelerate,
    UseCompression,
    EncryptionAlg,
    EncryptionPass,
    BlockLevelBackup,
    SavePlanToCloud,
    UseDefaultRetention,
    Purge,
    PurgeBy,
    DeleteLastVersion,
    KeepLastVersion,
    KeepNumberOfVersions,
    DeleteLocallyDeleted,
    DeleteLocallyDeletedDelay,
    ScheduleEnable,
    ScheduleEvery,
    ScheduleWorkTime,
    ScheduleRecurrencePeriod,
    ScheduleAt,
    ScheduleDay,
    ScheduleWeekDay,
    ScheduleWeekNumber,
    ScheduleRepeatEvery,
    ScheduleRepeatFrom,
    ScheduleForceStop,
    ScheduleRunMissed,
    ScheduleFullEnable,
    ScheduleFullEvery,
    ScheduleFullWorkTime,
    ScheduleFullRecurrencePeriod,
    ScheduleFullAt,
    ScheduleFullDay,
    ScheduleFullWeekDay,
    ScheduleFullWeekNumber,
    ScheduleFullRepeatEvery,
    ScheduleFullRepeatFrom,
    ScheduleFullForceStop,
    ScheduleFullForceRun,
    NotificationEnable,
    NotificationSubject,
    NotificationDetailedReport,
    PreActionEnable,
    PreActionPath,
    PreActionExitOnFail,
    PostActionEnable,
    PostActionPath,
    PostActionRunOnFail,
    RestoreItem,
    RestoreVolume,
    RestoreType,
    PointInTime,
    SkipExisting,
    OriginalLocation,
    Destination,
    OnlyNewFiles,
    GlacierRestoreType
};

// Option key to every value given for it; a repeated option adds an item, so value() is the one
// given last and values() lists them all, the last first.
using ValueTable = QMultiHash<int, QString>;

// A setter that files each value it gets under the key.
std::function<void(QString)> saveTo(ValueTable& values, int key);

// Registers the words of the backup-plan commands as top-level value options of the parser. The
// edit form takes the new name with -nn; its -h and -n come from registerEditSelection.
void registerBackupPlanOptions(zun::PARSER::commands_parser& parser, ValueTable& values, bool isEdit);
// The same for the restore-plan commands. The edit form has no -en, -forceStop and -runMissed;
// -grt exists in standalone mode only.
void registerRestorePlanOptions(zun::PARSER::commands_parser& parser, ValueTable& values, bool isEdit);
// The edit commands' -h flag, and their -n, which names the plan to edit: the command reads it
// before parsing, so the parser only consumes it.
void registerEditSelection(zun::PARSER::commands_parser& parser, bool& help);

} // namespace Options

// The option words of the backup-plan commands, shared with their help text.
namespace ParseCommand::BackupPlan {
ZUN_TEXT(PlanName, QStringLiteral("-n"));
ZUN_TEXT(AccountName, QStringLiteral("-a"));
ZUN_TEXT(SyncBeforeRun, QStringLiteral("-sy"));
ZUN_TEXT(IncludeItem, QStringLiteral("-f"));
ZUN_TEXT(ExcludeItem, QStringLiteral("-ef"));
ZUN_TEXT(ExcludeSystem, QStringLiteral("-es"));
ZUN_TEXT(IncludeFileMask, QStringLiteral("-ifm"));
ZUN_TEXT(ExcludeFileMask, QStringLiteral("-efm"));
ZUN_TEXT(SkipFolders, QStringLiteral("-skipFolders"));
ZUN_TEXT(BackupEmptyFolders, QStringLiteral("-bef"));
ZUN_TEXT(UseSSE, QStringLiteral("-sse"));
ZUN_TEXT(UseSIA, QStringLiteral("-standardia"));
ZUN_TEXT(UseOneZoneIA, QStringLiteral("-onezoneia"));
ZUN_TEXT(AmazonStorageClass, QStringLiteral("-amazonStorageClass"));
ZUN_TEXT(AzureBlobTier, QStringLiteral("-azureBlobTier"));
ZUN_TEXT(UseS3Accelerate, QStringLiteral("-sta"));
ZUN_TEXT(UseCompression, QStringLiteral("-c"));
ZUN_TEXT(EncryptionAlg, QStringLiteral("-ea"));
ZUN_TEXT(EncryptionPass, QStringLiteral("-ep"));
ZUN_TEXT(BlockLevelBackup, QStringLiteral("-useBlockLevelBackup"));
ZUN_TEXT(SavePlanToCloud, QStringLiteral("-sp"));

namespace RetentionPolicy {
ZUN_TEXT(UseDefaultRetention, QStringLiteral("-rd"));
ZUN_TEXT(Purge, QStringLiteral("-purge"));
ZUN_TEXT(PurgeBy, QStringLiteral("-purgeBy"));
ZUN_TEXT(DeleteLastVersion, QStringLiteral("-dlv"));
ZUN_TEXT(KeepLastVersion, QStringLiteral("-keeplastversion"));
ZUN_TEXT(KeepNumberOfVersions, QStringLiteral("-keep"));
ZUN_TEXT(DeleteLocallyDeleted, QStringLiteral("-dl"));
ZUN_TEXT(DeleteLocallyDeletedDelay, QStringLiteral("-dld"));
} // namespace RetentionPolicy

namespace Schedule {
ZUN_TEXT(Enable, QStringLiteral("-en"));
ZUN_TEXT(Every, QStringLiteral("-every"));
ZUN_TEXT(WorkTime, QStringLiteral("-worktime"));
ZUN_TEXT(RecurrencePeriod, QStringLiteral("-recurrenceperiod"));
ZUN_TEXT(At, QStringLiteral("-at"));
ZUN_TEXT(Day, QStringLiteral("-day"));
ZUN_TEXT(WeekDay, QStringLiteral("-weekday"));
ZUN_TEXT(WeekNumber, QStringLiteral("-weeknumber"));
ZUN_TEXT(RepeatEvery, QStringLiteral("-repeatevery"));
ZUN_TEXT(RepeatFrom, QStringLiteral("-repeatfrom"));
ZUN_TEXT(ForceStop, QStringLiteral("-forcestop"));
ZUN_TEXT(RunMissed, QStringLiteral("-runmissed"));
// The words of -every and -everyFull.
namespace RecurringType {
ZUN_TEXT(Day, QStringLiteral("day"));
ZUN_TEXT(Week, QStringLiteral("week"));
ZUN_TEXT(Month, QStringLiteral("month"));
ZUN_TEXT(DayOfManth, QStringLiteral("dayofmonth"));
} // namespace RecurringType
} // namespace Schedule

namespace ScheduleFull {
ZUN_TEXT(Enable, QStringLiteral("-enFull"));
ZUN_TEXT(Every, QStringLiteral("-everyFull"));
ZUN_TEXT(WorkTime, QStringLiteral("-worktimeFull"));
ZUN_TEXT(RecurrencePeriod, QStringLiteral("-recurrenceperiodFull"));
ZUN_TEXT(At, QStringLiteral("-atFull"));
ZUN_TEXT(Day, QStringLiteral("-dayFull"));
ZUN_TEXT(WeekDay, QStringLiteral("-weekdayFull"));
ZUN_TEXT(WeekNumber, QStringLiteral("-weeknumberFull"));
ZUN_TEXT(RepeatEvery, QStringLiteral("-repeateveryFull"));
ZUN_TEXT(RepeatFrom, QStringLiteral("-repeatfromFull"));
ZUN_TEXT(ForceStop, QStringLiteral("-forcestopFull"));
ZUN_TEXT(ForceRun, QStringLiteral("-forceFull"));
} // namespace ScheduleFull

namespace Notification {
ZUN_TEXT(Enable, QStringLiteral("-notification"));
ZUN_TEXT(Subject, QStringLiteral("-subject"));
ZUN_TEXT(DetailedReport, QStringLiteral("-detailedReport"));
} // namespace Notification

namespace Actions {
namespace PreAction {
ZUN_TEXT(Enable, QStringLiteral("-preAction"));
ZUN_TEXT(Path, QStringLiteral("-preActionPath"));
ZUN_TEXT(ExitOnFail, QStringLiteral("-preActionExitOnFail"));
} // namespace PreAction
namespace PostAction {
ZUN_TEXT(Enable, QStringLiteral("-postAction"));
ZUN_TEXT(Path, QStringLiteral("-postActionPath"));
ZUN_TEXT(RunOnFail, QStringLiteral("-postActionRunOnFail"));
} // namespace PostAction
} // namespace Actions

} // namespace ParseCommand::BackupPlan
