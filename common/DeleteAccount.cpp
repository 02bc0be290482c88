#include "common/DeleteAccount.h"

#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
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
    using ZUN::Common::Communication::Commands::Sync;
    // Owned here until it has been sent; a check that fails frees it.
    QScopedPointer<ICommand, QScopedPointerDeleteLater> command;
    try {
        command.reset(ServiceCall::classic(
            Format::Storage::DeleteFileSystem::Name,
            ServiceCall::Unavailable{QStringLiteral("Communication manager is 0x00.\n"),
                                     QStringLiteral("Communication command don't registered.\n")}));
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
        ServiceCall::setParams(command.data(), params);
        ServiceCall::send(command.take(), this, &DeleteAccount::onDeleteAccountResult);
        return true;
    } catch (const QString& failure) {
        KOR::KorDebug("").output() << failure;
        return false;
    }
}

void DeleteAccount::onDeleteAccountResult() {
    using ZUN::Common::Communication::ICommand;
    const ICommand* command = ServiceCall::takeReply<ICommand>(sender());
    if (!command)
        return;
    QJsonObject data;
    QString failure;
    m_succeeded = ServiceCall::readAnswer(command, &data, &failure);
    if (!m_succeeded)
        KOR::KorDebug("").output() << failure;
    emit finished();
}

} // namespace ZUN::CLI
