#pragma once

#include <QString>

namespace Outputs {

// What the help screens of the plan create and edit commands may offer: the product's mode and
// the provider's branding decide which options a user can change. An option the provider hides is
// neither in the usage line nor in the option lines.
struct PlanHelpOffer {
    bool standalone = true;
    bool storageClassVisible = true;
    // A storage class word; the class it names is marked as the default.
    QString storageClassDefault;
    bool sseVisible = true;
    bool sseDefault = true;
    bool accelerationVisible = true;
    bool accelerationDefault = true;
    bool compressionVisible = true;
    bool compressionDefault = true;
    bool encryptionVisible = true;

    // The offer of this run, from the mode and the branding values.
    static PlanHelpOffer current();
};

// The addBackupPlan screen, or the editBackupPlan one with `edit`.
QString backupPlanScreen(const PlanHelpOffer& offer, bool edit);
// The addRestorePlan screen, or the editRestorePlan one with `edit`.
QString restorePlanScreen(const PlanHelpOffer& offer, bool edit);

} // namespace Outputs
