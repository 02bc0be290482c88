/*
 * Wraps type and message pairs as JSON objects and appends them as one batch; the single form goes
 * through the batch form.
 */
#include "platform/service/NotificationPoster.h"

#include "platform/service/JsonLines.h"
#include "platform/service/NotificationQueue.h"

#include <QFileInfo>

namespace Platform {

void NotificationPoster::post(const QUuid& type, const QJsonObject& message) {
    post(QVector<Notification>{{type, message}});
}

void NotificationPoster::post(const QVector<Notification>& notifications) {
    QVector<QJsonObject> entries;
    for (const Notification& notification : notifications)
        entries.append(QJsonObject{{QStringLiteral("type"), notification.first.toString()},
                                   {QStringLiteral("message"), notification.second}});
    // appendJsonLines adds the service folder itself, so only the file name of the reader's path
    // is passed.
    appendJsonLines(QFileInfo(NotificationQueue::path()).fileName(), entries, QueueLimit);
}

} // namespace Platform
