#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

namespace Platform {

class Repository;

// What a repository request names, read from its fields and found in the account's repository.
// Each lookup refuses (throws ServiceError) an id that is not valid or names nothing, so that no
// request about an unknown account, backup set or generation is answered as if it were empty.
class RepositoryRequest {
public:
    // The id in the field; refused when it is no UUID. `what` names it in the refusal.
    static QUuid idFrom(const QJsonObject& fields, const QString& key, const QString& what);
    // The time in the field (UTC); refused when it is not valid.
    static QDateTime timeFrom(const QJsonObject& fields, const QString& key);
    // The repository of `repositories` of the account the request names; an account the service does not
    // know, or a repository that cannot be read, is refused.
    static QJsonObject repositoryOf(const Repository& repositories, const QJsonObject& fields);
    // The backup set the request names, with its generations.
    static QJsonObject bunchOf(const Repository& repositories, const QJsonObject& fields);
    // The generation the request names, with its restore points.
    static QJsonObject generationOf(const Repository& repositories, const QJsonObject& fields);
};

} // namespace Platform
