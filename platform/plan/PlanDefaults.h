#pragma once

namespace ZUN::Info::Plan::Defaults {

// One row a setting with two meanings side by side:
// - newPlan: what a new plan holds when its maker leaves the setting alone, the value the plan
//   commands' help screens name as the default, so that a plan made without an option is the plan
//   the help promises. The plan classes take their initial values from here and nowhere else.
// - missingKey: what a stored plan file means by a key it does not hold. Older and hand-made files
//   leave keys out, and each such file must keep reading as it always has, whatever a new plan
//   starts with: so the plan readers fall back on this value, never on newPlan.
template <typename T> struct Setting {
    T newPlan;
    T missingKey;
};

using Flag = Setting<bool>;

// Backup plans.
constexpr Flag UseCompression{true, false};
constexpr Flag SavePlanInCloud{true, false};
constexpr Flag UseDifferentialUpload{false, false};
constexpr Flag ExcludeSystemAndHidden{true, false};
constexpr Flag SkipInUseFiles{false, false};
constexpr Flag BackupEmptyFolders{false, false};
constexpr Flag PreActionTerminatesOnFailure{true, false};
constexpr Flag PostActionRunsOnBackupFailure{false, false};

// Every plan.
constexpr Flag UseConsistencyCheck{true, false};
constexpr Flag SyncBeforeRun{false, false};
constexpr Flag RunMissedPlan{false, false};
// Notification::Type: ErrorOnly (2), a report when a run fails, for a new plan; Off (0), no report,
// for a stored file without the key.
constexpr Setting<int> NotificationType{2, 0};
constexpr Flag GenerateDetailedReport{false, false};

// Restore plans.
constexpr Flag SkipExistingFiles{true, true};
constexpr Flag OnlyNewFiles{true, false};
constexpr Flag RestoreDeletedFiles{true, false};
constexpr Flag RestoreToOriginalLocation{true, true};

} // namespace ZUN::Info::Plan::Defaults
