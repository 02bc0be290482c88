#include "platform/service/StateStore.h"

#include "platform/core/FileLock.h"
#include "platform/core/JsonFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace Platform {

StateStore::StateStore(const QString& path)
    : m_path(path) {}

namespace {
QByteArray stampOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QByteArray();
    return QByteArray::number(qint64(status.st_ino)) + ' ' + QByteArray::number(qint64(status.st_size)) +
           ' ' + QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(status.st_mtim.tv_nsec));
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
    const QByteArray stamp = stampOf(m_path);
    {
        QMutexLocker lock(&m_cacheMutex);
        if (!stamp.isEmpty() && stamp == m_cachedStamp) {
            if (state)
                *state = m_cached;
            return true;
        }
    }
    QJsonObject object;
    if (JsonFile::read(m_path, &object, error) == JsonFile::Read::Unreadable)
        return false;
    // The stamp taken before the read: a file replaced meanwhile is read again next time.
    if (!stamp.isEmpty() && stamp == stampOf(m_path)) {
        QMutexLocker lock(&m_cacheMutex);
        m_cachedStamp = stamp;
        m_cached = object;
    }
    if (state)
        *state = object;
    return true;
}

bool StateStore::update(const std::function<bool(QJsonObject&)>& change, QString* error) {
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
    return JsonFile::writeAtomic(m_path, state, error);
}

} // namespace Platform
