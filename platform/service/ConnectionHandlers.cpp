#include "definitions/AccountRecordKeys.h"
#include "definitions/ClassicCommands.h"
#include "platform/service/AccountStore.h"
#include "platform/service/AccountSyncs.h"
#include "platform/service/Service.h"
#include "platform/service/StateDigest.h"

namespace Platform {

// The classic account list carries each account's "SyncStatus": true while a synchronisation of
// its repository runs.
void registerConnectionHandlers(Service& service) {
    namespace GetConnection = ZUN::Common::Communication::Commands::Format::Storage::GetConnection;
    const StateStore& records = service.state();
    service.addClassic(GetConnection::Name, [&records](const QJsonObject&) {
        // The synchronisations are in the state's rest: the plans' records need not be parsed.
        const QJsonObject state = StateDigest::current(records).rest;
        QJsonArray accounts;
        for (const QJsonValue& value : AccountStore::list()) {
            QJsonObject account = value.toObject();
            account.insert(
                GetConnection::Reply::SyncStatus,
                AccountSyncs::isRunning(
                    state, Service::idText(QUuid(account.value(ZUN::AccountRecordKey::Id).toString()))));
            accounts.append(account);
        }
        return QJsonObject{{GetConnection::Reply::Key, accounts}};
    });
}

} // namespace Platform
