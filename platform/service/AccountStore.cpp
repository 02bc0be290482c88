#include "platform/service/AccountStore.h"

#include "definitions/CloudTypes.h"
#include "platform/core/JsonFile.h"
#include "platform/core/KorDebug.h"
#include "platform/crypt/CryptNS.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/AccountRecord.h"
#include "platform/service/Outcome.h"

#include <QDir>
#include <QUuid>

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

using ZUN::Info::Storage::AccountRecord;
namespace Key = ZUN::AccountRecordKey;

// A file that cannot be read, or whose record does not read, is named on the console and in the
// log, and taken for no account.
bool readAccount(const QString& path, QJsonObject* account) {
    if (JsonFile::read(path, account) != JsonFile::Read::Ok)
        return false;
    const QString fault = AccountRecord::faultOf(*account);
    if (fault.isEmpty())
        return true;
    KOR::KorDebug("ZUN").warning() << "The stored account cannot be read:" << path << fault;
    JsonFile::reportUnreadable(path, fault);
    return false;
}

QJsonValue protectParameters(const QJsonValue& value, KOR::Cloud::Type type, const QString& key = QString()) {
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = protectParameters(it.value(), type, it.key());
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = protectParameters(*it, type, key);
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

} // namespace

QString AccountStore::fileFor(const QString& id) {
    return ZUN::Defines::AppPath::to().accounts() + QLatin1Char('/') +
           QUuid(id).toString(QUuid::WithBraces).toLower() + QStringLiteral(".json");
}

QList<AccountStore::File> AccountStore::files() {
    const QDir folder(ZUN::Defines::AppPath::to().accounts());
    QList<File> accounts;
    // The names are matched here rather than by a name filter of the listing, which would make a
    // pattern of it first: that costs more than reading a few accounts.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (!name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
            continue;
        QJsonObject account;
        if (readAccount(folder.filePath(name), &account))
            accounts.append(File{name, account});
    }
    return accounts;
}

QJsonArray AccountStore::list() {
    // Each account with its sort key, read once; accounts created at the same time keep the order
    // of their file names.
    struct Keyed {
        QString created;
        QJsonObject account;
    };
    std::vector<Keyed> accounts;
    for (const File& file : files())
        accounts.push_back(Keyed{file.account.value(Key::Created).toString(), file.account});
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const Keyed& a, const Keyed& b) { return a.created < b.created; });
    QJsonArray result;
    for (const Keyed& keyed : accounts)
        result.append(keyed.account);
    return result;
}

QJsonObject AccountStore::find(const QString& id) {
    QJsonObject account;
    if (QUuid(id).isNull() || !readAccount(fileFor(id), &account))
        return QJsonObject();
    return account;
}

QJsonObject AccountStore::protectSecrets(QJsonObject record) {
    const auto type = static_cast<KOR::Cloud::Type>(record.value(Key::Type).toInt());
    for (const AccountRecord::Field& field : AccountRecord::fields()) {
        if (field.holdsParameters && record.contains(field.key))
            record.insert(field.key, protectParameters(record.value(field.key), type));
    }
    return record;
}

} // namespace Platform
