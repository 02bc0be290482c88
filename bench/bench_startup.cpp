// Start-up cost of zunV2: `zunV2 version` and the help tree (no argument) against a minimal Qt
// program that waits the same 100 ms before it ends (bench/anchor/qt_wait.cpp). The same program
// linked with every library zunV2 links shows how much of the difference loading them alone
// takes. The four run in turns, so that the machine's load touches them alike; the figures are
// medians, a difference is the median of the per-round differences.
//
//   bench_startup [--rounds N]
//
// Goals: at most 5 ms over the anchor for both commands, at most 12 MB peak memory for version.
// The programs run with the real start wait: ZUN_TEST_TIME_SCALE is removed from the environment.

#include "BenchSupport.h"
#include "ChildRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

constexpr double TimeGoalMs = 5.0;
constexpr double MemoryGoalMb = 12.0;

struct Series {
    QList<double> milliseconds;
    QList<double> megabytes;
    bool ok = true;

    void add(const Bench::ChildRun& run) {
        milliseconds.append(run.milliseconds);
        megabytes.append(run.peakMegabytes);
        ok = ok && run.ok;
    }
};

QList<double> differences(const Series& program, const Series& anchor) {
    QList<double> result;
    for (int i = 0; i < program.milliseconds.size(); ++i)
        result.append(program.milliseconds.at(i) - anchor.milliseconds.at(i));
    return result;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int rounds = 21;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));

    const QString bin = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/zunV2"));
    const QString anchorBin =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("anchor/qt_wait"));
    const QString linkedBin =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("anchor/qt_wait_linked"));
    if (!QFileInfo(bin).isExecutable() || !QFileInfo(anchorBin).isExecutable() ||
        !QFileInfo(linkedBin).isExecutable()) {
        std::fprintf(stderr, "bench_startup: build zunV2 and the anchor first (make bench)\n");
        return 1;
    }
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("ZUN_HOME", home.path().toLocal8Bit());
    qunsetenv("ZUN_TEST_TIME_SCALE");

    // The first run makes the state folder; every later run finds it, as on a used machine.
    Bench::ChildRun::run({bin, QStringLiteral("version")});

    Series anchor, linked, version, help;
    for (int round = 0; round < rounds; ++round) {
        // The order turns each round, so that no program always follows the same one.
        for (int slot = 0; slot < 4; ++slot) {
            switch ((round + slot) % 4) {
            case 0:
                anchor.add(Bench::ChildRun::run({anchorBin}));
                break;
            case 1:
                linked.add(Bench::ChildRun::run({linkedBin}));
                break;
            case 2:
                version.add(Bench::ChildRun::run({bin, QStringLiteral("version")}));
                break;
            default:
                help.add(Bench::ChildRun::run({bin}));
                break;
            }
        }
    }
    if (!anchor.ok || !linked.ok || !version.ok || !help.ok) {
        std::fprintf(stderr, "bench_startup: a run failed\n");
        return 1;
    }

    const double anchorMs = Bench::median(anchor.milliseconds);
    const double anchorMb = Bench::median(anchor.megabytes);
    std::printf("start-up, %d rounds; anchor (minimal Qt program waiting 100 ms): %.1f ms, %.1f MB\n", rounds,
                anchorMs, anchorMb);
    const struct {
        const char* name;
        const Series& series;
    } commands[] = {{"zunV2 version", version}, {"zunV2 help tree", help}};
    for (const auto& command : commands) {
        const double over = Bench::median(differences(command.series, anchor));
        std::printf("  %-16s %7.1f ms  %+6.1f ms over the anchor, %.1f MB\n", command.name,
                    Bench::median(command.series.milliseconds), over,
                    Bench::median(command.series.megabytes));
    }
    std::printf("  of which the libraries zunV2 links, loaded by the anchor: %+.1f ms, %.1f MB\n",
                Bench::median(differences(linked, anchor)), Bench::median(linked.megabytes));
    // A few milliseconds are lost in a busy machine's noise: the instructions (callgrind, one run
    // each) stand beside the time, against both anchors'.
    const QString valgrind = BenchSupport::findValgrind();
    const double anchorCount = BenchSupport::instructions(valgrind, {anchorBin});
    const double linkedCount = BenchSupport::instructions(valgrind, {linkedBin});
    const QStringList words[] = {{bin, QStringLiteral("version")}, {bin}};
    for (int index = 0; index < 2; ++index) {
        const auto& command = commands[index];
        const double over = Bench::median(differences(command.series, anchor));
        const double count = BenchSupport::instructions(valgrind, words[index]);
        const QString counted = count > 0 && anchorCount > 0 && linkedCount > 0
                                    ? BenchSupport::fixed(count / 1e6, 2, " M instructions, ") +
                                          BenchSupport::fixed(count / anchorCount, 2, "x the anchor's, ") +
                                          BenchSupport::fixed(count / linkedCount, 2, "x the linked anchor's")
                                    : QStringLiteral("no callgrind count (valgrind)");
        BenchSupport::printGoal(QString::fromLatin1(command.name),
                                BenchSupport::fixed(over, 1, " ms over the anchor; ") + counted,
                                QStringLiteral("<= +%1 ms").arg(TimeGoalMs), over <= TimeGoalMs);
    }
    const double versionMb = Bench::median(version.megabytes);
    BenchSupport::printGoal(QStringLiteral("zunV2 version, peak memory"),
                            BenchSupport::fixed(versionMb, 1, " MB, ") +
                                BenchSupport::fixed(versionMb / anchorMb, 2, "x the anchor's"),
                            QStringLiteral("<= %1 MB").arg(MemoryGoalMb), versionMb <= MemoryGoalMb);
    return 0;
}
