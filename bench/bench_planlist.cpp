// Plan listing and lookup at scale: 1,000 and 10,000 plans stored in a temporary state folder the
// way the service keeps them (plans/{id}.zun and a record in service/state.json, a tenth of them
// with a last run), then `zunV2 plan list -b -r` and `zunV2 plan details -n NAME` for a plan in
// the middle. Each command runs in turns with the anchor, a minimal Qt program that waits the
// same 100 ms as the program's start (bench/anchor/qt_wait.cpp); figures are medians. The first
// list after the plans were written is shown apart: it reads every plan file once.
//
//   bench_planlist [--rounds N] [--keep DIR]
//
// --keep writes the state folders to DIR/1000 and DIR/10000 and leaves them there, to profile a
// command against them.
//
// Goals: 1,000 plans listed within 30 ms over the anchor and 16 MB; 10,000 plans listed within
// 0.3 s and 40 MB; details of one plan among 10,000 within 0.15 s.

#include "ChildRun.h"

#include "platform/plan/BackupFile.h"
#include "platform/plan/RestoreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

struct Goal {
    int plans;
    double overAnchorMs; // 0: none
    double totalMs;      // 0: none
    double megabytes;    // 0: none
};

QString idText(const QUuid& id) {
    return id.toString(QUuid::WithBraces).toLower();
}

QString planName(int index) {
    return QStringLiteral("Plan %1").arg(index, 5, 10, QLatin1Char('0'));
}

bool writePlans(const QString& home, int count) {
    QDir().mkpath(home + QStringLiteral("/plans"));
    QDir().mkpath(home + QStringLiteral("/service"));
    QJsonObject records;
    for (int i = 0; i < count; ++i) {
        const QUuid id = QUuid::createUuid();
        QString xml;
        if (i % 4 == 3) {
            ZUN::Info::Plan::RestoreFile plan;
            plan.setId(id);
            plan.setName(planName(i));
            xml = plan.toXml();
        } else {
            ZUN::Info::Plan::BackupFile plan;
            plan.setId(id);
            plan.setName(planName(i));
            xml = plan.toXml();
        }
        QFile file(home + QStringLiteral("/plans/") + idText(id) + QStringLiteral(".zun"));
        if (!file.open(QIODevice::WriteOnly) || file.write(xml.toUtf8()) < 0)
            return false;
        QJsonObject record{{QStringLiteral("ID"), idText(id)},
                           {QStringLiteral("Status"), 2},
                           {QStringLiteral("LastRunStatus"), 0},
                           {QStringLiteral("Created"), QStringLiteral("2026-01-01T00:00:00.000Z")},
                           {QStringLiteral("Order"), i + 1},
                           {QStringLiteral("Profile"), QStringLiteral("bench")}};
        if (i % 10 == 0) {
            record.insert(QStringLiteral("LastRunStatus"), 1);
            record.insert(QStringLiteral("LastRunTime"), QStringLiteral("2026-02-03T04:05:06.000Z"));
            record.insert(QStringLiteral("LastDuration"), 42);
            record.insert(QStringLiteral("LastFileCount"), 1234);
            record.insert(QStringLiteral("LastFileSize"), 5678901);
        }
        records.insert(idText(id), record);
    }
    QFile state(home + QStringLiteral("/service/state.json"));
    return state.open(QIODevice::WriteOnly) &&
           state.write(QJsonDocument(QJsonObject{{QStringLiteral("plans"), records},
                                                 {QStringLiteral("planOrder"), count}})
                           .toJson()) > 0;
}

struct Measure {
    double medianMs = 0;
    double overAnchorMs = 0;
    double megabytes = 0;
    bool ok = true;
};

Measure measure(const QStringList& command, const QString& anchor, int rounds) {
    QList<double> times, over, memory;
    Measure result;
    for (int round = 0; round < rounds; ++round) {
        const bool anchorFirst = round % 2 == 0;
        Bench::ChildRun a, p;
        if (anchorFirst)
            a = Bench::ChildRun::run({anchor});
        p = Bench::ChildRun::run(command);
        if (!anchorFirst)
            a = Bench::ChildRun::run({anchor});
        result.ok = result.ok && a.ok && p.ok;
        times.append(p.milliseconds);
        over.append(p.milliseconds - a.milliseconds);
        memory.append(p.peakMegabytes);
    }
    result.medianMs = Bench::median(times);
    result.overAnchorMs = Bench::median(over);
    result.megabytes = Bench::median(memory);
    return result;
}

void print(const char* what, const Measure& m, const Goal& goal, bool timeAsTotal) {
    std::printf("  %-34s %7.1f ms  %+7.1f ms over the anchor  %6.1f MB", what, m.medianMs, m.overAnchorMs,
                m.megabytes);
    QStringList goals;
    bool met = true;
    if (!timeAsTotal && goal.overAnchorMs > 0) {
        goals << QStringLiteral("<= +%1 ms").arg(goal.overAnchorMs);
        met = met && m.overAnchorMs <= goal.overAnchorMs;
    }
    if (timeAsTotal && goal.totalMs > 0) {
        goals << QStringLiteral("<= %1 s").arg(goal.totalMs / 1000);
        met = met && m.medianMs <= goal.totalMs;
    }
    if (goal.megabytes > 0) {
        goals << QStringLiteral("<= %1 MB").arg(goal.megabytes);
        met = met && m.megabytes <= goal.megabytes;
    }
    if (goals.isEmpty())
        std::printf("\n");
    else
        std::printf("  (goal %s: %s)\n", qPrintable(goals.join(QStringLiteral(", "))), Bench::verdict(met));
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
    const QString bin = here.filePath(QStringLiteral("../bin/zunV2"));
    const QString anchor = here.filePath(QStringLiteral("anchor/qt_wait"));
    if (!QFileInfo(bin).isExecutable() || !QFileInfo(anchor).isExecutable()) {
        std::fprintf(stderr, "bench_planlist: build zunV2 and the anchor first (make bench)\n");
        return 1;
    }
    qunsetenv("ZUN_TEST_TIME_SCALE");

    const Goal goals[] = {{1000, 30, 0, 16}, {10000, 0, 300, 40}};
    for (const Goal& goal : goals) {
        QTemporaryDir temporary;
        const QString home =
            keep.isEmpty() ? temporary.path() : keep + QLatin1Char('/') + QString::number(goal.plans);
        if ((keep.isEmpty() && !temporary.isValid()) || !writePlans(home, goal.plans)) {
            std::fprintf(stderr, "bench_planlist: cannot write the plans\n");
            return 1;
        }
        qputenv("ZUN_HOME", home.toLocal8Bit());
        const QStringList list{bin, QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b"),
                               QStringLiteral("-r")};
        const Bench::ChildRun first = Bench::ChildRun::run(list);
        std::printf("%d plans, %d rounds\n", goal.plans, rounds);
        std::printf("  %-34s %7.1f ms  %6.1f MB (reads every plan file once)\n", "first plan list -b -r",
                    first.milliseconds, first.peakMegabytes);
        const Measure listed = measure(list, anchor, rounds);
        print("plan list -b -r", listed, goal, goal.totalMs > 0);
        const Measure details = measure({bin, QStringLiteral("plan"), QStringLiteral("details"),
                                         QStringLiteral("-n"), planName(goal.plans / 2)},
                                        anchor, rounds);
        const Goal detailsGoal{goal.plans, 0, goal.plans == 10000 ? 150.0 : 0.0, 0};
        print("plan details -n NAME", details, detailsGoal, true);
        if (!first.ok || !listed.ok || !details.ok) {
            std::fprintf(stderr, "bench_planlist: a run failed\n");
            return 1;
        }
    }
    return 0;
}
