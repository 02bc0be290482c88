#include "cli-gen2/account/AccountList.h"

#include "definitions/ClassicCommands.h"
#include "platform/communication/Manager.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

namespace Format = ZUN::Common::Communication::Commands::Format;
using ZUN::Common::Communication::ICommand;
using ZUN::Common::Communication::Manager;

AccountList::AccountList(QObject* parent)
    : QObject(parent) {}

bool AccountList::exec() {
    try {
        if (Manager::instance().isNull())
            throw QStringLiteral("Communication manager is 0x00");
        ICommand* command = Manager::instance()->commandFactory(Format::Storage::GetConnection::Name);
        if (!command)
            throw tr("Communication command don't registered");
        // Owned until the answer comes, and freed with the list if the run ends first.
        command->setParent(this);
        connect(command, &ICommand::complite, this, &AccountList::onAccountListResult);
        connect(command, &ICommand::error, this, &AccountList::onAccountListResult);
        connect(command, &ICommand::timeout, this, &AccountList::onAccountListResult);
        command->exec();
        return true;
    } catch (const QString& failure) {
        KOR::KorDebug("ZUN").warning() << failure;
        m_failure = failure;
        return false;
    }
}

void AccountList::onAccountListResult() {
    auto* command = qobject_cast<ICommand*>(sender());
    if (!command)
        return;
    command->deleteLater();
    try {
        if (command->isError() || !command->isComplite() || !command->reply().isObject())
            throw QStringLiteral("Local command reply format error");
        if (command->isReplyError())
            throw command->replyErrorString();
        m_accounts = command->reply()
                         .object()
                         .value(Format::Header::Data)
                         .toObject()
                         .value(Format::Storage::GetConnection::Reply::Key)
                         .toArray();
    } catch (const QString& failure) {
        KOR::KorDebug("").output() << failure;
    }
    emit finished();
}

} // namespace ZUN::CLI
