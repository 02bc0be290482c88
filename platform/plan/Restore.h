#pragma once

#include "platform/plan/Base.h"
#include "platform/plan/RestoreStorageInfo.h"

#include <QDateTime>
#include <QString>

namespace ZUN::Info::Plan {

// What every restore plan has: which version it restores (the latest, or the one at a point in
// time), the restore point of a plan in the new backup format, the decryption password, and
// whether the plan removes itself after a successful run.
class Restore : public Base {
public:
    using StorageInfo = RestoreStorageInfo;

    enum DeleteType : int { Never = 0, OnSucceeds = 1 };
    enum RestoreType : int { LatestVersion = 0, PointInTime = 1 };

    bool useEncryption() const { return m_useEncryption; }
    void setUseEncryption(bool use) { m_useEncryption = use; }

    // Held in clear only in memory; the plan's XML form keeps it encrypted.
    QString encryptionPassword() const { return m_encryptionPassword; }
    void setEncryptionPassword(const QString& password) { m_encryptionPassword = password; }

    StorageInfo& storageInfo() { return m_storageInfo; }
    const StorageInfo& storageInfo() const { return m_storageInfo; }

    DeleteType deletePlan() const { return m_deletePlan; }
    void setDeletePlan(DeleteType when) { m_deletePlan = when; }

    RestoreType restoreType() const { return m_restoreType; }
    void setRestoreType(RestoreType type) { m_restoreType = type; }

    QDateTime pointInTime() const { return m_pointInTime; }
    void setPointInTime(const QDateTime& moment) { m_pointInTime = moment; }

    // The restore point of a plan in the new backup format, as the plan commands compose it.
    QString restorePoint() const { return m_restorePoint; }
    void setRestorePoint(const QString& point) { m_restorePoint = point; }

    static QString RestoretTypeString(RestoreType type);

    bool equals(const Base& other) const override;

protected:
    Restore(int type, const QString& defaultName);

    void writeFields(Platform::PlanWriter& writer) const override;
    void readFields(const Platform::PlanXmlReader& reader) override;

private:
    bool m_useEncryption = false;
    QString m_encryptionPassword;
    StorageInfo m_storageInfo;
    DeleteType m_deletePlan = Never;
    RestoreType m_restoreType = LatestVersion;
    QDateTime m_pointInTime;
    QString m_restorePoint;
};

} // namespace ZUN::Info::Plan
