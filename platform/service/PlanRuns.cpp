#include "platform/service/PlanRuns.h"

#include "platform/core/Clock.h"
#include "platform/core/FileLock.h"
#include "platform/core/Functions.h"
#include "platform/core/JsonFile.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/KorDebug.h"
#include "platform/core/ProcessRunner.h"
#include "definitions/PlanRecordKeys.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/Factory.h"
#include "platform/plan/PlanResult.h"
#include "platform/plan/PlanStatus.h"
#include "platform/plan/PlanValues.h"
#include "platform/plan/RestoreFile.h"
#include "platform/service/AccountStore.h"
#include "platform/service/Outcome.h"
#include "platform/service/PlanNotifications.h"
#include "platform/service/PlanStore.h"
#include "platform/service/RepositoryStore.h"
#include "platform/service/RunLock.h"
#include "platform/service/Service.h"
#include "platform/sql/Database.h"
#include "platform/sql/PlanName.h"
#include "platform/sql/SessionHistory.h"
#include "platform/storage/DriveShares.h"
#include "platform/storage/Generation.h"
#include "platform/storage/RestorePoint.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QScopeGuard>

#include <memory>

namespace Platform {

using ZUN::Info::Plan::PlanResult;
using ZUN::Info::Plan::PlanStatus;

namespace {

namespace Key = ZUN::PlanRecordKey;

const QString& Run = ZUN::PlanRecordKey::Run;
const QString Token = QStringLiteral("Token");
const QString Started = QStringLiteral("Started");
const QString FinishAt = QStringLiteral("FinishAt");
const QString Full = QStringLiteral("Full");
const QString FileCount = QStringLiteral("FileCount");
const QString FileSize = QStringLiteral("FileSize");

constexpr int DefaultRunMs = 3000;
// A scan stops after this many files, so that a plan of a whole disk cannot stall a command.
constexpr qint64 ScannedFilesLimit = 200000;

// What an ended run leaves behind.
struct RunOutcome {
    int result = PlanResult::Unknown;
    QString message;
    qint64 fileCount = 0;
    qint64 fileSize = 0;
    qint64 failedCount = 0;
    // What the restore point holds: every file and folder scanned.
    QList<RepositoryStore::Entry> content;
    bool filesTruncated = false;
    bool isBackup = false;
    bool encrypted = false;
    QString hint;
    // The plan's password, held in memory only: a new generation keeps a verifier derived from it.
    // Deriving one is slow, and a run that adds to a generation needs none.
    QString password;
    QString name;
    int subtype = 0;
    QUuid storage;
    bool removeAfter = false;
};

struct DueRun {
    QUuid id;
    QString token;
    qint64 started = 0;
    qint64 finishAt = 0;
    bool full = false;
    RunOutcome outcome;
};

QString elapsedText(qint64 seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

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

bool isUnder(const QString& path, const QStringList& folders) {
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        if (path == folder ||
            path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

void addEntry(const QFileInfo& info, RunOutcome* outcome) {
    RepositoryStore::Entry entry;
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
        if (isUnder(source.absoluteFilePath(), excluded))
            continue;
        addEntry(source, outcome);
        if (!source.isDir())
            continue;
        QDirIterator files(source.absoluteFilePath(),
                           QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                           QDirIterator::Subdirectories);
        while (files.hasNext() && outcome->fileCount < ScannedFilesLimit) {
            files.next();
            const QFileInfo file = files.fileInfo();
            if (!isUnder(file.absoluteFilePath(), excluded))
                addEntry(file, outcome);
        }
        if (files.hasNext())
            outcome->filesTruncated = true;
    }
    outcome->failedCount = missing;
    const qint64 sources = plan.items().size();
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
bool findRestorePoint(const ZUN::Info::Plan::RestoreFile& plan, QJsonObject* point, QString* error) {
    const QJsonObject repository = RepositoryStore::get(plan.storage(), error);
    if (!error->isEmpty())
        return false;
    // A restore point text of the new format names the backup set among its backslash-separated
    // fields; a plan without one restores from any set of the account.
    QUuid bunchId;
    for (const QString& field : plan.restorePoint().split(QLatin1Char('\\'))) {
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
                if (atTime && start > plan.pointInTime())
                    continue;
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

RunOutcome runOutcome(const QUuid& id) {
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
        if (!findRestorePoint(*restore, &point, &error)) {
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
        outcome.removeAfter = restore->deletePlan() == ZUN::Info::Plan::Restore::OnSucceeds;
        return outcome;
    }
    outcome.result = PlanResult::Failed;
    outcome.message = QStringLiteral("Plans of this kind cannot run here");
    return outcome;
}

// Adds the run's restore point to the account's repository: the plan's backup set, a new
// generation for a full run or the first one, else the newest generation. Its start time names it.
struct StoredPoint {
    QUuid generation;
    QDateTime start;
};

bool addRestorePoint(const DueRun& run, StoredPoint* stored, QString* error) {
    const RunOutcome& outcome = run.outcome;
    const QJsonObject generationObject = RepositoryStore::newestGeneration(outcome.storage, run.id, error);
    if (!error->isEmpty())
        return false;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(run.started, Qt::UTC);
    const bool newGeneration = run.full || generationObject.isEmpty();
    ZUN::Info::Repository::Generation generation =
        ZUN::Info::Repository::Generation::fromJson(newGeneration ? QJsonObject() : generationObject);
    if (newGeneration) {
        generation.setId(QUuid::createUuid());
        generation.setFirstRestorePoint(start);
        generation.setIsEncrypted(outcome.encrypted);
        generation.setHint(outcome.hint);
        if (outcome.encrypted)
            generation.setPasswordVerifier(ZUN::Info::Repository::PasswordVerifier::derive(outcome.password));
    }
    generation.setLastRestorePoint(start);
    if (outcome.result == PlanResult::Warning)
        generation.setWarningCount(generation.warningCount() + 1);

    ZUN::Info::Repository::RestorePoint point;
    point.setStartDate(start);
    point.setGenerationId(generation.id());
    point.setBackupType(newGeneration ? 0 : 2);
    point.setStatus(outcome.result == PlanResult::Warning ? 1 : 0);
    point.setIsEncrypted(outcome.encrypted);
    QJsonObject pointObject = point.toJson();
    pointObject.insert(FileCount, outcome.fileCount);
    pointObject.insert(FileSize, outcome.fileSize);
    pointObject.insert(QStringLiteral("FilesTruncated"), outcome.filesTruncated);

    const QJsonObject bunch{{QStringLiteral("ID"), run.id.toString()},
                            {QStringLiteral("DisplayName"), outcome.name}};
    if (!RepositoryStore::addRestorePoint(outcome.storage, bunch, generation.toJson(), pointObject,
                                          outcome.content, error))
        return false;
    *stored = StoredPoint{generation.id(), start};
    return true;
}

void removeRestorePoint(const DueRun& run, const StoredPoint& stored) {
    QString error;
    if (!RepositoryStore::removeRestorePoint(run.outcome.storage, run.id, stored.generation, stored.start,
                                             &error))
        KOR::KorDebug("ZUN").warning() << "The restore point of an ended run cannot be removed: " << error;
}

// Writes the end of a run into the plan's record.
void endRun(QJsonObject& record, const DueRun& run, qint64 endedAt) {
    const RunOutcome& outcome = run.outcome;
    const qint64 seconds = qMax<qint64>(0, (endedAt - run.started) / 1000);
    const QString start = PlanValues::fromDateTime(QDateTime::fromMSecsSinceEpoch(run.started, Qt::UTC));
    record.remove(Run);
    record.insert(Key::Status, int(PlanStatus::Stopped));
    record.insert(Key::LastRunStatus, outcome.result);
    record.insert(Key::LastRunTime, start);
    record.insert(Key::LastDuration, seconds);
    record.insert(Key::LastFileCount, outcome.fileCount);
    record.insert(Key::LastFileSize, outcome.fileSize);
    record.insert(Key::LastUploadedCount, 0);
    record.insert(Key::LastUploadedSize, 0);
    record.insert(Key::LastFailedCount, outcome.failedCount);
    record.insert(Key::LastRunMessage, outcome.message);
    record.insert(Key::ProgressSteps, QString());
    // The history of the sessions is the product database's; a record of older versions may
    // still carry one of its own.
    record.remove(Key::Sessions);
}

// A run that did not get what its end needs recorded ends as failed, and says why.
void fail(RunOutcome* outcome, const QString& why) {
    KOR::KorDebug("ZUN").warning() << why;
    outcome->result = PlanResult::Failed;
    outcome->message = why;
}

bool writeSession(const DueRun& run, qint64 endedAt, qint64* row, QString* error) {
    const auto failed = [error](const QString& reason) {
        *error = QStringLiteral("The run's session cannot be recorded in the product database %1: %2")
                     .arg(ZUN::SQL::Database::connectionString(), reason);
        return false;
    };
    QString reason;
    if (!ZUN::SQL::Database::init(&reason))
        return failed(reason);
    ZUN::SQL::DatabaseConnection connection(ZUN::SQL::DatabasePool::defaultPool());
    if (!connection.isOpen())
        return failed(connection.lastErrorText());
    ZUN::SQL::SessionHistory session;
    const RunOutcome& outcome = run.outcome;
    session.setPlanId(run.id);
    session.setResultCode(outcome.result);
    session.setDateStart(QDateTime::fromMSecsSinceEpoch(run.started, Qt::UTC));
    session.setDuration(quint64(qMax<qint64>(0, (endedAt - run.started) / 1000)));
    session.setScanned(quint64(outcome.fileCount), quint64(outcome.fileSize));
    session.setTotal(quint64(outcome.fileCount), quint64(outcome.fileSize));
    session.setFailedCount(quint64(outcome.failedCount));
    if (outcome.result != PlanResult::Success)
        session.setErrorMessage(outcome.message);
    if (!connection.beginWrite(&reason))
        return failed(reason);
    if (!session.insert(connection, row, &reason)) {
        connection.database().rollback();
        return failed(reason);
    }
    // A plan that came to the folder without an edit is named here, so its sessions keep a name.
    if (!outcome.name.isEmpty() && outcome.subtype != 0 &&
        !ZUN::SQL::PlanName(run.id, outcome.name, outcome.subtype).insertOrReplace(connection))
        KOR::KorDebug("ZUN").warning() << "The plan name cannot be recorded: " << connection.lastErrorText();
    if (!connection.database().commit()) {
        reason = connection.lastErrorText();
        connection.database().rollback();
        return failed(reason);
    }
    return true;
}

// The product database keeps every session, written before the run is seen to end. A session
// that cannot be written makes a run that ends by itself, or whose worker is gone, end as failed,
// with the reason as its last result (a stop is refused instead); the session and the plan's name
// go in one transaction, so that a run end costs one journal and its syncs, not two. `row` is the
// session's row, 0 when none was written.
bool recordSession(DueRun* run, qint64 endedAt, qint64* row) {
    *row = 0;
    QString error;
    if (writeSession(*run, endedAt, row, &error))
        return true;
    fail(&run->outcome, error);
    return false;
}

void removeSession(qint64 row) {
    ZUN::SQL::DatabaseConnection connection(ZUN::SQL::DatabasePool::defaultPool());
    QString error;
    if (!connection.isOpen() || !ZUN::SQL::SessionHistory::remove(row, connection, &error))
        KOR::KorDebug("ZUN").warning() << "The session of a run that did not end cannot be removed: "
                                       << (error.isEmpty() ? connection.lastErrorText() : error);
}

void announceEnd(const DueRun& run, qint64 endedAt) {
    const qint64 seconds = qMax<qint64>(0, (endedAt - run.started) / 1000);
    Service::instance().post(
        {{PlanNotification::ReportProgress2, progressMessage(run.id, 100, run.outcome, seconds)},
         {PlanNotification::Update, QJsonObject{{PlanNotification::Id, PlanStore::idText(run.id)}}}});
}

DueRun runOf(const QUuid& id, const QJsonObject& record) {
    const QJsonObject run = record.value(Run).toObject();
    DueRun due;
    due.id = id;
    due.token = run.value(Token).toString();
    // Both moments lie in [0, LatestTime], so the run's duration cannot overflow. A run without a
    // usable end is not due by itself: only a stop ends it.
    due.started = JsonNumber::toInt64(run, Started, 0, 0, JsonNumber::LatestTime);
    due.finishAt = JsonNumber::toInt64(run, FinishAt, JsonNumber::LatestTime, 0, JsonNumber::LatestTime);
    due.full = run.value(Full).toBool();
    return due;
}

bool isRunning(const QJsonObject& record) {
    return JsonNumber::toInt(record, Key::Status) == PlanStatus::Running && record.contains(Run);
}

// Ends the run in the plan's record, when the record still holds this run (`thisRun`). A session
// written for an end that is not stored is taken back: the run stays as it is, and whatever ends
// it later records it once.
bool storeEnd(const DueRun& run, qint64 endedAt, qint64 sessionRow, bool* thisRun, QString* error) {
    *thisRun = false;
    const bool saved = Service::instance().state().update(
        [&](QJsonObject& state) {
            QJsonObject record = PlanStore::record(state, run.id);
            if (!isRunning(record) || runOf(run.id, record).token != run.token)
                return false;
            *thisRun = true;
            endRun(record, run, endedAt);
            PlanStore::setRecord(state, run.id, record);
            return true;
        },
        error);
    if (!saved && sessionRow != 0)
        removeSession(sessionRow);
    return saved;
}

} // namespace

int PlanRuns::runMs() {
    QJsonObject script;
    if (JsonFile::read(ZUN::Defines::AppPath::to().service() + QStringLiteral("/script.json"), &script) ==
            JsonFile::Read::Ok &&
        script.value(QStringLiteral("runMs")).isDouble())
        return JsonNumber::toInt(script, QStringLiteral("runMs"), 0, 0);
    return scaledDelay(DefaultRunMs);
}

void PlanRuns::start(const QUuid& id, bool full) {
    ZUN::Info::Plan::PlanObject plan;
    if (!PlanStore::find(id, &plan))
        throw ServiceError{QStringLiteral("Unknown plan ID: ") + PlanStore::idText(id)};
    if (full && !plan.type().isBackup())
        throw ServiceError{QStringLiteral("A restore plan cannot run as a full backup")};
    const qint64 now = Clock::instance().now();
    const qint64 finishAt = now + runMs();
    const QString token = QUuid::createUuid().toString();
    // Held from before the run is stored until this start ends; the worker holds it from its start.
    FileLock runLock(RunLock::pathFor(token));
    if (!runLock.lock(0))
        throw ServiceError{QStringLiteral("The plan cannot be started: ") + runLock.errorString()};
    QJsonObject before;
    QString failure;
    QString error;
    const bool started = Service::instance().state().update(
        [&](QJsonObject& state) {
            QJsonObject record = PlanStore::record(state, id);
            before = record;
            if (!QFile::exists(PlanStore::fileFor(id))) {
                failure = QStringLiteral("Unknown plan ID: ") + PlanStore::idText(id);
                return false;
            }
            if (isRunning(record)) {
                failure = QStringLiteral("The plan is already running");
                return false;
            }
            if (!record.contains(Key::Created))
                record.insert(Key::Created, PlanValues::fromDateTime(
                                                QFileInfo(PlanStore::fileFor(id)).lastModified().toUTC()));
            record.insert(Key::Status, int(PlanStatus::Running));
            record.insert(Key::ProgressSteps, QStringLiteral("Scanning the sources"));
            record.insert(
                Run, QJsonObject{
                         {Token, token}, {Started, double(now)}, {FinishAt, double(finishAt)}, {Full, full}});
            PlanStore::setRecord(state, id, record);
            return true;
        },
        &error);
    if (!started) {
        RunLock::remove(token);
        throw ServiceError{failure.isEmpty() ? QStringLiteral("The plan cannot be started: ") + error
                                             : failure};
    }
    // The worker reads the run from the state, so it starts once the run is stored; a run whose
    // worker cannot start is taken back.
    if (!ProcessRunner::instance().startDetached(
            workerProgram(), {workerCommand(), PlanStore::idText(id), token}, runLock.descriptor(), &error)) {
        Service::instance().state().update([&](QJsonObject& state) {
            const QJsonObject record = PlanStore::record(state, id);
            if (!isRunning(record) || runOf(id, record).token != token)
                return false;
            PlanStore::setRecord(state, id, before);
            return true;
        });
        RunLock::remove(token);
        throw ServiceError{QStringLiteral("The plan cannot be started: ") + error};
    }
    Service::instance().post(
        {{PlanNotification::Update, QJsonObject{{PlanNotification::Id, PlanStore::idText(id)}}},
         {PlanNotification::ReportProgress2, progressMessage(id, 0, RunOutcome(), 0)}});
}

void PlanRuns::stop(const QUuid& id) {
    if (!PlanStore::find(id))
        throw ServiceError{QStringLiteral("Unknown plan ID: ") + PlanStore::idText(id)};
    const qint64 now = Clock::instance().now();
    QJsonObject state;
    QString error;
    if (!Service::instance().state().read(&state, &error))
        throw ServiceError{QStringLiteral("The plan cannot be stopped: ") + error};
    const QJsonObject record = PlanStore::record(state, id);
    if (!isRunning(record))
        throw ServiceError{QStringLiteral("The plan is not running")};
    DueRun run = runOf(id, record);
    run.outcome.result = PlanResult::Interrupted;
    run.outcome.message = QStringLiteral("Stopped on request");
    // A stop is a change asked for: one whose session the database does not take is refused, and
    // the run goes on as it was, for whatever ends it later to record.
    qint64 session = 0;
    if (!writeSession(run, now, &session, &error))
        throw ServiceError{QStringLiteral("The plan cannot be stopped: ") + error};
    bool thisRun = false;
    if (!storeEnd(run, now, session, &thisRun, &error))
        throw ServiceError{thisRun || !error.isEmpty()
                               ? QStringLiteral("The plan cannot be stopped: ") + error
                               : QStringLiteral("The plan is not running")};
    RunLock::remove(run.token);
    announceEnd(run, now);
}

namespace {

// Whether the worker of a running run still lives: its lock says so, and a run without one (stored
// before runs had a lock) is asked of the processes themselves.
bool workerAlive(const DueRun& run) {
    switch (RunLock::probe(run.token)) {
    case RunLock::Worker::Alive:
        return true;
    case RunLock::Worker::Gone:
        return false;
    case RunLock::Worker::Unknown:
        break;
    }
    return ProcessRunner::instance().isRunning(
        PlanRuns::workerProgram(), {PlanRuns::workerCommand(), PlanStore::idText(run.id), run.token});
}

// Ends a running run whose worker is gone as failed, with its session; true when this call ended it.
// Only the request that ends the run keeps its session, however many saw the worker gone: the
// record must still be this run, under the state's lock.
bool endAbandonedRun(const QUuid& id, const QJsonObject& record) {
    const qint64 now = Clock::instance().now();
    DueRun run = runOf(id, record);
    // A run whose start does not read ends now, with no duration.
    if (run.started == 0)
        run.started = now;
    run.outcome.result = PlanResult::Failed;
    run.outcome.message = QStringLiteral("The run's worker process ended before the run did");
    qint64 session = 0;
    recordSession(&run, now, &session);
    bool thisRun = false;
    QString error;
    const bool ended = storeEnd(run, now, session, &thisRun, &error);
    RunLock::remove(run.token);
    if (!ended)
        return false;
    announceEnd(run, now);
    return true;
}

} // namespace

bool PlanRuns::endAbandoned(const QJsonObject& state) {
    bool ended = false;
    const QJsonObject plans = state.value(QStringLiteral("plans")).toObject();
    for (auto it = plans.constBegin(); it != plans.constEnd(); ++it) {
        const QJsonObject record = it.value().toObject();
        if (!isRunning(record))
            continue;
        const QUuid id(it.key());
        const DueRun run = runOf(id, record);
        if (!id.isNull() && !workerAlive(run))
            ended = endAbandonedRun(id, record) || ended;
    }
    return ended;
}

namespace {

QString& workerPath() {
    static QString path;
    return path;
}

// The run's record, when it is still the plan's running run.
bool currentRun(const QUuid& id, const QString& token, DueRun* run) {
    QJsonObject state;
    if (!QFile::exists(Service::instance().state().path()) || !Service::instance().state().read(&state))
        return false;
    const QJsonObject record = PlanStore::record(state, id);
    if (!isRunning(record) || runOf(id, record).token != token)
        return false;
    *run = runOf(id, record);
    return true;
}

// Waits for the run's moment, reporting progress on the way; false when the run ended meanwhile
// (a stop, a removed plan, a state folder that went away).
bool waitForEnd(const DueRun& run) {
    constexpr int Slice = 250;
    Clock& clock = Clock::instance();
    int reported = 0;
    while (true) {
        DueRun current;
        if (!currentRun(run.id, run.token, &current))
            return false;
        const qint64 now = clock.now();
        if (now >= run.finishAt)
            return true;
        const qint64 length = qMax<qint64>(1, run.finishAt - run.started);
        const int progress = int(qBound<qint64>(0, (now - run.started) * 100 / length, 99));
        if (progress / 10 > reported / 10) {
            reported = progress;
            Service::instance().post(
                PlanNotification::ReportProgress2,
                progressMessage(run.id, progress, run.outcome, (now - run.started) / 1000));
        }
        clock.wait(int(qMin<qint64>(Slice, run.finishAt - now)));
    }
}

} // namespace

QString PlanRuns::workerProgram() {
    if (!workerPath().isEmpty())
        return workerPath();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zun-worker");
}

void PlanRuns::setWorkerProgram(const QString& path) {
    workerPath() = path;
}

bool PlanRuns::work(const QUuid& id, const QString& token) {
    // Once the run is over, however it ended, its lock file is of no use; the lock itself is held
    // until this process ends. A run still running (its end could not be stored) keeps it, so
    // that the next reader ends it once this worker is gone.
    const auto removeLock = qScopeGuard([&] {
        DueRun current;
        if (!currentRun(id, token, &current))
            RunLock::remove(token);
    });
    DueRun run;
    if (!currentRun(id, token, &run))
        return false;
    run.outcome = runOutcome(run.id);
    if (!waitForEnd(run))
        return false;

    // The restore point and the session go in before the run is seen to end, so whoever sees the
    // end finds them; an end that is not stored takes them back. A run whose restore point or
    // session cannot be recorded ends as failed, and a failed run keeps no restore point.
    StoredPoint stored;
    bool pointStored = false;
    if (run.outcome.isBackup &&
        (run.outcome.result == PlanResult::Success || run.outcome.result == PlanResult::Warning)) {
        QString error;
        pointStored = addRestorePoint(run, &stored, &error);
        if (!pointStored)
            fail(&run.outcome, error);
    }
    qint64 session = 0;
    if (!recordSession(&run, run.finishAt, &session) && pointStored) {
        removeRestorePoint(run, stored);
        pointStored = false;
    }
    bool thisRun = false;
    QString error;
    const bool saved = storeEnd(run, run.finishAt, session, &thisRun, &error);
    // An end that could not be stored leaves the run running in the state: keeping its session or
    // restore point as well would leave a run that is both running and ended, and whatever ends
    // it later would record it a second time.
    if (thisRun && !saved)
        KOR::KorDebug("ZUN").warning() << "The end of a run cannot be stored: " << error;
    if (!saved) {
        if (pointStored)
            removeRestorePoint(run, stored);
        return false;
    }
    announceEnd(run, run.finishAt);
    if (run.outcome.removeAfter && run.outcome.result == PlanResult::Success) {
        try {
            PlanStore::remove(run.id);
        } catch (const ServiceError& refused) {
            KOR::KorDebug("ZUN").warning()
                << "The one-time restore plan cannot be removed: " << refused.message;
        }
    }
    return true;
}

} // namespace Platform
