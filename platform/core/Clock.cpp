/*
 * Keeps one process-wide pointer to the clock in use, which starts at the system's and is replaced
 * through install().
 */
#include "platform/core/Clock.h"

#include <QDateTime>
#include <QThread>

namespace Platform {

namespace {

class SystemClock : public Clock {
public:
    qint64 now() const override { return QDateTime::currentMSecsSinceEpoch(); }
    // A negative wait counts as 0; cast to ulong as it is, it would become a huge one.
    void wait(int ms) override { QThread::msleep(ulong(qMax(0, ms))); }
};

SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}

Clock*& installed() {
    static Clock* clock = &systemClock();
    return clock;
}

} // namespace

Clock& Clock::instance() {
    return *installed();
}

void Clock::install(Clock* clock) {
    installed() = clock ? clock : &systemClock();
}

} // namespace Platform
