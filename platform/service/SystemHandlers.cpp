/*
 * Answers the classic UninstallNotification command by recording the current UTC time in the state
 * through StateStore::update(), and throws ServiceError when that fails.
 */
#include "platform/service/Service.h"

#include <QDateTime>

namespace Platform {

void registerSystemHandlers(Service& service) {
    service.addClassic(QStringLiteral("UninstallNotification"), [&service](const QJsonObject&) {
        QString error;
        const bool stored = service.state().update(
            [](QJsonObject& state) {
                // A repeated notification overwrites the earlier time.
                state.insert(QStringLiteral("uninstallNotified"),
                             QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
                return true;
            },
            &error);
        if (!stored)
            throw ServiceError{error};
        return QJsonObject();
    });
}

} // namespace Platform
