#pragma once

#include "platform/service/NotificationPoster.h"
#include "platform/service/PlanStore.h"
#include "platform/service/RepositoryStore.h"
#include "platform/service/StateStore.h"

#include <QJsonObject>
#include <QString>

#include <functional>

namespace Platform {

// What the service's stores and handlers use, made in one place and handed to them: the state
// record store (service/state.json and its lock), the queue they post notifications to, the plan
// catalog over both, and the accounts' repositories. The service makes them for its handlers, a
// run's worker for its run. A store is handed at its construction or its entry the parts it uses;
// nothing in the stores reaches the service, its handler tables or its fault script.
class ServiceParts {
public:
    // What each read of the state runs first, handed the parts and the state read: true when it
    // changed the state (StateStore::ReadCheck).
    using ReadCheck = std::function<bool(ServiceParts& parts, const QJsonObject& state)>;
    // The parts of the service whose folder is `serviceFolder`, whose state runs `readCheck` on
    // each read.
    ServiceParts(const QString& serviceFolder, const ReadCheck& readCheck);
    ServiceParts(const ServiceParts&) = delete;
    ServiceParts& operator=(const ServiceParts&) = delete;

    StateStore& state() { return m_state; }
    NotificationPoster& notifications() { return m_notifications; }
    PlanStore& plans() { return m_plans; }
    Repository& repository() { return m_repository; }

private:
    StateStore m_state;
    NotificationPoster m_notifications;
    PlanStore m_plans;
    RepositoryStore m_repository;
};

} // namespace Platform
