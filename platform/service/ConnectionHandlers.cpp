#include "platform/service/AccountStore.h"
#include "platform/service/AccountSyncs.h"
#include "platform/service/Service.h"

namespace Platform {

// The classic account list carries each account's "SyncStatus": true while a synchronisation of
// its repository runs.
void registerConnectionHandlers(Service& service) {
    service.addClassic(QStringLiteral("StorageGetConnection"), [&service](const QJsonObject&) {
        QJsonObject state;
        QString error;
        if (!service.state().read(&state, &error))
            throw ServiceError{error};
        QJsonArray accounts;
        for (const QJsonValue& value : AccountStore::list()) {
            QJsonObject account = value.toObject();
            account.insert(
                QStringLiteral("SyncStatus"),
                AccountSyncs::isRunning(
                    state, Service::idText(QUuid(account.value(QStringLiteral("ID")).toString()))));
            accounts.append(account);
        }
        return QJsonObject{{QStringLiteral("storageConnection"), accounts}};
    });
}

} // namespace Platform
