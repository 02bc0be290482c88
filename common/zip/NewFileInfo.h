#pragma once

#include <QDateTime>
#include <QFileDevice>
#include <QFileInfo>
#include <QString>

namespace QMiniZip {

// A file about to be added to an archive, with the time and permissions its entry will carry.
class NewFileInfo {
public:
    explicit NewFileInfo(const QString& path);

    // Takes the time (local) and the permissions from the file itself.
    void init();

    QDateTime dateTime() const { return m_dateTime; }
    void setDateTime(const QDateTime& dateTime) { m_dateTime = dateTime; }
    QFileDevice::Permissions permissions() const { return m_permissions; }
    void setPermissions(QFileDevice::Permissions permissions) { m_permissions = permissions; }
    // The absolute path.
    QString fileName() const;
    bool isDir() const;

private:
    QFileInfo m_info;
    QDateTime m_dateTime;
    QFileDevice::Permissions m_permissions;
};

} // namespace QMiniZip
