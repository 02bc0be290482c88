#pragma once

#include "platform/communication/V2Command.h"
#include "platform/service/FaultScript.h"
#include "platform/service/Outcome.h"
#include "platform/service/StateStore.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <functional>

namespace Platform {

// The backup service, embedded: the communication manager hands it each request, it answers from
// the state folder, and the command delivers the answer from the event loop. No daemon is needed,
// and every run sees what earlier runs stored.
class Service {
public:
    // A classic handler gets the request's "params" and returns the reply's "data".
    using ClassicHandler = std::function<QJsonObject(const QJsonObject& params)>;
    // A second-generation handler gets the request record's fields and returns the response's.
    using SecondGenerationHandler = std::function<QJsonObject(const QJsonObject& fields)>;
    using ResponseMaker = ZUN::Common::Communication::V2::Command::ResponseMaker;
    // A notification handler gets the message of a notification that a program sent.
    using NotificationHandler = std::function<void(const QJsonObject& message)>;

    static Service& instance();

    void addClassic(const QString& name, ClassicHandler handler);
    void addSecondGeneration(const QUuid& id, SecondGenerationHandler handler, ResponseMaker makeResponse);
    void addNotification(const QUuid& type, NotificationHandler handler);

    bool hasClassic(const QString& name) const { return m_classic.contains(name); }
    bool hasSecondGeneration(const QUuid& id) const { return m_secondGeneration.contains(id); }
    ResponseMaker responseMaker(const QUuid& id) const { return m_secondGeneration.value(id).makeResponse; }

    // True when the script says this request finds no registered command.
    bool takeNotRegistered(const QString& key);

    Outcome classic(const QString& name, const QJsonObject& request);
    Outcome secondGeneration(const QUuid& id, const QJsonObject& fields);
    // A synchronous query answered by a classic handler: its data, or false with the reason. The
    // script addresses it by its own key (the query's name), apart from the asynchronous command.
    bool query(const QString& scriptKey, const QString& name, const QJsonObject& params, QJsonObject* data,
               QString* error = nullptr);
    // A notification the programs send to the service.
    void receiveNotification(const QUuid& type, const QJsonObject& message);

    // Posts a notification from the service to every program that follows them.
    void post(const QUuid& type, const QJsonObject& message);

    FaultScript& script() { return m_script; }
    StateStore& state() { return m_state; }
    void journal(const QString& kind, const QString& name, const QJsonObject& fields);

    static QString idText(const QUuid& id) { return id.toString(QUuid::WithBraces).toUpper(); }

private:
    Service();

    Outcome fromScript(const QString& key, bool* scripted);

    struct SecondGeneration {
        SecondGenerationHandler handler;
        ResponseMaker makeResponse = nullptr;
    };

    FaultScript m_script;
    StateStore m_state;
    QHash<QString, ClassicHandler> m_classic;
    QHash<QUuid, SecondGeneration> m_secondGeneration;
    QHash<QUuid, NotificationHandler> m_notifications;
};

// Each group of handlers registers itself here; see Handlers.cpp.
void registerHandlers(Service& service);

} // namespace Platform
