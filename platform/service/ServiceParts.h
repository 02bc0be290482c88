#pragma once

#include "platform/service/NotificationPoster.h"
#include "platform/service/StateStore.h"

#include <QString>

namespace Platform {

// What the service's stores and handlers use, made once with the service (Service builds it, in
// one place) and handed to them: the state record store (service/state.json and its lock) and the
// queue they post notifications to. A store takes the parts at its entry and hands each function
// under it the part that function uses; nothing in the stores reaches the service, its handler
// tables or its fault script.
class ServiceParts {
public:
    // The parts of the service whose folder is `serviceFolder`.
    explicit ServiceParts(const QString& serviceFolder);
    ServiceParts(const ServiceParts&) = delete;
    ServiceParts& operator=(const ServiceParts&) = delete;

    StateStore& state() { return m_state; }
    NotificationPoster& notifications() { return m_notifications; }

    // The parts of this process's service, made with it at the first use.
    static ServiceParts& process();

private:
    StateStore m_state;
    NotificationPoster m_notifications;
};

} // namespace Platform
