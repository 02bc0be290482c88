#pragma once

#include "platform/communication/ServiceBackend.h"
#include "platform/service/FaultScript.h"
#include "platform/service/NotificationQueue.h"
#include "platform/service/Outcome.h"
#include "platform/service/ServiceParts.h"

#include <QHash>
#include <QJsonObject>
#include <QPair>
#include <QString>
#include <QUuid>
#include <QVector>

#include <functional>

namespace Platform {

// The backup service, embedded: the communication manager hands it each request through the
// back-end seam, it answers from the state folder, and the command delivers the answer from the
// event loop. No daemon is needed, and every run sees what earlier runs stored.
class Service : public ServiceBackend {
public:
    // A classic handler gets the request's "params" and returns the reply's "data".
    using ClassicHandler = std::function<QJsonObject(const QJsonObject& params)>;
    // A second-generation handler gets the request record's fields and returns the response's.
    using SecondGenerationHandler = std::function<QJsonObject(const QJsonObject& fields)>;
    // One that answers with the response record itself (Outcome::record), for answers too long to
    // be worth writing as JSON for a reader in the same process.
    using RecordHandler = std::function<QSharedPointer<ZUN::Common::Communication::V2::Command::Response>(
        const QJsonObject& fields)>;
    // A classic handler that answers with the record of the reply's data (Outcome::answer); the
    // JSON handler of the same name answers the requests that need the JSON.
    using ClassicRecordHandler = std::function<QSharedPointer<const AnswerRecord>(const QJsonObject& params)>;
    // A notification handler gets the message of a notification that a program sent.
    using NotificationHandler = std::function<void(const QJsonObject& message)>;

    static Service& instance();
    // Makes the embedded service the back end of the communication manager. Both programs do
    // this at start-up; the service itself is made at the first request.
    static void install();

    void addClassic(const QString& name, ClassicHandler handler);
    void addClassicRecord(const QString& name, ClassicRecordHandler handler);
    void addSecondGeneration(const QUuid& id, SecondGenerationHandler handler);
    void addSecondGenerationRecord(const QUuid& id, RecordHandler handler);
    void addNotification(const QUuid& type, NotificationHandler handler);

    bool acceptsConnections() override { return !m_script.noManager(); }
    bool sendsNotifications() override { return !m_script.noNotificationCenter(); }
    // The notifications the script lists.
    QJsonArray notificationsOnConnect() override;
    // Read from the queue of the service folder (NotificationQueue).
    void followNotifications() override { m_queue.follow(); }
    QJsonArray postedNotifications() override { return m_queue.takeNew(); }
    void registerAgent(int agentType, const QJsonObject& info) override;
    // A command without a handler is not taken, nor one the script says is not registered.
    bool takesClassic(const QString& name) override;
    bool takesSecondGeneration(const QUuid& commandId) override;

    Outcome classic(const QString& name, const QJsonObject& request) override;
    // As classic(), answered by the record handler of that name where there is one.
    Outcome classicRecord(const QString& name, const QJsonObject& request) override;
    Outcome secondGeneration(const QUuid& id, const QJsonObject& fields) override;
    // Answered by the classic handler of that name; the script addresses it by the query key.
    bool query(const QString& scriptKey, const QString& name, const QJsonObject& params, QJsonObject* data,
               QString* error = nullptr) override;
    // As query(), answered by the record handler of that name where there is one.
    bool queryRecord(const QString& scriptKey, const QString& name, const QJsonObject& params,
                     QSharedPointer<const AnswerRecord>* record, QJsonObject* data,
                     QString* error = nullptr) override;
    void receiveNotification(const QUuid& type, const QJsonObject& message) override;

    // Posts a notification from the service to every program that follows them. The queue
    // (service/notifications.jsonl) moves to notifications.jsonl.1 when it reaches this size.
    static constexpr qint64 NotificationQueueLimit = NotificationPoster::QueueLimit;
    void post(const QUuid& type, const QJsonObject& message) { m_parts.notifications().post(type, message); }
    // Posts several at once, in this order, with one append to the queue.
    using Notification = NotificationPoster::Notification;
    void post(const QVector<Notification>& notifications) { m_parts.notifications().post(notifications); }

    FaultScript& script() { return m_script; }
    StateStore& state() { return m_parts.state(); }
    // What the stores and handlers use.
    ServiceParts& parts() { return m_parts; }
    void journal(const QString& kind, const QString& name, const QJsonObject& fields);

    static QString idText(const QUuid& id) { return id.toString(QUuid::WithBraces).toUpper(); }

private:
    Service();

    Outcome fromScript(const QString& key, bool* scripted);
    // classic(), or with `record` classicRecord().
    Outcome classicAnswer(const QString& name, const QJsonObject& request, bool record);
    // True when the script says this request finds no registered command.
    bool takeNotRegistered(const QString& key);

    FaultScript m_script;
    ServiceParts m_parts;
    NotificationQueue m_queue;
    QHash<QString, ClassicHandler> m_classic;
    QHash<QString, ClassicRecordHandler> m_classicRecords;
    QHash<QUuid, SecondGenerationHandler> m_secondGeneration;
    QHash<QUuid, RecordHandler> m_records;
    QHash<QUuid, NotificationHandler> m_notifications;
};

// Each group of handlers registers itself here; see Handlers.cpp.
void registerHandlers(Service& service);

} // namespace Platform
