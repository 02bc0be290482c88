// Configuration export and import at scale: 100, 1,000 and 5,000 backup plans like the demo's
// (sources, a daily schedule, the storage account of a file-system account) stored in a temporary
// state folder the way the service keeps them, exported with `zunV2 config export -p FILE` and
// imported into a fresh installation with `zunV2 config import -p FILE` (and zun's `importconfig
// -f FILE` where that is cheap). The export is the anchor: each count prints the export time, the
// import time, their ratio and how the time per plan grows from the count before; figures are
// medians.
//
//   bench_configtransfer [--rounds N] [--counts 100,1000,5000]
//
// It measures the programs of the build it sits in, or those of the folder ZUN_BENCH_BIN_DIR
// names (another build, to compare). A run that takes longer than LongRunSeconds is not repeated,
// and zun's import runs only where zunV2's took at most CheapImportSeconds.
//
// Goal: importing 1,000 plans takes at most twice their export, and the import grows linearly
// (its time per plan grows at most 1.5x from one count to the next).

#include "BenchSupport.h"
#include "ChildRun.h"

#include "platform/plan/BackupFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTime>

#include <cstdio>
#include <cstring>

namespace {

constexpr double RatioGoal = 2.0;
constexpr int RatioGoalPlans = 1000;
constexpr double LinearGrowth = 1.5;
constexpr double LongRunSeconds = 20;
constexpr double CheapImportSeconds = 10;

const QUuid AccountId(QStringLiteral("{5b0c7d2e-1f3a-4e6b-9c8d-2a4f6e8b0c1d}"));

QString idText(const QUuid& id) {
    return id.toString(QUuid::WithBraces).toLower();
}

QString planName(int index) {
    return QStringLiteral("Plan %1").arg(index, 5, 10, QLatin1Char('0'));
}

bool writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// One file-system account and `count` backup plans on it, with their records, as the service
// keeps them.
bool writeInstallation(const QString& home, int count) {
    const QString storage = home + QStringLiteral("/storage");
    const QString sources = home + QStringLiteral("/sources");
    if (!QDir().mkpath(storage) || !QDir().mkpath(sources + QStringLiteral("/documents")) ||
        !QDir().mkpath(sources + QStringLiteral("/projects")))
        return false;
    const QJsonObject account{
        {QStringLiteral("Created"), QStringLiteral("2026-01-01T00:00:00Z")},
        {QStringLiteral("DetailParams"), QJsonObject{{QStringLiteral("Path"), storage}}},
        {QStringLiteral("DisplayName"), QStringLiteral("Bench storage")},
        {QStringLiteral("ID"), AccountId.toString(QUuid::WithBraces).toUpper()},
        {QStringLiteral("Prefix"), QString()},
        {QStringLiteral("Profile"), QStringLiteral("bench")},
        {QStringLiteral("Type"), 1}};
    if (!writeFile(home + QStringLiteral("/accounts/") + AccountId.toString(QUuid::WithBraces).toUpper() +
                       QStringLiteral(".json"),
                   QJsonDocument(account).toJson()))
        return false;
    QJsonObject records;
    for (int i = 0; i < count; ++i) {
        const QUuid id = QUuid::createUuid();
        ZUN::Info::Plan::BackupFile plan;
        plan.setId(id);
        plan.setName(planName(i));
        plan.setStorage(AccountId);
        plan.setAccountId(AccountId);
        plan.setItems({sources + QStringLiteral("/documents"), sources + QStringLiteral("/projects")});
        plan.schedule().setEnable(true);
        plan.schedule().setType(ZUN::Info::Plan::Schedule::Recurring);
        plan.schedule().setFrequencyType(ZUN::Info::Plan::Schedule::Daily);
        plan.schedule().setOccursAt(QTime(21, i % 60));
        if (!writeFile(home + QStringLiteral("/plans/") + idText(id) + QStringLiteral(".zun"),
                       plan.toXml().toUtf8()))
            return false;
        records.insert(idText(id),
                       QJsonObject{{QStringLiteral("ID"), idText(id)},
                                   {QStringLiteral("Status"), 2},
                                   {QStringLiteral("LastRunStatus"), 0},
                                   {QStringLiteral("Created"), QStringLiteral("2026-01-01T00:00:00.000Z")},
                                   {QStringLiteral("Order"), i + 1},
                                   {QStringLiteral("Profile"), QStringLiteral("bench")}});
    }
    return writeFile(
        home + QStringLiteral("/service/state.json"),
        QJsonDocument(QJsonObject{{QStringLiteral("plans"), records}, {QStringLiteral("planOrder"), count}})
            .toJson());
}

int planFilesIn(const QString& home) {
    return QDir(home + QStringLiteral("/plans")).entryList({QStringLiteral("*.zun")}, QDir::Files).size();
}

struct Measure {
    double medianMs = 0;
    int rounds = 0;
    bool ok = true;
};

// Runs `command` in the installation `home` until it ran `rounds` times or once ran long.
Measure measureIn(const QString& home, const QStringList& command, int rounds) {
    qputenv("ZUN_HOME", QFile::encodeName(home));
    QList<double> times;
    Measure result;
    for (int round = 0; round < rounds; ++round) {
        const Bench::ChildRun run = Bench::ChildRun::run(command);
        result.ok = result.ok && run.ok;
        times.append(run.milliseconds);
        if (!run.ok || run.milliseconds > LongRunSeconds * 1000)
            break;
    }
    result.medianMs = Bench::median(times);
    result.rounds = times.size();
    return result;
}

// Imports the file into a fresh installation each round; every round must leave every plan.
Measure measureImport(const QString& work, const QStringList& command, int rounds, int plans) {
    QList<double> times;
    Measure result;
    for (int round = 0; round < rounds; ++round) {
        const QString home = work + QStringLiteral("/import-%1").arg(round);
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        qputenv("ZUN_HOME", QFile::encodeName(home));
        const Bench::ChildRun run = Bench::ChildRun::run(command);
        const bool complete = planFilesIn(home) == plans;
        QDir(home).removeRecursively();
        result.ok = result.ok && run.ok && complete;
        times.append(run.milliseconds);
        if (!run.ok || !complete || run.milliseconds > LongRunSeconds * 1000)
            break;
    }
    result.medianMs = Bench::median(times);
    result.rounds = times.size();
    return result;
}

struct Row {
    int plans = 0;
    Measure exported;
    Measure imported;
    Measure classic;
    bool classicRan = false;
};

const char* verdict(bool met) {
    return met ? "met" : "not met";
}

double perPlan(const Measure& m, int plans) {
    return m.medianMs / plans;
}

QString growth(const Measure& m, int plans, const Row* before, const Measure Row::*which) {
    if (!before)
        return QStringLiteral("     -");
    return QStringLiteral("x%1").arg(perPlan(m, plans) / perPlan(before->*which, before->plans), 5, 'f', 2);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int rounds = 5;
    QList<int> counts{100, 1000, 5000};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--counts") == 0 && i + 1 < argc) {
            counts.clear();
            for (const QString& count : QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(',')))
                if (count.toInt() > 0)
                    counts.append(count.toInt());
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--counts 100,1000,5000]\n", argv[0]);
            return 2;
        }
    }
    const QString binDir = qEnvironmentVariableIsSet("ZUN_BENCH_BIN_DIR")
                               ? qEnvironmentVariable("ZUN_BENCH_BIN_DIR")
                               : QStringLiteral(ZUN_BIN_DIR);
    const QString zunV2 = QDir(binDir).filePath(QStringLiteral("zunV2"));
    const QString zun = QDir(binDir).filePath(QStringLiteral("zun"));
    if (!QFileInfo(zunV2).isExecutable() || !QFileInfo(zun).isExecutable()) {
        std::fprintf(stderr, "bench_configtransfer: no zunV2 and zun in %s (make bench)\n",
                     qPrintable(binDir));
        return 1;
    }
    qunsetenv("ZUN_TEST_TIME_SCALE");
    QTemporaryDir temporary;
    if (!temporary.isValid()) {
        std::fprintf(stderr, "bench_configtransfer: no temporary folder\n");
        return 1;
    }

    std::printf("Configuration export and import of %s, up to %d rounds, medians\n", qPrintable(binDir),
                rounds);
    std::printf("  %6s  %10s %9s %6s  %10s %9s %6s  %7s  %s\n", "plans", "export", "per plan", "growth",
                "import", "per plan", "growth", "ratio", "goal <= 2x the export");
    QList<Row> rows;
    bool failed = false;
    for (int count : counts) {
        const QString work = temporary.path() + QLatin1Char('/') + QString::number(count);
        const QString source = work + QStringLiteral("/source");
        const QString file = work + QStringLiteral("/export.zunconfiguration");
        if (!writeInstallation(source, count)) {
            std::fprintf(stderr, "bench_configtransfer: cannot write the plans\n");
            return 1;
        }
        Row row;
        row.plans = count;
        row.exported = measureIn(
            source, {zunV2, QStringLiteral("config"), QStringLiteral("export"), QStringLiteral("-p"), file},
            rounds);
        row.imported = measureImport(
            work, {zunV2, QStringLiteral("config"), QStringLiteral("import"), QStringLiteral("-p"), file},
            rounds, count);
        row.classicRan = row.imported.ok && row.imported.medianMs <= CheapImportSeconds * 1000;
        if (row.classicRan)
            row.classic = measureImport(
                work, {zun, QStringLiteral("importconfig"), QStringLiteral("-f"), file}, rounds, count);
        const Row* before = rows.isEmpty() ? nullptr : &rows.last();
        const double ratio = row.imported.medianMs / row.exported.medianMs;
        std::printf("  %6d  %7.0f ms %6.3f ms %6s  %7.0f ms %6.3f ms %6s  %6.2fx  %s\n", count,
                    row.exported.medianMs, perPlan(row.exported, count),
                    qPrintable(growth(row.exported, count, before, &Row::exported)), row.imported.medianMs,
                    perPlan(row.imported, count),
                    qPrintable(growth(row.imported, count, before, &Row::imported)), ratio,
                    verdict(ratio <= RatioGoal));
        if (row.imported.rounds < rounds)
            std::printf("  %6s  (import ran %d round%s: one takes long)\n", "", row.imported.rounds,
                        row.imported.rounds == 1 ? "" : "s");
        if (!row.exported.ok || !row.imported.ok || (row.classicRan && !row.classic.ok)) {
            std::fprintf(stderr, "bench_configtransfer: a run at %d plans failed\n", count);
            failed = true;
        }
        rows.append(row);
        QDir(work).removeRecursively();
    }

    std::printf("zun importconfig -f FILE, into a fresh installation\n");
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows.at(i);
        if (!row.classicRan) {
            std::printf("  %6d  skipped: zunV2's import took %.1f s\n", row.plans,
                        row.imported.medianMs / 1000);
            continue;
        }
        const Row* before = i > 0 && rows.at(i - 1).classicRan ? &rows.at(i - 1) : nullptr;
        const double ratio = row.classic.medianMs / row.exported.medianMs;
        std::printf("  %6d  %7.0f ms %6.3f ms %6s  %6.2fx the export  %s\n", row.plans, row.classic.medianMs,
                    perPlan(row.classic, row.plans),
                    qPrintable(growth(row.classic, row.plans, before, &Row::classic)), ratio,
                    verdict(ratio <= RatioGoal));
    }

    // The goal: the ratio at 1,000 plans, and a time per plan that does not grow from count to count
    // past the start-up's share.
    bool ratioMet = true;
    bool ratioMeasured = false;
    double ratioAt = 0;
    bool linear = true;
    double worstGrowth = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows.at(i);
        if (row.plans == RatioGoalPlans) {
            ratioMeasured = true;
            ratioAt = row.imported.medianMs / row.exported.medianMs;
            ratioMet = ratioAt <= RatioGoal;
        }
        if (i > 0) {
            const double grew =
                perPlan(row.imported, row.plans) / perPlan(rows.at(i - 1).imported, rows.at(i - 1).plans);
            worstGrowth = std::max(worstGrowth, grew);
            linear = linear && grew <= LinearGrowth;
        }
    }
    if (ratioMeasured)
        BenchSupport::printGoal(QStringLiteral("zunV2 config import of 1,000 plans"),
                                BenchSupport::fixed(ratioAt, 2, "x the export"),
                                QStringLiteral("<= %1x").arg(RatioGoal), ratioMet);
    BenchSupport::printGoal(QStringLiteral("zunV2 config import, time per plan from count to count"),
                            BenchSupport::fixed(worstGrowth, 2, "x"),
                            QStringLiteral("<= %1x").arg(LinearGrowth), linear);
    return failed ? 1 : 0;
}
