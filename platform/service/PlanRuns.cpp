#include "platform/service/PlanRuns.h"

#include "definitions/PlanRecordKeys.h"
#include "platform/core/Clock.h"
#include "platform/core/FileLock.h"
#include "platform/core/Functions.h"
#include "platform/core/JsonFile.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/ProcessRunner.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/PlanStatus.h"
#include "platform/plan/PlanValues.h"
#include "platform/service/PlanNotifications.h"
#include "platform/service/PlanStore.h"
#include "platform/service/RunLedger.h"
#include "platform/service/RunLock.h"
#include "platform/service/ServiceParts.h"

#include <QFile>
#include <QFileInfo>

// The start and stop of runs, and the end of those whose worker is gone.
namespace Platform {

using ZUN::Info::Plan::PlanResult;
using ZUN::Info::Plan::PlanStatus;
using namespace Runs;

namespace {

namespace Key = ZUN::PlanRecordKey;

const QString& Run = ZUN::PlanRecordKey::Run;

constexpr int DefaultRunMs = 3000;

// Hands the reason a request is refused to the caller.
bool refused(QString* refusal, const QString& reason) {
    *refusal = reason;
    return false;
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

bool PlanRuns::start(ServiceParts& parts, const QUuid& id, bool full, QString* refusal) {
    ZUN::Info::Plan::PlanObject plan;
    if (!parts.plans().find(id, &plan))
        return refused(refusal, QStringLiteral("Unknown plan ID: ") + PlanStore::idText(id));
    if (full && !plan.type().isBackup())
        return refused(refusal, QStringLiteral("A restore plan cannot run as a full backup"));
    const qint64 now = Clock::instance().now();
    const qint64 finishAt = now + runMs();
    const QString token = QUuid::createUuid().toString();
    // Held from before the run is stored until this start ends; the worker holds it from its start.
    FileLock runLock(RunLock::pathFor(token));
    if (!runLock.lock(0))
        return refused(refusal, QStringLiteral("The plan cannot be started: ") + runLock.errorString());
    QJsonObject before;
    QString failure;
    QString error;
    const bool started = parts.state().update(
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
        return refused(refusal,
                       failure.isEmpty() ? QStringLiteral("The plan cannot be started: ") + error : failure);
    }
    // The worker reads the run from the state, so it starts once the run is stored; a run whose
    // worker cannot start is taken back.
    if (!ProcessRunner::instance().startDetached(
            workerProgram(), {workerCommand(), PlanStore::idText(id), token}, runLock.descriptor(), &error)) {
        parts.state().update([&](QJsonObject& state) {
            const QJsonObject record = PlanStore::record(state, id);
            if (!isRunning(record) || runOf(id, record).token != token)
                return false;
            PlanStore::setRecord(state, id, before);
            return true;
        });
        RunLock::remove(token);
        return refused(refusal, QStringLiteral("The plan cannot be started: ") + error);
    }
    parts.notifications().post(
        {{PlanNotification::Update, QJsonObject{{PlanNotification::Id, PlanStore::idText(id)}}},
         {PlanNotification::ReportProgress2, progressMessage(id, 0, RunOutcome(), 0)}});
    return true;
}

bool PlanRuns::stop(ServiceParts& parts, const QUuid& id, QString* refusal) {
    if (!parts.plans().find(id))
        return refused(refusal, QStringLiteral("Unknown plan ID: ") + PlanStore::idText(id));
    const qint64 now = Clock::instance().now();
    QJsonObject state;
    QString error;
    if (!parts.state().read(&state, &error))
        return refused(refusal, QStringLiteral("The plan cannot be stopped: ") + error);
    const QJsonObject record = PlanStore::record(state, id);
    if (!isRunning(record))
        return refused(refusal, QStringLiteral("The plan is not running"));
    DueRun run = runOf(id, record);
    run.outcome.result = PlanResult::Interrupted;
    run.outcome.message = QStringLiteral("Stopped on request");
    // A stop is a change asked for: one whose session the database does not take is refused, and
    // the run goes on as it was, for whatever ends it later to record.
    qint64 session = 0;
    if (!writeSession(run, now, &session, &error))
        return refused(refusal, QStringLiteral("The plan cannot be stopped: ") + error);
    bool thisRun = false;
    if (!storeEnd(parts.state(), run, now, session, &thisRun, &error))
        return refused(refusal, thisRun || !error.isEmpty()
                                    ? QStringLiteral("The plan cannot be stopped: ") + error
                                    : QStringLiteral("The plan is not running"));
    RunLock::remove(run.token);
    announceEnd(parts.notifications(), run, now);
    return true;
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
bool endAbandonedRun(ServiceParts& parts, const QUuid& id, const QJsonObject& record) {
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
    const bool ended = storeEnd(parts.state(), run, now, session, &thisRun, &error);
    RunLock::remove(run.token);
    if (!ended)
        return false;
    announceEnd(parts.notifications(), run, now);
    return true;
}

} // namespace

bool PlanRuns::endAbandoned(ServiceParts& parts, const QJsonObject& state) {
    bool ended = false;
    const QJsonObject plans = state.value(QStringLiteral("plans")).toObject();
    for (auto it = plans.constBegin(); it != plans.constEnd(); ++it) {
        const QJsonObject record = it.value().toObject();
        if (!isRunning(record))
            continue;
        const QUuid id(it.key());
        const DueRun run = runOf(id, record);
        if (!id.isNull() && !workerAlive(run))
            ended = endAbandonedRun(parts, id, record) || ended;
    }
    return ended;
}

} // namespace Platform
