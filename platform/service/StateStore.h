#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMutex>
#include <QString>

#include <functional>

namespace Platform {

// The service's records (service/state.json). Every change is a read-modify-write under a kernel
// lock (FileLock) with an atomic replace, so runs side by side never lose an update and a crashed
// run never stalls the others; a state file that cannot be read is reported and left as it is.
class StateStore {
public:
    explicit StateStore(const QString& path);
    ~StateStore();
    StateStore(const StateStore&) = delete;
    StateStore& operator=(const StateStore&) = delete;

    QString path() const { return m_path; }
    // The current state; false (and an error text) when the file exists but cannot be read.
    bool read(QJsonObject* state, QString* error = nullptr) const;
    // Looks at every state read outside an update, before the reader gets it; true when it changed
    // the stored state (through update), and the read then reads again. Nested reads of the check
    // itself are not checked.
    using ReadCheck = std::function<bool(const QJsonObject& state)>;
    void setReadCheck(ReadCheck check) { m_readCheck = std::move(check); }
    using Change = std::function<bool(QJsonObject&)>;
    // Applies the change to the current state and stores the result. The change may decline by
    // returning false, and nothing is written.
    bool update(const Change& change, QString* error = nullptr);
    // As update(change), and then, once the changed state is on the disk and still under the lock,
    // runs `complete` on it: the step that makes the change visible elsewhere (a file put in place).
    // What `complete` undoes it undoes in the state and answers true: the state is then written
    // again. False only when the changed state was not written (nothing changed then).
    bool update(const Change& change, const Change& complete, QString* error = nullptr);
    // As update(change, complete), and when the change was made but the changed state could not be
    // written, `notWritten` runs while the lock is still held: what the change did outside the state
    // goes back before any other run can see it.
    bool update(const Change& change, const Change& complete, const std::function<void()>& notWritten,
                QString* error = nullptr);

private:
    bool load(QJsonObject* state, QString* error) const;
    void keep(int fd, const QByteArray& stamp, const QJsonObject& state) const;

    QString m_path;
    ReadCheck m_readCheck;
    // The state as last read, with the stamp of the file it came from (device, inode, size, mtime
    // and ctime to the nanosecond): the plan commands read it more than once per request, and a
    // large state takes long to parse. The file it came from is kept open, so that its inode
    // cannot be freed and given to a file that replaces it: a file with the same device and inode
    // is that very file, and a change made to it in place moves its ctime. Every write of the
    // service replaces the file.
    mutable QMutex m_cacheMutex;
    mutable int m_cachedFd = -1;
    mutable QByteArray m_cachedStamp;
    mutable QJsonObject m_cached;
};

} // namespace Platform
