#include "platform/service/PlanFileBatch.h"

#include "platform/core/FolderSync.h"
#include "platform/core/WriteAll.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

PlanFileBatch::PlanFileBatch(const QString& folder)
    : m_folder(folder) {
    QDir().mkpath(folder);
}

PlanFileBatch::~PlanFileBatch() {
    for (Pending& file : m_pending)
        discard(file);
}

void PlanFileBatch::discard(Pending& file) {
    if (file.fd >= 0)
        ::close(file.fd);
    file.fd = -1;
    if (!file.temporary.isEmpty())
        ::unlink(file.temporary.constData());
    file.temporary.clear();
}

bool PlanFileBatch::add(const QString& name, const QByteArray& content, bool* replacing, QString* error) {
    Pending file;
    file.target = QFile::encodeName(m_folder + QLatin1Char('/') + name);
    file.temporary = file.target + QByteArrayLiteral(".XXXXXX");
    // The name itself, not what a link of that name points to: the rename replaces the link.
    struct stat existing {};
    *replacing = ::lstat(file.target.constData(), &existing) == 0;
    // Refused in the words QSaveFile has for it.
    if (*replacing && S_ISDIR(existing.st_mode)) {
        *error = QCoreApplication::translate("QSaveFile", "Filename refers to a directory");
        return false;
    }
    // Made exclusively and private to the user, whatever the umask.
    file.fd = ::mkostemp(file.temporary.data(), O_CLOEXEC);
    if (file.fd < 0) {
        *error = qt_error_string(errno);
        file.temporary.clear();
        return false;
    }
    if (*replacing && S_ISREG(existing.st_mode))
        ::fchmod(file.fd, existing.st_mode & 07777);
    struct stat written {};
    if (!writeAll(file.fd, content) || ::fstat(file.fd, &written) != 0) {
        *error = qt_error_string(errno);
        discard(file);
        return false;
    }
    file.stamp = PlanSummaries::stampOf(written);
    m_pending.push_back(file);
    return true;
}

QStringList PlanFileBatch::sync() {
    QStringList reasons;
    // Every temporary reaches the disk before any is put in place, in one wait for the disk: a
    // sync of each file would wait for the disk once a file. A sync of the whole file system that
    // fails (it answers for every file on it) leaves the files to answer one by one.
    const bool synced = !m_synced && !m_pending.empty() && ::syncfs(m_pending.front().fd) == 0;
    for (Pending& file : m_pending) {
        if (!m_synced && file.fd >= 0) {
            const bool written = synced || ::fdatasync(file.fd) == 0;
            const int syncError = errno;
            const bool closed = ::close(file.fd) == 0;
            file.fd = -1;
            if (!written || !closed) {
                file.failure = qt_error_string(written ? errno : syncError);
                discard(file);
            }
        }
        reasons.append(file.failure);
    }
    m_synced = true;
    return reasons;
}

QStringList PlanFileBatch::place() {
    sync();
    QStringList reasons;
    bool placedAny = false;
    for (Pending& file : m_pending) {
        if (!file.temporary.isEmpty()) {
            if (::rename(file.temporary.constData(), file.target.constData()) == 0) {
                file.temporary.clear();
                placedAny = true;
            } else {
                file.failure = qt_error_string(errno);
                discard(file);
            }
        }
        reasons.append(file.failure);
    }
    // The new names reach the disk with the folder, once for the batch.
    if (placedAny)
        FolderSync::sync(m_folder);
    return reasons;
}

} // namespace Platform
