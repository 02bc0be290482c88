#include "platform/core/FileLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {

namespace {

// The signal that ends a blocked wait. Its handler does nothing and is installed without
// SA_RESTART, so that the interrupted flock returns EINTR.
int wakeSignal() {
    return SIGRTMIN + 4;
}

void onWake(int) {}

void installWakeHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = onWake;
        sigemptyset(&action.sa_mask);
        sigaction(wakeSignal(), &action, nullptr);
    });
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

qint64 monotonicUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

qint64 monotonicMs() {
    return monotonicUs() / 1000;
}

// The file that lock times go to (ZUN_LOCK_TIMES), read once a process; empty when none.
const QByteArray& timesFile() {
    static const QByteArray path = qgetenv("ZUN_LOCK_TIMES");
    return path;
}

// Sends the wake signal to the calling thread when the wait is over, and then again every 20 ms:
// a signal that came just before the thread entered flock is followed by another.
class WaitTimer {
public:
    explicit WaitTimer(int waitMs)
        : m_deadline(monotonicMs() + waitMs) {
        installWakeHandler();
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, wakeSignal());
        pthread_sigmask(SIG_UNBLOCK, &wake, &m_previousMask);
        sigevent event;
        std::memset(&event, 0, sizeof event);
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = wakeSignal();
        event._sigev_un._tid = pid_t(syscall(SYS_gettid));
        if (timer_create(CLOCK_MONOTONIC, &event, &m_timer) != 0)
            return;
        m_armed = true;
        itimerspec when{};
        when.it_value.tv_sec = waitMs / 1000;
        when.it_value.tv_nsec = long(waitMs % 1000) * 1000000 + 1;
        when.it_interval.tv_nsec = 20 * 1000000;
        timer_settime(m_timer, 0, &when, nullptr);
    }
    ~WaitTimer() {
        if (m_armed)
            timer_delete(m_timer);
        pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
    }
    WaitTimer(const WaitTimer&) = delete;
    WaitTimer& operator=(const WaitTimer&) = delete;

    bool armed() const { return m_armed; }
    bool over() const { return monotonicMs() >= m_deadline; }

private:
    qint64 m_deadline;
    timer_t m_timer{};
    bool m_armed = false;
    sigset_t m_previousMask;
};

// A blocking lock call, repeated when a signal other than the timer's ended it; the error, or 0.
template <typename Call> int retried(const WaitTimer& timer, Call call) {
    int error = 0;
    do {
        error = call() == 0 ? 0 : errno;
    } while (error == EINTR && !timer.over());
    return error;
}

// Waiters are served in the order they came. The kernel does not do that by itself: when a lock is
// let go, every waiter blocked on it wakes and they race for it. So each waiter draws a ticket, a
// number kept in the first bytes of the lock file, and holds a lock on the byte of its ticket (an
// open file description lock, which like flock belongs to the descriptor and dies with it) until
// it lets go of the lock itself. It waits for the byte of the ticket before its own: only one
// waiter is woken when a holder lets go, the one that came next. The flock on the file is what
// keeps holders apart; the tickets only order them, so a waiter whose predecessor gave up or died
// still waits for the flock. The ticket bytes lie past the counter, far from any lock of flock.
constexpr off_t CounterBytes = 8;
constexpr off_t FirstTicketByte = 1 << 20;
constexpr quint64 Tickets = quint64(1) << 40;

int byteLock(int fd, short type, off_t start, off_t length, bool wait) {
    struct flock range;
    std::memset(&range, 0, sizeof range);
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    return ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
}

// Draws a ticket and waits until the waiter before it has let go: EINTR when the wait is over
// first, else 0. Where byte-range locks fail (a file system without them), the flock alone decides.
int queueUp(int fd, const WaitTimer& timer) {
    int error = retried(timer, [fd] { return byteLock(fd, F_WRLCK, 0, CounterBytes, true); });
    if (error != 0)
        return error == EINTR ? error : 0;
    quint64 counter = 0;
    if (::pread(fd, &counter, sizeof counter, 0) != ssize_t(sizeof counter))
        counter = 0;
    // A counter that is not ours (a lock file of an older version) is as good as any.
    const quint64 ticket = counter % Tickets;
    const quint64 next = (ticket + 1) % Tickets;
    const bool counted = ::pwrite(fd, &next, sizeof next, 0) == ssize_t(sizeof next);
    const bool placed = counted && byteLock(fd, F_WRLCK, FirstTicketByte + off_t(ticket), 1, false) == 0;
    byteLock(fd, F_UNLCK, 0, CounterBytes, false);
    // Without a place in the line (a file that cannot be written), the flock alone decides.
    if (!placed || ticket == 0)
        return 0;
    const off_t before = FirstTicketByte + off_t(ticket - 1);
    error = retried(timer, [fd, before] { return byteLock(fd, F_WRLCK, before, 1, true); });
    if (error == 0)
        byteLock(fd, F_UNLCK, before, 1, false);
    return error == EINTR ? error : 0;
}

} // namespace

FileLock::FileLock(const QString& path)
    : m_path(path) {}

FileLock::~FileLock() {
    unlock();
}

bool FileLock::lock(int waitMs) {
    if (m_fd >= 0)
        return true;
    m_error.clear();
    m_askedUs = monotonicUs();
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = QStringLiteral("Cannot open the lock file %1: %2").arg(m_path, systemError(errno));
        return false;
    }
    int error = 0;
    if (waitMs <= 0) {
        error = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    } else {
        WaitTimer timer(waitMs);
        if (!timer.armed()) {
            m_error = QStringLiteral("Cannot wait for the lock %1: %2").arg(m_path, systemError(errno));
            ::close(fd);
            return false;
        }
        error = queueUp(fd, timer);
        if (error == 0)
            error = retried(timer, [fd] { return ::flock(fd, LOCK_EX); });
        if (error == EINTR)
            error = EWOULDBLOCK;
    }
    if (error != 0) {
        m_error = error == EWOULDBLOCK
                      ? QStringLiteral("The state folder is busy: another program has held %1 for %2 seconds")
                            .arg(m_path)
                            .arg(waitMs / 1000.0)
                      : QStringLiteral("Cannot lock %1: %2").arg(m_path, systemError(error));
        ::close(fd);
        recordTimes(-1);
        return false;
    }
    m_fd = fd;
    m_takenUs = monotonicUs();
    return true;
}

void FileLock::unlock() {
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    recordTimes(monotonicUs() - m_takenUs);
}

void FileLock::recordTimes(qint64 heldUs) const {
    if (timesFile().isEmpty())
        return;
    const qint64 waitedUs = (heldUs < 0 ? monotonicUs() : m_takenUs) - m_askedUs;
    const QByteArray line = QByteArray::number(qint64(::getpid())) + ' ' + QFile::encodeName(m_path) + ' ' +
                            QByteArray::number(waitedUs) + ' ' + QByteArray::number(heldUs) + '\n';
    const int fd = ::open(timesFile().constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // One write of a short line to a file opened for appending: lines of processes side by side
    // never interleave. A line that cannot be written is only missing from the figures.
    const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    Q_UNUSED(written)
    ::close(fd);
}

void FileLock::reportFailure() const {
    const QString program =
        QCoreApplication::instance() ? QCoreApplication::applicationName() : QStringLiteral("zun");
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(m_error));
    std::fflush(stderr);
}

} // namespace Platform
