#include "definitions/ClassicCommands.h"
#include "platform/service/AccountStore.h"
#include "platform/service/AccountSyncs.h"
#include "platform/service/Service.h"

#include <QUuid>

namespace Platform {

namespace {
namespace Format = ZUN::Common::Communication::Commands::Format;
}

// The repository synchronisation of an account: the account must exist and have none running.
// The stand-in service records the synchronisation; it reads no storage.
void registerAccountSyncHandlers(Service& service) {
    service.addClassic(Format::Storage::SynchronizeRepository::Name, [&service](const QJsonObject& params) {
        const QString text = params.value(Format::Storage::SynchronizeRepository::Request::Id).toString();
        const QUuid id(text);
        if (id.isNull())
            throw ServiceError{QStringLiteral("The account id is not valid: ") + text};
        const QJsonObject account = AccountStore::find(text);
        if (account.isEmpty())
            throw ServiceError{QStringLiteral("Unknown account ID: ") + Service::idText(id)};
        QString error;
        if (!AccountSyncs::start(service.state(), Service::idText(id), &error))
            throw ServiceError{error};
        return QJsonObject{{QStringLiteral("success"), true}};
    });
}

} // namespace Platform
