/*
 * Answers four listing requests about an account's repository, each turning the JSON fields of a
 * request into the JSON of a typed response. The handlers reach the stored data through the
 * lookups of RepositoryRequest, walk the nested arrays of bunches, generations and restore points,
 * and convert the records to their Info types. The path query alone also asks the repository
 * itself, because restore point content is not part of that JSON. Registration binds the handlers
 * to the service's one Repository, and failures found here leave as ServiceError.
 */
#include "platform/communication/v2/Repository.h"
#include "platform/plan/PlanValues.h"
#include "platform/service/RepositoryRequest.h"
#include "platform/service/Repository.h"
#include "platform/service/Service.h"

#include <QJsonArray>

namespace Platform {

namespace {

namespace Repo = ZUN::Common::Communication::V2::Repository;
using ZUN::Info::Repository::Bunch;
using ZUN::Info::Repository::Generation;
using ZUN::Info::Repository::RestorePoint;
using ZUN::Info::Repository::RestorePointPath;

// A repository without a "bunches" member gives an empty list, as toArray() of a missing value is
// an empty array.
QJsonObject bunchList(Repository& repositories, const QJsonObject& fields) {
    QList<Bunch> bunches;
    for (const QJsonValue& bunch :
         RepositoryRequest::repositoryOf(repositories, fields).value(QStringLiteral("bunches")).toArray())
        bunches.append(Bunch::fromJson(bunch.toObject()));
    Repo::GetBunchList::Response response;
    response.setBunchList(bunches);
    return response.toJson();
}

QJsonObject generationList(Repository& repositories, const QJsonObject& fields) {
    QList<Generation> generations;
    for (const QJsonValue& generation :
         RepositoryRequest::bunchOf(repositories, fields).value(QStringLiteral("generations")).toArray()) {
        // The verifier stays with the service: the programs have no use for it.
        Generation record = Generation::fromJson(generation.toObject());
        // Only this local record loses its verifier; the stored one stays, and startDeepSync still
        // checks passwords against it.
        record.setPasswordVerifier(ZUN::Info::Repository::PasswordVerifier());
        generations.append(record);
    }
    Repo::GetGenerationList::Response response;
    response.setGenerationList(generations);
    return response.toJson();
}

// Flattens the bunch: generations holding 2 and 3 restore points give one list of 5, in generation
// order.
QJsonObject restorePointList(Repository& repositories, const QJsonObject& fields) {
    QList<RestorePoint> points;
    for (const QJsonValue& generation :
         RepositoryRequest::bunchOf(repositories, fields).value(QStringLiteral("generations")).toArray()) {
        for (const QJsonValue& point : generation.toObject().value(QStringLiteral("restorePoints")).toArray())
            points.append(RestorePoint::fromJson(point.toObject()));
    }
    Repo::GetBunchRestorePointList::Response response;
    response.setRestorePointList(points);
    return response.toJson();
}

QJsonObject restorePointPaths(Repository& repositories, const QJsonObject& fields) {
    const QUuid account =
        RepositoryRequest::idFrom(fields, Repo::Field::ConnectionId, QStringLiteral("account"));
    const QUuid bunchId =
        RepositoryRequest::idFrom(fields, Repo::Field::BunchId, QStringLiteral("backup set"));
    const QUuid generationId =
        RepositoryRequest::idFrom(fields, Repo::Field::GenerationId, QStringLiteral("generation"));
    const QDateTime start = RepositoryRequest::timeFrom(fields, Repo::Field::RestorePoint);
    // The restore point is looked for first because existingPaths() answers an empty list without
    // a reason when there is none; every path would then be reported as missing.
    bool found = false;
    for (const QJsonValue& generation :
         RepositoryRequest::bunchOf(repositories, fields).value(QStringLiteral("generations")).toArray()) {
        for (const QJsonValue& value :
             generation.toObject().value(QStringLiteral("restorePoints")).toArray()) {
            const RestorePoint point = RestorePoint::fromJson(value.toObject());
            // QDateTime compares moments, so 14:00 at UTC+2 matches a point started at 12:00 UTC.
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
    QString error;
    const QStringList existing =
        repositories.existingPaths(account, bunchId, generationId, start, asked, &error);
    // An empty list can mean no path exists or the read failed; only the error text tells them
    // apart.
    if (!error.isEmpty())
        throw ServiceError{error};
    QList<RestorePointPath> present;
    QList<RestorePointPath> missing;
    // Existing paths come back spelled as they were asked, so comparing strings is enough. Asked
    // for A, B and C with only B stored, present gets B and missing gets A, C; a path asked twice
    // is listed twice.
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
    Repository& repositories = service.parts().repository();
    // A handler, handed the service's repositories.
    const auto withRepositories = [&repositories](QJsonObject (*handler)(Repository&, const QJsonObject&)) {
        // The handler pointer is copied but the repository is held by reference, so it must
        // outlive the registered handlers.
        return [&repositories, handler](const QJsonObject& fields) { return handler(repositories, fields); };
    };
    service.addSecondGeneration(Repo::GetBunchList::CommandId, withRepositories(bunchList));
    service.addSecondGeneration(Repo::GetGenerationList::CommandId, withRepositories(generationList));
    service.addSecondGeneration(Repo::GetBunchRestorePointList::CommandId,
                                withRepositories(restorePointList));
    service.addSecondGeneration(Repo::GetRestorePointPaths::CommandId, withRepositories(restorePointPaths));
}

} // namespace Platform
