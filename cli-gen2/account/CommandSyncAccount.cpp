/*
 * Asks the service to synchronise one storage account and reports how the request ended. process
 * checks the options and the confirmation, then syncAccount resolves the name or id to an account,
 * refuses one that is already synchronising, and sends the command with the account's id.
 * onSyncAccountResult turns the reply into finished or error. The account lookup has to come
 * before the send, because the request accepts an id and the user may have given a name.
 */
#include "cli-gen2/account/CommandSyncAccount.h"

#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "platform/communication/ICommand.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopedPointer>
#include <QUuid>

namespace ZUN::CLI {

namespace {
namespace Format = ZUN::Common::Communication::Commands::Format;
using ZUN::Common::Communication::ICommand;
} // namespace

HelpLine CommandSyncAccount::helpLine() {
    return {QStringLiteral("sync"), tr("sync storage account")};
}

CommandSyncAccount::CommandSyncAccount(QObject* parent)
    : CommandBase(helpLine(), parent, true)
    , m_nameOption({QStringLiteral("n"), QStringLiteral("name")}, tr("Account name"),
                   QStringLiteral("accountName"))
    , m_idOption(QStringList{QStringLiteral("id")}, tr("Account ID"), QStringLiteral("accountId"))
    , m_confirmOption({QStringLiteral("c"), QStringLiteral("confirm")}, tr("Confirm sync account ")) {
    addOption(m_nameOption, true);
    addOption(m_idOption, true);
    addOption(m_confirmOption, true);
}

int CommandSyncAccount::process(const QStringList& args) {
    const int started = exec(args);
    if (started != ProcessStarted)
        return started;
    if (!checkExactlyOneOf(m_idOption, m_nameOption))
        return ProcessInvalidOptions;
    // Without the confirmation option the run stops here, before any command is created or account
    // looked up.
    if (!parser().isSet(m_confirmOption)) {
        emit error(tr("Please confirm sync account: use -c.\n"));
        return ProcessStarted;
    }
    // The emitted text is empty because syncAccount has already printed the reason; the signal
    // just ends the run as failed.
    if (!syncAccount())
        emit error(QString());
    return ProcessStarted;
}

bool CommandSyncAccount::syncAccount() {
    // Until it is sent, the command belongs to this pointer, so each throw below still disposes of
    // it, through deleteLater rather than a direct delete.
    QScopedPointer<ICommand, QScopedPointerDeleteLater> command;
    try {
        command.reset(
            ServiceCall::classic(Format::Storage::SynchronizeRepository::Name,
                                 ServiceCall::Unavailable{QStringLiteral("Communication manager is 0x00"),
                                                          tr("Communication command don't registered.\n")}));
        // One lookup serves both options, so an id is first brought into the braced form; a name
        // is passed on with its outer blanks removed.
        const QString key = parser().isSet(m_nameOption)
                                ? parser().value(m_nameOption).trimmed()
                                : QUuid(parser().value(m_idOption).trimmed()).toString(QUuid::WithBraces);
        const QJsonObject account = ZUN::Common::Communication::Commands::Sync::getConnectionByNameOrId(key);
        if (account.isEmpty())
            throw tr("Error: specified account doesn't exist.\n");
        // The id comes from the account found, not from the command line, so a lookup by name also
        // ends up with an id to send.
        const QUuid accountId(account.value(Format::Storage::GetConnection::Reply::ID).toString());
        // Comparing with a JSON true means that a missing or non-boolean status does not count as
        // a running synchronisation.
        if (account.value(Format::Storage::GetConnection::Reply::SyncStatus) == QJsonValue(true))
            throw tr("Error: sync is started.\n");
        ServiceCall::setParams(command.data(),
                               QJsonObject{{Format::Storage::SynchronizeRepository::Request::Id,
                                            accountId.toString(QUuid::WithBraces)}});
        // take ends the scoped pointer's ownership; without it the command would be scheduled for
        // deletion on return, while its reply is still awaited.
        ServiceCall::send(command.take(), this, &CommandSyncAccount::onSyncAccountResult, Qt::AutoConnection);
        return true;
    } catch (const QString& failure) {
        KOR::KorDebug("").output() << failure;
        return false;
    }
}

void CommandSyncAccount::onSyncAccountResult() {
    const ICommand* command = ServiceCall::takeReply<ICommand>(sender());
    if (!command)
        return;
    // The order matters: the reply's own error is consulted only once the call is known to have
    // completed with a JSON object.
    if (command->isError() || !command->isComplite() || !command->reply().isObject())
        emit error(QStringLiteral("Local command reply format error"));
    else if (command->isReplyError())
        emit error(command->replyErrorString());
    else
        emit finished(ShowSuccessYes);
}

} // namespace ZUN::CLI
