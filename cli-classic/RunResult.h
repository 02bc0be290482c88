#pragma once

namespace Cli {

// What the run has come to, for the exit status: the command words return nothing, so whatever
// prints a failure marks it here (the error stream does so by itself).
class RunResult {
public:
    static void markFailed() { s_failed = true; }
    static bool failed() { return s_failed; }
    // Only for tests that run several commands in one process.
    static void reset() { s_failed = false; }

private:
    static bool s_failed;
};

} // namespace Cli
