/*
 * Resolves the user's text to an account id through the account list, then sends the synchronise
 * command with that id and waits for the answer. Each step needs the result of the one before, so
 * the first that fails reports its reason, marks the run as failed and returns. An interrupt
 * during the wait is the exception: it returns without a message or a mark, because the run's
 * status then comes from the signal.
 */
#include "cli-classic/AccountSync.h"

#include "cli-classic/RunResult.h"
#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"
#include "common/Interruption.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QUuid>

namespace helper {

namespace {
namespace Format = ZUN::Common::Communication::Commands::Format;
namespace Reply = Format::Storage::GetConnection::Reply;

QString tr(const char* text) {
    return QCoreApplication::translate("helper", text);
}

// The first account whose display name, or failing that whose id, is the text.
QUuid chosenAccount(const QJsonArray& accounts, const QString& nameOrId) {
    // Both fields are tried on one account before the next, so a text that is the first account's
    // id and the second one's display name picks the first. The comparison is exact, letter case
    // included.
    for (const QJsonValue& value : accounts) {
        const QJsonObject account = value.toObject();
        if (account.value(Reply::DisplayName).toString() == nameOrId ||
            account.value(Reply::ID).toString() == nameOrId)
            return QUuid(account.value(Reply::ID).toString());
    }
    // Null stands for no match; a matched id that does not parse as a UUID gives the same result
    // above.
    return QUuid();
}
} // namespace

void syncronize_account(const QString& nameOrId) {
    QTextStream& console = KOR::KorDebug("").output();
    const QPair<bool, QJsonArray> accounts = ZUN::Common::Communication::Commands::Sync::getConnections();
    if (!accounts.first) {
        console << tr("Can not load storages.\n");
        Cli::RunResult::markFailed();
        return;
    }
    const QUuid id = chosenAccount(accounts.second, nameOrId);
    if (id.isNull()) {
        console << tr("Storage does not found.\n");
        Cli::RunResult::markFailed();
        return;
    }
    namespace ServiceCall = ZUN::CLI::ServiceCall;
    ServiceCall::Refusal refusal = ServiceCall::Refusal::None;
    ServiceCall::Classic* command =
        ServiceCall::classic(Format::Storage::SynchronizeRepository::Name, &refusal);
    if (!command) {
        KOR::KorDebug("ZUN").warning()
            << ServiceCall::Unavailable{QStringLiteral("Commnunication manager is 0x00"),
                                        QStringLiteral("Commnunication command don't registrate")}
                   .textFor(refusal);
        Cli::RunResult::markFailed();
        return;
    }
    // The id goes out in braces and lower case whatever form the list had: 0A1B2C3D-... is sent as
    // {0a1b2c3d-...}.
    ServiceCall::setParams(command, QJsonObject{{Format::Storage::SynchronizeRepository::Request::Id,
                                                 id.toString(QUuid::WithBraces).toLower()}});
    QJsonObject data;
    QString failure;
    if (ServiceCall::sendAndWait(command, &data, &failure)) {
        console << tr("Success\n");
        return;
    }
    if (ZUN::CLI::Interruption::ended())
        return;
    // The seam names an unusable reply with this text; anything else is the service's.
    if (failure == QLatin1String("Local command reply format error"))
        console << tr("Error on get connection to local daemon\n");
    else
        console << failure << "\n";
    Cli::RunResult::markFailed();
}

} // namespace helper
