/*
 * Works out what running a stored plan comes to, without copying or restoring any file. The plan
 * is loaded by its id and its storage account looked up; a backup then has its sources walked and
 * counted, while a restore picks one restore point from the repository. The findings land in one
 * RunOutcome, which the worker uses for its progress messages and for recording the end. A plan
 * that cannot run still yields an outcome, marked as failed with the reason as its message.
 */
#include "platform/service/RunScan.h"

#include "platform/core/JsonNumber.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/Factory.h"
#include "platform/plan/PlanValues.h"
#include "platform/plan/RestoreFile.h"
#include "platform/service/AccountStore.h"
#include "platform/service/PlanNotifications.h"
#include "platform/service/PlanStore.h"
#include "platform/storage/DriveShares.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <memory>

namespace Platform {
namespace Runs {

using ZUN::Info::Plan::PlanResult;

const QString FileCount = QStringLiteral("FileCount");
const QString FileSize = QStringLiteral("FileSize");

namespace {

// A scan stops after this many files, so that a plan of a whole disk cannot stall a command.
constexpr qint64 ScannedFilesLimit = 200000;

// Two digits are a minimum and the hours never wrap into days: 3725 seconds gives 01:02:05 and
// 360000 gives 100:00:00.
QString elapsedText(qint64 seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Ending the folder with a slash compares whole path components: /data/old covers /data/old/a but
// not /data/older. A root folder keeps its single slash, since a doubled one would match nothing
// beneath it. The comparison is plain text, so both sides must be absolute paths written the same
// way.
bool isUnder(const QString& path, const QStringList& folders) {
    for (const QString& folder : folders) {
        // An empty entry would turn into "/" below and cover every absolute path.
        if (folder.isEmpty())
            continue;
        if (path == folder ||
            path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

// Folders go into the content list with size 0 but leave both counters alone, so fileCount and
// fileSize speak of files only.
void addEntry(const QFileInfo& info, RunOutcome* outcome) {
    Repository::Entry entry;
    entry.path = info.absoluteFilePath();
    entry.folder = info.isDir();
    entry.size = entry.folder ? 0 : info.size();
    entry.modified = info.lastModified().toUTC();
    outcome->content.append(entry);
    if (entry.folder)
        return;
    ++outcome->fileCount;
    outcome->fileSize += entry.size;
}

void scanSources(const ZUN::Info::Plan::BackupFile& plan, RunOutcome* outcome) {
    ZUN::Info::DriveShares* shares = ZUN::Info::DriveShares::Instance();
    QStringList excluded;
    for (const QString& item : plan.excludeItems())
        excluded.append(shares->get_local_path(item));
    qint64 missing = 0;
    for (const QString& item : plan.items()) {
        const QFileInfo source(shares->get_local_path(item));
        if (!source.exists() || !source.isReadable()) {
            ++missing;
            continue;
        }
        // An excluded source is not counted as missing: if every source exists and is excluded,
        // the plan ends as Success with 0 files.
        if (isUnder(source.absoluteFilePath(), excluded))
            continue;
        addEntry(source, outcome);
        if (!source.isDir())
            continue;
        QDirIterator files(source.absoluteFilePath(),
                           QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                           QDirIterator::Subdirectories);
        // The count runs on across all sources, so the limit holds for the plan as a whole.
        // Folders do not use it up, and a later source that is itself a file is still added above.
        while (files.hasNext() && outcome->fileCount < ScannedFilesLimit) {
            files.next();
            const QFileInfo file = files.fileInfo();
            if (!isUnder(file.absoluteFilePath(), excluded))
                addEntry(file, outcome);
        }
        // Below the limit the loop ends only when nothing is left, so a remaining entry means an
        // early stop. Exactly 200000 files with nothing after them are not marked.
        if (files.hasNext())
            outcome->filesTruncated = true;
    }
    outcome->failedCount = missing;
    const qint64 sources = plan.items().size();
    // Must come before the next test: without sources `missing` is 0 as well, and 0 == 0 would
    // report that none of them exists. Of three sources, one missing gives Warning and three
    // missing give Failed.
    if (sources == 0) {
        outcome->result = PlanResult::Failed;
        outcome->message = QStringLiteral("The plan has no backup sources");
    } else if (missing == sources) {
        outcome->result = PlanResult::Failed;
        outcome->message = QStringLiteral("None of the backup sources exists");
    } else if (missing > 0) {
        outcome->result = PlanResult::Warning;
        outcome->message = QStringLiteral("%1 of %2 backup sources do not exist; the others were scanned, "
                                          "no data was copied")
                               .arg(missing)
                               .arg(sources);
    } else {
        outcome->result = PlanResult::Success;
        outcome->message = QStringLiteral("Sources scanned: %1 files, %2 bytes; no data was copied")
                               .arg(outcome->fileCount)
                               .arg(outcome->fileSize);
    }
}

// The newest restore point of the repository that the restore plan may use; false with no reason
// when there is none, with the reason when the repository cannot be read.
bool findRestorePoint(const Repository& repositories, const ZUN::Info::Plan::RestoreFile& plan,
                      QJsonObject* point, QString* error) {
    // The text is the only sign of failure looked at, so the caller has to pass in an empty
    // string.
    const QJsonObject repository = repositories.get(plan.storage(), error);
    if (!error->isEmpty())
        return false;
    // A restore point text of the new format names the backup set among its backslash-separated
    // fields; a plan without one restores from any set of the account.
    QUuid bunchId;
    for (const QString& field : plan.restorePoint().split(QLatin1Char('\\'))) {
        // The first field that reads as a UUID wins, because QUuid gives a null id for other text;
        // later fields are ignored once one is found.
        if (bunchId.isNull())
            bunchId = QUuid(field);
    }
    const bool atTime =
        plan.restoreType() == ZUN::Info::Plan::Restore::PointInTime && plan.pointInTime().isValid();
    QDateTime newest;
    bool found = false;
    for (const QJsonValue& bunch : repository.value(QStringLiteral("bunches")).toArray()) {
        if (!bunchId.isNull() && QUuid(bunch.toObject().value(QStringLiteral("ID")).toString()) != bunchId)
            continue;
        for (const QJsonValue& generation : bunch.toObject().value(QStringLiteral("generations")).toArray()) {
            for (const QJsonValue& value :
                 generation.toObject().value(QStringLiteral("restorePoints")).toArray()) {
                const QDateTime start =
                    PlanValues::toDateTime(value.toObject().value(QStringLiteral("StartDate")).toString());
                // A point made exactly at the chosen time still counts. With points at 10:00,
                // 12:00 and 14:00 and a chosen time of 13:00, the one of 12:00 is found.
                if (atTime && start > plan.pointInTime())
                    continue;
                // Until something is found `newest` is not a valid time, so the first candidate is
                // taken without comparing. Of two points with the same start, the first in the
                // repository's order stays.
                if (!found || start > newest) {
                    newest = start;
                    *point = value.toObject();
                    found = true;
                }
            }
        }
    }
    return found;
}

} // namespace

RunOutcome scan(const Repository& repositories, const QUuid& id) {
    RunOutcome outcome;
    QFile file(PlanStore::fileFor(id));
    const std::unique_ptr<ZUN::Info::Plan::Base> plan(
        file.open(QIODevice::ReadOnly) ? ZUN::Info::Plan::Factory::create(QString::fromUtf8(file.readAll()))
                                       : nullptr);
    if (!plan) {
        outcome.result = PlanResult::Failed;
        outcome.message = QStringLiteral("The stored plan cannot be read");
        return outcome;
    }
    // Filled before the remaining checks, so that a run failing on its account or its kind still
    // carries the plan's name.
    outcome.name = plan->name();
    outcome.subtype = plan->subtype();
    outcome.storage = plan->storage();
    if (AccountStore::find(plan->storage().toString()).isEmpty()) {
        outcome.result = PlanResult::Failed;
        outcome.message = QStringLiteral("The storage account of the plan does not exist");
        return outcome;
    }
    if (const auto* backup = dynamic_cast<const ZUN::Info::Plan::BackupFile*>(plan.get())) {
        outcome.isBackup = true;
        outcome.encrypted = backup->encryption().isEnabled();
        outcome.hint = QString::fromLatin1(backup->encryption().hint());
        if (outcome.encrypted)
            outcome.password = backup->encryption().password();
        scanSources(*backup, &outcome);
        return outcome;
    }
    if (const auto* restore = dynamic_cast<const ZUN::Info::Plan::RestoreFile*>(plan.get())) {
        QJsonObject point;
        QString error;
        if (!findRestorePoint(repositories, *restore, &point, &error)) {
            outcome.result = PlanResult::Failed;
            outcome.message =
                error.isEmpty()
                    ? QStringLiteral("Nothing to restore: the repository holds no restore point for the plan")
                    : error;
            return outcome;
        }
        outcome.fileCount = JsonNumber::toInt64(point, FileCount, 0, 0);
        outcome.fileSize = JsonNumber::toInt64(point, FileSize, 0, 0);
        outcome.result = PlanResult::Success;
        outcome.message = QStringLiteral("Restore point of %1 found: %2 files, %3 bytes; no file was written")
                              .arg(point.value(QStringLiteral("StartDate")).toString())
                              .arg(outcome.fileCount)
                              .arg(outcome.fileSize);
        // Only a restore that found its point gets this flag. The worker checks the result again
        // before removing the plan, as a session that cannot be recorded turns the success into a
        // failure afterwards.
        outcome.removeAfter = restore->deletePlan() == ZUN::Info::Plan::Restore::OnSucceeds;
        return outcome;
    }
    outcome.result = PlanResult::Failed;
    outcome.message = QStringLiteral("Plans of this kind cannot run here");
    return outcome;
}

// Nothing is transferred, so the speed and the sent amounts stay 0. The scan is over before the
// worker posts its first message, which is why the scanned and total figures are the same numbers.
// For a backup, failedCount holds missing sources, not files.
QJsonObject progressMessage(const QUuid& id, int progress, const RunOutcome& outcome, qint64 seconds) {
    return QJsonObject{{PlanNotification::PlanId, PlanStore::idText(id)},
                       {QStringLiteral("Progress"), progress},
                       {QStringLiteral("Speed"), 0},
                       {QStringLiteral("BytesSent"), 0},
                       {QStringLiteral("ElapsedTime"), elapsedText(seconds)},
                       {QStringLiteral("UploadedFileSize"), 0},
                       {QStringLiteral("UploadedFileCount"), 0},
                       {QStringLiteral("ScannedFileCount"), outcome.fileCount},
                       {QStringLiteral("ScannedFileSize"), outcome.fileSize},
                       {QStringLiteral("DataSize"), outcome.fileSize},
                       {QStringLiteral("TotalFileCount"), outcome.fileCount},
                       {QStringLiteral("FailedFileCount"), outcome.failedCount},
                       {QStringLiteral("FilesInProgress"), 0}};
}

} // namespace Runs
} // namespace Platform
