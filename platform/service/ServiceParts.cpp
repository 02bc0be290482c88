#include "platform/service/ServiceParts.h"

namespace Platform {

ServiceParts::ServiceParts(const QString& serviceFolder)
    : m_state(serviceFolder + QStringLiteral("/state.json")) {}

} // namespace Platform
