#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QUuid>

namespace ZUN::Info::Repository {

// One restore point of a generation: a backup run that can be restored.
class RestorePoint {
public:
    // UTC.
    QDateTime startDate() const { return m_startDate; }
    void setStartDate(const QDateTime& time) { m_startDate = time; }

    QUuid generationId() const { return m_generationId; }
    void setGenerationId(const QUuid& id) { m_generationId = id; }

    // 0 full, 2 incremental.
    int backupType() const { return m_backupType; }
    void setBackupType(int type) { m_backupType = type; }

    // 0 success, 1 warnings, 2 failed.
    int status() const { return m_status; }
    void setStatus(int status) { m_status = status; }

    // 0 none, 1 needs a deep synchronisation, 2 one is running.
    int deepSync() const { return m_deepSync; }
    void setDeepSync(int state) { m_deepSync = state; }

    bool isEncrypted() const { return m_isEncrypted; }
    void setIsEncrypted(bool encrypted) { m_isEncrypted = encrypted; }

    // 2: a point that lists only on request and is never chosen by its time.
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }

    // Keys "StartDate", "GenerationId", "BackupType", "Status", "DeepSync", "IsEncrypted", "Type".
    QJsonObject toJson() const;
    static RestorePoint fromJson(const QJsonObject& object);

    bool operator==(const RestorePoint& other) const;
    bool operator!=(const RestorePoint& other) const { return !(*this == other); }

private:
    QDateTime m_startDate;
    QUuid m_generationId;
    int m_backupType = 0;
    int m_status = 0;
    int m_deepSync = 0;
    bool m_isEncrypted = false;
    int m_type = 0;
};

} // namespace ZUN::Info::Repository
