/*
 * Sends one request for the storage accounts and keeps either the list or the reason it is not
 * there. exec() turns a failure to send into false, while onAccountListResult() unpacks the later
 * answer and emits finished() for success and failure alike. Both report errors by throwing a
 * QString that is caught in the same method.
 */
#include "cli-gen2/account/AccountList.h"

#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

namespace Format = ZUN::Common::Communication::Commands::Format;
using ZUN::Common::Communication::ICommand;

AccountList::AccountList(QObject* parent)
    : QObject(parent) {}

bool AccountList::exec() {
    try {
        // Owned until the answer comes, and freed with the list if the run ends first.
        ServiceCall::send(
            ServiceCall::classic(Format::Storage::GetConnection::Name,
                                 ServiceCall::Unavailable{QStringLiteral("Communication manager is 0x00"),
                                                          tr("Communication command don't registered")}),
            this, &AccountList::onAccountListResult, Qt::AutoConnection);
        return true;
    } catch (const QString& failure) {
        KOR::KorDebug("ZUN").warning() << failure;
        m_failure = failure;
        return false;
    }
}

void AccountList::onAccountListResult() {
    const ICommand* command = ServiceCall::takeReply<ICommand>(sender());
    if (!command)
        return;
    try {
        // The state of the call is checked before the error the service reports, since that error
        // is only meaningful in a complete reply.
        if (command->isError() || !command->isComplite() || !command->reply().isObject())
            throw QStringLiteral("Local command reply format error");
        if (command->isReplyError())
            throw command->replyErrorString();
        // A missing key at any level yields an empty array here, not a failure.
        m_accounts = command->reply()
                         .object()
                         .value(Format::Header::Data)
                         .toObject()
                         .value(Format::Storage::GetConnection::Reply::Key)
                         .toArray();
    } catch (const QString& failure) {
        // The list is assigned last in the try block, so a failure leaves it untouched.
        m_failure = failure;
    }
    emit finished();
}

} // namespace ZUN::CLI
