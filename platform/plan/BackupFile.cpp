/*
 * Builds, compares, writes and reads file backup plans. Base drives the work: for XML it asks
 * holdsKind() whether this class fits the type and subtype, then calls writeFields() or
 * readFields(), which let Backup handle its part before adding the lists, the filter and the
 * switches of this class. Both sides must use the same names for the same members.
 */
#include "platform/plan/BackupFile.h"

#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

namespace ZUN::Info::Plan {

namespace {
// Items and ExcludeItems name their entries Item, while ExcludeFolderList and Filter name theirs
// Mask.
const QString Item = QStringLiteral("Item");
const QString Mask = QStringLiteral("Mask");
const QString Items = QStringLiteral("Items");
const QString ExcludeItems = QStringLiteral("ExcludeItems");
const QString ExcludeFolderList = QStringLiteral("ExcludeFolderList");
const QString Filter = QStringLiteral("Filter");
const QString FilterTypeKey = QStringLiteral("FilterType");
const QString ExcludeSystemAndHidden = QStringLiteral("ExcludeSystemAndHidden");
const QString SkipInUseFiles = QStringLiteral("SkipInUseFiles");
const QString BackupEmptyFolders = QStringLiteral("BackupEmptyFolders");
} // namespace

BackupFile::BackupFile()
    : Backup(FileType, QStringLiteral("Backup plan")) {}

// Accepts exactly the kind the constructor sets. Base refuses this kind, so without the override
// toXml() and fromXml() would fail for every file backup plan.
bool BackupFile::holdsKind(int type, int subtype) const {
    return type == FileType && subtype == BackupSubType;
}

bool BackupFile::equals(const Base& other) const {
    const auto* plan = dynamic_cast<const BackupFile*>(&other);
    // Backup::equals() brings in Base's comparison as well, so only this class's own members
    // follow.
    return plan && Backup::equals(other) && m_items == plan->m_items &&
           m_excludeItems == plan->m_excludeItems && m_excludeFolderList == plan->m_excludeFolderList &&
           m_filter == plan->m_filter && m_filterType == plan->m_filterType &&
           m_excludeSystemAndHidden == plan->m_excludeSystemAndHidden &&
           m_skipInUseFiles == plan->m_skipInUseFiles && m_backupEmptyFolders == plan->m_backupEmptyFolders;
}

void BackupFile::writeFields(Platform::PlanWriter& writer) const {
    Backup::writeFields(writer);
    writer.list(Items, Item, m_items);
    writer.list(ExcludeItems, Item, m_excludeItems);
    writer.list(ExcludeFolderList, Mask, m_excludeFolderList);
    writer.list(Filter, Mask, m_filter);
    writer.number(FilterTypeKey, m_filterType);
    writer.flag(ExcludeSystemAndHidden, m_excludeSystemAndHidden);
    writer.flag(SkipInUseFiles, m_skipInUseFiles);
    writer.flag(BackupEmptyFolders, m_backupEmptyFolders);
}

void BackupFile::readFields(const Platform::PlanXmlReader& reader) {
    Backup::readFields(reader);
    // The lists fall back to what the object already holds, while the switches below fall back to
    // their missingKey defaults.
    m_items = reader.list(Items, Item, m_items);
    m_excludeItems = reader.list(ExcludeItems, Item, m_excludeItems);
    m_excludeFolderList = reader.list(ExcludeFolderList, Mask, m_excludeFolderList);
    m_filter = reader.list(Filter, Mask, m_filter);
    // Stored as the enum's number: 1 reads as UseIncludeMask.
    m_filterType = FilterType(reader.number(FilterTypeKey, m_filterType));
    m_excludeSystemAndHidden =
        reader.flag(ExcludeSystemAndHidden, Defaults::ExcludeSystemAndHidden.missingKey);
    m_skipInUseFiles = reader.flag(SkipInUseFiles, Defaults::SkipInUseFiles.missingKey);
    m_backupEmptyFolders = reader.flag(BackupEmptyFolders, Defaults::BackupEmptyFolders.missingKey);
}

} // namespace ZUN::Info::Plan
