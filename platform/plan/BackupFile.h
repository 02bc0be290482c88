#pragma once

#include "platform/plan/PlanDefaults.h"
#include "platform/plan/Backup.h"

#include <QStringList>

namespace ZUN::Info::Plan {

// A file backup plan (type 0, subtype 1): which files and folders it backs up and which it leaves
// out. A new one has a fresh id and the name "Backup plan" with the date and time it was made.
class BackupFile : public Backup {
public:
    enum FilterType : int { All = 0, UseIncludeMask = 1, UseExcludeMask = 2 };

    BackupFile();

    QStringList items() const { return m_items; }
    void setItems(const QStringList& items) { m_items = items; }

    QStringList excludeItems() const { return m_excludeItems; }
    void setExcludeItems(const QStringList& items) { m_excludeItems = items; }

    QStringList excludeFolderList() const { return m_excludeFolderList; }
    void setExcludeFolderList(const QStringList& masks) { m_excludeFolderList = masks; }

    QStringList filter() const { return m_filter; }
    void setFilter(const QStringList& masks) { m_filter = masks; }

    FilterType filterType() const { return m_filterType; }
    void setFilterType(FilterType type) { m_filterType = type; }

    bool excludeSystemAndHidden() const { return m_excludeSystemAndHidden; }
    void setExcludeSystemAndHidden(bool exclude) { m_excludeSystemAndHidden = exclude; }

    bool skipInUseFiles() const { return m_skipInUseFiles; }
    void setSkipInUseFiles(bool skip) { m_skipInUseFiles = skip; }

    bool backupEmptyFolders() const { return m_backupEmptyFolders; }
    void setBackupEmptyFolders(bool backup) { m_backupEmptyFolders = backup; }

    bool equals(const Base& other) const override;

protected:
    bool holdsKind(int type, int subtype) const override;
    void writeFields(Platform::PlanWriter& writer) const override;
    void readFields(const Platform::PlanXmlReader& reader) override;

private:
    QStringList m_items;
    QStringList m_excludeItems;
    QStringList m_excludeFolderList;
    QStringList m_filter;
    FilterType m_filterType = All;
    bool m_excludeSystemAndHidden = Defaults::ExcludeSystemAndHidden.newPlan;
    bool m_skipInUseFiles = Defaults::SkipInUseFiles.newPlan;
    bool m_backupEmptyFolders = Defaults::BackupEmptyFolders.newPlan;
};

} // namespace ZUN::Info::Plan
