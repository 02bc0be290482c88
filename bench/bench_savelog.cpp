// Saves the diagnostic logs of a state folder that holds 200 MB of generated text logs with
// `zunV2 feedback save-log`, and packs the same logs with two anchors: Info-ZIP's `zip -r -6`,
// which deflates with one thread, and `tar | pigz -6`, which deflates with several, as save-log
// does. The three run in turns, in an order that turns each round; the bench prints each run's
// wall time and peak memory (the child's own, from wait4; for the pipe, the larger of its two
// programs'), then the median of the per-round ratios.
//
//   bench_savelog [--megabytes N] [--rounds N] [--keep]
//
// The goal is save-log at 1.0x of zip's time or less, and at most 25 MB of peak memory. save-log
// does more than zip: it copies the logs into its working folder, runs the system programs of the
// archive and copies the archive to the folder asked for. Without pigz the bench says so and
// measures the rest.

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

#include "BenchSupport.h"
#include "ChildRun.h"

namespace {

using BenchSupport::ChildRun;

void print(const char* name, int round, const ChildRun& run) {
    std::printf("round %d  %-12s %7.3f s  peak %6.1f MB%s\n", round, name, run.seconds,
                double(run.peakKilobytes) / 1024.0, run.ok ? "" : "  FAILED");
}

struct Series {
    QList<double> seconds;
    QList<double> megabytes;
    bool ok = true;

    void add(const ChildRun& run) {
        seconds.append(run.seconds);
        megabytes.append(double(run.peakKilobytes) / 1024.0);
        ok = ok && run.ok;
    }
};

} // namespace

int main(int argc, char** argv) {
    BenchSupport::Options options;
    if (!BenchSupport::parseOptions(argc, argv, options))
        return 2;
    const QString zip = BenchSupport::findZip();
    if (zip.isEmpty())
        return 1;
    const QString pigz = QStandardPaths::findExecutable(QStringLiteral("pigz"));
    if (pigz.isEmpty())
        std::printf(
            "pigz is not installed: the tar | pigz -6 anchor is left out (make bench-deps installs it)\n");
    const QString zunV2 = QStringLiteral(ZUN_BIN_DIR "/zunV2");
    if (!QFileInfo(zunV2).isExecutable()) {
        std::fprintf(stderr, "%s is not built\n", qPrintable(zunV2));
        return 1;
    }
    QTemporaryDir work;
    work.setAutoRemove(!options.keep);
    const QString state = work.filePath(QStringLiteral("state"));
    const QString logs = state + QStringLiteral("/logs");
    const QString temp = work.filePath(QStringLiteral("tmp"));
    std::printf("generating %lld MB of text logs in %s\n", static_cast<long long>(options.megabytes),
                qPrintable(logs));
    if (!work.isValid() || !QDir().mkpath(temp) ||
        !BenchSupport::generateLogs(logs, options.megabytes * 1024 * 1024, true)) {
        std::fprintf(stderr, "cannot write the logs\n");
        return 1;
    }
    // The collector copies only the files of the log folder itself: the logs lie there.
    const QStringList environment{QStringLiteral("ZUN_HOME=") + state, QStringLiteral("TMPDIR=") + temp,
                                  QStringLiteral("HOME=") + work.path(), QStringLiteral("USER=bench"),
                                  QStringLiteral("LC_ALL=C.UTF-8")};
    const QString archive = work.filePath(QStringLiteral("infozip.zip"));
    const QString tarball = work.filePath(QStringLiteral("pigz.tar.gz"));
    const QString pipeline =
        QStringLiteral("set -o pipefail; tar -cf - . | '%1' -6 > '%2'").arg(pigz, tarball);

    Series save, info, parallel;
    const int kinds = pigz.isEmpty() ? 2 : 3;
    for (int round = 1; round <= options.rounds; ++round) {
        for (int slot = 0; slot < kinds; ++slot) {
            switch ((round + slot) % kinds) {
            case 0: {
                const QString saved = work.filePath(QStringLiteral("saved-%1").arg(round));
                const ChildRun run = BenchSupport::runChild(
                    zunV2,
                    {QStringLiteral("feedback"), QStringLiteral("save-log"), QStringLiteral("-p"), saved},
                    work.path(), environment);
                print("save-log", round, run);
                save.add(run);
                // Each round saves into a folder of its own; the archives are not needed afterwards.
                QDir(saved).removeRecursively();
                break;
            }
            case 1: {
                QFile::remove(archive); // zip would update an archive that exists
                const ChildRun run =
                    BenchSupport::runChild(zip,
                                           {QStringLiteral("-r"), QStringLiteral("-6"), QStringLiteral("-q"),
                                            archive, QStringLiteral(".")},
                                           logs);
                print("zip -6", round, run);
                info.add(run);
                break;
            }
            default: {
                const ChildRun run = BenchSupport::runChild(QStringLiteral("/bin/bash"),
                                                            {QStringLiteral("-c"), pipeline}, logs);
                print("tar | pigz -6", round, run);
                parallel.add(run);
                QFile::remove(tarball);
                break;
            }
            }
        }
    }
    if (!save.ok || !info.ok || !parallel.ok) {
        std::fprintf(stderr, "bench_savelog: a run failed\n");
        return 1;
    }
    const double toZip = Bench::pairedRatio(save.seconds, info.seconds);
    const double peak = Bench::median(save.megabytes);
    std::printf("\nmedians of %d rounds: save-log %.3f s %.1f MB, zip -r -6 %.3f s %.1f MB", options.rounds,
                Bench::median(save.seconds), peak, Bench::median(info.seconds),
                Bench::median(info.megabytes));
    if (!pigz.isEmpty())
        std::printf(", tar | pigz -6 %.3f s %.1f MB", Bench::median(parallel.seconds),
                    Bench::median(parallel.megabytes));
    std::printf("\n");
    const QString what = QStringLiteral("zunV2 feedback save-log of %1 MB").arg(options.megabytes);
    BenchSupport::printGoal(what, BenchSupport::fixed(toZip, 2, "x zip -r -6"), QStringLiteral("<= 1.0x"),
                            toZip <= 1.0);
    if (pigz.isEmpty())
        std::printf("  against tar | pigz -6: not measured, pigz is not installed\n");
    else
        std::printf("  against tar | pigz -6: %.2fx (no goal: the anchor of a threaded deflate)\n",
                    Bench::pairedRatio(save.seconds, parallel.seconds));
    BenchSupport::printGoal(what + QStringLiteral(", peak memory"), BenchSupport::fixed(peak, 1, " MB"),
                            QStringLiteral("<= 25 MB"), peak <= 25);
    return 0;
}
