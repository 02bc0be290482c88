#pragma once

#include <QJsonObject>
#include <QString>
#include <QUuid>

namespace Platform {

class ServiceParts;

// Simulated plan runs. A start marks the plan running with a moment at which the run ends: the
// test script's "runMs" switch (milliseconds, taken as given) or 3000 ms on the scaled clock; it
// then starts a worker process (zun-worker, next to the program) for the run, detached, so the
// run goes on whichever program asked for it and ends. The worker does the run's work: it
// scans the sources, reports progress, waits for the run's moment and records the end. Reading
// the plans never does a run's work, so a read costs the same whether or not a run has just ended.
//
// An ended backup run has scanned its sources for real (count and size of the files, sources that
// do not exist counted as failed); it copies nothing. It records the result and figures in the
// plan's record, a session in the product database and, unless it failed, a restore point in the
// repository of the plan's account, listing every file and folder it scanned. A restore run
// succeeds only when that repository holds a restore point; it writes no file, and a one-time
// restore plan removes itself after success. Stop ends a running plan as interrupted; its worker
// sees that and ends without recording anything. However a run ends, one whose session or restore
// point cannot be recorded ends as failed, with the reason as its last result.
//
// A worker holds its run's RunLock to its end. A running run whose worker has ended before the run
// did (killed, crashed, never started) is ended as failed, with its session, by the next read of
// the state (StateStore's read check); a run stored without a lock is judged by whether its worker
// process still runs.
//
// Times come from Platform::Clock and the worker is started through Platform::ProcessRunner. A
// start, a stop, the worker's part and the read check are each handed the parts of the service
// they read and change (its state, its notifications and its plans).
class PlanRuns {
public:
    // False, with the reason in `refusal`, for an unknown plan, a running one, a full run of a
    // restore plan, or a worker that cannot be started (the plan then stays as it was).
    static bool start(ServiceParts& parts, const QUuid& id, bool full, QString* refusal);
    // False, with the reason, for an unknown plan, one that is not running, or a stop whose session
    // the product database does not take (the run then goes on as it was).
    static bool stop(ServiceParts& parts, const QUuid& id, QString* refusal);
    // Ends, as failed, each running run of the state whose worker is gone; true when one ended.
    static bool endAbandoned(ServiceParts& parts, const QJsonObject& state);
    // The simulated length of a run, in milliseconds.
    static int runMs();

    // The worker's part of the run that `token` names: returns when the run has ended, by itself
    // or by a stop. False when the run was no longer the plan's running one when it would have
    // ended.
    static bool work(ServiceParts& parts, const QUuid& id, const QString& token);

    // The worker program; by default zun-worker in the folder of the running program.
    static QString workerProgram();
    static void setWorkerProgram(const QString& path);
    // The first argument of a worker's command line: zun-worker plan-run {plan id} {token}.
    static QString workerCommand() { return QStringLiteral("plan-run"); }
};

} // namespace Platform
