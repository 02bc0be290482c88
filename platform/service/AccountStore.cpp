#include "platform/service/AccountStore.h"

#include "platform/core/JsonFile.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/AppPath.h"

#include <QDir>
#include <QUuid>

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

// What is wrong with the members of a stored account, empty when nothing is. Every account has its
// id, display name and storage type; the other members have their types when they are there.
QString faultOf(const QJsonObject& account) {
    const QJsonValue id = account.value(QStringLiteral("ID"));
    if (!id.isString() || QUuid(id.toString()).isNull())
        return QStringLiteral("the value of ID is not an account id");
    if (!account.value(QStringLiteral("DisplayName")).isString())
        return QStringLiteral("the value of DisplayName is not text");
    for (const QString& key : {QStringLiteral("Prefix"), QStringLiteral("Profile"), QStringLiteral("Created"),
                               QStringLiteral("Modified")}) {
        const QJsonValue value = account.value(key);
        if (!value.isString() && !value.isUndefined())
            return QStringLiteral("the value of %1 is not text").arg(key);
    }
    if (!account.value(QStringLiteral("Type")).isDouble())
        return QStringLiteral("the value of Type is not a number");
    const QJsonValue details = account.value(QStringLiteral("DetailParams"));
    if (!details.isObject() && !details.isUndefined())
        return QStringLiteral("the value of DetailParams is not an object");
    return QString();
}

// A file that cannot be read, or whose members have the wrong types, is named on the console and
// in the log, and taken for no account.
bool readAccount(const QString& path, QJsonObject* account) {
    if (JsonFile::read(path, account) != JsonFile::Read::Ok)
        return false;
    const QString fault = faultOf(*account);
    if (fault.isEmpty())
        return true;
    KOR::KorDebug("ZUN").warning() << "The stored account cannot be read:" << path << fault;
    JsonFile::reportUnreadable(path, fault);
    return false;
}

} // namespace

QString AccountStore::fileFor(const QString& id) {
    return ZUN::Defines::AppPath::to().accounts() + QLatin1Char('/') +
           QUuid(id).toString(QUuid::WithBraces).toLower() + QStringLiteral(".json");
}

QJsonArray AccountStore::list() {
    const QDir folder(ZUN::Defines::AppPath::to().accounts());
    // Each account with its sort key, read once; accounts created at the same time keep the order
    // of their file names.
    struct Keyed {
        QString created;
        QJsonObject account;
    };
    std::vector<Keyed> accounts;
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QJsonObject account;
        if (readAccount(folder.filePath(name), &account))
            accounts.push_back(Keyed{account.value(QStringLiteral("Created")).toString(), account});
    }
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

} // namespace Platform
