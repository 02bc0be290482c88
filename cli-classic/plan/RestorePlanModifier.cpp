/*
 * Turns parsed options into settings of a RestoreFile. Each step reads the option values and
 * leaves its verdict in m_failed; most set it to true first and clear it only at their end, so an
 * early return after a message counts as a failure. The steps write into the plan as they go, so a
 * failed step can leave it partly changed, and such a plan must not be sent.
 */
#include "cli-classic/plan/RestorePlanModifier.h"

#include "common/CommonHelpers.h"
#include "platform/plan/RestoreFile.h"

#include <QDateTime>
#include <QMap>
#include <QObject>

namespace {
using ZUN::Info::Plan::Restore;
using ZUN::Info::Plan::RestoreFile;

const QString SharesRoot = QStringLiteral("/ZUN_SHARES/");
const QString VolumesRoot = QStringLiteral("/ZUN_VOLUMES/");
// Day and month take two digits and the year four, while hour and minute may have one: 9:5 is read
// as five past nine, local time.
const QString PointInTimeFormat = QStringLiteral("dd.MM.yyyy h:m");

// A path of the computer as it is; any other under the root; one trailing slash dropped.
QString restoreItem(const QString& given, const QString& root) {
    // With the shares root, "docs/" becomes "/ZUN_SHARES/docs", while "/home/docs/" only loses its
    // last slash. The size check below keeps a lone "/" intact.
    QString item = given.startsWith(QLatin1Char('/')) ? given : root + given;
    if (item.size() > 1 && item.endsWith(QLatin1Char('/')))
        item.chop(1);
    return item;
}

// The keys must be lower case, because initGlacierRelative lowers the user's word before it looks
// it up.
const QMap<QString, Restore::StorageInfo::Type> glacierTypes{
    {QStringLiteral("skip"), Restore::StorageInfo::Skip},
    {QStringLiteral("no"), Restore::StorageInfo::Skip},
    {QStringLiteral("expedited"), Restore::StorageInfo::Expedited},
    {QStringLiteral("standard"), Restore::StorageInfo::Standard},
    {QStringLiteral("bulk"), Restore::StorageInfo::Bulk}};
} // namespace

RestorePlanModifier::RestorePlanModifier(RestoreFile& plan, Options::ValueTable& values)
    : PlanModifier(values, plan)
    , m_restorePlan(plan) {}

void RestorePlanModifier::initIncludeItems() {
    m_failed = true;
    QStringList items;
    for (const QString& given : m_values.values(Options::RestoreItem))
        items.append(restoreItem(given, SharesRoot));
    for (const QString& given : m_values.values(Options::RestoreVolume))
        items.append(restoreItem(given, VolumesRoot));
    // Given items are set as one complete list and are not merged here with the stored ones.
    if (!items.isEmpty())
        m_restorePlan.setRestoreItems(items);
    else if (m_restorePlan.restoreItems().isEmpty())
        return print(QObject::tr("At least one file or directory for restore should be specified.\n"));
    m_failed = false;
}

void RestorePlanModifier::initStorageSpecific() {
    // Without the option the first operand is false, so applyYesNo is not called and the step
    // passes; otherwise the verdict is the inverse of its result.
    m_failed = !value(Options::UseS3Accelerate).isEmpty() &&
               !applyYesNo(Options::UseS3Accelerate, m_restorePlan.storageInfo(),
                           &ZUN::Info::Plan::StorageInfo::setUseS3Accelerated);
}

void RestorePlanModifier::initCommonRestore(bool editing) {
    if (!editing)
        m_restorePlan.setDeletePlan(value(Options::PlanName).isEmpty() ? Restore::OnSucceeds
                                                                       : Restore::Never);
    const QString password = value(Options::EncryptionPass);
    // This step can turn encryption on but never off: an empty password leaves both settings as
    // they are.
    if (!password.isEmpty()) {
        m_restorePlan.setUseEncryption(true);
        m_restorePlan.setEncryptionPassword(password);
    }
    m_failed = true;

    const QString type = value(Options::RestoreType).toLower();
    // An empty type matches neither word and leaves the plan's restore type alone.
    if (type == QLatin1String("lastversion")) {
        m_restorePlan.setRestoreType(Restore::LatestVersion);
    } else if (type == QLatin1String("pointintime")) {
        m_restorePlan.setRestoreType(Restore::PointInTime);
        const QString moment = value(Options::PointInTime);
        // The moment has to come with the type, even when an edited plan already stores one.
        if (moment.isEmpty())
            return print(QObject::tr("Point in time must be specified\n"));
        const QDateTime pointInTime = QDateTime::fromString(moment, PointInTimeFormat);
        if (!pointInTime.isValid())
            return print(QObject::tr("Wrong point in time specified\n"));
        m_restorePlan.setPointInTime(pointInTime);
    }

    if (value(Options::OriginalLocation).isEmpty()) {
        if (!editing)
            return print(QObject::tr("-ol must be specified\n"));
    } else if (!applyYesNo(Options::OriginalLocation, m_restorePlan,
                           &RestoreFile::setRestoreToOriginalLocation)) {
        return;
    }
    // The plan is asked, not the option, so an edit without -ol is held to the stored choice. A
    // stored destination then satisfies the check below without a new one.
    if (!m_restorePlan.restoreToOriginalLocation()) {
        const QString destination = value(Options::Destination);
        if (!destination.isEmpty())
            m_restorePlan.setDestination(destination);
        if (m_restorePlan.destination().isEmpty())
            return print(QObject::tr("Restore destination must be specified\n"));
    }
    // An empty value leaves the plan's setting as it is.
    if (!value(Options::SkipExisting).isEmpty() &&
        !applyYesNo(Options::SkipExisting, m_restorePlan, &RestoreFile::setSkipExistingFiles))
        return;
    if (!value(Options::OnlyNewFiles).isEmpty() &&
        !applyYesNo(Options::OnlyNewFiles, m_restorePlan, &RestoreFile::setOnlyNewFiles))
        return;
    m_failed = false;
}

void RestorePlanModifier::initGlacierRelative() {
    m_failed = true;
    const QString word = value(Options::GlacierRestoreType).toLower();
    if (word.isEmpty()) {
        m_failed = false;
        return;
    }
    // Without this check, value() would answer an unknown word with a default-constructed type,
    // and that would be stored without a message.
    if (!glacierTypes.contains(word))
        return print(QObject::tr("Wrong glacier restore type specified\n"));
    m_restorePlan.storageInfo().setType(glacierTypes.value(word));
    m_failed = false;
}
