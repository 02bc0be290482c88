#pragma once

#include <QString>
#include <QStringList>

namespace Platform {

// Starts the helper processes of the stand-ins. The system's runner starts real processes; a
// test installs one of its own to see what would be started and to run it when it chooses.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    // Starts the program detached from this process: in a session of its own, with no input and
    // its output discarded, so that it outlives the program that started it. `kept`, unless -1, is
    // an open descriptor the program gets a copy of and keeps for its life (a lock it holds). False,
    // with the reason, when it cannot be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments, int kept,
                               QString* error) = 0;
    // True while a process of this program (by its file name) started with exactly these arguments
    // lives.
    virtual bool isRunning(const QString& program, const QStringList& arguments) = 0;

    static ProcessRunner& instance();
    // Installs a runner the caller keeps; nullptr puts the system's back.
    static void install(ProcessRunner* runner);
};

} // namespace Platform
