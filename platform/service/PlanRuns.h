#pragma once

#include <QUuid>

namespace Platform {

// Simulated plan runs. A start marks the plan running with a moment at which the run ends: the
// test script's "runMs" switch (milliseconds, taken as given) or 3000 ms on the scaled clock.
// Runs advance lazily: every read of the plan records first ends the runs whose moment has
// passed, and a process that has an event loop also arms a timer for the next one, so a program
// that follows the notifications sees the end while it waits.
//
// An ended backup run has scanned its sources for real (count and size of the files, sources that
// do not exist counted as failed); it copies nothing. It records the result and figures in the
// plan's record, a session in the product database and, unless it failed, a restore point in the
// repository of the plan's account. A restore run succeeds only when that repository holds a
// restore point; it writes no file, and a one-time restore plan removes itself after success.
// Stop ends a running plan as interrupted.
class PlanRuns {
public:
    // Refused (ServiceError) for an unknown plan, a running one, or a full run of a restore plan.
    static void start(const QUuid& id, bool full);
    // Refused for an unknown plan or one that is not running.
    static void stop(const QUuid& id);
    // Ends every run whose moment has passed.
    static void advance();
    // The simulated length of a run, in milliseconds.
    static int runMs();
};

} // namespace Platform
