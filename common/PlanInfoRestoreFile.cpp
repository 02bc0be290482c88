/*
 * Writes the details of a file restore plan by appending to the common lines of
 * PlanInfo::summary(). Some lines depend on others: the moment appears only for a point-in-time
 * restore, the destination only when files do not go back to their original location. Schedules
 * use the static helpers of the base class.
 */
#include "common/PlanInfoRestoreFile.h"

#include "platform/plan/RestoreFile.h"

#include <QLocale>

namespace ZUN::CLI {

using ZUN::Info::Plan::RestoreFile;

// The base class and restorePlan share the same plan, so both are null together and summary() is
// then empty.
PlanInfoRestoreFile::PlanInfoRestoreFile(QSharedPointer<const RestoreFile> plan)
    : PlanInfo(plan)
    , restorePlan(plan) {}

QString PlanInfoRestoreFile::summary() const {
    if (!restorePlan)
        return QString();
    const RestoreFile& restore = *restorePlan;

    QString text = PlanInfo::summary();
    if (!restore.restoreItems().isEmpty())
        text += list(QStringLiteral("Restore items:"), restore.restoreItems());
    text += line(QStringLiteral("Restore type         : "),
                 RestoreFile::RestoretTypeString(restore.restoreType()));
    // The moment has a meaning for this restore type only, so other types get no such line.
    if (restore.restoreType() == RestoreFile::PointInTime)
        text += line(QStringLiteral("PointInTime  : "),
                     QLocale::system().toString(restore.pointInTime(), QLocale::ShortFormat));
    text += line(QStringLiteral("Restore to original location: "),
                 boolToString(restore.restoreToOriginalLocation()));
    if (!restore.restoreToOriginalLocation())
        text += line(QStringLiteral("Restore destination  : "), restore.destination());
    // Only emptiness is tested, so the password itself never enters the text.
    text += restore.encryptionPassword().isEmpty()
                ? QStringLiteral("Encryption password  : Is not specified!\n")
                : QStringLiteral("Encryption password  : Specified.\n");
    text += line(QStringLiteral("Only new files       : "), boolToString(restore.onlyNewFiles()));
    text += line(QStringLiteral("Skip existing files  : "), boolToString(restore.skipExistingFiles()));
    text += line(QStringLiteral("Schedule             : "), scheduleInfo(restore.schedule()));
    text += line(QStringLiteral("Run missed plan      : "), boolToString(restore.runMuissedPlan()));
    text += line(QStringLiteral("Stop plan after      : "), stopAfter(restore.schedule()));
    return text;
}

} // namespace ZUN::CLI
