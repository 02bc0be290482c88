#pragma once

#include "platform/plan/PlanDefaults.h"
#include "platform/plan/Restore.h"

#include <QStringList>

namespace ZUN::Info::Plan {

// A file restore plan (type 0, subtype 2): what it restores and where, and how it treats files
// that exist at the destination. A new one has a fresh id and the name "Restore plan" with the
// date and time it was made, so a one-time restore made without a name can still be found.
class RestoreFile : public Restore {
public:
    RestoreFile();

    QStringList restoreItems() const { return m_restoreItems; }
    void setRestoreItems(const QStringList& items) { m_restoreItems = items; }

    bool restoreToOriginalLocation() const { return m_restoreToOriginalLocation; }
    void setRestoreToOriginalLocation(bool original) { m_restoreToOriginalLocation = original; }

    QString destination() const { return m_destination; }
    void setDestination(const QString& folder) { m_destination = folder; }

    bool skipExistingFiles() const { return m_skipExistingFiles; }
    void setSkipExistingFiles(bool skip) { m_skipExistingFiles = skip; }

    bool onlyNewFiles() const { return m_onlyNewFiles; }
    void setOnlyNewFiles(bool only) { m_onlyNewFiles = only; }

    bool restoreDeletedFiles() const { return m_restoreDeletedFiles; }
    void setRestoreDeletedFiles(bool restore) { m_restoreDeletedFiles = restore; }

    bool equals(const Base& other) const override;

protected:
    bool holdsKind(int type, int subtype) const override;
    void writeFields(Platform::PlanWriter& writer) const override;
    void readFields(const Platform::PlanXmlReader& reader) override;

private:
    QStringList m_restoreItems;
    bool m_restoreToOriginalLocation = Defaults::RestoreToOriginalLocation.newPlan;
    QString m_destination;
    bool m_skipExistingFiles = Defaults::SkipExistingFiles.newPlan;
    bool m_onlyNewFiles = Defaults::OnlyNewFiles.newPlan;
    bool m_restoreDeletedFiles = Defaults::RestoreDeletedFiles.newPlan;
};

} // namespace ZUN::Info::Plan
