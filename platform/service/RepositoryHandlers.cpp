#include "platform/communication/v2/Repository.h"
#include "platform/plan/PlanValues.h"
#include "platform/service/AccountStore.h"
#include "platform/service/RepositoryStore.h"
#include "platform/service/Service.h"

#include <QJsonArray>

namespace Platform {

namespace {

namespace Repo = ZUN::Common::Communication::V2::Repository;
using ZUN::Info::Repository::Bunch;
using ZUN::Info::Repository::Generation;
using ZUN::Info::Repository::RestorePoint;
using ZUN::Info::Repository::RestorePointPath;

QUuid idFrom(const QJsonObject& fields, const QString& key, const QString& what) {
    const QString text = fields.value(key).toString();
    const QUuid id(text);
    if (id.isNull())
        throw ServiceError{QStringLiteral("The %1 id is not valid: %2").arg(what, text)};
    return id;
}

// The repository of the account the request names; an account the service does not know is
// refused rather than answered with an empty repository.
QJsonObject repositoryOf(const QJsonObject& fields) {
    const QUuid account = idFrom(fields, Repo::Field::ConnectionId, QStringLiteral("account"));
    if (AccountStore::find(account.toString()).isEmpty())
        throw ServiceError{QStringLiteral("Unknown account ID: ") + account.toString()};
    return RepositoryStore::get(account);
}

QJsonObject bunchOf(const QJsonObject& fields) {
    const QJsonObject repository = repositoryOf(fields);
    const QUuid bunchId = idFrom(fields, Repo::Field::BunchId, QStringLiteral("backup set"));
    for (const QJsonValue& bunch : repository.value(QStringLiteral("bunches")).toArray()) {
        if (QUuid(bunch.toObject().value(QStringLiteral("ID")).toString()) == bunchId)
            return bunch.toObject();
    }
    throw ServiceError{QStringLiteral("Unknown backup set ID: ") + bunchId.toString()};
}

QJsonObject bunchList(const QJsonObject& fields) {
    QList<Bunch> bunches;
    for (const QJsonValue& bunch : repositoryOf(fields).value(QStringLiteral("bunches")).toArray())
        bunches.append(Bunch::fromJson(bunch.toObject()));
    Repo::GetBunchList::Response response;
    response.setBunchList(bunches);
    return response.toJson();
}

QJsonObject generationList(const QJsonObject& fields) {
    QList<Generation> generations;
    for (const QJsonValue& generation : bunchOf(fields).value(QStringLiteral("generations")).toArray())
        generations.append(Generation::fromJson(generation.toObject()));
    Repo::GetGenerationList::Response response;
    response.setGenerationList(generations);
    return response.toJson();
}

QJsonObject restorePointList(const QJsonObject& fields) {
    QList<RestorePoint> points;
    for (const QJsonValue& generation : bunchOf(fields).value(QStringLiteral("generations")).toArray()) {
        for (const QJsonValue& point : generation.toObject().value(QStringLiteral("restorePoints")).toArray())
            points.append(RestorePoint::fromJson(point.toObject()));
    }
    Repo::GetBunchRestorePointList::Response response;
    response.setRestorePointList(points);
    return response.toJson();
}

QJsonObject restorePointPaths(const QJsonObject& fields) {
    const QUuid account = idFrom(fields, Repo::Field::ConnectionId, QStringLiteral("account"));
    const QUuid bunchId = idFrom(fields, Repo::Field::BunchId, QStringLiteral("backup set"));
    const QUuid generationId = idFrom(fields, Repo::Field::GenerationId, QStringLiteral("generation"));
    const QDateTime start = PlanValues::toDateTime(fields.value(Repo::Field::RestorePoint).toString());
    if (!start.isValid())
        throw ServiceError{QStringLiteral("The restore point time is not valid: ") +
                           fields.value(Repo::Field::RestorePoint).toString()};
    bool found = false;
    for (const QJsonValue& generation : bunchOf(fields).value(QStringLiteral("generations")).toArray()) {
        for (const QJsonValue& value :
             generation.toObject().value(QStringLiteral("restorePoints")).toArray()) {
            const RestorePoint point = RestorePoint::fromJson(value.toObject());
            if (point.generationId() == generationId && point.startDate() == start)
                found = true;
        }
    }
    if (!found)
        throw ServiceError{QStringLiteral("The backup set has no restore point of ") +
                           PlanValues::fromDateTime(start.toUTC())};
    QStringList asked;
    for (const QJsonValue& path : fields.value(Repo::Field::Paths).toArray())
        asked.append(path.toString());
    const QStringList existing = RepositoryStore::existingPaths(account, bunchId, generationId, start, asked);
    QList<RestorePointPath> present;
    QList<RestorePointPath> missing;
    for (const QString& path : asked)
        (existing.contains(path) ? present : missing).append(RestorePointPath(path));
    Repo::GetRestorePointPaths::Response response;
    response.setObjects(present);
    response.setNotExistObjects(missing);
    return response.toJson();
}

} // namespace

// What an account's repository holds, as the restore plan commands ask for it.
void registerRepositoryHandlers(Service& service) {
    service.addSecondGeneration(Repo::GetBunchList::CommandId, bunchList);
    service.addSecondGeneration(Repo::GetGenerationList::CommandId, generationList);
    service.addSecondGeneration(Repo::GetBunchRestorePointList::CommandId, restorePointList);
    service.addSecondGeneration(Repo::GetRestorePointPaths::CommandId, restorePointPaths);
}

} // namespace Platform
