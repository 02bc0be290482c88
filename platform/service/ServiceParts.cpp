#include "platform/service/ServiceParts.h"

#include "platform/service/PlanRuns.h"

namespace Platform {

ServiceParts::ServiceParts(const QString& serviceFolder)
    : m_state(serviceFolder + QStringLiteral("/state.json"))
    , m_plans(m_state, m_notifications)
    , m_repository(m_state) {
    m_state.setReadCheck([this](const QJsonObject& state) { return PlanRuns::endAbandoned(*this, state); });
}

} // namespace Platform
