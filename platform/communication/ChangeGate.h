#pragma once

#include <QString>
#include <QUuid>

#include <functional>

namespace ZUN::Common::Communication {

// The point every request passes before it is handed to the backup service, so that a run ended by
// a signal never leaves behind a change it did not report. The protocol says which requests change
// what a later command (or the user) sees: plans, their runs, accounts and their data, trusted
// certificates, the configuration imported or exported, support cases. A run that has handed the
// service such a request has begun a change: the applications then hold SIGINT and SIGTERM until
// the outcome is printed. Once the run is ending, no further change is handed over at all.
class ChangeGate {
public:
    // Whether the request changes what later commands see.
    static bool changes(const QString& classicName);
    static bool changes(const QUuid& commandId);

    // Asked by a command before it hands its request to the service: reads always pass; a change
    // passes unless the run is ending, and is then under way until answered(). A request that does
    // not pass is not sent, and no answer follows.
    static bool admits(const QString& classicName);
    static bool admits(const QUuid& commandId);
    // A command delivers the answer to a change it handed over: carried out (a success), or left
    // undone (refused, need retry, an error or a time-out: the service then changed nothing).
    static void answered(bool carriedOut);

    // Whether a signal must wait for the outcome: a change is with the service, or one was carried
    // out in this run and the run has not ended yet.
    static bool holdsSignals() { return s_underWay > 0 || s_carriedOut; }
    // The run is ending: from now on no change is handed to the service.
    static void close() { s_closed = true; }

    using Hook = std::function<void()>;
    // Runs before a change is admitted, so that a signal that arrived before the change, but is not
    // yet delivered, ends the run before anything changes (the applications deliver it there).
    static void setCheckBeforeChange(Hook check);
    // Runs after each answer to a change, so that a signal held for a change the service then left
    // undone can end the run.
    static void setAfterAnswer(Hook after);

    // Only for tests that run several commands in one process.
    static void reset();

private:
    static bool admitChange();

    static int s_underWay;
    static bool s_carriedOut;
    static bool s_closed;
};

} // namespace ZUN::Common::Communication
