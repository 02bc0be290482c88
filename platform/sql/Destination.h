#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QSharedPointer>
#include <QString>

namespace ZUN::SQL {

class DatabaseConnection;

// What the service knows of one place that backups go to: the figures of its last
// synchronisation. A destination is found by where it points (file-system path, or container and
// backup prefix), never by secrets, so editing an account's password keeps its figures.
class Destination {
public:
    // The destination that the account's parameters point to, made with empty figures when it is
    // new; null when the parameters name no place or the database cannot be used.
    static QSharedPointer<Destination> selectOrInsert(const QJsonObject& parameters,
                                                      DatabaseConnection& connection);
    // The identity text of a parameter object; empty when it names no place.
    static QString locationOf(const QJsonObject& parameters);

    qint64 id() const { return m_id; }
    QString location() const { return m_location; }
    QDateTime lastSyncTime() const { return m_lastSyncTime; }
    quint64 fileCount() const { return m_fileCount; }
    quint64 folderCount() const { return m_folderCount; }
    quint64 usedSpace() const { return m_usedSpace; }

    void setLastSyncTime(const QDateTime& time) { m_lastSyncTime = time; }
    void setFileCount(quint64 count) { m_fileCount = count; }
    void setFolderCount(quint64 count) { m_folderCount = count; }
    void setUsedSpace(quint64 bytes) { m_usedSpace = bytes; }
    // Stores the figures.
    bool update(DatabaseConnection& connection) const;

private:
    qint64 m_id = 0;
    QString m_location;
    QDateTime m_lastSyncTime;
    quint64 m_fileCount = 0;
    quint64 m_folderCount = 0;
    quint64 m_usedSpace = 0;
};

} // namespace ZUN::SQL
