#include "platform/service/NotificationQueue.h"

#include "platform/defines/AppPath.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace Platform {

namespace {
// Which file a path names now; zeros when there is none.
QPair<quint64, quint64> fileAt(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {0, 0};
    return {quint64(info.st_dev), quint64(info.st_ino)};
}
} // namespace

QString NotificationQueue::path() {
    return ZUN::Defines::AppPath::to().service() + QStringLiteral("/notifications.jsonl");
}

void NotificationQueue::follow() {
    m_file = fileAt(path());
    m_offset = QFileInfo(path()).size();
}

QJsonArray NotificationQueue::takeNew() {
    QJsonArray posted;
    const QString current = path();
    const QPair<quint64, quint64> now = fileAt(current);
    if (now != m_file) {
        // The queue has moved on to a new file: what was posted since the last look is at the end
        // of the one before.
        if (m_file != QPair<quint64, quint64>(0, 0) && fileAt(current + QStringLiteral(".1")) == m_file)
            readFrom(current + QStringLiteral(".1"), &posted);
        m_file = now;
        m_offset = 0;
    }
    if (QFileInfo(current).size() < m_offset)
        m_offset = 0;
    readFrom(current, &posted);
    return posted;
}

void NotificationQueue::readFrom(const QString& from, QJsonArray* posted) {
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= m_offset)
        return;
    file.seek(m_offset);
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // A line still being written is read on the next look.
        if (!line.endsWith('\n'))
            break;
        m_offset += line.size();
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (document.isObject())
            posted->append(document.object());
    }
}

} // namespace Platform
