#pragma once

#include "platform/service/RunScan.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

namespace Platform {

class NotificationPoster;
class StateStore;

namespace Runs {

// The keys of a running run in its plan's record ("Run").
extern const QString Token;
extern const QString Started;
extern const QString FinishAt;
extern const QString Full;

// A run as its plan's record holds it, with what it comes to.
struct DueRun {
    QUuid id;
    QString token;
    qint64 started = 0;
    qint64 finishAt = 0;
    bool full = false;
    RunOutcome outcome;
};

DueRun runOf(const QUuid& id, const QJsonObject& record);
bool isRunning(const QJsonObject& record);

// A run that did not get what its end needs recorded ends as failed, and says why.
void fail(RunOutcome* outcome, const QString& why);

// The run's session in the product database; `row` is its row. False (with the reason) when the
// database does not take it.
bool writeSession(const DueRun& run, qint64 endedAt, qint64* row, QString* error);
// The product database keeps every session, written before the run is seen to end. A session
// that cannot be written makes a run that ends by itself, or whose worker is gone, end as failed,
// with the reason as its last result (a stop is refused instead); the session and the plan's name
// go in one transaction, so that a run end costs one journal and its syncs, not two. `row` is the
// session's row, 0 when none was written.
bool recordSession(DueRun* run, qint64 endedAt, qint64* row);

// Adds the run's restore point to the account's repository: the plan's backup set, a new
// generation for a full run or the first one, else the newest generation. Its start time names it.
struct StoredPoint {
    QUuid generation;
    QDateTime start;
};
bool addRestorePoint(Repository& repositories, const DueRun& run, StoredPoint* stored, QString* error);
void removeRestorePoint(Repository& repositories, const DueRun& run, const StoredPoint& stored);

// Ends the run in the plan's record, when the record still holds this run (`thisRun`). A session
// written for an end that is not stored is taken back: the run stays as it is, and whatever ends
// it later records it once.
bool storeEnd(StateStore& state, const DueRun& run, qint64 endedAt, qint64 sessionRow, bool* thisRun,
              QString* error);
// Tells the programs that follow the plans that the run ended.
void announceEnd(NotificationPoster& notifications, const DueRun& run, qint64 endedAt);

} // namespace Runs
} // namespace Platform
