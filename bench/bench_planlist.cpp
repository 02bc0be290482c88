// Plan listing and lookup at scale, by both programs: 1,000 and 10,000 plans stored in a state
// folder the way the service keeps them (plans/{id}.zun and a record in service/state.json, a
// tenth of them with a last run), backup plans with sources, a daily schedule and a storage
// account as the demo makes them, every fourth a restore plan. Measured:
//   - `zunV2 plan list -b -r` and `zun plan -l`;
//   - `zunV2 plan details -n NAME` and `zun getplandetails -n NAME` for a plan in the middle;
//   - the first pass of `zun status`: it prints a line a plan and then waits for changes until it
//     is interrupted; no plan runs, so the bench interrupts it once every plan's line came, and
//     compares its processor time with that of `zunV2 plan list`;
//   - the first, cold list of each program: the first command on a fresh copy of the folder as
//     written, before any program has read it.
// Each round runs every command once, in an order that turns, with the anchor: a minimal Qt
// program that waits the same 100 ms as the programs' start (bench/anchor/qt_wait.cpp). Figures
// are medians; a ratio is the median of the per-round ratios. Where valgrind is installed, the
// ratios of the classic list and details to the second-generation list have the ratio of the
// instructions each runs beside them (callgrind, one run each): a figure the load of a shared
// machine does not move.
//
//   bench_planlist [--rounds N] [--keep DIR]
//
// --rounds is the rounds at 1,000 plans (10,000 take two fewer); --keep writes the state folders
// to DIR/1000 and DIR/10000 and leaves them there, to profile a command against them.

#include "BenchSupport.h"
#include "ChildRun.h"
#include "PlanFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

using BenchSupport::fixed;
using BenchSupport::printGoal;

constexpr int StatusTimeoutMs = 120000;

using PlanFolder::planName;
using PlanFolder::writePlans;

// A copy of the folder as written, that no program has read yet, into the folder `to`.
bool freshCopy(const QString& from, const QString& to) {
    return QDir().mkpath(to) &&
           QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from + QStringLiteral("/."), to}) ==
               0;
}

struct Series {
    QList<double> milliseconds;
    QList<double> cpu;
    QList<double> megabytes;
    bool ok = true;

    void add(const Bench::ChildRun& run) {
        milliseconds.append(run.milliseconds);
        cpu.append(run.cpuMilliseconds);
        megabytes.append(run.peakMegabytes);
        ok = ok && run.ok;
    }
    double ms() const { return Bench::median(milliseconds); }
    double mb() const { return Bench::median(megabytes); }
    QList<double> minus(const Series& other) const {
        QList<double> result;
        for (int i = 0; i < milliseconds.size() && i < other.milliseconds.size(); ++i)
            result.append(milliseconds.at(i) - other.milliseconds.at(i));
        return result;
    }
};

void printFigure(const char* what, const Series& series, const Series& anchor) {
    std::printf("  %-36s %7.1f ms  %+7.1f ms over the anchor  %6.1f MB  %6.1f ms CPU\n", what, series.ms(),
                Bench::median(series.minus(anchor)), series.mb(), Bench::median(series.cpu));
}

struct Programs {
    QString zunV2;
    QString zun;
    QString anchor;
    // Valgrind, when installed: the instructions a command runs are a figure that the load of the
    // machine does not move, where its time does.
    QString valgrind;
};

// A ratio of times with the ratio of the instructions beside it, when they were counted.
QString ratioText(double ratio, double instructions, double anchorInstructions, const char* against) {
    QString text = fixed(ratio, 2, "x ") + QLatin1String(against);
    if (instructions > 0 && anchorInstructions > 0)
        text += QStringLiteral(" (instructions %1 M, %2)")
                    .arg(instructions / 1e6, 0, 'f', 0)
                    .arg(fixed(instructions / anchorInstructions, 2, "x"));
    return text;
}

// The first command of each program on fresh copies of the folder as written, in turns with the
// anchor.
bool coldLists(const Programs& programs, const QString& pristine, const QString& scratch, int plans,
               int rounds) {
    Series anchor, listV2, listClassic;
    for (int round = 0; round < rounds; ++round) {
        for (int slot = 0; slot < 3; ++slot) {
            const int which = (round + slot) % 3;
            if (which == 0) {
                anchor.add(Bench::ChildRun::run({programs.anchor}));
                continue;
            }
            const QString home = scratch + QStringLiteral("/cold-%1-%2").arg(round).arg(which);
            if (!freshCopy(pristine, home))
                return false;
            qputenv("ZUN_HOME", home.toLocal8Bit());
            if (which == 1)
                listV2.add(
                    Bench::ChildRun::run({programs.zunV2, QStringLiteral("plan"), QStringLiteral("list"),
                                          QStringLiteral("-b"), QStringLiteral("-r")}));
            else
                listClassic.add(
                    Bench::ChildRun::run({programs.zun, QStringLiteral("plan"), QStringLiteral("-l")}));
            QDir(home).removeRecursively();
        }
    }
    std::printf("%d plans, first command on a fresh state folder, %d rounds\n", plans, rounds);
    printFigure("cold zunV2 plan list -b -r", listV2, anchor);
    printFigure("cold zun plan -l", listClassic, anchor);
    if (plans == 10000) {
        printGoal(QStringLiteral("first command on a new folder of 10000 plans, zunV2 plan list"),
                  fixed(listV2.ms() / 1000, 2, " s"), QStringLiteral("<= 1.5 s"), listV2.ms() <= 1500);
        printGoal(QStringLiteral("first command on a new folder of 10000 plans, zun plan -l"),
                  fixed(listClassic.ms() / 1000, 2, " s"), QStringLiteral("<= 1.5 s"),
                  listClassic.ms() <= 1500);
    }
    return anchor.ok && listV2.ok && listClassic.ok;
}

struct ClassicCommands {
    QStringList listV2;
    QStringList list;
    QStringList details;
};

// The classic list and the classic plan details against the second-generation list, in time and,
// where callgrind counts them, in instructions (one run of each).
void classicGoals(const Programs& programs, const ClassicCommands& commands, int plans, const Series& listV2,
                  const Series& list, const Series& details) {
    const QString at = QStringLiteral(" at %1 plans").arg(plans);
    const double listV2Instructions = BenchSupport::instructions(programs.valgrind, commands.listV2);
    const double listRatio = Bench::pairedRatio(list.milliseconds, listV2.milliseconds);
    printGoal(QStringLiteral("zun plan -l") + at,
              ratioText(listRatio, BenchSupport::instructions(programs.valgrind, commands.list),
                        listV2Instructions, "zunV2 plan list"),
              QStringLiteral("<= 1.2x"), listRatio <= 1.2);
    const double detailsRatio = Bench::pairedRatio(details.milliseconds, listV2.milliseconds);
    printGoal(QStringLiteral("zun getplandetails -n") + at,
              ratioText(detailsRatio, BenchSupport::instructions(programs.valgrind, commands.details),
                        listV2Instructions, "zunV2 plan list"),
              QStringLiteral("<= 1.5x"), detailsRatio <= 1.5);
    if (plans < 10000)
        return;
    printGoal(QStringLiteral("zun plan -l") + at + QStringLiteral(", peak memory"),
              fixed(list.mb(), 1, " MB"), QStringLiteral("<= 30 MB"), list.mb() <= 30);
    printGoal(QStringLiteral("zun getplandetails -n") + at + QStringLiteral(", peak memory"),
              fixed(details.mb(), 1, " MB"), QStringLiteral("<= 30 MB"), details.mb() <= 30);
}

bool warmCommands(const Programs& programs, const QString& home, int plans, int rounds) {
    qputenv("ZUN_HOME", home.toLocal8Bit());
    const QString middle = planName(plans / 2);
    const QStringList listV2{programs.zunV2, QStringLiteral("plan"), QStringLiteral("list"),
                             QStringLiteral("-b"), QStringLiteral("-r")};
    const QStringList listClassic{programs.zun, QStringLiteral("plan"), QStringLiteral("-l")};
    const QStringList detailsV2{programs.zunV2, QStringLiteral("plan"), QStringLiteral("details"),
                                QStringLiteral("-n"), middle};
    const QStringList detailsClassic{programs.zun, QStringLiteral("getplandetails"), QStringLiteral("-n"),
                                     middle};
    const QStringList status{programs.zun, QStringLiteral("status"), QStringLiteral("-r"),
                             QStringLiteral("3600")};
    // The folder's first command reads every plan once; the rounds measure the lists that follow.
    if (!Bench::ChildRun::run(listV2).ok)
        return false;
    constexpr int Kinds = 6;
    Series anchor, list, classicList, details, classicDetails, statusPass;
    for (int round = 0; round < rounds; ++round) {
        for (int slot = 0; slot < Kinds; ++slot) {
            switch ((round + slot) % Kinds) {
            case 0:
                anchor.add(Bench::ChildRun::run({programs.anchor}));
                break;
            case 1:
                list.add(Bench::ChildRun::run(listV2));
                break;
            case 2:
                classicList.add(Bench::ChildRun::run(listClassic));
                break;
            case 3:
                details.add(Bench::ChildRun::run(detailsV2));
                break;
            case 4:
                classicDetails.add(Bench::ChildRun::run(detailsClassic));
                break;
            default:
                statusPass.add(Bench::ChildRun::runUntil(status, QByteArrayLiteral("\"PlanID\""), plans,
                                                         StatusTimeoutMs));
                break;
            }
        }
    }
    std::printf("%d plans, %d rounds\n", plans, rounds);
    printFigure("zunV2 plan list -b -r", list, anchor);
    printFigure("zun plan -l", classicList, anchor);
    printFigure("zunV2 plan details -n NAME", details, anchor);
    printFigure("zun getplandetails -n NAME", classicDetails, anchor);
    printFigure("zun status, first pass", statusPass, anchor);

    const QString at = QStringLiteral(" at %1 plans").arg(plans);
    const double listOver = Bench::median(list.minus(anchor));
    if (plans == 1000) {
        printGoal(QStringLiteral("zunV2 plan list") + at, fixed(listOver, 1, " ms over the anchor"),
                  QStringLiteral("<= 30 ms"), listOver <= 30);
        printGoal(QStringLiteral("zunV2 plan list") + at + QStringLiteral(", peak memory"),
                  fixed(list.mb(), 1, " MB"), QStringLiteral("<= 16 MB"), list.mb() <= 16);
    } else {
        printGoal(QStringLiteral("zunV2 plan list") + at, fixed(list.ms(), 1, " ms"),
                  QStringLiteral("<= 300 ms"), list.ms() <= 300);
        printGoal(QStringLiteral("zunV2 plan list") + at + QStringLiteral(", peak memory"),
                  fixed(list.mb(), 1, " MB"), QStringLiteral("<= 40 MB"), list.mb() <= 40);
        printGoal(QStringLiteral("zunV2 plan details -n") + at, fixed(details.ms(), 1, " ms"),
                  QStringLiteral("<= 150 ms"), details.ms() <= 150);
        const double detailsRatio = Bench::pairedRatio(classicDetails.milliseconds, details.milliseconds);
        printGoal(QStringLiteral("zun getplandetails") + at, fixed(detailsRatio, 2, "x zunV2 plan details"),
                  QStringLiteral("<= 1.2x"), detailsRatio <= 1.2);
        printGoal(QStringLiteral("zun getplandetails") + at + QStringLiteral(", peak memory"),
                  fixed(classicDetails.mb(), 1, " MB"), QStringLiteral("<= 25 MB"),
                  classicDetails.mb() <= 25);
        const double statusRatio = Bench::pairedRatio(statusPass.cpu, list.cpu);
        printGoal(QStringLiteral("zun status first pass") + at + QStringLiteral(", CPU"),
                  fixed(Bench::median(statusPass.cpu), 0, " ms, ") +
                      fixed(statusRatio, 2, "x zunV2 plan list's ") +
                      fixed(Bench::median(list.cpu), 0, " ms"),
                  QStringLiteral("<= 1.5x"), statusRatio <= 1.5);
    }
    classicGoals(programs, {listV2, listClassic, detailsClassic}, plans, list, classicList, classicDetails);
    return anchor.ok && list.ok && classicList.ok && details.ok && classicDetails.ok && statusPass.ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int rounds = 7;
    QString keep;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--keep") == 0)
            keep = QString::fromLocal8Bit(argv[i + 1]);
    }
    const QDir here(QCoreApplication::applicationDirPath());
    const Programs programs{here.filePath(QStringLiteral("../bin/zunV2")),
                            here.filePath(QStringLiteral("../bin/zun")),
                            here.filePath(QStringLiteral("anchor/qt_wait")), BenchSupport::findValgrind()};
    for (const QString& program : {programs.zunV2, programs.zun, programs.anchor}) {
        if (!QFileInfo(program).isExecutable()) {
            std::fprintf(stderr, "bench_planlist: build zunV2, zun and the anchor first (make bench)\n");
            return 1;
        }
    }
    qunsetenv("ZUN_TEST_TIME_SCALE");
    qunsetenv("ZUN_MODE");
    qputenv("LC_ALL", "C.UTF-8");

    for (const int plans : {1000, 10000}) {
        QTemporaryDir temporary;
        if (!temporary.isValid()) {
            std::fprintf(stderr, "bench_planlist: no temporary folder\n");
            return 1;
        }
        const QString pristine = temporary.filePath(QStringLiteral("written"));
        const QString home = keep.isEmpty() ? temporary.filePath(QStringLiteral("home"))
                                            : keep + QLatin1Char('/') + QString::number(plans);
        if (!writePlans(pristine, plans) || !freshCopy(pristine, home)) {
            std::fprintf(stderr, "bench_planlist: cannot write the plans\n");
            return 1;
        }
        const int turns = plans > 1000 ? std::max(1, rounds - 2) : rounds;
        if (!coldLists(programs, pristine, temporary.path(), plans, 3) ||
            !warmCommands(programs, home, plans, turns)) {
            std::fprintf(stderr, "bench_planlist: a run failed\n");
            return 1;
        }
    }
    return 0;
}
