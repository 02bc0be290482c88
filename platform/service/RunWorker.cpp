#include "platform/service/PlanRuns.h"

#include "platform/core/Clock.h"
#include "platform/core/KorDebug.h"
#include "platform/service/Outcome.h"
#include "platform/service/PlanNotifications.h"
#include "platform/service/PlanStore.h"
#include "platform/service/RunLedger.h"
#include "platform/service/RunLock.h"
#include "platform/service/ServiceParts.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

// The worker's part of a run: it waits for the run's moment, reporting progress, and records the end.
namespace Platform {

using ZUN::Info::Plan::PlanResult;
using namespace Runs;

namespace {

QString& workerPath() {
    static QString path;
    return path;
}

// The run's record, when it is still the plan's running run.
bool currentRun(const StateStore& store, const QUuid& id, const QString& token, DueRun* run) {
    QJsonObject state;
    if (!QFile::exists(store.path()) || !store.read(&state))
        return false;
    const QJsonObject record = PlanStore::record(state, id);
    if (!isRunning(record) || runOf(id, record).token != token)
        return false;
    *run = runOf(id, record);
    return true;
}

// Waits for the run's moment, reporting progress on the way; false when the run ended meanwhile
// (a stop, a removed plan, a state folder that went away).
bool waitForEnd(ServiceParts& parts, const DueRun& run) {
    constexpr int Slice = 250;
    Clock& clock = Clock::instance();
    int reported = 0;
    while (true) {
        DueRun current;
        if (!currentRun(parts.state(), run.id, run.token, &current))
            return false;
        const qint64 now = clock.now();
        if (now >= run.finishAt)
            return true;
        const qint64 length = qMax<qint64>(1, run.finishAt - run.started);
        const int progress = int(qBound<qint64>(0, (now - run.started) * 100 / length, 99));
        if (progress / 10 > reported / 10) {
            reported = progress;
            parts.notifications().post(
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

bool PlanRuns::work(ServiceParts& parts, const QUuid& id, const QString& token) {
    // Once the run is over, however it ended, its lock file is of no use; the lock itself is held
    // until this process ends. A run still running (its end could not be stored) keeps it, so
    // that the next reader ends it once this worker is gone.
    const auto removeLock = qScopeGuard([&] {
        DueRun current;
        if (!currentRun(parts.state(), id, token, &current))
            RunLock::remove(token);
    });
    DueRun run;
    if (!currentRun(parts.state(), id, token, &run))
        return false;
    Repository& repositories = parts.repository();
    run.outcome = scan(repositories, run.id);
    if (!waitForEnd(parts, run))
        return false;

    // The restore point and the session go in before the run is seen to end, so whoever sees the
    // end finds them; an end that is not stored takes them back. A run whose restore point or
    // session cannot be recorded ends as failed, and a failed run keeps no restore point.
    StoredPoint stored;
    bool pointStored = false;
    if (run.outcome.isBackup &&
        (run.outcome.result == PlanResult::Success || run.outcome.result == PlanResult::Warning)) {
        QString error;
        pointStored = addRestorePoint(repositories, run, &stored, &error);
        if (!pointStored)
            fail(&run.outcome, error);
    }
    qint64 session = 0;
    if (!recordSession(&run, run.finishAt, &session) && pointStored) {
        removeRestorePoint(repositories, run, stored);
        pointStored = false;
    }
    bool thisRun = false;
    QString error;
    const bool saved = storeEnd(parts.state(), run, run.finishAt, session, &thisRun, &error);
    // An end that could not be stored leaves the run running in the state: keeping its session or
    // restore point as well would leave a run that is both running and ended, and whatever ends
    // it later would record it a second time.
    if (thisRun && !saved)
        KOR::KorDebug("ZUN").warning() << "The end of a run cannot be stored: " << error;
    if (!saved) {
        if (pointStored)
            removeRestorePoint(repositories, run, stored);
        return false;
    }
    announceEnd(parts.notifications(), run, run.finishAt);
    if (run.outcome.removeAfter && run.outcome.result == PlanResult::Success) {
        try {
            parts.plans().remove(run.id);
        } catch (const ServiceError& refused) {
            KOR::KorDebug("ZUN").warning()
                << "The one-time restore plan cannot be removed: " << refused.message;
        }
    }
    return true;
}

} // namespace Platform
