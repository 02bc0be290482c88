#pragma once

// What the benchmarks share: the line each prints for a goal, the count of instructions a command
// runs, and, for those that pack logs, generated text logs as a backup service writes them (the
// same seed gives the same logs on every machine) and a timed child process.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <QStringList>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace BenchSupport {

// The one line a bench prints for each of its goals, alike in every bench so that the goals of a
// whole run read (and grep) together:
//   goal  zun plan -l at 10000 plans: 1.35x zunV2 plan list (goal <= 1.2x): not met
// A goal that is not met is a figure, not a failure: the bench goes on and ends as it would.
inline void printGoal(const QString& what, const QString& figure, const QString& goal, bool met) {
    std::printf("goal  %s: %s (goal %s): %s\n", qPrintable(what), qPrintable(figure), qPrintable(goal),
                met ? "met" : "not met");
    std::fflush(stdout);
}

// The goal line of a figure that could not be had, with the reason (an anchor that is not
// installed, say).
inline void printGoalNotMeasured(const QString& what, const QString& goal, const QString& reason) {
    std::printf("goal  %s: not measured, %s (goal %s)\n", qPrintable(what), qPrintable(reason),
                qPrintable(goal));
    std::fflush(stdout);
}

// A figure with a fixed number of decimals and its unit: fixed(1.349, 2, "x") is "1.35x".
inline QString fixed(double value, int decimals, const char* unit) {
    return QString::number(value, 'f', decimals) + QLatin1String(unit);
}

// Valgrind, where it is installed: empty when not.
inline QString findValgrind() {
    return QStandardPaths::findExecutable(QStringLiteral("valgrind"));
}

// The instructions `command` (the program and its arguments) runs to its end, counted by
// callgrind: one run gives the same count on a busy machine as on an idle one, where a few
// milliseconds of time are lost in the noise. 0 when they cannot be counted (no valgrind, a run
// that failed or did not end within `timeoutMs`).
inline double instructions(const QString& valgrind, const QStringList& command, int timeoutMs = 600000) {
    if (valgrind.isEmpty())
        return 0;
    QProcess run;
    run.setStandardOutputFile(QProcess::nullDevice());
    run.start(valgrind, QStringList{QStringLiteral("--tool=callgrind"),
                                    QStringLiteral("--callgrind-out-file=/dev/null")} +
                            command);
    if (!run.waitForFinished(timeoutMs) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return 0;
    const QByteArray report = run.readAllStandardError();
    const int at = report.lastIndexOf("Collected :");
    if (at < 0)
        return 0;
    const int end = report.indexOf('\n', at);
    return report.mid(at + 11, end - at - 11).replace(',', "").trimmed().toDouble();
}

// The options both archive benches take: the amount of logs, the rounds, and whether the work
// folder stays for a look afterwards. Prints the usage and answers false on anything else.
struct Options {
    qint64 megabytes = 200;
    int rounds = 3;
    bool keep = false;
};

inline bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--megabytes") && i + 1 < argc)
            options.megabytes = std::atoll(argv[++i]);
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            options.rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--keep"))
            options.keep = true;
        else {
            std::fprintf(stderr, "usage: %s [--megabytes N] [--rounds N] [--keep]\n", argv[0]);
            return false;
        }
    }
    return true;
}

// Info-ZIP zip, the anchor both benches measure against; empty (with a message) when missing.
inline QString findZip() {
    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    if (zip.isEmpty())
        std::fprintf(stderr, "Info-ZIP zip is not installed\n");
    return zip;
}

// A small, fast generator; the same seed gives the same logs on every machine.
class Random {
public:
    explicit Random(quint64 seed)
        : m_state(seed) {}
    quint64 next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    int below(int bound) { return int(next() % quint64(bound)); }

private:
    quint64 m_state;
};

inline const char* const Levels[] = {"INFO ", "INFO ", "INFO ", "DEBUG", "DEBUG", "WARN ", "ERROR"};
inline const char* const Components[] = {"BackupWorker",  "Scheduler",   "StorageS3", "Repository",
                                         "ChunkUploader", "PlanManager", "Network",   "Retention",
                                         "Catalog",       "Notifier"};
inline const char* const Plans[] = {"Documents", "Mail archive", "Photos 2023", "Database dump",
                                    "Home folder"};

// One log line as a backup service would write it.
inline int logLine(Random& random, qint64 second, char* out, int capacity) {
    const int hours = int(second / 3600 % 24), minutes = int(second / 60 % 60), seconds = int(second % 60);
    const int day = 1 + int(second / 86400 % 28);
    const char* level = Levels[random.below(7)];
    const char* component = Components[random.below(10)];
    const char* plan = Plans[random.below(5)];
    const int thread = random.below(16);
    const int millis = random.below(1000);
    switch (random.below(5)) {
    case 0:
        return std::snprintf(
            out, size_t(capacity),
            "2024-03-%02d %02d:%02d:%02d.%03d [%s] [thread-%02d] %s: uploaded chunk %d of plan "
            "'%s' (%d KB) in %d ms\n",
            day, hours, minutes, seconds, millis, level, thread, component, random.below(100000), plan,
            512 + random.below(8192), random.below(5000));
    case 1:
        return std::snprintf(out, size_t(capacity),
                             "2024-03-%02d %02d:%02d:%02d.%03d [%s] [thread-%02d] %s: file /home/user%d/data/"
                             "folder%03d/document_%05d.pdf changed, size %d bytes\n",
                             day, hours, minutes, seconds, millis, level, thread, component, random.below(20),
                             random.below(500), random.below(100000), random.below(50000000));
    case 2:
        return std::snprintf(out, size_t(capacity),
                             "2024-03-%02d %02d:%02d:%02d.%03d [%s] [thread-%02d] %s: request id "
                             "%08llx-%04llx completed with status %d, retry %d of 5\n",
                             day, hours, minutes, seconds, millis, level, thread, component,
                             static_cast<unsigned long long>(random.next() & 0xffffffffu),
                             static_cast<unsigned long long>(random.next() & 0xffffu),
                             200 + random.below(4) * 100, random.below(6));
    case 3:
        return std::snprintf(
            out, size_t(capacity),
            "2024-03-%02d %02d:%02d:%02d.%03d [%s] [thread-%02d] %s: plan '%s' progress %d%%, "
            "%d of %d files, speed %d.%d MB/s\n",
            day, hours, minutes, seconds, millis, level, thread, component, plan, random.below(101),
            random.below(100000), 100000, random.below(200), random.below(10));
    default:
        return std::snprintf(
            out, size_t(capacity),
            "2024-03-%02d %02d:%02d:%02d.%03d [%s] [thread-%02d] %s: queue size %d, memory %d MB, "
            "threads busy %d\n",
            day, hours, minutes, seconds, millis, level, thread, component, random.below(1000),
            random.below(4096), random.below(16));
    }
}

// Writes totalBytes of logs, 200 files, in 64 KB blocks, so that generating them does not weigh on
// the memory figures: in 10 folders of root, or all in root itself when flat (as the product's log
// folder holds them).
inline bool generateLogs(const QString& root, qint64 totalBytes, bool flat = false) {
    constexpr int Folders = 10;
    constexpr int FilesPerFolder = 20;
    const qint64 fileBytes = totalBytes / (Folders * FilesPerFolder);
    Random random(0x5eed5eedULL);
    qint64 second = 0;
    QByteArray block(65536, '\0');
    for (int folder = 0; folder < Folders; ++folder) {
        const QString dir = flat ? root : root + QStringLiteral("/service-%1").arg(folder);
        if (!QDir().mkpath(dir))
            return false;
        for (int index = 0; index < FilesPerFolder; ++index) {
            QFile file(dir +
                       QStringLiteral("/backup-%1-%2.log").arg(folder).arg(index, 3, 10, QLatin1Char('0')));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            qint64 written = 0;
            while (written < fileBytes) {
                int used = 0;
                char line[512];
                while (used < block.size() - int(sizeof line)) {
                    const int length = logLine(random, second, line, int(sizeof line));
                    second += random.below(3);
                    std::memcpy(block.data() + used, line, size_t(length));
                    used += length;
                }
                const qint64 count = std::min<qint64>(used, fileBytes - written);
                if (file.write(block.constData(), count) != count)
                    return false;
                written += count;
            }
        }
    }
    return true;
}

inline double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct ChildRun {
    double seconds = 0;
    long peakKilobytes = 0; // the child's own peak resident size (ru_maxrss)
    bool ok = false;        // it ran and ended with status 0
};

// Runs program in folder with the environment given (NAME=value each, added to this one's) and
// its output thrown away, and measures its wall time and peak memory.
inline ChildRun runChild(const QString& program, const QStringList& arguments, const QString& folder,
                         const QStringList& environment = QStringList()) {
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> settings;
    for (const QString& setting : environment)
        settings.push_back(setting.toLocal8Bit());
    const QByteArray where = QFile::encodeName(folder);

    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        for (QByteArray& setting : settings)
            putenv(setting.data());
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        if (chdir(where.constData()) == 0)
            execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage = {};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        run.seconds = since(start);
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.peakKilobytes = usage.ru_maxrss;
    }
    return run;
}

} // namespace BenchSupport
