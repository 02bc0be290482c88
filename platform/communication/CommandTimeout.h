#pragma once

#include "platform/communication/ServiceBackend.h"

#include <QtGlobal>

namespace ZUN::Common::Communication {

// The longest a command waits for the service's answer: past it the command signals timeout(),
// so no request can hold a run forever.
constexpr int CommandTimeoutMs = 60000;

// The answer as the command delivers it: one later than the time-out is a time-out, at the
// time-out, and none comes before exec() has returned.
inline Platform::Outcome withinTimeout(Platform::Outcome outcome) {
    if (outcome.delayMs > CommandTimeoutMs) {
        outcome.kind = Platform::Outcome::Timeout;
        outcome.delayMs = CommandTimeoutMs;
    }
    outcome.delayMs = qMax(0, outcome.delayMs);
    return outcome;
}

// The signal by which a command of either generation delivers an answer of this kind: a reply of
// any form completes it, an error is an error, and anything else is a time-out.
template <typename Command> void emitOutcomeOf(Command& command, int kind) {
    switch (kind) {
    case Platform::Outcome::Reply:
    case Platform::Outcome::Malformed:
    case Platform::Outcome::WrongType:
        emit command.complite();
        break;
    case Platform::Outcome::Error:
        emit command.error();
        break;
    default:
        emit command.timeout();
        break;
    }
}

} // namespace ZUN::Common::Communication
