#pragma once

#include <QtGlobal>

namespace Platform {

// What time it is, and letting time pass. Everything that times a plan run asks the installed
// clock: the system's, unless a test installs one of its own so that a run ends when the test
// says, however loaded the machine is.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since the epoch, UTC.
    virtual qint64 now() const = 0;
    // Returns when `ms` milliseconds have passed.
    virtual void wait(int ms) = 0;

    static Clock& instance();
    // Installs a clock the caller keeps; nullptr puts the system's back.
    static void install(Clock* clock);
};

} // namespace Platform
