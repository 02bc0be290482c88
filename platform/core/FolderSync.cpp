/*
 * Makes a rename or removal durable with an fsync of the folder that holds the name;
 * afterNameChange() works out that folder and turns a failure of sync() into a warning.
 */
#include "platform/core/FolderSync.h"

#include "platform/core/KorDebug.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform::FolderSync {

bool sync(const QString& folder, QString* error) {
    // With O_DIRECTORY the open fails when the path names something other than a folder.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = qt_error_string(errno);
        return false;
    }
    int result = ::fsync(fd);
    // A folder that cannot be synced on this file system (EINVAL) has nothing to sync.
    if (result != 0 && errno == EINVAL)
        result = 0;
    // Kept before close(), which may overwrite errno.
    const int syncError = errno;
    ::close(fd);
    if (result != 0 && error)
        *error = qt_error_string(syncError);
    return result == 0;
}

void afterNameChange(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    QString error;
    if (!sync(folder, &error))
        KOR::KorDebug("ZUN").warning()
            << "The folder of a replaced file cannot be synced:" << folder << error;
}

} // namespace Platform::FolderSync
