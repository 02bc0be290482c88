/*
 * Turns the entries into one block of lines before taking the lock, then moves a full file aside
 * and appends the block. The function returns nothing, so a caller does not learn that its lines
 * were lost.
 */
#include "platform/service/JsonLines.h"

#include "platform/core/FileLock.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/AppPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cstdio>

namespace Platform {

void appendJsonLines(const QString& name, const QVector<QJsonObject>& entries, qint64 limit) {
    const QString folder = ZUN::Defines::AppPath::to().service();
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QByteArray lines;
    for (const QJsonObject& entry : entries)
        lines += QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
    // The lock is a file of its own, since the data file can be renamed while the lock is held.
    FileLock lock(path + QStringLiteral(".lock"));
    if (!lock.lock()) {
        lock.reportFailure();
        return;
    }
    if (limit > 0 && QFileInfo(path).size() >= limit)
        std::rename(QFile::encodeName(path).constData(),
                    QFile::encodeName(path + QStringLiteral(".1")).constData());
    QFile file(path);
    // QFile buffers what it is given, so a full disk may show only at flush().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(lines) != lines.size() ||
        !file.flush())
        KOR::KorDebug("ZUN").warning() << "Cannot write" << path << ":" << file.errorString();
}

} // namespace Platform
