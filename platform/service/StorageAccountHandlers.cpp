#include "definitions/ClassicCommands.h"
#include "definitions/CloudTypes.h"
#include "platform/communication/v2/Storage.h"
#include "platform/core/FileLock.h"
#include "platform/core/JsonFile.h"
#include "platform/crypt/CryptNS.h"
#include "platform/defines/AppPath.h"
#include "platform/service/AccountStore.h"
#include "platform/service/Service.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>

namespace Platform {

namespace {

namespace SaveKey = ZUN::Common::Communication::Commands::Format::Storage::SaveStorage::Request;
namespace DeleteKey = ZUN::Common::Communication::Commands::Format::Storage::DeleteFileSystem::Request;

// The account parameters that the storage-type table calls secret are stored only protected.
QJsonValue protectSecrets(const QJsonValue& value, KOR::Cloud::Type type, const QString& key = QString()) {
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = protectSecrets(it.value(), type, it.key());
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = protectSecrets(*it, type, key);
        return array;
    }
    if (key.isEmpty() || !KOR::Cloud::isSecretField(key, type) || value.isNull() || value.isUndefined())
        return value;
    if (!value.isString())
        throw ServiceError{QStringLiteral("The account parameter %1 must be text").arg(key)};
    const QString text = value.toString();
    if (text.isEmpty() || SHARED::cryptNS::is_encrypted(text))
        return value;
    const QString sealed = SHARED::cryptNS::encrypt_local_password(text);
    if (sealed.isEmpty())
        throw ServiceError{QStringLiteral("The account parameter %1 cannot be protected").arg(key)};
    return sealed;
}

// Accounts are changed one run at a time, so that two runs cannot both take one display name.
class AccountsLock {
public:
    AccountsLock()
        : m_lock(ZUN::Defines::AppPath::to().accounts() + QStringLiteral("/.lock")) {
        QDir().mkpath(ZUN::Defines::AppPath::to().accounts());
        if (!m_lock.lock())
            throw ServiceError{m_lock.errorString()};
    }

private:
    FileLock m_lock;
};

QJsonObject saveStorage(const QJsonObject& fields) {
    const QUuid id(fields.value(SaveKey::ID).toString());
    if (id.isNull())
        throw ServiceError{QStringLiteral("The account has no valid id")};
    const int typeNumber = fields.value(SaveKey::Type).toInt(-1);
    const auto type = static_cast<KOR::Cloud::Type>(typeNumber);
    if (!KOR::Cloud::TypeName.contains(type))
        throw ServiceError{QStringLiteral("Unknown storage type %1").arg(typeNumber)};
    const QString displayName = fields.value(SaveKey::DisplayName).toString().trimmed();
    if (displayName.isEmpty())
        throw ServiceError{QStringLiteral("The account has no display name")};
    const QJsonValue params = fields.value(SaveKey::Params);
    if (!params.isObject() && !params.isUndefined() && !params.isNull())
        throw ServiceError{QStringLiteral("The account parameters are not an object")};
    const QJsonObject details = protectSecrets(params.toObject(), type).toObject();

    AccountsLock lock;
    const QString idText = Service::idText(id);
    for (const QJsonValue& value : AccountStore::list()) {
        const QJsonObject other = value.toObject();
        if (QUuid(other.value(QStringLiteral("ID")).toString()) != id &&
            other.value(QStringLiteral("DisplayName")).toString() == displayName)
            throw ServiceError{QStringLiteral("An account named %1 already exists").arg(displayName)};
    }
    const QString path = AccountStore::fileFor(idText);
    QJsonObject account;
    if (QFile::exists(path) && JsonFile::read(path, &account) != JsonFile::Read::Ok)
        throw ServiceError{QStringLiteral("The stored account cannot be read: ") + path};
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    if (!account.contains(QStringLiteral("Created")))
        account.insert(QStringLiteral("Created"), now);
    else
        account.insert(QStringLiteral("Modified"), now);
    account.insert(QStringLiteral("ID"), idText);
    account.insert(QStringLiteral("DisplayName"), displayName);
    account.insert(QStringLiteral("Type"), typeNumber);
    account.insert(QStringLiteral("Prefix"), fields.value(SaveKey::Prefix).toString());
    account.insert(QStringLiteral("Profile"), fields.value(SaveKey::Profile).toString());
    account.insert(QStringLiteral("DetailParams"), details);
    QString error;
    if (!JsonFile::writeAtomic(path, account, &error, true))
        throw ServiceError{QStringLiteral("The account cannot be stored: ") + error};
    return QJsonObject();
}

QJsonObject deleteFileSystem(const QJsonObject& params) {
    const QUuid id(params.value(DeleteKey::ID).toString());
    if (id.isNull())
        throw ServiceError{QStringLiteral("The account id is not valid")};
    AccountsLock lock;
    const QString path = AccountStore::fileFor(Service::idText(id));
    if (!QFile::exists(path))
        throw ServiceError{QStringLiteral("The account %1 does not exist").arg(Service::idText(id))};
    QFile file(path);
    if (!file.remove())
        throw ServiceError{QStringLiteral("The account cannot be deleted: ") + file.errorString()};
    return QJsonObject{{QStringLiteral("success"), true}};
}

} // namespace

// Saving and deleting storage accounts: one file a account, accounts/{id}.json.
void registerStorageAccountHandlers(Service& service) {
    using namespace ZUN::Common::Communication::V2::Storage;
    service.addSecondGeneration(SaveStorage::CommandId, saveStorage);
    service.addClassic(ZUN::Common::Communication::Commands::Format::Storage::SaveStorage::Name,
                       [](const QJsonObject& params) {
                           saveStorage(params);
                           namespace Reply =
                               ZUN::Common::Communication::Commands::Format::Storage::SaveStorage::Reply;
                           return QJsonObject{{Reply::Key, Reply::Value::Success}};
                       });
    service.addClassic(ZUN::Common::Communication::Commands::Format::Storage::DeleteFileSystem::Name,
                       deleteFileSystem);
}

} // namespace Platform
