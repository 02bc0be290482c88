#include "platform/core/ProcessRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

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

class SystemRunner : public ProcessRunner {
public:
    bool startDetached(const QString& program, const QStringList& arguments, int kept, QString* error) override {
        const QFileInfo file(program);
        if (!file.isFile() || !file.isExecutable()) {
            if (error)
                *error = QStringLiteral("%1 is not an executable program").arg(program);
            return false;
        }
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        // A copy without close-on-exec reaches the program; the caller's own stays closed to every
        // other program it starts.
        const int inherited = kept < 0 ? -1 : ::fcntl(kept, F_DUPFD, 3);
        if (kept >= 0 && inherited < 0) {
            if (error)
                *error = QStringLiteral("%1 cannot be started: %2")
                             .arg(program, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        const bool started = process.startDetached();
        if (inherited >= 0)
            ::close(inherited);
        if (started)
            return true;
        if (error)
            *error = QStringLiteral("%1 cannot be started: %2").arg(program, process.errorString());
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
