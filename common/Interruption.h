#pragma once

namespace ZUN::CLI::Interruption {

// Whether SIGINT or SIGTERM has ended the run. The applications say so the moment a signal ends it
// (a signal held for a change, once it is let go). From then on every wait of the run is over: the
// event loops are quit, a child process is stopped. A wait cut short holds no answer, so the code
// after a wait asks ended() before it reports a failure: the run's outcome is the signal, and
// nothing more is printed for it.
void end(int status);
bool ended();
// The status the run ends with (common/ExitStatus.h); 0 while it goes on.
int status();
// A new run in the same process (the applications' constructors).
void reset();

} // namespace ZUN::CLI::Interruption
