#include "platform/communication/Manager.h"

#include "platform/communication/Notification.h"
#include "platform/service/Service.h"

#include <QCoreApplication>

namespace ZUN::Common::Communication {

Manager::Manager()
    : m_notificationFactory(new Notification::Factory(this)) {}

Manager* Manager::create() {
    if (Platform::Service::instance().script().noManager())
        return nullptr;
    return new Manager();
}

bool Manager::initConnectionAgent(int agentType, const QJsonObject& info) {
    m_agentType = agentType;
    Platform::Service::instance().journal(QStringLiteral("agent"), QString::number(agentType), info);
    return true;
}

ICommand* Manager::commandFactory(const QString& name) {
    Platform::Service& service = Platform::Service::instance();
    if (!service.hasClassic(name) || service.takeNotRegistered(name))
        return nullptr;
    const QJsonObject envelope{{QStringLiteral("command"), name},
                               {QStringLiteral("id"), QUuid::createUuid().toString()},
                               {QStringLiteral("agent_type"), m_agentType},
                               {QStringLiteral("type"), QStringLiteral("request")}};
    return new ICommand(name, QJsonDocument(envelope));
}

V2::Command* Manager::commandFactoryV2(const QUuid& commandId) {
    Platform::Service& service = Platform::Service::instance();
    if (!service.hasSecondGeneration(commandId) ||
        service.takeNotRegistered(Platform::Service::idText(commandId)))
        return nullptr;
    return new V2::Command(commandId, service.responseMaker(commandId));
}

Notification::Factory* Manager::notificationFactory() {
    return m_notificationFactory;
}

} // namespace ZUN::Common::Communication
