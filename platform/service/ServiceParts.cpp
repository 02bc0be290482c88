/*
 * Wires the plan and repository stores to one shared state store.
 */
#include "platform/service/ServiceParts.h"

namespace Platform {

ServiceParts::ServiceParts(const QString& serviceFolder, const ReadCheck& readCheck)
    : m_state(serviceFolder + QStringLiteral("/state.json"))
    , m_plans(m_state, m_notifications)
    , m_repository(m_state) {
    // The lambda holds this, so the object must stay in place; readCheck is copied.
    m_state.setReadCheck([this, readCheck](const QJsonObject& state) { return readCheck(*this, state); });
}

} // namespace Platform
