/*
 * Applies the retention options to the plan's RetentionPolicy, from the choice of default or
 * custom policy through purge age and version count to the handling of locally deleted files. The
 * order matters: purge options override the default-policy switch, and the purge date must be
 * settled before setKeepLastVersion checks against it. m_failed stays raised until the last option
 * is accepted, so any early return fails the step.
 */
#include "cli-classic/plan/BackupPlanModifier.h"

#include "platform/plan/BackupFile.h"

#include <QObject>

namespace {
using RetentionPolicy = ZUN::Info::Plan::Backup::RetentionPolicy;

// The unit words of -purge; the longer words first, so that "3month" is read with "month".
const QList<QPair<QString, RetentionPolicy::AgeType>> ageUnits{
    {QStringLiteral("month"), RetentionPolicy::Month}, {QStringLiteral("week"), RetentionPolicy::Week},
    {QStringLiteral("day"), RetentionPolicy::Day},     {QStringLiteral("m"), RetentionPolicy::Month},
    {QStringLiteral("w"), RetentionPolicy::Week},      {QStringLiteral("d"), RetentionPolicy::Day}};

// A count of versions, days or periods: a whole number that is not negative.
bool readCount(const QString& text, int* count) {
    // The result must be checked before count is used, because count is written even on refusal:
    // "x" leaves 0 and "-1" leaves -1. Numbers too large for an int are refused as well.
    bool ok = false;
    *count = text.toInt(&ok);
    return ok && *count >= 0;
}
} // namespace

void BackupPlanModifier::initRetentionPolicy() {
    m_failed = true;
    RetentionPolicy& policy = m_backupPlan.retentionPolicy();

    if (!value(Options::UseDefaultRetention).isEmpty()) {
        bool useDefault = policy.type() == RetentionPolicy::DefaultPolicy;
        if (!ZUN::CLI::CommonHelpers::readYesNo(value(Options::UseDefaultRetention), &useDefault))
            return;
        policy.setType(useDefault ? RetentionPolicy::DefaultPolicy : RetentionPolicy::CustomPolicy);
    }
    const QString purge = value(Options::Purge).toLower();
    const QString keep = value(Options::KeepNumberOfVersions).toLower();
    // Giving either option selects the custom policy, even after a "yes" to the default one, since
    // this runs later.
    if (!purge.isEmpty() || !keep.isEmpty())
        policy.setType(RetentionPolicy::CustomPolicy);

    if (!purge.isEmpty()) {
        if (purge == QLatin1String("no")) {
            policy.setUseDeleteOlder(false);
        } else {
            int count = -1;
            bool read = false;
            for (const auto& unit : ageUnits) {
                if (!purge.endsWith(unit.first))
                    continue;
                // What stands before the unit is the count: "3month" gives 3 and Month, "2w" gives
                // 2 and Week.
                read = readCount(purge.left(purge.size() - unit.first.size()), &count);
                if (read) {
                    policy.setUseDeleteOlder(true);
                    policy.setDeleteFileAge(RetentionPolicy::FileAge(count, unit.second));
                }
                break;
            }
            // Two cases end here: no unit matched, as in "5", or the count before the unit was
            // bad, as in "xweek". "0d" is accepted.
            if (!read) {
                print(QObject::tr("Wrong purge period specified\n"));
                return;
            }
        }
    }

    const QString purgeBy = value(Options::PurgeBy).toLower();
    if (!purgeBy.isEmpty()) {
        if (purgeBy == QLatin1String("modifieddate")) {
            policy.setUseBackupDate(false);
        } else if (purgeBy == QLatin1String("backupdate")) {
            policy.setUseBackupDate(true);
            // Keeping the last version is only the starting point for this date type; the two
            // options below are read later and can still turn it off.
            policy.setUseKeepLastVersion(true);
        } else {
            print(QObject::tr("Wrong purge by date type specified\n"));
            return;
        }
    }

    // Both options write the same flag with opposite meaning, and the later call wins when they
    // disagree.
    if (!setKeepLastVersion(Options::DeleteLastVersion, false,
                            QObject::tr("You can not turn off the -keepLastVersion option if the -purgeBy "
                                        "option is modifiedDate\n")))
        return;
    if (!setKeepLastVersion(Options::KeepLastVersion, true,
                            QObject::tr("You can not turn off the keepLastVersion if the purgeBy is "
                                        "modifiedDate\n")))
        return;

    if (!keep.isEmpty()) {
        int versions = 0;
        if (keep != QLatin1String("all") && !readCount(keep, &versions)) {
            print(QObject::tr("Wrong keep number of version specified\n"));
            return;
        }
        // "all" leaves versions at 0, so it means the same as "0": no limit on the number. "5"
        // turns the limit on and sets it to 5.
        if (versions == 0) {
            policy.setUseKeepVersion(false);
        } else {
            policy.setUseKeepVersion(true);
            policy.setKeepVersion(versions);
        }
    }

    if (!value(Options::DeleteLocallyDeleted).isEmpty() &&
        !applyYesNo(Options::DeleteLocallyDeleted, policy, &RetentionPolicy::setUseDeleteLocaly))
        return;
    // The delay is stored on its own, whether or not the switch above was given in this run.
    const QString delay = value(Options::DeleteLocallyDeletedDelay);
    if (!delay.isEmpty()) {
        int days = 0;
        if (!readCount(delay, &days)) {
            print(QObject::tr("Wrong delete locally deleted delay specified\n"));
            return;
        }
        policy.setDeleteLocalyAfter(days);
    }
    m_failed = false;
}

// Ages counted from the modification date would purge the only version of a file that has not
// changed for long, so there the last version is always kept.
bool BackupPlanModifier::setKeepLastVersion(int key, bool wordKeeps, const QString& refusal) {
    if (value(key).isEmpty())
        return true;
    bool yes = false;
    if (!ZUN::CLI::CommonHelpers::readYesNo(value(key), &yes))
        return false;
    RetentionPolicy& policy = m_backupPlan.retentionPolicy();
    // wordKeeps tells what "yes" means for the option. For -dlv it is false, so "yes" gives
    // keepLast false and "no" gives true; for -keeplastversion "yes" gives true.
    const bool keepLast = yes == wordKeeps;
    if (!keepLast && !policy.useBackupDate()) {
        print(refusal);
        return false;
    }
    policy.setUseKeepLastVersion(keepLast);
    return true;
}
