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

qint64 monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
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
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = QStringLiteral("Cannot open the lock file %1: %2").arg(m_path, systemError(errno));
        return false;
    }
    int error = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    if (error == EWOULDBLOCK && waitMs > 0) {
        WaitTimer timer(waitMs);
        if (!timer.armed()) {
            m_error = QStringLiteral("Cannot wait for the lock %1: %2").arg(m_path, systemError(errno));
            ::close(fd);
            return false;
        }
        do {
            error = ::flock(fd, LOCK_EX) == 0 ? 0 : errno;
        } while (error == EINTR && !timer.over());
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
        return false;
    }
    m_fd = fd;
    return true;
}

void FileLock::unlock() {
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

void FileLock::reportFailure() const {
    const QString program =
        QCoreApplication::instance() ? QCoreApplication::applicationName() : QStringLiteral("zun");
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(m_error));
    std::fflush(stderr);
}

} // namespace Platform
