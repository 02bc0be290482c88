#include "cli-classic/plan/RestorePlanModifier.h"

#include "common/CommonHelpers.h"
#include "definitions/Branding.h"
#include "platform/defines/Rebranding.h"
#include "platform/plan/RestoreFile.h"

#include <QDateTime>
#include <QMap>
#include <QObject>

namespace {
using ZUN::CLI::CommonHelpers::GetBoolFromString;
using ZUN::Info::Plan::Restore;
using ZUN::Info::Plan::RestoreFile;

const QString SharesRoot = QStringLiteral("/ZUN_SHARES/");
const QString VolumesRoot = QStringLiteral("/ZUN_VOLUMES/");
const QString PointInTimeFormat = QStringLiteral("dd.MM.yyyy h:m");

// A path of the computer as it is; any other under the root; one trailing slash dropped.
QString restoreItem(const QString& given, const QString& root) {
    QString item = given.startsWith(QLatin1Char('/')) ? given : root + given;
    if (item.size() > 1 && item.endsWith(QLatin1Char('/')))
        item.chop(1);
    return item;
}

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
    if (!items.isEmpty())
        m_restorePlan.setRestoreItems(items);
    else if (m_restorePlan.restoreItems().isEmpty())
        return print(QObject::tr("At least one file or directory for restore should be specified.\n"));
    m_failed = false;
}

void RestorePlanModifier::initStorageSpecific() {
    m_failed = true;
    bool ok = true;
    const QString accelerate = value(Options::UseS3Accelerate);
    if (!accelerate.isEmpty()) {
        const bool byDefault = ZUN::Defines::Rebranding::instance()
                                   ->value(ZUN::Defines::RebrandingKeys::AmazonS3::S3Accelerate::DefaultValue)
                                   .toBool();
        m_restorePlan.storageInfo().setUseS3Accelerated(
            GetBoolFromString(accelerate, byDefault, &ok, QString()));
    }
    if (ok)
        m_failed = false;
}

void RestorePlanModifier::initCommonRestore(bool editing) {
    if (!editing)
        m_restorePlan.setDeletePlan(value(Options::PlanName).isEmpty() ? Restore::OnSucceeds
                                                                       : Restore::Never);
    const QString password = value(Options::EncryptionPass);
    if (!password.isEmpty()) {
        m_restorePlan.setUseEncryption(true);
        m_restorePlan.setEncryptionPassword(password);
    }
    m_failed = true;

    const QString type = value(Options::RestoreType).toLower();
    if (type == QLatin1String("lastversion")) {
        m_restorePlan.setRestoreType(Restore::LatestVersion);
    } else if (type == QLatin1String("pointintime")) {
        m_restorePlan.setRestoreType(Restore::PointInTime);
        const QString moment = value(Options::PointInTime);
        if (moment.isEmpty())
            return print(QObject::tr("Point in time must be specified\n"));
        const QDateTime pointInTime = QDateTime::fromString(moment, PointInTimeFormat);
        if (!pointInTime.isValid())
            return print(QObject::tr("Wrong point in time specified\n"));
        m_restorePlan.setPointInTime(pointInTime);
    }

    bool ok = true;
    const QString original = value(Options::OriginalLocation);
    if (original.isEmpty()) {
        if (!editing)
            return print(QObject::tr("-ol must be specified\n"));
    } else {
        m_restorePlan.setRestoreToOriginalLocation(GetBoolFromString(original, true, &ok, QString()));
        if (!ok)
            return print(QObject::tr("Wrong -ol specified\n"));
    }
    if (!m_restorePlan.restoreToOriginalLocation()) {
        const QString destination = value(Options::Destination);
        if (!destination.isEmpty())
            m_restorePlan.setDestination(destination);
        if (m_restorePlan.destination().isEmpty())
            return print(QObject::tr("Restore destination must be specified\n"));
    }
    const QString skipExisting = value(Options::SkipExisting);
    if (!skipExisting.isEmpty())
        m_restorePlan.setSkipExistingFiles(GetBoolFromString(skipExisting, true, &ok, QString()));
    if (!ok)
        return;
    const QString onlyNew = value(Options::OnlyNewFiles);
    if (!onlyNew.isEmpty())
        m_restorePlan.setOnlyNewFiles(GetBoolFromString(onlyNew, true, &ok, QString()));
    if (ok)
        m_failed = false;
}

void RestorePlanModifier::initGlacierRelative() {
    m_failed = true;
    const QString word = value(Options::GlacierRestoreType).toLower();
    if (word.isEmpty()) {
        m_failed = false;
        return;
    }
    if (!glacierTypes.contains(word))
        return print(QObject::tr("Wrong glacier restore type specified\n"));
    m_restorePlan.storageInfo().setType(glacierTypes.value(word));
    m_failed = false;
}
