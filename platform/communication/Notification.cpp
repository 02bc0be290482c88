/*
 * Passes notifications both ways between the program and the back end. Outgoing ones are handed
 * over directly by send(); incoming ones reach the notification() signal either from a timer that
 * polls for posted entries or from single-shot timers for those waiting at connect time. Both
 * kinds travel as the same type-and-message document, which ParserFactory turns into a parser.
 */
#include "platform/communication/Notification.h"

#include "platform/core/Functions.h"
#include "platform/communication/ServiceBackend.h"

#include <QJsonArray>
#include <QTimer>

namespace ZUN::Common::Communication {

namespace Notification {

INotification::INotification(const QUuid& type)
    : m_type(type) {}

// True means that a back end was there to receive the message, not that it acted on it.
bool INotification::send() {
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    if (!backend)
        return false;
    backend->receiveNotification(m_type, m_message);
    return true;
}

Factory::Factory(QObject* parent)
    : QObject(parent) {}

INotification* Factory::create(const QUuid& type) {
    return type.isNull() ? nullptr : new INotification(type);
}

IParser::IParser(const QUuid& type, const QMap<QString, QVariant>& message)
    : m_type(type)
    , m_message(message) {}

// Text that is no UUID parses to a null id and is refused like a missing type; a missing message
// is accepted and gives an empty map.
IParser* ParserFactory::create(const QJsonDocument& document) const {
    const QJsonObject object = document.object();
    const QUuid type(object.value(QStringLiteral("type")).toString());
    if (!document.isObject() || type.isNull())
        return nullptr;
    return new IParser(type, object.value(QStringLiteral("message")).toObject().toVariantMap());
}

QJsonDocument document(const QUuid& type, const QJsonObject& message) {
    return QJsonDocument(
        QJsonObject{{QStringLiteral("type"), type.toString()}, {QStringLiteral("message"), message}});
}

} // namespace Notification

NotificationCenter* NotificationCenter::create() {
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    if (!backend || !backend->sendsNotifications())
        return nullptr;
    return new NotificationCenter();
}

NotificationCenter::NotificationCenter()
    : m_timer(new QTimer(this)) {
    // Relies on create() having found a back end just before, hence no null check here.
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    // Only what is posted from now on is news to this run.
    backend->followNotifications();
    connect(m_timer, &QTimer::timeout, this, &NotificationCenter::poll);
    // A posted notification waits up to about 100 ms for the next poll, longer while the event
    // loop is busy.
    m_timer->start(100);
    // What the service has for a program as it connects arrives as if it had just been sent.
    const QJsonArray onConnect = backend->notificationsOnConnect();
    for (const QJsonValue& value : onConnect) {
        const QJsonObject entry = value.toObject();
        const QJsonDocument doc =
            Notification::document(QUuid(entry.value(QStringLiteral("type")).toString()),
                                   entry.value(QStringLiteral("message")).toObject());
        // Even a zero delay goes through the event loop: nobody can be connected to the signal
        // while the constructor runs.
        QTimer::singleShot(Platform::scaledDelay(entry.value(QStringLiteral("delay")).toInt()), this,
                           [this, doc] { emit notification(doc); });
    }
}

void NotificationCenter::poll() {
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    if (!backend)
        return;
    // The back end returns what was posted since the call before, so an entry not emitted in this
    // round does not come again.
    const QJsonArray posted = backend->postedNotifications();
    for (const QJsonValue& value : posted) {
        if (value.isObject())
            emit notification(QJsonDocument(value.toObject()));
    }
}

} // namespace ZUN::Common::Communication
