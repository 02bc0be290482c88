// What a short command costs beyond what any Qt program pays for its start: `zunV2 plan list -b`
// and `zunV2 plan details -n NAME` at 100 plans, `zunV2 account list` and `zunV2 config get`,
// against the minimal Qt program that waits the same 100 ms, linked with every library zunV2 links
// (bench/anchor, qt_wait_linked). The figure is the count of instructions each one runs under
// callgrind: one run gives the same count on a busy machine as on an idle one, where a few
// milliseconds of time are lost in the noise. The time (median of the rounds, the anchor run in
// turns with the commands) is printed beside it.
//
//   bench_commandcost [--rounds N] [--keep DIR]
//
// --keep writes the state folder to DIR and leaves it there, to profile a command against it.
//
// Goals: the two plan commands at most 2.0x the anchor's instructions, account list and config
// get at most 1.5x. Without valgrind the goals are not measured; the times are printed still.

#include "BenchSupport.h"
#include "ChildRun.h"
#include "PlanFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

constexpr int Plans = 100;

struct Command {
    const char* what;
    QStringList words;
    double goal;
};

// The median time of each command and of the anchor, run in turns.
QList<double> medianTimes(const QList<QStringList>& programs, int rounds, bool* ok) {
    QList<QList<double>> times;
    for (int index = 0; index < programs.size(); ++index)
        times.append(QList<double>());
    for (int round = 0; round < rounds; ++round) {
        for (int slot = 0; slot < programs.size(); ++slot) {
            const int index = (round + slot) % programs.size();
            const Bench::ChildRun run = Bench::ChildRun::run(programs.at(index));
            *ok = *ok && run.ok;
            times[index].append(run.milliseconds);
        }
    }
    QList<double> medians;
    for (const QList<double>& series : times)
        medians.append(Bench::median(series));
    return medians;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int rounds = 11;
    QString keep;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--keep") == 0)
            keep = QString::fromLocal8Bit(argv[i + 1]);
    }
    const QDir here(QCoreApplication::applicationDirPath());
    const QString zunV2 = here.filePath(QStringLiteral("../bin/zunV2"));
    const QString anchor = here.filePath(QStringLiteral("anchor/qt_wait_linked"));
    if (!QFileInfo(zunV2).isExecutable() || !QFileInfo(anchor).isExecutable()) {
        std::fprintf(stderr, "bench_commandcost: build zunV2 and the anchor first (make bench)\n");
        return 1;
    }
    QTemporaryDir temporary;
    const QString home = keep.isEmpty() ? temporary.path() : keep;
    if (!temporary.isValid() || !QDir().mkpath(home) || !PlanFolder::writePlans(home, Plans)) {
        std::fprintf(stderr, "bench_commandcost: cannot write the plans\n");
        return 1;
    }
    qunsetenv("ZUN_TEST_TIME_SCALE");
    qunsetenv("ZUN_MODE");
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("ZUN_HOME", home.toLocal8Bit());

    const QStringList list{zunV2, QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b")};
    const QList<Command> commands{
        {"zunV2 plan list -b", list, 2.0},
        {"zunV2 plan details -n",
         {zunV2, QStringLiteral("plan"), QStringLiteral("details"), QStringLiteral("-n"),
          PlanFolder::planName(Plans / 2)},
         2.0},
        {"zunV2 account list", {zunV2, QStringLiteral("account"), QStringLiteral("list")}, 1.5},
        {"zunV2 config get",
         {zunV2, QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("ignoressl")},
         1.5}};
    // The folder's first command reads every plan once; the figures are those of the commands after.
    if (!Bench::ChildRun::run(list).ok) {
        std::fprintf(stderr, "bench_commandcost: zunV2 plan list failed\n");
        return 1;
    }
    QList<QStringList> programs{{anchor}};
    for (const Command& command : commands)
        programs.append(command.words);
    bool ok = true;
    const QList<double> times = medianTimes(programs, rounds, &ok);
    if (!ok) {
        std::fprintf(stderr, "bench_commandcost: a run failed\n");
        return 1;
    }

    const QString valgrind = BenchSupport::findValgrind();
    const double anchorCount = BenchSupport::instructions(valgrind, {anchor});
    std::printf("%d plans, %d rounds; anchor (qt_wait_linked): %.1f ms, %.2f M instructions\n", Plans, rounds,
                times.at(0), anchorCount / 1e6);
    for (int index = 0; index < commands.size(); ++index) {
        const Command& command = commands.at(index);
        const QString what = QString::fromLatin1(command.what) +
                             (index < 2 ? QStringLiteral(" at %1 plans").arg(Plans) : QString());
        const QString goal = QStringLiteral("<= %1x").arg(command.goal, 0, 'f', 1);
        const QString time = BenchSupport::fixed(times.at(index + 1), 1, " ms, ") +
                             BenchSupport::fixed(times.at(index + 1) - times.at(0), 1, " ms over the anchor");
        const double count = anchorCount > 0 ? BenchSupport::instructions(valgrind, command.words) : 0;
        if (count <= 0) {
            BenchSupport::printGoalNotMeasured(what + QStringLiteral(", instructions"), goal,
                                               QStringLiteral("no callgrind count (valgrind) beside ") +
                                                   time);
            continue;
        }
        const double ratio = count / anchorCount;
        BenchSupport::printGoal(what + QStringLiteral(", instructions"),
                                BenchSupport::fixed(count / 1e6, 2, " M, ") +
                                    BenchSupport::fixed(ratio, 2, "x the linked anchor's; ") + time,
                                goal, ratio <= command.goal);
    }
    return 0;
}
