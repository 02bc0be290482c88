#include "platform/service/PlanFileBatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Writes every byte of `content` to `fd`. A write cut short (a full disk, a file size limit) has no
// error of its own; the next one fails and sets errno to the reason.
bool writeAll(int fd, const QByteArray& content) {
    for (qint64 done = 0; done < content.size();) {
        const ssize_t written = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}

} // namespace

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
    struct stat existing {};
    *replacing = ::stat(file.target.constData(), &existing) == 0;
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
    if (!writeAll(file.fd, content)) {
        *error = qt_error_string(errno);
        discard(file);
        return false;
    }
    m_pending.push_back(file);
    return true;
}

QStringList PlanFileBatch::place() {
    QStringList reasons;
    reasons.reserve(int(m_pending.size()));
    for (size_t i = 0; i < m_pending.size(); ++i)
        reasons.append(QString());
    syncAll(reasons);
    bool placedAny = false;
    for (size_t i = 0; i < m_pending.size(); ++i) {
        Pending& file = m_pending[i];
        if (file.temporary.isEmpty())
            continue;
        if (::rename(file.temporary.constData(), file.target.constData()) != 0) {
            reasons[int(i)] = qt_error_string(errno);
            discard(file);
            continue;
        }
        file.temporary.clear();
        placedAny = true;
    }
    m_pending.clear();
    // The new names reach the disk with the folder, once for the batch.
    if (placedAny) {
        const int folder =
            ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    return reasons;
}

void PlanFileBatch::syncAll(QStringList& reasons) {
    // Every temporary reaches the disk before any is put in place, in one wait for the disk: a
    // sync of each file would wait for the disk once a file. A sync of the whole file system that
    // fails (it answers for every file on it) leaves the files to answer one by one.
    const bool synced = !m_pending.empty() && ::syncfs(m_pending.front().fd) == 0;
    for (size_t i = 0; i < m_pending.size(); ++i) {
        Pending& file = m_pending[i];
        const bool written = synced || ::fdatasync(file.fd) == 0;
        const int syncError = errno;
        const bool closed = ::close(file.fd) == 0;
        file.fd = -1;
        if (!written || !closed) {
            reasons[int(i)] = qt_error_string(written ? errno : syncError);
            discard(file);
        }
    }
}

} // namespace Platform
