// Saves the diagnostic logs of a state folder that holds 200 MB of generated text logs with
// `zunV2 feedback save-log`, and packs the same logs with Info-ZIP's `zip -r -6`, in turns, and
// prints wall times, their ratio and the peak memory of each (the child's own, from wait4).
//
//   bench_savelog [--megabytes N] [--rounds N] [--keep]
//
// The goal is save-log at 1.0x of zip's time or less, and at most 25 MB of peak memory. save-log
// does more than zip: it copies the logs into its working folder, runs the system programs of the
// archive and copies the archive to the folder asked for.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BenchSupport.h"

namespace {

using BenchSupport::ChildRun;

void print(const char* name, int round, const ChildRun& run) {
    std::printf("round %d  %-9s %7.3f s  peak %6.1f MB%s\n", round, name, run.seconds,
                double(run.peakKilobytes) / 1024.0, run.ok ? "" : "  FAILED");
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
    const QString zunV2 = QStringLiteral(ZUN_BIN_DIR "/zunV2");
    if (!QFileInfo(zunV2).isExecutable()) {
        std::fprintf(stderr, "%s is not built\n", qPrintable(zunV2));
        return 1;
    }
    QTemporaryDir work;
    work.setAutoRemove(!keep);
    const QString state = work.filePath(QStringLiteral("state"));
    const QString logs = state + QStringLiteral("/logs");
    const QString temp = work.filePath(QStringLiteral("tmp"));
    std::printf("generating %lld MB of text logs in %s\n", static_cast<long long>(megabytes),
                qPrintable(logs));
    if (!work.isValid() || !QDir().mkpath(temp) ||
        !BenchSupport::generateLogs(logs, megabytes * 1024 * 1024, true)) {
        std::fprintf(stderr, "cannot write the logs\n");
        return 1;
    }
    // The collector copies only the files of the log folder itself: the logs lie there.
    const QStringList environment{QStringLiteral("ZUN_HOME=") + state, QStringLiteral("TMPDIR=") + temp,
                                  QStringLiteral("HOME=") + work.path(), QStringLiteral("USER=bench"),
                                  QStringLiteral("LC_ALL=C.UTF-8")};

    ChildRun bestSave, bestZip;
    bestSave.seconds = bestZip.seconds = 1e9;
    long peakSave = 0, peakZip = 0;
    bool ok = true;
    for (int round = 1; round <= rounds; ++round) {
        const QString saved = work.filePath(QStringLiteral("saved-%1").arg(round));
        const ChildRun save = BenchSupport::runChild(
            zunV2, {QStringLiteral("feedback"), QStringLiteral("save-log"), QStringLiteral("-p"), saved},
            work.path(), environment);
        print("save-log", round, save);
        const QString archive = work.filePath(QStringLiteral("infozip.zip"));
        QFile::remove(archive); // zip would update an archive that exists
        const ChildRun info = BenchSupport::runChild(
            zip,
            {QStringLiteral("-r"), QStringLiteral("-6"), QStringLiteral("-q"), archive, QStringLiteral(".")},
            logs);
        print("zip -6", round, info);
        // Each round saves into a folder of its own; the archives are not needed afterwards.
        QDir(saved).removeRecursively();
        ok = ok && save.ok && info.ok;
        if (save.seconds < bestSave.seconds)
            bestSave = save;
        if (info.seconds < bestZip.seconds)
            bestZip = info;
        peakSave = std::max(peakSave, save.peakKilobytes);
        peakZip = std::max(peakZip, info.peakKilobytes);
    }
    const double ratio = bestSave.seconds / bestZip.seconds;
    const double peakMegabytes = double(peakSave) / 1024.0;
    std::printf("\nbest of %d: save-log %.3f s, zip -r -6 %.3f s, ratio %.3f (goal <= 1.00)\n", rounds,
                bestSave.seconds, bestZip.seconds, ratio);
    std::printf("peak memory: save-log %.1f MB (goal <= 25), zip %.1f MB\n", peakMegabytes,
                double(peakZip) / 1024.0);
    std::printf("%s\n", ok && ratio <= 1.0 && peakMegabytes <= 25 ? "goals met" : "goals NOT met");
    return ok ? 0 : 1;
}
