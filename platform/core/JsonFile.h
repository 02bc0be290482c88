#pragma once

#include <QFile>
#include <QJsonObject>
#include <QString>

namespace Platform {

// Reading and writing the stand-in's JSON files. A file that exists but cannot be read or parsed
// is reported once on stderr with its path, and the caller must then leave it untouched: a run
// that could not read a file never replaces it.
class JsonFile {
public:
    enum class Read { Ok, Missing, Unreadable };

    static Read read(const QString& path, QJsonObject* object, QString* error = nullptr);
    // The same for a file the caller has opened already (or that this opens), named by `path`.
    static Read readOpened(QFile& file, const QString& path, QJsonObject* object, QString* error = nullptr);
    // Writes through a temporary file renamed into place, so a reader sees the old or the new
    // content and never a half-written file; the folder is synced after the rename (FolderSync).
    // Creates missing folders; `userOnly` makes the file readable by its owner alone.
    static bool writeAtomic(const QString& path, const QJsonObject& object, QString* error = nullptr,
                            bool userOnly = false);
    static void reportUnreadable(const QString& path, const QString& reason);
};

} // namespace Platform
