#include "common/DeleteAccount.h"

#include "definitions/ClassicCommands.h"
#include "platform/communication/Manager.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/SharedDefines.h"
#include "platform/product/UserProfiles.h"

#include <QJsonObject>
#include <QScopedPointer>

namespace ZUN::CLI {

namespace {
namespace Format = ZUN::Common::Communication::Commands::Format;
constexpr int FileSystemType = 1;
} // namespace

DeleteAccount::DeleteAccount(const QVariant& key, DeleteAccount::Type type, QObject* parent)
    : QObject(parent)
    , m_key(key)
    , m_type(type) {}

DeleteAccount::DeleteAccount(const QString& name, QObject* parent)
    : DeleteAccount(QVariant(name), ByName, parent) {}

DeleteAccount::DeleteAccount(const QUuid& id, QObject* parent)
    : DeleteAccount(QVariant::fromValue(id), ById, parent) {}

DeleteAccount::~DeleteAccount() = default;

bool DeleteAccount::exec() {
    using ZUN::Common::Communication::ICommand;
    using ZUN::Common::Communication::Manager;
    using ZUN::Common::Communication::Commands::Sync;
    // Owned here until it has been sent; a check that fails frees it.
    QScopedPointer<ICommand, QScopedPointerDeleteLater> command;
    try {
        if (Manager::instance().isNull())
            throw QStringLiteral("Communication manager is 0x00.\n");
        command.reset(Manager::instance()->commandFactory(Format::Storage::DeleteFileSystem::Name));
        if (!command)
            throw QStringLiteral("Communication command don't registered.\n");
        QJsonObject account;
        if (m_type == ByName)
            account = Sync::getConnectionByNameOrId(m_key.toString().trimmed());
        else if (m_type == ById)
            account = Sync::getConnectionByNameOrId(m_key.toUuid().toString(QUuid::WithBraces).trimmed());
        if (account.isEmpty())
            throw QStringLiteral("Error: specified account doesn't exist.\n");
        const int type = account.value(Format::Storage::GetConnection::Reply::Type).toInt(0);
        if (SHARED::defines::common::is_tav() && type != FileSystemType)
            throw QStringLiteral(
                "This storage destination cannot be deleted from the agent, please contact your "
                "service provider.\n");
        const QUuid id(account.value(Format::Storage::GetConnection::Reply::ID).toString());
        const QJsonObject params{
            {Format::Storage::DeleteFileSystem::Request::ID, id.toString(QUuid::WithBraces)},
            {Format::Storage::DeleteFileSystem::Request::Profile, ZUN::INFO::UserProfiles::currentName()}};
        connect(command.data(), &ICommand::complite, this, &DeleteAccount::onDeleteAccountResult,
                Qt::QueuedConnection);
        connect(command.data(), &ICommand::error, this, &DeleteAccount::onDeleteAccountResult,
                Qt::QueuedConnection);
        connect(command.data(), &ICommand::timeout, this, &DeleteAccount::onDeleteAccountResult,
                Qt::QueuedConnection);
        QJsonObject request = command->request().object();
        request.insert(Format::Header::Params, params);
        command->setRequest(QJsonDocument(request));
        command->exec();
        command.take();
        return true;
    } catch (const QString& failure) {
        KOR::KorDebug("").output() << failure;
        return false;
    }
}

void DeleteAccount::onDeleteAccountResult() {
    using ZUN::Common::Communication::ICommand;
    auto* command = qobject_cast<ICommand*>(sender());
    if (!command)
        return;
    command->deleteLater();
    m_succeeded = false;
    if (command->isError() || !command->isComplite() || command->reply().isNull() ||
        !command->reply().isObject())
        KOR::KorDebug("").output() << QStringLiteral("Local command reply format error");
    else if (command->isReplyError())
        KOR::KorDebug("").output() << command->replyErrorString();
    else
        m_succeeded = true;
    emit finished();
}

} // namespace ZUN::CLI
