#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace Platform {

// Storage accounts as the service keeps them: one indented JSON file a account,
// accounts/{id}.json, holding the account's record (ZUN::Info::Storage::AccountRecord).
class AccountStore {
public:
    // A stored account with the name of its file.
    struct File {
        QString name;
        QJsonObject account;
    };

    // Every readable account, oldest first. A file that cannot be read, or whose record does not
    // read, is reported on standard error with its path and skipped; find() does not find it
    // either.
    static QJsonArray list();
    // Every readable account, in the order of the file names.
    static QList<File> files();
    static QJsonObject find(const QString& id);
    static QString fileFor(const QString& id);

    // The record with its secret parameters protected (SHARED::cryptNS): the members of each field
    // that holds the account's parameters that KOR::Cloud::isSecretField names for the record's
    // type. A protected value stays as it is. Throws ServiceError naming a secret that is not text
    // or cannot be protected.
    static QJsonObject protectSecrets(QJsonObject record);
};

} // namespace Platform
