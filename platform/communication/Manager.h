#pragma once

#include "platform/communication/ICommand.h"
#include "platform/communication/V2Command.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUuid>

namespace ZUN::Common::Communication {

namespace Notification {
class Factory;
}

// Kinds of program that register with the service.
namespace AgentType {
enum { ClassicCli = 5, CliV2 = 6 };
}

// The road to the backup service. Commands are made by name (classic) or by command id (second
// generation) and belong to the caller, which frees them with deleteLater() after the reply. A
// name or id the service does not handle is not registered: the factory returns null.
class Manager : public QObject {
    Q_OBJECT
public:
    static QPointer<Manager>& instance() {
        static QPointer<Manager> manager(create());
        return manager;
    }

    bool initConnectionAgent(int agentType, const QJsonObject& info);
    int agentType() const { return m_agentType; }

    ICommand* commandFactory(const QString& name);
    V2::Command* commandFactoryV2(const QUuid& commandId);
    Notification::Factory* notificationFactory();

private:
    Manager();
    // Null when the service cannot be reached (the test script can say so).
    static Manager* create();

    int m_agentType = 0;
    Notification::Factory* m_notificationFactory = nullptr;
};

} // namespace ZUN::Common::Communication
