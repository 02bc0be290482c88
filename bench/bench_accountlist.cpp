// Listing the storage accounts at scale: 1,000 and 4,000 file-system accounts stored in a state
// folder the way the service keeps them (accounts/{id}.json), written in an order unlike that of
// their names, then `zunV2 account list`, which shows them sorted by name. The anchor is the same
// list of a single account: the program's start and everything else an account does not add.
// Each round runs the three lists in an order that turns; figures are medians. The time over the
// anchor divided by the accounts is the time an account; a list that grows linearly takes the
// same at both sizes.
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

constexpr int Sizes[] = {1, 1000, 4000};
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
    const QString bin = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/zunV2"));
    if (!QFileInfo(bin).isExecutable()) {
        std::fprintf(stderr, "bench_accountlist: build zunV2 first (make bench)\n");
        return 1;
    }
    qunsetenv("ZUN_TEST_TIME_SCALE");
    qunsetenv("ZUN_MODE");
    qputenv("LC_ALL", "C.UTF-8");

    constexpr int Count = int(sizeof Sizes / sizeof Sizes[0]);
    QTemporaryDir temporary;
    QString homes[Count];
    for (int index = 0; index < Count; ++index) {
        homes[index] = temporary.filePath(QString::number(Sizes[index]));
        if (!temporary.isValid() || !writeAccounts(homes[index], Sizes[index])) {
            std::fprintf(stderr, "bench_accountlist: cannot write the accounts\n");
            return 1;
        }
    }
    const QStringList list{bin, QStringLiteral("account"), QStringLiteral("list")};
    QList<double> times[Count], memory[Count];
    // Each folder's first command is not measured: later lists find what it left.
    for (int round = -1; round < rounds; ++round) {
        for (int slot = 0; slot < Count; ++slot) {
            const int index = (std::max(round, 0) + slot) % Count;
            qputenv("ZUN_HOME", homes[index].toLocal8Bit());
            const Bench::ChildRun run = Bench::ChildRun::run(list);
            if (!run.ok) {
                std::fprintf(stderr, "bench_accountlist: account list failed\n");
                return 1;
            }
            if (round >= 0) {
                times[index].append(run.milliseconds);
                memory[index].append(run.peakMegabytes);
            }
        }
    }
    const double anchorMs = Bench::median(times[0]);
    double perAccount[Count] = {};
    std::printf("account list, %d rounds\n", rounds);
    for (int index = 0; index < Count; ++index) {
        const double ms = Bench::median(times[index]);
        perAccount[index] = index > 0 ? (ms - anchorMs) * 1000 / Sizes[index] : 0;
        std::printf("  %5d accounts %7.1f ms  %+7.1f ms over one account  %6.1f MB  %6.1f us an account\n",
                    Sizes[index], ms, ms - anchorMs, Bench::median(memory[index]), perAccount[index]);
    }
    const double growth = perAccount[1] > 0 ? perAccount[2] / perAccount[1] : 0;
    BenchSupport::printGoal(QStringLiteral("zunV2 account list at %1 accounts").arg(Sizes[1]),
                            BenchSupport::fixed(perAccount[1], 1, " us an account, ") +
                                BenchSupport::fixed(perAccount[2], 1, " us at ") + QString::number(Sizes[2]) +
                                QStringLiteral(": ") + BenchSupport::fixed(growth, 2, "x"),
                            QStringLiteral("linear: <= %1x").arg(LinearGoal), growth <= LinearGoal);
    return 0;
}
