#pragma once

#include <QString>

namespace Platform {

// The sign that a run's worker lives: a kernel lock (flock) on service/runs/{token}.lock. The
// program that starts the run takes it before the run is stored and holds it until the worker has
// been started; the worker gets a copy of the same descriptor and keeps it to its end. The kernel
// drops the lock when the last holder ends, however it ends (SIGKILL included), so a running run
// whose lock is free has no worker any more.
class RunLock {
public:
    enum class Worker { Alive, Gone, Unknown };

    // The lock file of the run that `token` names; empty for a token that is not a run's.
    static QString pathFor(const QString& token);
    // Alive while someone holds the run's lock, Gone when its file exists and nobody does, Unknown
    // when there is no lock file to ask (a run stored before runs had one) or it cannot be opened.
    static Worker probe(const QString& token);
    // The run is over: its lock file goes. A worker that still holds the lock keeps it until it ends.
    static void remove(const QString& token);
};

} // namespace Platform
