#pragma once

namespace ZUN::Info::Plan::Defaults {

// What a new plan holds for each setting its maker leaves alone: the values the plan commands' help
// screens name as the default, so that a plan made without an option is the plan the help promises.
// The plan classes take their initial values from here and nowhere else.

// Backup plans.
constexpr bool UseCompression = true;
constexpr bool SavePlanInCloud = true;
constexpr bool UseDifferentialUpload = false;
constexpr bool ExcludeSystemAndHidden = true;
constexpr bool SkipInUseFiles = false;
constexpr bool BackupEmptyFolders = false;
constexpr bool PreActionTerminatesOnFailure = true;
constexpr bool PostActionRunsOnBackupFailure = false;

// Every plan.
constexpr bool UseConsistencyCheck = true;
constexpr bool SyncBeforeRun = false;
constexpr bool RunMissedPlan = false;
// Notification::Type ErrorOnly: a report when a run fails.
constexpr int NotificationType = 2;
constexpr bool GenerateDetailedReport = false;

// Restore plans.
constexpr bool SkipExistingFiles = true;
constexpr bool OnlyNewFiles = true;
constexpr bool RestoreDeletedFiles = true;
constexpr bool RestoreToOriginalLocation = true;

} // namespace ZUN::Info::Plan::Defaults

namespace ZUN::Info::Plan::Stored {

// What a stored plan file means by a key it does not hold. Older and hand-made files leave keys
// out, and each such file must keep reading as it always has, whatever a new plan starts with: so
// the plan readers fall back on these values, never on the defaults above.

// Backup plans.
constexpr bool UseCompression = false;
constexpr bool SavePlanInCloud = false;
constexpr bool UseDifferentialUpload = false;
constexpr bool ExcludeSystemAndHidden = false;
constexpr bool SkipInUseFiles = false;
constexpr bool BackupEmptyFolders = false;
constexpr bool PreActionTerminatesOnFailure = false;
constexpr bool PostActionRunsOnBackupFailure = false;

// Every plan.
constexpr bool UseConsistencyCheck = false;
constexpr bool SyncBeforeRun = false;
constexpr bool RunMissedPlan = false;
// Notification::Type Off: no report.
constexpr int NotificationType = 0;
constexpr bool GenerateDetailedReport = false;

// Restore plans.
constexpr bool SkipExistingFiles = true;
constexpr bool OnlyNewFiles = false;
constexpr bool RestoreDeletedFiles = false;
constexpr bool RestoreToOriginalLocation = true;

} // namespace ZUN::Info::Plan::Stored
