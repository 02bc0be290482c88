#include "platform/service/AccountStore.h"
#include "platform/service/Service.h"

namespace Platform {

void registerConnectionHandlers(Service& service) {
    service.addClassic(QStringLiteral("StorageGetConnection"), [](const QJsonObject&) {
        return QJsonObject{{QStringLiteral("storageConnection"), AccountStore::list()}};
    });
}

} // namespace Platform
