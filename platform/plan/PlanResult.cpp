/*
 * Turns a run's result code into text, as a single word or as a phrase; the two differ just for
 * Success and Warning.
 */
#include "platform/plan/PlanResult.h"

namespace ZUN::Info::Plan {

QString PlanResult::toString() const {
    switch (m_code) {
    case Success:
        return QStringLiteral("Success");
    case Warning:
        return QStringLiteral("Warning");
    case Failed:
        return QStringLiteral("Failed");
    case Interrupted:
        return QStringLiteral("Interrupted");
    case Running:
        return QStringLiteral("Running");
    // Codes outside the enum land here too, since the constructor accepts any int: 9 gives
    // "Unknown", while code() still returns 9.
    default:
        return QStringLiteral("Unknown");
    }
}

QString PlanResult::displayName() const {
    switch (m_code) {
    case Success:
        return QStringLiteral("Completed successfully");
    case Warning:
        return QStringLiteral("Completed with warnings");
    case Failed:
        return QStringLiteral("Failed");
    case Interrupted:
        return QStringLiteral("Interrupted");
    case Running:
        return QStringLiteral("Running");
    default:
        return QStringLiteral("Unknown");
    }
}

} // namespace ZUN::Info::Plan
