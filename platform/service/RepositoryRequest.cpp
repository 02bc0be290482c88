/*
 * Turns the ids and times in a JSON request into stored records, narrowing step by step:
 * generationOf calls bunchOf, which calls repositoryOf, and each searches the record that the one
 * before it returned. An id is parsed only after the wider thing was found, so the first refusal
 * names the widest thing that is wrong. Nothing is kept between calls, and a refusal leaves as a
 * thrown ServiceError.
 */
#include "platform/service/RepositoryRequest.h"

#include "platform/communication/v2/Repository.h"
#include "platform/plan/PlanValues.h"
#include "platform/service/AccountStore.h"
#include "platform/service/Outcome.h"
#include "platform/service/Repository.h"

#include <QJsonArray>

namespace Platform {

namespace Repo = ZUN::Common::Communication::V2::Repository;

QUuid RepositoryRequest::idFrom(const QJsonObject& fields, const QString& key, const QString& what) {
    // A missing field, or one that holds no string, reads as empty text and so gives a null id,
    // refused like a malformed one.
    const QString text = fields.value(key).toString();
    const QUuid id(text);
    if (id.isNull())
        throw ServiceError{QStringLiteral("The %1 id is not valid: %2").arg(what, text)};
    return id;
}

QDateTime RepositoryRequest::timeFrom(const QJsonObject& fields, const QString& key) {
    const QDateTime time = PlanValues::toDateTime(fields.value(key).toString());
    if (!time.isValid())
        throw ServiceError{QStringLiteral("The restore point time is not valid: ") +
                           fields.value(key).toString()};
    return time.toUTC();
}

QJsonObject RepositoryRequest::repositoryOf(const Repository& repositories, const QJsonObject& fields) {
    const QUuid account = idFrom(fields, Repo::Field::ConnectionId, QStringLiteral("account"));
    if (AccountStore::find(account.toString()).isEmpty())
        throw ServiceError{QStringLiteral("Unknown account ID: ") + account.toString()};
    QString error;
    const QJsonObject repository = repositories.get(account, &error);
    // Only the error text decides here: an empty object without one is passed on, and bunchOf then
    // finds no match in it.
    if (!error.isEmpty())
        throw ServiceError{error};
    return repository;
}

QJsonObject RepositoryRequest::bunchOf(const Repository& repositories, const QJsonObject& fields) {
    const QJsonObject repository = repositoryOf(repositories, fields);
    const QUuid bunchId = idFrom(fields, Repo::Field::BunchId, QStringLiteral("backup set"));
    for (const QJsonValue& bunch : repository.value(QStringLiteral("bunches")).toArray()) {
        // Compared as QUuid values, so a difference in letter case or braces does not hide a
        // match.
        if (QUuid(bunch.toObject().value(QStringLiteral("ID")).toString()) == bunchId)
            return bunch.toObject();
    }
    throw ServiceError{QStringLiteral("Unknown backup set ID: ") + bunchId.toString()};
}

QJsonObject RepositoryRequest::generationOf(const Repository& repositories, const QJsonObject& fields) {
    const QJsonObject bunch = bunchOf(repositories, fields);
    const QUuid generationId = idFrom(fields, Repo::Field::GenerationId, QStringLiteral("generation"));
    for (const QJsonValue& generation : bunch.value(QStringLiteral("generations")).toArray()) {
        if (QUuid(generation.toObject().value(QStringLiteral("ID")).toString()) == generationId)
            return generation.toObject();
    }
    throw ServiceError{QStringLiteral("The backup set has no generation ") + generationId.toString()};
}

} // namespace Platform
