#pragma once

#include <QMultiHash>
#include <QString>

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
inline const QString PlanName = QStringLiteral("-n");
inline const QString AccountName = QStringLiteral("-a");
inline const QString SyncBeforeRun = QStringLiteral("-sy");
inline const QString IncludeItem = QStringLiteral("-f");
inline const QString ExcludeItem = QStringLiteral("-ef");
inline const QString ExcludeSystem = QStringLiteral("-es");
inline const QString IncludeFileMask = QStringLiteral("-ifm");
inline const QString ExcludeFileMask = QStringLiteral("-efm");
inline const QString SkipFolders = QStringLiteral("-skipFolders");
inline const QString BackupEmptyFolders = QStringLiteral("-bef");
inline const QString UseSSE = QStringLiteral("-sse");
inline const QString UseSIA = QStringLiteral("-standardia");
inline const QString UseOneZoneIA = QStringLiteral("-onezoneia");
inline const QString AmazonStorageClass = QStringLiteral("-amazonStorageClass");
inline const QString AzureBlobTier = QStringLiteral("-azureBlobTier");
inline const QString UseS3Accelerate = QStringLiteral("-sta");
inline const QString UseCompression = QStringLiteral("-c");
inline const QString EncryptionAlg = QStringLiteral("-ea");
inline const QString EncryptionPass = QStringLiteral("-ep");
inline const QString BlockLevelBackup = QStringLiteral("-useBlockLevelBackup");
inline const QString SavePlanToCloud = QStringLiteral("-sp");

namespace RetentionPolicy {
inline const QString UseDefaultRetention = QStringLiteral("-rd");
inline const QString Purge = QStringLiteral("-purge");
inline const QString PurgeBy = QStringLiteral("-purgeBy");
inline const QString DeleteLastVersion = QStringLiteral("-dlv");
inline const QString KeepLastVersion = QStringLiteral("-keeplastversion");
inline const QString KeepNumberOfVersions = QStringLiteral("-keep");
inline const QString DeleteLocallyDeleted = QStringLiteral("-dl");
inline const QString DeleteLocallyDeletedDelay = QStringLiteral("-dld");
} // namespace RetentionPolicy

namespace Schedule {
inline const QString Enable = QStringLiteral("-en");
inline const QString Every = QStringLiteral("-every");
inline const QString WorkTime = QStringLiteral("-worktime");
inline const QString RecurrencePeriod = QStringLiteral("-recurrenceperiod");
inline const QString At = QStringLiteral("-at");
inline const QString Day = QStringLiteral("-day");
inline const QString WeekDay = QStringLiteral("-weekday");
inline const QString WeekNumber = QStringLiteral("-weeknumber");
inline const QString RepeatEvery = QStringLiteral("-repeatevery");
inline const QString RepeatFrom = QStringLiteral("-repeatfrom");
inline const QString ForceStop = QStringLiteral("-forcestop");
inline const QString RunMissed = QStringLiteral("-runmissed");
// The words of -every and -everyFull.
namespace RecurringType {
inline const QString Day = QStringLiteral("day");
inline const QString Week = QStringLiteral("week");
inline const QString Month = QStringLiteral("month");
inline const QString DayOfManth = QStringLiteral("dayofmonth");
} // namespace RecurringType
} // namespace Schedule

namespace ScheduleFull {
inline const QString Enable = QStringLiteral("-enFull");
inline const QString Every = QStringLiteral("-everyFull");
inline const QString WorkTime = QStringLiteral("-worktimeFull");
inline const QString RecurrencePeriod = QStringLiteral("-recurrenceperiodFull");
inline const QString At = QStringLiteral("-atFull");
inline const QString Day = QStringLiteral("-dayFull");
inline const QString WeekDay = QStringLiteral("-weekdayFull");
inline const QString WeekNumber = QStringLiteral("-weeknumberFull");
inline const QString RepeatEvery = QStringLiteral("-repeateveryFull");
inline const QString RepeatFrom = QStringLiteral("-repeatfromFull");
inline const QString ForceStop = QStringLiteral("-forcestopFull");
inline const QString ForceRun = QStringLiteral("-forceFull");
} // namespace ScheduleFull

namespace Notification {
inline const QString Enable = QStringLiteral("-notification");
inline const QString Subject = QStringLiteral("-subject");
inline const QString DetailedReport = QStringLiteral("-detailedReport");
} // namespace Notification

namespace Actions {
namespace PreAction {
inline const QString Enable = QStringLiteral("-preAction");
inline const QString Path = QStringLiteral("-preActionPath");
inline const QString ExitOnFail = QStringLiteral("-preActionExitOnFail");
} // namespace PreAction
namespace PostAction {
inline const QString Enable = QStringLiteral("-postAction");
inline const QString Path = QStringLiteral("-postActionPath");
inline const QString RunOnFail = QStringLiteral("-postActionRunOnFail");
} // namespace PostAction
} // namespace Actions

} // namespace ParseCommand::BackupPlan
