#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace Platform {

// Storage accounts as the service keeps them: one indented JSON file a account,
// accounts/{id}.json, with "ID", "DisplayName", "Type", "Prefix", "Profile" and "DetailParams".
class AccountStore {
public:
    // Every readable account, oldest first. A file that cannot be read, or whose members have the
    // wrong JSON types, is reported on standard error with its path and skipped; find() does not
    // find it either.
    static QJsonArray list();
    static QJsonObject find(const QString& id);
    static QString fileFor(const QString& id);
};

} // namespace Platform
