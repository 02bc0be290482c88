#include "platform/service/StateStore.h"

#include "platform/core/FileLock.h"
#include "platform/core/JsonFile.h"
#include "platform/core/KorDebug.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

StateStore::StateStore(const QString& path)
    : m_path(path) {}

StateStore::~StateStore() {
    if (m_cachedFd >= 0)
        ::close(m_cachedFd);
}

namespace {
QByteArray stampOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return QByteArray();
    const auto time = [](const timespec& moment) {
        return QByteArray::number(qint64(moment.tv_sec)) + '.' + QByteArray::number(qint64(moment.tv_nsec));
    };
    return QByteArray::number(quint64(status.st_dev)) + ' ' + QByteArray::number(quint64(status.st_ino)) +
           ' ' + QByteArray::number(qint64(status.st_size)) + ' ' + time(status.st_mtim) + ' ' +
           time(status.st_ctim);
}

// Updates and read checks under way in this thread: a read inside them is not checked, so that a
// check never waits for a lock its own thread holds.
thread_local int t_busy = 0;

class Busy {
public:
    Busy() { ++t_busy; }
    ~Busy() { --t_busy; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};
} // namespace

bool StateStore::read(QJsonObject* state, QString* error) const {
    QJsonObject object;
    if (!load(&object, error))
        return false;
    if (m_readCheck && t_busy == 0) {
        bool changed = false;
        {
            const Busy busy;
            changed = m_readCheck(object);
        }
        if (changed && !load(&object, error))
            return false;
    }
    if (state)
        *state = object;
    return true;
}

bool StateStore::load(QJsonObject* state, QString* error) const {
    int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    // What is no regular file that opens is read as JsonFile reads it: missing is the empty state,
    // anything else is reported in its words.
    if (fd < 0)
        return JsonFile::read(m_path, state, error) != JsonFile::Read::Unreadable;
    const QByteArray stamp = stampOf(fd);
    {
        QMutexLocker lock(&m_cacheMutex);
        if (!stamp.isEmpty() && stamp == m_cachedStamp) {
            ::close(fd);
            if (state)
                *state = m_cached;
            return true;
        }
    }
    // Read from the descriptor whose stamp was taken, so that the content is that of the stamp.
    QJsonObject object;
    QFile file;
    file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    const bool readable = JsonFile::readOpened(file, m_path, &object, error) != JsonFile::Read::Unreadable;
    file.close();
    // A file changed in place while it was read is read again next time.
    if (readable && !stamp.isEmpty() && stamp == stampOf(fd))
        keep(fd, stamp, object);
    else
        ::close(fd);
    if (!readable)
        return false;
    if (state)
        *state = object;
    return true;
}

void StateStore::keep(int fd, const QByteArray& stamp, const QJsonObject& state) const {
    QMutexLocker lock(&m_cacheMutex);
    if (m_cachedFd >= 0)
        ::close(m_cachedFd);
    m_cachedFd = fd;
    m_cachedStamp = stamp;
    m_cached = state;
}

bool StateStore::update(const Change& change, QString* error) {
    return update(change, Change(), error);
}

bool StateStore::update(const Change& change, const Change& complete, QString* error) {
    return update(change, complete, std::function<void()>(), error);
}

bool StateStore::update(const Change& change, const Change& complete, const std::function<void()>& notWritten,
                        QString* error) {
    const Busy busy;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    FileLock lock(m_path + QStringLiteral(".lock"));
    if (!lock.lock()) {
        if (error)
            *error = lock.errorString();
        return false;
    }
    QJsonObject state;
    if (!load(&state, error))
        return false;
    if (!change(state))
        return false;
    if (!JsonFile::writeAtomic(m_path, state, error)) {
        if (notWritten)
            notWritten();
        return false;
    }
    if (complete && complete(state)) {
        QString putBack;
        if (!JsonFile::writeAtomic(m_path, state, &putBack))
            KOR::KorDebug("ZUN").warning() << "The state cannot be put back: " << putBack;
    }
    return true;
}

} // namespace Platform
