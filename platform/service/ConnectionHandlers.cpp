#include "platform/service/AccountStore.h"
#include "platform/service/AccountSyncs.h"
#include "platform/service/Service.h"
#include "platform/service/StateDigest.h"

namespace Platform {

// The classic account list carries each account's "SyncStatus": true while a synchronisation of
// its repository runs.
void registerConnectionHandlers(Service& service) {
    service.addClassic(QStringLiteral("StorageGetConnection"), [](const QJsonObject&) {
        // The synchronisations are in the state's rest: the plans' records need not be parsed.
        const QJsonObject state = StateDigest::current().rest;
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
