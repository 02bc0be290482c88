// Listing a restore point's content at scale: one state folder whose repository holds two file-system
// accounts, each with one bunch, one generation and one restore point, of 100,000 and of 1,000,000
// content objects (folders of 100 objects: the folder, then its files), written through the
// repository store by a child of this program. Then the real `zunV2 storage list -a ACCOUNT
// --bunch-id BUNCH -g GENERATION -r POINT --limit COUNT`, which asks the service for pages of 500
// until the point is listed in full, and as the anchor the same command without -r: start-up and
// the walk down to the restore points, without content. The two run in turns; the figures are
// medians. Last, this program asks the stand-in service for the first and the last page of each
// point, one request at a time (the median of 51), to show that a page costs the same whatever its
// offset.
//
//   bench_storagelist [--rounds N] [--keep DIR]
//
// --keep writes the state folder to DIR and leaves it there, to profile a command against it.
//
// Goals: 100,000 objects listed within 2 s and 40 MB, and within 3x the time of the anchor (the
// median of the per-round ratios), 1,000,000 within 20 s; the time per object over the anchor the
// same at both sizes.

#include "BenchSupport.h"
#include "ChildRun.h"

#include "platform/communication/v2/RepositoryData.h"
#include "platform/plan/PlanValues.h"
#include "platform/service/RepositoryStore.h"
#include "platform/service/Service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

namespace Repo = ZUN::Common::Communication::V2::Repository;
using Platform::RepositoryStore;

struct Size {
    int objects;
    QString account;
    QUuid accountId;
    QUuid bunchId;
    QUuid generationId;
    double seconds;     // the goal
    double megabytes;   // 0: none
    double anchorRatio; // 0: none
};

const QDateTime PointStart(QDate(2026, 2, 3), QTime(4, 5, 0), Qt::UTC);
constexpr int FilesPerFolder = 99;
constexpr int PageSize = 500;

const Size Sizes[] = {
    {100000, QStringLiteral("Bench 100k"), QUuid(QStringLiteral("{0b3c1d2e-4f50-4617-8a29-3b4c5d6e7f80}")),
     QUuid(QStringLiteral("{1c4d2e3f-5061-4728-9b3a-4c5d6e7f8091}")),
     QUuid(QStringLiteral("{2d5e3f40-6172-4839-8c4b-5d6e7f8091a2}")), 2, 40, 3},
    {1000000, QStringLiteral("Bench 1M"), QUuid(QStringLiteral("{3e6f4051-7283-494a-9d5c-6e7f8091a2b3}")),
     QUuid(QStringLiteral("{4f705162-8394-4a5b-8e6d-7f8091a2b3c4}")),
     QUuid(QStringLiteral("{50816273-94a5-4b6c-9f7e-8091a2b3c4d5}")), 20, 0, 0},
};

QString braced(const QUuid& id) {
    return id.toString(QUuid::WithBraces).toLower();
}

// The objects of a restore point: each folder, then its files.
QList<RepositoryStore::Entry> contentOf(int count) {
    QList<RepositoryStore::Entry> content;
    content.reserve(count);
    const QDateTime modified(QDate(2026, 1, 20), QTime(9, 30, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        const int folder = i / (FilesPerFolder + 1);
        const int file = i % (FilesPerFolder + 1);
        RepositoryStore::Entry entry;
        entry.path = QStringLiteral("/home/user/projects/folder%1").arg(folder, 5, 10, QLatin1Char('0'));
        entry.folder = file == 0;
        if (!entry.folder) {
            entry.path += QStringLiteral("/document_%1.txt").arg(file, 2, 10, QLatin1Char('0'));
            entry.size = 1000 + i % 5000;
        }
        entry.modified = modified;
        content.append(entry);
    }
    return content;
}

bool writeAccount(const QString& home, const Size& size, QString* error) {
    QDir().mkpath(home + QStringLiteral("/accounts"));
    QFile file(home + QStringLiteral("/accounts/") + braced(size.accountId) + QStringLiteral(".json"));
    const QJsonObject account{{QStringLiteral("ID"), braced(size.accountId)},
                              {QStringLiteral("DisplayName"), size.account},
                              {QStringLiteral("Type"), 1},
                              {QStringLiteral("Prefix"), QString()},
                              {QStringLiteral("Profile"), QStringLiteral("bench")},
                              {QStringLiteral("Created"), QStringLiteral("2026-01-01T00:00:00Z")},
                              {QStringLiteral("DetailParams"), QJsonObject()}};
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(account).toJson()) < 0) {
        *error = QStringLiteral("cannot write ") + file.fileName();
        return false;
    }
    const QString start = Platform::PlanValues::fromDateTime(PointStart);
    const QJsonObject bunch{{QStringLiteral("ID"), braced(size.bunchId)},
                            {QStringLiteral("DisplayName"), QStringLiteral("Bench set")}};
    const QJsonObject generation{{QStringLiteral("ID"), braced(size.generationId)},
                                 {QStringLiteral("FirstRestorePoint"), start},
                                 {QStringLiteral("LastRestorePoint"), start}};
    const QJsonObject point{{QStringLiteral("StartDate"), start},
                            {QStringLiteral("GenerationId"), braced(size.generationId)},
                            {QStringLiteral("BackupType"), 0},
                            {QStringLiteral("Status"), 0},
                            {QStringLiteral("Type"), 0}};
    return Platform::Service::instance().parts().repository().addRestorePoint(
        size.accountId, bunch, generation, point, contentOf(size.objects), error);
}

QStringList listCommand(const QString& bin, const Size& size, bool withContent) {
    QStringList command{bin,
                        QStringLiteral("storage"),
                        QStringLiteral("list"),
                        QStringLiteral("-a"),
                        size.account,
                        QStringLiteral("--bunch-id"),
                        braced(size.bunchId),
                        QStringLiteral("-g"),
                        braced(size.generationId)};
    if (withContent)
        command << QStringLiteral("-r")
                << QLocale::system().toString(PointStart.toLocalTime(), QLocale::ShortFormat)
                << QStringLiteral("--limit") << QString::number(size.objects);
    return command;
}

// The content lines of one listing, counted from its output: the check that the listing measured
// is the whole restore point.
int listedObjects(const QStringList& command) {
    QProcess process;
    process.start(command.first(), command.mid(1));
    if (!process.waitForStarted() || !process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    int count = 0;
    const QByteArray output = process.readAllStandardOutput();
    for (int at = output.indexOf("\n\t\t\t\t"); at >= 0; at = output.indexOf("\n\t\t\t\t", at + 1))
        ++count;
    return count;
}

// The milliseconds the service takes to answer one page request, the median of many.
double pageMs(const Size& size, int offset) {
    const QJsonObject fields{{Repo::Field::ConnectionId, braced(size.accountId)},
                             {Repo::Field::BunchId, braced(size.bunchId)},
                             {Repo::Field::GenerationId, braced(size.generationId)},
                             {Repo::Field::RestorePoint, Platform::PlanValues::fromDateTime(PointStart)},
                             {Repo::Field::Limit, PageSize},
                             {Repo::Field::Offset, offset}};
    QList<double> times;
    for (int round = 0; round < 51; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const Platform::Outcome outcome =
            Platform::Service::instance().secondGeneration(Repo::GetContent::CommandId, fields);
        const auto end = std::chrono::steady_clock::now();
        if (outcome.status != 2 || outcome.reply.value(Repo::Field::Objects).toArray().size() != PageSize)
            return -1;
        times.append(std::chrono::duration<double, std::milli>(end - start).count());
    }
    return Bench::median(times);
}

// Writes both accounts with their restore points, and how long that took.
int fillRepository(const QString& home) {
    Platform::Service::install();
    for (const Size& size : Sizes) {
        const auto start = std::chrono::steady_clock::now();
        QString error;
        if (!writeAccount(home, size, &error)) {
            std::fprintf(stderr, "bench_storagelist: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("%d objects written in %.1f s\n", size.objects,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // The restore point is named as the listing writes its time; both sides read it alike.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("TZ", "UTC");
    QCoreApplication app(argc, argv);
    int rounds = 3;
    QString keep;
    QString fill;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--fill") == 0)
            fill = QString::fromLocal8Bit(argv[i + 1]);
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--keep") == 0)
            keep = QString::fromLocal8Bit(argv[i + 1]);
    }
    const QString bin = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/zunV2"));
    if (!QFileInfo(bin).isExecutable()) {
        std::fprintf(stderr, "bench_storagelist: build zunV2 first (make bench)\n");
        return 1;
    }
    if (!fill.isEmpty()) {
        qputenv("ZUN_HOME", fill.toLocal8Bit());
        return fillRepository(fill);
    }
    QTemporaryDir temporary;
    const QString home = keep.isEmpty() ? temporary.path() : keep;
    if (keep.isEmpty() && !temporary.isValid()) {
        std::fprintf(stderr, "bench_storagelist: no temporary folder\n");
        return 1;
    }
    qputenv("ZUN_HOME", home.toLocal8Bit());
    qunsetenv("ZUN_TEST_TIME_SCALE");
    // A child fills the repository: a program this one starts is measured with the memory this one
    // holds at that moment (its pages are the child's until exec), so this one stays small.
    if (QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--fill"), home}) != 0) {
        std::fprintf(stderr, "bench_storagelist: the repository cannot be filled\n");
        return 1;
    }

    bool ok = true;
    double perObject[2] = {0, 0};
    for (int index = 0; index < 2; ++index) {
        const Size& size = Sizes[index];
        const QStringList list = listCommand(bin, size, true);
        const QStringList anchor = listCommand(bin, size, false);
        const int listed = listedObjects(list);
        if (listed != size.objects) {
            std::fprintf(stderr, "bench_storagelist: the listing showed %d of %d objects\n", listed,
                         size.objects);
            return 1;
        }
        const int turns = size.objects > 100000 ? 1 : rounds;
        QList<double> times, anchors, memory;
        for (int round = 0; round < turns; ++round) {
            const Bench::ChildRun a = Bench::ChildRun::run(anchor);
            const Bench::ChildRun p = Bench::ChildRun::run(list);
            ok = ok && a.ok && p.ok;
            anchors.append(a.milliseconds);
            times.append(p.milliseconds);
            memory.append(p.peakMegabytes);
        }
        const double seconds = Bench::median(times) / 1000;
        const double megabytes = Bench::median(memory);
        const double anchorMs = Bench::median(anchors);
        perObject[index] = (Bench::median(times) - anchorMs) * 1000 / size.objects;
        std::printf("%d objects, pages of %d, %d round%s\n", size.objects, PageSize, turns,
                    turns == 1 ? "" : "s");
        std::printf("  storage list -r --limit %-8d %7.2f s  %6.1f MB", size.objects, seconds, megabytes);
        std::printf("\n  anchor, the same without -r      %7.1f ms\n", anchorMs);
        std::printf("  per object over the anchor       %7.2f us   (%.2f us with the start-up)\n",
                    perObject[index], Bench::median(times) * 1000 / size.objects);
        const QString what = QStringLiteral("zunV2 storage list -r of %1 objects").arg(size.objects);
        BenchSupport::printGoal(what, BenchSupport::fixed(seconds, 2, " s"),
                                QStringLiteral("<= %1 s").arg(size.seconds), seconds <= size.seconds);
        if (size.megabytes > 0)
            BenchSupport::printGoal(
                what + QStringLiteral(", peak memory"), BenchSupport::fixed(megabytes, 1, " MB"),
                QStringLiteral("<= %1 MB").arg(size.megabytes), megabytes <= size.megabytes);
        if (size.anchorRatio > 0) {
            const double ratio = Bench::pairedRatio(times, anchors);
            BenchSupport::printGoal(what, BenchSupport::fixed(ratio, 2, "x the same list without -r"),
                                    QStringLiteral("<= %1x").arg(size.anchorRatio),
                                    ratio <= size.anchorRatio);
        }
    }
    std::printf("per object, 1,000,000 to 100,000: %.2f (linear: about 1)\n",
                perObject[0] > 0 ? perObject[1] / perObject[0] : 0.0);

    // The pages last, in this process, once no program is measured any more.
    Platform::Service::install();
    std::printf("one page of %d served by the service, median of 51 requests, first | last\n", PageSize);
    for (const Size& size : Sizes) {
        const double first = pageMs(size, 0);
        const double last = pageMs(size, size.objects - PageSize);
        if (first < 0 || last < 0) {
            std::fprintf(stderr, "bench_storagelist: the service did not serve a full page\n");
            return 1;
        }
        std::printf("  %7d objects   %7.3f ms | %.3f ms (offset %d)\n", size.objects, first, last,
                    size.objects - PageSize);
    }
    if (!ok) {
        std::fprintf(stderr, "bench_storagelist: a run failed\n");
        return 1;
    }
    return 0;
}
