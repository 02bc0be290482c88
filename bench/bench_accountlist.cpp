// Listing the storage accounts at scale: 1,000 and 4,000 file-system accounts stored in a state
// folder the way the service keeps them (accounts/{id}.json), written in an order unlike that of
// their names, then `zunV2 account list`, which shows them sorted by name. Each round runs the
// list and the anchor (a minimal Qt program that waits the same 100 ms as the program's start,
// bench/anchor/qt_wait.cpp) in turns; figures are medians. The time over the anchor divided by
// the accounts is the time an account; a list that grows linearly takes the same at both sizes.
//
//   bench_accountlist [--rounds N]

#include "BenchSupport.h"
#include "ChildRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <cstring>

namespace {

constexpr int Sizes[] = {1000, 4000};
constexpr double LinearGoal = 1.2;

bool writeAccounts(const QString& home, int count) {
    if (!QDir().mkpath(home + QStringLiteral("/accounts")))
        return false;
    for (int i = 0; i < count; ++i) {
        const QString id = QUuid::createUuid().toString(QUuid::WithBraces).toLower();
        // Names in an order unlike that of the files: the list has to sort them.
        const int number = int((qint64(i) * 7919) % count);
        const QJsonObject account{
            {QStringLiteral("ID"), id},
            {QStringLiteral("DisplayName"),
             QStringLiteral("Account %1").arg(number, 5, 10, QLatin1Char('0'))},
            {QStringLiteral("Type"), 1},
            {QStringLiteral("Prefix"), QString()},
            {QStringLiteral("Profile"), QStringLiteral("bench")},
            {QStringLiteral("Created"), QStringLiteral("2026-01-01T00:00:00Z")},
            {QStringLiteral("DetailParams"),
             QJsonObject{{QStringLiteral("Path"), home + QStringLiteral("/disk%1").arg(number)}}}};
        QFile file(home + QStringLiteral("/accounts/") + id + QStringLiteral(".json"));
        const QByteArray text = QJsonDocument(account).toJson();
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int rounds = 7;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
    const QDir here(QCoreApplication::applicationDirPath());
    const QString bin = here.filePath(QStringLiteral("../bin/zunV2"));
    const QString anchor = here.filePath(QStringLiteral("anchor/qt_wait"));
    if (!QFileInfo(bin).isExecutable() || !QFileInfo(anchor).isExecutable()) {
        std::fprintf(stderr, "bench_accountlist: build zunV2 and the anchor first (make bench)\n");
        return 1;
    }
    qunsetenv("ZUN_TEST_TIME_SCALE");
    qunsetenv("ZUN_MODE");
    qputenv("LC_ALL", "C.UTF-8");

    double perAccount[2] = {0, 0};
    for (int index = 0; index < 2; ++index) {
        const int count = Sizes[index];
        QTemporaryDir home;
        if (!home.isValid() || !writeAccounts(home.path(), count)) {
            std::fprintf(stderr, "bench_accountlist: cannot write the accounts\n");
            return 1;
        }
        qputenv("ZUN_HOME", home.path().toLocal8Bit());
        const QStringList list{bin, QStringLiteral("account"), QStringLiteral("list")};
        // The folder's first command is not measured: later lists find what it left.
        if (!Bench::ChildRun::run(list).ok) {
            std::fprintf(stderr, "bench_accountlist: account list failed\n");
            return 1;
        }
        QList<double> times, over, memory;
        for (int round = 0; round < rounds; ++round) {
            const bool anchorFirst = round % 2 == 0;
            Bench::ChildRun a, p;
            if (anchorFirst)
                a = Bench::ChildRun::run({anchor});
            p = Bench::ChildRun::run(list);
            if (!anchorFirst)
                a = Bench::ChildRun::run({anchor});
            if (!a.ok || !p.ok) {
                std::fprintf(stderr, "bench_accountlist: a run failed\n");
                return 1;
            }
            times.append(p.milliseconds);
            over.append(p.milliseconds - a.milliseconds);
            memory.append(p.peakMegabytes);
        }
        const double overMs = Bench::median(over);
        perAccount[index] = overMs * 1000 / count;
        std::printf("%d accounts, %d rounds: account list %.1f ms, %+.1f ms over the anchor, %.1f MB, "
                    "%.1f us an account\n",
                    count, rounds, Bench::median(times), overMs, Bench::median(memory), perAccount[index]);
    }
    const double growth = perAccount[0] > 0 ? perAccount[1] / perAccount[0] : 0;
    BenchSupport::printGoal(QStringLiteral("zunV2 account list at %1 accounts").arg(Sizes[0]),
                            BenchSupport::fixed(perAccount[0], 1, " us an account, ") +
                                BenchSupport::fixed(perAccount[1], 1, " us at ") + QString::number(Sizes[1]) +
                                QStringLiteral(", ") + BenchSupport::fixed(growth, 2, "x"),
                            QStringLiteral("linear: <= %1x").arg(LinearGoal), growth <= LinearGoal);
    return 0;
}
