#pragma once

#include <QJsonObject>
#include <QPair>
#include <QUuid>
#include <QVector>

namespace Platform {

// Posts the service's notifications to every program that follows them (NotificationQueue reads
// them): one JSON line each in service/notifications.jsonl.
class NotificationPoster {
public:
    // The queue moves to notifications.jsonl.1 when it reaches this size.
    static constexpr qint64 QueueLimit = 1024 * 1024;

    void post(const QUuid& type, const QJsonObject& message);
    // Posts several at once, in this order, with one append to the queue.
    using Notification = QPair<QUuid, QJsonObject>;
    void post(const QVector<Notification>& notifications);
};

} // namespace Platform
