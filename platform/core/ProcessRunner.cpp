#include "platform/core/ProcessRunner.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform {

namespace {

// The command line of a process, one word each; empty for one that has ended (a zombie has none).
QList<QByteArray> commandLine(const char* pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(QLatin1String(pid)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    if (text.endsWith('\0'))
        text.chop(1);
    return text.isEmpty() ? QList<QByteArray>() : text.split('\0');
}

// The programs this process has started: each is reaped at the next start once it has ended, so
// that a long-lived program keeps none that ended (a program that ends leaves its children to
// init, which reaps them).
class StartedChildren {
public:
    void add(pid_t pid) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_pids.push_back(pid);
    }
    void reapEnded() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Not this process's child any more (-1) is as good as reaped.
        m_pids.erase(std::remove_if(m_pids.begin(), m_pids.end(),
                                    [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; }),
                     m_pids.end());
    }

private:
    std::mutex m_mutex;
    std::vector<pid_t> m_pids;
};

class SystemRunner : public ProcessRunner {
public:
    // posix_spawn starts the program without copying this process (it shares the memory until the
    // program's image replaces it), and into a session of its own. A program of this size takes
    // far longer to fork, and a fork twice over, to detach through a parent that exits at once,
    // held every start for tens of milliseconds on a busy machine.
    bool startDetached(const QString& program, const QStringList& arguments, int kept,
                       QString* error) override {
        const QFileInfo file(program);
        if (!file.isFile() || !file.isExecutable()) {
            if (error)
                *error = QStringLiteral("%1 is not an executable program").arg(program);
            return false;
        }
        m_children.reapEnded();
        QList<QByteArray> words{QFile::encodeName(program)};
        for (const QString& argument : arguments)
            words.append(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // A copy without close-on-exec reaches the program; the caller's own stays closed to every
        // other program it starts.
        const int inherited = kept < 0 ? -1 : ::fcntl(kept, F_DUPFD, 3);
        if (kept >= 0 && inherited < 0) {
            if (error)
                *error = QStringLiteral("%1 cannot be started: %2")
                             .arg(program, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // The program starts as a new program would: no signal blocked, every signal at its default
        // (one this process ignores would stay ignored through the exec).
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes,
                                 POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        const int failure = ::posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (inherited >= 0)
            ::close(inherited);
        if (failure == 0) {
            m_children.add(pid);
            return true;
        }
        if (error)
            *error = QStringLiteral("%1 cannot be started: %2")
                         .arg(program, QString::fromLocal8Bit(std::strerror(failure)));
        return false;
    }

    bool isRunning(const QString& program, const QStringList& arguments) override {
        const QByteArray name = QFile::encodeName(QFileInfo(program).fileName());
        QList<QByteArray> wanted;
        for (const QString& argument : arguments)
            wanted.append(argument.toLocal8Bit());
        DIR* processes = ::opendir("/proc");
        if (!processes)
            return false;
        bool found = false;
        while (!found) {
            const dirent* entry = ::readdir(processes);
            if (!entry)
                break;
            if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
                continue;
            QList<QByteArray> words = commandLine(entry->d_name);
            if (words.size() != wanted.size() + 1)
                continue;
            const QByteArray first = words.takeFirst();
            found = words == wanted && (first == name || first.endsWith('/' + name));
        }
        ::closedir(processes);
        return found;
    }

private:
    StartedChildren m_children;
};

SystemRunner& systemRunner() {
    static SystemRunner runner;
    return runner;
}

ProcessRunner*& installed() {
    static ProcessRunner* runner = &systemRunner();
    return runner;
}

} // namespace

ProcessRunner& ProcessRunner::instance() {
    return *installed();
}

void ProcessRunner::install(ProcessRunner* runner) {
    installed() = runner ? runner : &systemRunner();
}

} // namespace Platform
