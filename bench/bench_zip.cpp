// Packs a folder of generated text logs with QMiniZip and with Info-ZIP's `zip -r -6`, one after the
// other and in turns, and prints wall times, their ratio and the peak memory of each packer.
//
//   bench_zip [--megabytes N] [--rounds N] [--keep]
//
// The goal is QMiniZip within 1.1x of zip's time and under 40 MB of peak memory.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/zip/Archive.h"

namespace {

struct Run {
    double seconds = 0;
    long peakKilobytes = 0;
    qint64 archiveBytes = 0;
    bool ok = false;
};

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

const char* const Levels[] = {"INFO ", "INFO ", "INFO ", "DEBUG", "DEBUG", "WARN ", "ERROR"};
const char* const Components[] = {"BackupWorker", "Scheduler", "StorageS3", "Repository", "ChunkUploader",
                                  "PlanManager",  "Network",   "Retention", "Catalog",    "Notifier"};
const char* const Plans[] = {"Documents", "Mail archive", "Photos 2023", "Database dump", "Home folder"};

// One log line as a backup service would write it.
int logLine(Random& random, qint64 second, char* out, int capacity) {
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

// Writes the logs in 64 KB blocks, so that generating them does not weigh on the memory figures.
bool generateLogs(const QString& root, qint64 totalBytes) {
    constexpr int Folders = 10;
    constexpr int FilesPerFolder = 20;
    const qint64 fileBytes = totalBytes / (Folders * FilesPerFolder);
    Random random(0x5eed5eedULL);
    qint64 second = 0;
    QByteArray block(65536, '\0');
    for (int folder = 0; folder < Folders; ++folder) {
        const QString dir = root + QStringLiteral("/service-%1").arg(folder);
        if (!QDir().mkpath(dir))
            return false;
        for (int index = 0; index < FilesPerFolder; ++index) {
            QFile file(dir + QStringLiteral("/backup-%1.log").arg(index, 3, 10, QLatin1Char('0')));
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

long statusKilobytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Lets VmHWM start again from the present size, so that it measures the packing alone.
bool resetPeak() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Run packWithQMiniZip(const QString& source, const QString& archive) {
    Run run;
    resetPeak();
    const auto start = std::chrono::steady_clock::now();
    run.ok = QMiniZip::Archive::compressDir(archive, source, true);
    run.seconds = since(start);
    run.peakKilobytes = statusKilobytes("VmHWM:");
    run.archiveBytes = QFile(archive).size();
    return run;
}

Run packWithInfoZip(const QString& zip, const QString& source, const QString& archive) {
    Run run;
    QFile::remove(archive); // zip would update an archive that exists
    const QByteArray program = QFile::encodeName(zip);
    const QByteArray target = QFile::encodeName(archive);
    const QByteArray folder = QFile::encodeName(source);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.constData()) == 0)
            execl(program.constData(), "zip", "-r", "-6", "-q", target.constData(), ".",
                  static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage = {};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        run.seconds = since(start);
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.peakKilobytes = usage.ru_maxrss;
        run.archiveBytes = QFile(archive).size();
    }
    return run;
}

void print(const char* name, int round, const Run& run) {
    std::printf("round %d  %-8s %7.3f s  peak %6.1f MB  archive %7.1f MB%s\n", round, name, run.seconds,
                double(run.peakKilobytes) / 1024.0, double(run.archiveBytes) / (1024.0 * 1024.0),
                run.ok ? "" : "  FAILED");
}

} // namespace

int main(int argc, char** argv) {
    qint64 megabytes = 200;
    int rounds = 3;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--megabytes") && i + 1 < argc)
            megabytes = std::atoll(argv[++i]);
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--keep"))
            keep = true;
        else {
            std::fprintf(stderr, "usage: %s [--megabytes N] [--rounds N] [--keep]\n", argv[0]);
            return 2;
        }
    }
    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    if (zip.isEmpty()) {
        std::fprintf(stderr, "Info-ZIP zip is not installed\n");
        return 1;
    }
    QTemporaryDir work;
    work.setAutoRemove(!keep);
    const QString source = work.filePath(QStringLiteral("logs"));
    std::printf("generating %lld MB of text logs in %s\n", static_cast<long long>(megabytes),
                qPrintable(source));
    if (!work.isValid() || !generateLogs(source, megabytes * 1024 * 1024)) {
        std::fprintf(stderr, "cannot write the logs\n");
        return 1;
    }

    Run bestOwn, bestZip;
    bestOwn.seconds = bestZip.seconds = 1e9;
    bool ok = true;
    for (int round = 1; round <= rounds; ++round) {
        const Run own = packWithQMiniZip(source, work.filePath(QStringLiteral("qminizip.zip")));
        print("QMiniZip", round, own);
        const Run info = packWithInfoZip(zip, source, work.filePath(QStringLiteral("infozip.zip")));
        print("zip -6", round, info);
        ok = ok && own.ok && info.ok;
        if (own.seconds < bestOwn.seconds)
            bestOwn = own;
        if (info.seconds < bestZip.seconds)
            bestZip = info;
        bestOwn.peakKilobytes = std::max(bestOwn.peakKilobytes, own.peakKilobytes);
        bestZip.peakKilobytes = std::max(bestZip.peakKilobytes, info.peakKilobytes);
    }
    const double ratio = bestOwn.seconds / bestZip.seconds;
    const double peakMegabytes = double(bestOwn.peakKilobytes) / 1024.0;
    std::printf("\nbest of %d: QMiniZip %.3f s, zip -6 %.3f s, ratio %.3f (goal <= 1.10)\n", rounds,
                bestOwn.seconds, bestZip.seconds, ratio);
    std::printf("peak memory: QMiniZip %.1f MB (process, goal < 40), zip %.1f MB\n", peakMegabytes,
                double(bestZip.peakKilobytes) / 1024.0);
    std::printf("%s\n", ok && ratio <= 1.10 && peakMegabytes < 40 ? "goals met" : "goals NOT met");
    return ok ? 0 : 1;
}
