/*
 * Carries a run from the plan's JSON record to its recorded end. runOf reads the run,
 * recordSession and addRestorePoint store its session and restore point, storeEnd closes it in the
 * record and announceEnd posts the result. The run's outcome is the shared state: recordSession
 * turns it into a failure if the session cannot be written, so it has to come before storeEnd,
 * which also needs the session's row to take it back. The session, the repository and the record
 * are separate stores without a common transaction, which is why removal functions exist to undo
 * the first two.
 */
#include "platform/service/RunLedger.h"

#include "definitions/PlanRecordKeys.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/PlanStatus.h"
#include "platform/plan/PlanValues.h"
#include "platform/service/PlanNotifications.h"
#include "platform/service/PlanStore.h"
#include "platform/service/NotificationPoster.h"
#include "platform/service/StateStore.h"
#include "platform/sql/Database.h"
#include "platform/sql/PlanName.h"
#include "platform/sql/SessionHistory.h"
#include "platform/storage/Generation.h"
#include "platform/storage/RestorePoint.h"

// What a run leaves behind: its end in the plan's record, its session in the product database and
// its restore point in the account's repository.
namespace Platform {
namespace Runs {

using ZUN::Info::Plan::PlanResult;
using ZUN::Info::Plan::PlanStatus;

namespace Key = ZUN::PlanRecordKey;

// Keys inside the object that the plan's record holds under Run while the plan is running; runOf
// reads them.
const QString Token = QStringLiteral("Token");
const QString Started = QStringLiteral("Started");
const QString FinishAt = QStringLiteral("FinishAt");
const QString Full = QStringLiteral("Full");

namespace {

const QString& Run = ZUN::PlanRecordKey::Run;

// Writes the end of a run into the plan's record.
void endRun(QJsonObject& record, const DueRun& run, qint64 endedAt) {
    const RunOutcome& outcome = run.outcome;
    // Milliseconds to whole seconds, rounded down: 12999 ms gives 12. If the clock was set back
    // during the run, the negative difference becomes 0.
    const qint64 seconds = qMax<qint64>(0, (endedAt - run.started) / 1000);
    const QString start = PlanValues::fromDateTime(QDateTime::fromMSecsSinceEpoch(run.started, Qt::UTC));
    // Without this object isRunning is false for the record, so the same run cannot be ended a
    // second time.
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

// Undoes writeSession on a connection of its own. A failure is only logged, as the caller has
// nothing left to undo; if the connection did not open, error is empty and the connection's own
// text is logged.
void removeSession(qint64 row) {
    ZUN::SQL::DatabaseConnection connection(ZUN::SQL::DatabasePool::defaultPool());
    QString error;
    if (!connection.isOpen() || !ZUN::SQL::SessionHistory::remove(row, connection, &error))
        KOR::KorDebug("ZUN").warning() << "The session of a run that did not end cannot be removed: "
                                       << (error.isEmpty() ? connection.lastErrorText() : error);
}

} // namespace

// Logs the reason and makes the run a failed one, replacing whatever result and message the
// outcome had.
void fail(RunOutcome* outcome, const QString& why) {
    KOR::KorDebug("ZUN").warning() << why;
    outcome->result = PlanResult::Failed;
    outcome->message = why;
}

// Writes the session and, if the outcome has a name and a subtype, the plan's name in one
// transaction. Failing to write the session rolls back and fails the call, while failing to write
// the name is only logged and the session is still committed. The error pointer must not be null.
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
    // Bounded at 0 before the conversion, since a negative number would become a huge unsigned
    // one.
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
        // Read before the rollback, which could replace the connection's last error.
        reason = connection.lastErrorText();
        connection.database().rollback();
        return failed(reason);
    }
    return true;
}

// Records the session and, if that fails, changes the run's outcome to failed with the error as
// its message, so that a later storeEnd and announceEnd report the failure too.
bool recordSession(DueRun* run, qint64 endedAt, qint64* row) {
    *row = 0;
    QString error;
    if (writeSession(*run, endedAt, row, &error))
        return true;
    fail(&run->outcome, error);
    return false;
}

// Posts the final progress of 100 together with an update for the plan. The duration is computed
// as in endRun and writeSession, so pass the same endedAt to all three to have them show the same
// number.
void announceEnd(NotificationPoster& notifications, const DueRun& run, qint64 endedAt) {
    const qint64 seconds = qMax<qint64>(0, (endedAt - run.started) / 1000);
    notifications.post(
        {{PlanNotification::ReportProgress2, progressMessage(run.id, 100, run.outcome, seconds)},
         {PlanNotification::Update, QJsonObject{{PlanNotification::Id, PlanStore::idText(run.id)}}}});
}

// Rebuilds the run from the plan's record; the outcome is left at its defaults. A record without a
// run gives an empty token and no full flag, so check isRunning first.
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

// Both signs are required: a running status without the run's object has no token or times to end
// it by.
bool isRunning(const QJsonObject& record) {
    return JsonNumber::toInt(record, Key::Status) == PlanStatus::Running && record.contains(Run);
}

// Ends the run in the plan's record if it is still the one running there. If a run with token A
// ends after the plan was started again with token B, the record stays as it is and thisRun is
// false. A false return with thisRun true means that the run matched but the state was not saved.
bool storeEnd(StateStore& state, const DueRun& run, qint64 endedAt, qint64 sessionRow, bool* thisRun,
              QString* error) {
    *thisRun = false;
    const bool saved = state.update(
        [&](QJsonObject& current) {
            // The record is taken from the state being updated, not from an earlier copy, so the
            // token check and the write see the same record.
            QJsonObject record = PlanStore::record(current, run.id);
            if (!isRunning(record) || runOf(run.id, record).token != run.token)
                return false;
            *thisRun = true;
            endRun(record, run, endedAt);
            PlanStore::setRecord(current, run.id, record);
            return true;
        },
        error);
    // The end was not saved, so the session must not stay in the history. Row 0 means that none
    // was recorded.
    if (!saved && sessionRow != 0)
        removeSession(sessionRow);
    return saved;
}

// Adds the run's restore point to the plan's newest generation, or to a new one for a full run or
// when there is none yet. An empty object from newestGeneration is a normal answer, so a failure
// is recognised by the error text alone: hand in an empty string.
bool addRestorePoint(Repository& repositories, const DueRun& run, StoredPoint* stored, QString* error) {
    const RunOutcome& outcome = run.outcome;
    const QJsonObject generationObject = repositories.newestGeneration(outcome.storage, run.id, error);
    if (!error->isEmpty())
        return false;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(run.started, Qt::UTC);
    const bool newGeneration = run.full || generationObject.isEmpty();
    ZUN::Info::Repository::Generation generation =
        ZUN::Info::Repository::Generation::fromJson(newGeneration ? QJsonObject() : generationObject);
    // The id, first point, encryption, hint and password verifier are set only when a generation
    // begins; later runs keep those already in its record.
    if (newGeneration) {
        generation.setId(QUuid::createUuid());
        generation.setFirstRestorePoint(start);
        generation.setIsEncrypted(outcome.encrypted);
        generation.setHint(outcome.hint);
        if (outcome.encrypted)
            generation.setPasswordVerifier(ZUN::Info::Repository::PasswordVerifier::derive(outcome.password));
    }
    generation.setLastRestorePoint(start);
    // The count grows over the generation's life: with 2 so far, a run that ends with a warning
    // stores 3.
    if (outcome.result == PlanResult::Warning)
        generation.setWarningCount(generation.warningCount() + 1);

    ZUN::Info::Repository::RestorePoint point;
    point.setStartDate(start);
    point.setGenerationId(generation.id());
    point.setBackupType(newGeneration ? 0 : 2);
    point.setStatus(outcome.result == PlanResult::Warning ? 1 : 0);
    point.setIsEncrypted(outcome.encrypted);
    // The counts and the truncation flag are added to the finished JSON, so these inserts have to
    // follow toJson.
    QJsonObject pointObject = point.toJson();
    pointObject.insert(FileCount, outcome.fileCount);
    pointObject.insert(FileSize, outcome.fileSize);
    pointObject.insert(QStringLiteral("FilesTruncated"), outcome.filesTruncated);

    // The plan's id serves as the bunch's id, the same one that newestGeneration was asked for
    // above, so a plan's runs gather in one bunch per storage account.
    const QJsonObject bunch{{QStringLiteral("ID"), run.id.toString()},
                            {QStringLiteral("DisplayName"), outcome.name}};
    if (!repositories.addRestorePoint(outcome.storage, bunch, generation.toJson(), pointObject,
                                      outcome.content, error))
        return false;
    *stored = StoredPoint{generation.id(), start};
    return true;
}

// Takes back the point that addRestorePoint reported in stored, found again by its generation and
// start time. With RepositoryStore, a generation begun by this run goes too, as it is left without
// points. A failure is only logged.
void removeRestorePoint(Repository& repositories, const DueRun& run, const StoredPoint& stored) {
    QString error;
    if (!repositories.removeRestorePoint(run.outcome.storage, run.id, stored.generation, stored.start,
                                         &error))
        KOR::KorDebug("ZUN").warning() << "The restore point of an ended run cannot be removed: " << error;
}

} // namespace Runs
} // namespace Platform
