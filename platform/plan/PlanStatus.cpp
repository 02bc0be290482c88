/*
 * Gives a plan's status as a word; 0 and numbers outside the enum both read as "Unknown".
 */
#include "platform/plan/PlanStatus.h"

namespace ZUN::Info::Plan {

QString PlanStatus::toString() const {
    switch (m_value) {
    case Running:
        return QStringLiteral("Running");
    case Stopped:
        return QStringLiteral("Stopped");
    default:
        return QStringLiteral("Unknown");
    }
}

} // namespace ZUN::Info::Plan
