#pragma once

#include <QString>

namespace Platform {

// An exclusive lock on a file of the state folder, held by the kernel (flock) on an open
// descriptor: it ends when the holder closes it, exits or is killed, even with SIGKILL, so no lock
// outlives its holder and an empty or abandoned lock file costs nothing. A waiter blocks in the
// kernel, with no polling, and waiters are served in the order they came: each draws a ticket in
// the lock file and is woken alone, when the one before it lets go (flock by itself would wake
// every waiter to race for the lock). The wait is bounded, and then the lock fails with a text
// that names the file.
//
// The bound is a per-thread timer that interrupts the blocked call with a signal of its own
// (flock has no time-out): no other thread is needed, and no process-wide alarm is touched.
//
// With ZUN_LOCK_TIMES naming a file, each lock appends a line to it when it is let go or given up
// ("{pid} {lock file} {microseconds waited} {microseconds held, -1 when not taken}"), in one
// write, so that a benchmark can tell the wait in line from the work under the lock.
class FileLock {
public:
    static constexpr int DefaultWaitMs = 10000;

    // `path` is the lock file (made when missing, mode 0600), never the data file itself: data files
    // are replaced by a rename, which would leave a lock on the old file.
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock, waiting at most `waitMs` in line; false with errorString() when it cannot. A
    // `waitMs` of 0 only takes a lock that is free, ahead of any line.
    bool lock(int waitMs = DefaultWaitMs);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    // The open descriptor that holds the lock, or -1: a process started with a copy of it holds the
    // same lock, until the last holder closes it.
    int descriptor() const { return m_fd; }
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }
    // Writes the failure on stderr, for callers that have no other way to tell it.
    void reportFailure() const;

private:
    void recordTimes(qint64 heldUs) const;

    QString m_path;
    QString m_error;
    int m_fd = -1;
    // Monotonic microseconds: when the lock was asked for and when it was taken.
    qint64 m_askedUs = 0;
    qint64 m_takenUs = 0;
};

} // namespace Platform
