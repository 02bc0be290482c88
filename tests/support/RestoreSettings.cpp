#include "RestoreSettings.h"

#include "platform/plan/RestoreFile.h"

namespace RestoreSettings {

QMap<QString, QString> describe(const ZUN::Info::Plan::RestoreFile& plan) {
    const auto yes = [](bool on) { return QString(on ? "yes" : "no"); };
    return {{"items", plan.restoreItems().join('|')},
            {"accelerate", yes(plan.storageInfo().useS3Accelerated())},
            {"delete", QString::number(plan.deletePlan())},
            {"encryption", yes(plan.useEncryption())},
            {"password", plan.encryptionPassword()},
            {"type", QString::number(plan.restoreType())},
            {"moment", plan.pointInTime().toString(Qt::ISODate)},
            {"original", yes(plan.restoreToOriginalLocation())},
            {"destination", plan.destination()},
            {"skip", yes(plan.skipExistingFiles())},
            {"onlyNew", yes(plan.onlyNewFiles())},
            {"glacier", QString::number(plan.storageInfo().type())}};
}

} // namespace RestoreSettings
