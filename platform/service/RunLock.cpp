#include "platform/service/RunLock.h"

#include "platform/defines/AppPath.h"

#include <QFile>
#include <QUuid>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Platform {

QString RunLock::pathFor(const QString& token) {
    // The token comes from the state: only what reads as a run's token names a file.
    const QUuid id(token);
    if (id.isNull())
        return QString();
    return ZUN::Defines::AppPath::to().service() + QStringLiteral("/runs/") +
           id.toString(QUuid::WithoutBraces) + QStringLiteral(".lock");
}

RunLock::Worker RunLock::probe(const QString& token) {
    const QString path = pathFor(token);
    if (path.isEmpty())
        return Worker::Unknown;
    // Never made here: a file that went meanwhile belongs to a run that has ended.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Worker::Unknown;
    // Taken at once only when no worker (and no program starting one) holds it; closing the
    // descriptor lets go of it again.
    const int taken = ::flock(fd, LOCK_EX | LOCK_NB);
    const int error = errno;
    ::close(fd);
    if (taken == 0)
        return Worker::Gone;
    return error == EWOULDBLOCK ? Worker::Alive : Worker::Unknown;
}

void RunLock::remove(const QString& token) {
    const QString path = pathFor(token);
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace Platform
