/*
 * Saves and deletes storage accounts, each kept as one JSON file named by its id.
 * registerStorageAccountHandlers() ties saveStorage() to both command generations and
 * deleteFileSystem() to the classic one. Both check the request's fields first, then take
 * AccountsLock and hold it until they return, so that what they look up under it still holds when
 * they write or remove the file. Deletion also works on the StateStore, which holds the account's
 * synchronisation. Failures leave as ServiceError.
 */
#include "definitions/AccountRecordKeys.h"
#include "definitions/ClassicCommands.h"
#include "definitions/CloudTypes.h"
#include "platform/communication/v2/Storage.h"
#include "platform/core/FileLock.h"
#include "platform/core/ControlText.h"
#include "platform/core/FolderSync.h"
#include "platform/core/JsonFile.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/AppPath.h"
#include "platform/service/AccountNames.h"
#include "platform/service/AccountStore.h"
#include "platform/service/AccountSyncs.h"
#include "platform/service/Service.h"
#include "platform/service/StateStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace Platform {

namespace {

namespace SaveKey = ZUN::Common::Communication::Commands::Format::Storage::SaveStorage::Request;
namespace DeleteKey = ZUN::Common::Communication::Commands::Format::Storage::DeleteFileSystem::Request;
namespace Key = ZUN::AccountRecordKey;

// Accounts are changed one run at a time, so that two runs cannot both take one display name.
class AccountsLock {
public:
    // The folder is made before lock() is called because the lock file lies inside it, and a new
    // installation has no such folder yet.
    AccountsLock()
        : m_lock(ZUN::Defines::AppPath::to().accounts() + QStringLiteral("/.lock")) {
        QDir().mkpath(ZUN::Defines::AppPath::to().accounts());
        if (!m_lock.lock())
            throw ServiceError{m_lock.errorString()};
    }

private:
    // Held as long as the object lives, so an AccountsLock has to be a named local: a temporary
    // would be gone at the end of its own statement.
    FileLock m_lock;
};

QJsonObject saveStorage(const QJsonObject& fields) {
    const QUuid id(fields.value(SaveKey::ID).toString());
    if (id.isNull())
        throw ServiceError{QStringLiteral("The account has no valid id")};
    // A type that is missing, sent as text or not a whole number becomes -1 and is looked up like
    // any other number, so "3" in quotes is not read as 3.
    const int typeNumber = fields.value(SaveKey::Type).toInt(-1);
    if (!KOR::Cloud::TypeName.contains(static_cast<KOR::Cloud::Type>(typeNumber)))
        throw ServiceError{QStringLiteral("Unknown storage type %1").arg(typeNumber)};
    const QString displayName = fields.value(SaveKey::DisplayName).toString().trimmed();
    if (displayName.isEmpty())
        throw ServiceError{QStringLiteral("The account has no display name")};
    if (KOR::ControlText::holdsControl(displayName))
        throw ServiceError{QStringLiteral("The account name holds a control character")};
    // Parameters that are missing or null count as none and are stored as an empty object; a list,
    // text or number is refused.
    const QJsonValue params = fields.value(SaveKey::Params);
    if (!params.isObject() && !params.isUndefined() && !params.isNull())
        throw ServiceError{QStringLiteral("The account parameters are not an object")};
    const QString idText = Service::idText(id);
    // Only what protectSecrets() returns is merged and written below, never the request's fields
    // directly.
    const QJsonObject saved = AccountStore::protectSecrets(QJsonObject{
        {Key::Id, idText},
        {Key::DisplayName, displayName},
        {Key::Type, typeNumber},
        {Key::Prefix, fields.value(SaveKey::Prefix).toString()},
        {Key::Profile, fields.value(SaveKey::Profile).toString()},
        {Key::DetailParams, params.toObject()},
    });

    AccountsLock lock;
    // The id goes along so that an account saved again under its own name does not collide with
    // itself.
    if (AccountNames().takenByOther(displayName, id))
        throw ServiceError{QStringLiteral("An account named %1 already exists").arg(displayName)};
    const QString path = AccountStore::fileFor(idText);
    QJsonObject account;
    // A stored file that cannot be read stops the save: going on with an empty record would lose
    // its creation time and every key the request does not carry. A missing file simply means a
    // new account.
    if (QFile::exists(path) && JsonFile::read(path, &account) != JsonFile::Read::Ok)
        throw ServiceError{QStringLiteral("The stored account cannot be read: ") + path};
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    // The stored record decides which time is set. Saved first at 10:00 and again at 11:00, an
    // account has Created 10:00 and Modified 11:00; a third save moves only Modified.
    account.insert(account.contains(Key::Created) ? Key::Modified : Key::Created, now);
    // Keys the new record lacks keep their stored values, but DetailParams is replaced as a whole:
    // a parameter left out of the request is gone afterwards, not merged from the old ones.
    for (auto it = saved.constBegin(); it != saved.constEnd(); ++it)
        account.insert(it.key(), it.value());
    QString error;
    if (!JsonFile::writeAtomic(path, account, &error, true))
        throw ServiceError{QStringLiteral("The account cannot be stored: ") + error};
    return QJsonObject();
}

// The account's record in the state goes first, and comes back if the file cannot be removed: a
// deletion that fails leaves the account as it was, one that succeeds leaves nothing of it.
QJsonObject deleteFileSystem(StateStore& state, const QJsonObject& params) {
    const QUuid id(params.value(DeleteKey::ID).toString());
    if (id.isNull())
        throw ServiceError{QStringLiteral("The account id is not valid")};
    AccountsLock lock;
    const QString idText = Service::idText(id);
    const QString path = AccountStore::fileFor(idText);
    // Checked under the lock and before the state is touched, so a request for an unknown account
    // changes nothing.
    if (!QFile::exists(path))
        throw ServiceError{QStringLiteral("The account %1 does not exist").arg(idText)};
    // Receives the record that remove() takes out of the state, the only copy from which restore()
    // can put it back.
    QJsonObject sync;
    QString error;
    if (!AccountSyncs::remove(state, idText, &sync, &error))
        throw ServiceError{QStringLiteral("The account cannot be deleted: ") + error};
    QFile file(path);
    if (!file.remove()) {
        // Kept apart from the restore's error: the caller is told why the file stayed, while a
        // failed restore goes only to the log.
        const QString reason = file.errorString();
        if (!AccountSyncs::restore(state, idText, sync, &error))
            KOR::KorDebug("ZUN").warning()
                << "The synchronisation of an account that was not deleted cannot be "
                   "put back:"
                << error;
        throw ServiceError{QStringLiteral("The account cannot be deleted: ") + reason};
    }
    FolderSync::afterNameChange(path);
    return QJsonObject{{QStringLiteral("success"), true}};
}

} // namespace

// Saving and deleting storage accounts: one file a account, accounts/{id}.json.
void registerStorageAccountHandlers(Service& service) {
    using namespace ZUN::Common::Communication::V2::Storage;
    service.addSecondGeneration(SaveStorage::CommandId, saveStorage);
    service.addClassic(ZUN::Common::Communication::Commands::Format::Storage::SaveStorage::Name,
                       [](const QJsonObject& params) {
                           // The returned empty object is dropped. A failure throws past the
                           // reply, so reaching the next statement already means success.
                           saveStorage(params);
                           namespace Reply =
                               ZUN::Common::Communication::Commands::Format::Storage::SaveStorage::Reply;
                           return QJsonObject{{Reply::Key, Reply::Value::Success}};
                       });
    // The handler keeps a reference to this store, so the service's parts have to outlive the
    // registered handlers.
    StateStore& state = service.parts().state();
    service.addClassic(ZUN::Common::Communication::Commands::Format::Storage::DeleteFileSystem::Name,
                       [&state](const QJsonObject& params) { return deleteFileSystem(state, params); });
}

} // namespace Platform
