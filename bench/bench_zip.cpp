// Packs a folder of generated text logs with QMiniZip and with Info-ZIP's `zip -r -6`, one after the
// other and in turns, and prints wall times, their ratio and the peak memory of each packer.
//
//   bench_zip [--megabytes N] [--rounds N] [--keep]
//
// The goal is QMiniZip at 0.8x of zip's time or less, under 40 MB of peak memory.

#include <QByteArray>
#include <QDir>
#include <QFile>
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

#include "BenchSupport.h"
#include "common/zip/Archive.h"

namespace {

// The result of one packer in one round. The two packers fill peakKilobytes from different
// sources: QMiniZip's is the peak of this whole process, zip's is that of the child alone.
struct Run {
    double seconds = 0;
    long peakKilobytes = 0;
    qint64 archiveBytes = 0;
    bool ok = false;
};

// Cuts the key off the matching line and takes the first word of the rest: "VmHWM:   12288 kB"
// gives 12288. The key must include its colon, or the colon would be parsed as the number and give
// 0. Returns -1 if the file cannot be opened or no line starts with the key.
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
    // QFile buffers the byte; it reaches the kernel when clearRefs is destroyed on return, so
    // before the caller starts to pack.
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

using BenchSupport::since;

Run packWithQMiniZip(const QString& source, const QString& archive) {
    Run run;
    // Comes before the clock starts, so that the reset is not timed and the memory used to
    // generate the logs does not count as the packer's.
    resetPeak();
    const auto start = std::chrono::steady_clock::now();
    run.ok = QMiniZip::Archive::compressDir(archive, source, true);
    run.seconds = since(start);
    run.peakKilobytes = statusKilobytes("VmHWM:");
    run.archiveBytes = QFile(archive).size();
    return run;
}

// The child runs inside the source folder and packs ".", so the entries get names relative to it.
// The archive has to lie outside that folder, as main places it, or zip would meet its own output.
Run packWithInfoZip(const QString& zip, const QString& source, const QString& archive) {
    QFile::remove(archive); // zip would update an archive that exists
    const BenchSupport::ChildRun child = BenchSupport::runChild(
        zip, {QStringLiteral("-r"), QStringLiteral("-6"), QStringLiteral("-q"), archive, QStringLiteral(".")},
        source);
    Run run;
    run.seconds = child.seconds;
    run.ok = child.ok;
    run.peakKilobytes = child.peakKilobytes;
    run.archiveBytes = QFile(archive).size();
    return run;
}

void print(const char* name, int round, const Run& run) {
    std::printf("round %d  %-8s %7.3f s  peak %6.1f MB  archive %7.1f MB%s\n", round, name, run.seconds,
                double(run.peakKilobytes) / 1024.0, double(run.archiveBytes) / (1024.0 * 1024.0),
                run.ok ? "" : "  FAILED");
}

} // namespace

int main(int argc, char** argv) {
    BenchSupport::Options options;
    if (!BenchSupport::parseOptions(argc, argv, options))
        return 2;
    const qint64 megabytes = options.megabytes;
    const int rounds = options.rounds;
    const bool keep = options.keep;
    const QString zip = BenchSupport::findZip();
    if (zip.isEmpty())
        return 1;
    QTemporaryDir work;
    work.setAutoRemove(!keep);
    const QString source = work.filePath(QStringLiteral("logs"));
    std::printf("generating %lld MB of text logs in %s\n", static_cast<long long>(megabytes),
                qPrintable(source));
    // The folder is checked first, so nothing is generated without a valid place for it. The size
    // is passed in bytes: 200 MB becomes 209,715,200.
    if (!work.isValid() || !BenchSupport::generateLogs(source, megabytes * 1024 * 1024)) {
        std::fprintf(stderr, "cannot write the logs\n");
        return 1;
    }

    Run bestOwn, bestZip;
    // Larger than a real run's time, so the first round replaces both start values.
    bestOwn.seconds = bestZip.seconds = 1e9;
    bool ok = true;
    for (int round = 1; round <= rounds; ++round) {
        const Run own = packWithQMiniZip(source, work.filePath(QStringLiteral("qminizip.zip")));
        print("QMiniZip", round, own);
        const Run info = packWithInfoZip(zip, source, work.filePath(QStringLiteral("infozip.zip")));
        print("zip -6", round, info);
        ok = ok && own.ok && info.ok;
        // The shortest time counts, since other load on the machine can only slow a run down. With
        // 2.6, 2.4 and 2.5 s, the 2.4 s run is kept.
        if (own.seconds < bestOwn.seconds)
            bestOwn = own;
        if (info.seconds < bestZip.seconds)
            bestZip = info;
        bestOwn.peakKilobytes = std::max(bestOwn.peakKilobytes, own.peakKilobytes);
        bestZip.peakKilobytes = std::max(bestZip.peakKilobytes, info.peakKilobytes);
    }
    // Below 1 means QMiniZip was faster: 2.4 s against 3.2 s gives 0.75, which meets the goal.
    const double ratio = bestOwn.seconds / bestZip.seconds;
    const double peakMegabytes = double(bestOwn.peakKilobytes) / 1024.0;
    std::printf("\nbest of %d: QMiniZip %.3f s, zip -6 %.3f s; peak memory: QMiniZip %.1f MB (process), zip "
                "%.1f MB\n",
                rounds, bestOwn.seconds, bestZip.seconds, peakMegabytes,
                double(bestZip.peakKilobytes) / 1024.0);
    const QString what = QStringLiteral("QMiniZip of %1 MB").arg(megabytes);
    BenchSupport::printGoal(what, BenchSupport::fixed(ratio, 2, "x zip -6"), QStringLiteral("<= 0.8x"),
                            ratio <= 0.8);
    BenchSupport::printGoal(what + QStringLiteral(", peak memory"),
                            BenchSupport::fixed(peakMegabytes, 1, " MB"), QStringLiteral("< 40 MB"),
                            peakMegabytes < 40);
    // A missed goal is only printed; the exit code is 1 when a packing run failed in some round.
    return ok ? 0 : 1;
}
