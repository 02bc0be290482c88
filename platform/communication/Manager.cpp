/*
 * Gives the program its entry to the service: it registers the program's agent type and makes
 * commands for the names and ids that the back end takes. Each call asks for the installed back
 * end afresh instead of keeping a pointer to it. The agent type goes into every classic envelope,
 * so initConnectionAgent() has to come before the first commandFactory() call.
 */
#include "platform/communication/Manager.h"

#include "platform/communication/Notification.h"
#include "platform/communication/ServiceBackend.h"
#include "platform/communication/V2ResponseRecords.h"

#include <QCoreApplication>

namespace ZUN::Common::Communication {

Manager::Manager()
    : m_notificationFactory(new Notification::Factory(this)) {}

// instance() runs this once and keeps the result, so the back end must be installed before
// instance() is first used.
Manager* Manager::create() {
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    if (!backend || !backend->acceptsConnections())
        return nullptr;
    return new Manager();
}

bool Manager::initConnectionAgent(int agentType, const QJsonObject& info) {
    // Stored before the back end is looked up, so it holds even when registering returns false.
    m_agentType = agentType;
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    if (!backend)
        return false;
    backend->registerAgent(agentType, info);
    return true;
}

ICommand* Manager::commandFactory(const QString& name) {
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    if (!backend || !backend->takesClassic(name))
        return nullptr;
    const QJsonObject envelope{{QStringLiteral("command"), name},
                               {QStringLiteral("id"), QUuid::createUuid().toString()},
                               {QStringLiteral("agent_type"), m_agentType},
                               {QStringLiteral("type"), QStringLiteral("request")}};
    return new ICommand(name, QJsonDocument(envelope));
}

V2::Command* Manager::commandFactoryV2(const QUuid& commandId) {
    const V2::Command::ResponseMaker makeResponse = V2::ResponseRecords::makerFor(commandId);
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    // An id without a response maker is turned down before the back end is asked about it.
    if (!makeResponse || !backend || !backend->takesSecondGeneration(commandId))
        return nullptr;
    return new V2::Command(commandId, makeResponse);
}

Notification::Factory* Manager::notificationFactory() {
    return m_notificationFactory;
}

} // namespace ZUN::Common::Communication
