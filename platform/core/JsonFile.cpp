#include "platform/core/JsonFile.h"

#include "platform/core/FolderSync.h"
#include "platform/core/WriteAll.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutex>
#include <QSaveFile>
#include <QSet>

#include <cstdio>

namespace Platform {

JsonFile::Read JsonFile::read(const QString& path, QJsonObject* object, QString* error) {
    QFile file(path);
    if (!file.exists())
        return Read::Missing;
    return readOpened(file, path, object, error);
}

JsonFile::Read JsonFile::readOpened(QFile& file, const QString& path, QJsonObject* object, QString* error) {
    QString reason;
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
    } else {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError)
            reason =
                parseError.errorString() + QStringLiteral(" at offset ") + QString::number(parseError.offset);
        else if (!document.isObject())
            reason = QStringLiteral("not a JSON object");
        else if (object)
            *object = document.object();
    }
    if (reason.isEmpty())
        return Read::Ok;
    reportUnreadable(path, reason);
    if (error)
        *error = QStringLiteral("Cannot read %1: %2").arg(path, reason);
    return Read::Unreadable;
}

bool JsonFile::writeAtomic(const QString& path, const QJsonObject& object, QString* error, bool userOnly) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Unbuffered, so that write() answers what the file took: a buffered file takes every byte into
    // its buffer, and its flush at commit() puts a file cut short in place as a success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    if (userOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A write cut short (a full disk, a file size limit) can pass without an error of its own: a
    // file that did not take every byte is never put in place.
    const QByteArray content = QJsonDocument(object).toJson(QJsonDocument::Indented);
    if (!writeAll(file, content)) {
        // The reason first: cancelling the write puts its own text in place of the file's error.
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    FolderSync::afterNameChange(path);
    return true;
}

void JsonFile::reportUnreadable(const QString& path, const QString& reason) {
    static QMutex mutex;
    static QSet<QString> reported;
    QMutexLocker lock(&mutex);
    if (reported.contains(path))
        return;
    reported.insert(path);
    const QString program =
        QCoreApplication::instance() ? QCoreApplication::applicationName() : QStringLiteral("zun");
    std::fprintf(stderr, "%s: cannot read %s: %s\n", qPrintable(program), qPrintable(path),
                 qPrintable(reason));
    std::fflush(stderr);
}

} // namespace Platform
