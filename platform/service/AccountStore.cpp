#include "platform/service/AccountStore.h"

#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"

#include <QDir>
#include <QUuid>

#include <algorithm>

namespace Platform {

QString AccountStore::fileFor(const QString& id) {
    return ZUN::Defines::AppPath::to().accounts() + QLatin1Char('/') +
           QUuid(id).toString(QUuid::WithBraces).toLower() + QStringLiteral(".json");
}

QJsonArray AccountStore::list() {
    const QDir folder(ZUN::Defines::AppPath::to().accounts());
    QList<QJsonObject> accounts;
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QJsonObject account;
        if (JsonFile::read(folder.filePath(name), &account) == JsonFile::Read::Ok)
            accounts.append(account);
    }
    std::stable_sort(accounts.begin(), accounts.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QStringLiteral("Created")).toString() < b.value(QStringLiteral("Created")).toString();
    });
    QJsonArray result;
    for (const QJsonObject& account : accounts)
        result.append(account);
    return result;
}

QJsonObject AccountStore::find(const QString& id) {
    QJsonObject account;
    if (QUuid(id).isNull() || JsonFile::read(fileFor(id), &account) != JsonFile::Read::Ok)
        return QJsonObject();
    return account;
}

} // namespace Platform
