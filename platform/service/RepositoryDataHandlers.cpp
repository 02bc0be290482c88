#include "platform/communication/v2/RepositoryData.h"
#include "platform/core/JsonNumber.h"
#include "platform/service/RepositoryRequest.h"
#include "platform/service/Repository.h"
#include "platform/service/Service.h"

#include <QJsonArray>

#include <limits>

namespace Platform {

namespace {

namespace Repo = ZUN::Common::Communication::V2::Repository;
using ZUN::Info::Repository::ContentObject;
using ZUN::Info::Repository::Generation;
using ZUN::Info::Repository::RestorePoint;

struct Names {
    QUuid account;
    QUuid bunch;
    QUuid generation;
};

Names namesOf(const QJsonObject& fields, bool withGeneration) {
    Names names;
    names.account = RepositoryRequest::idFrom(fields, Repo::Field::ConnectionId, QStringLiteral("account"));
    names.bunch = RepositoryRequest::idFrom(fields, Repo::Field::BunchId, QStringLiteral("backup set"));
    if (withGeneration)
        names.generation =
            RepositoryRequest::idFrom(fields, Repo::Field::GenerationId, QStringLiteral("generation"));
    return names;
}

void written(bool done, const QString& error) {
    if (!done)
        throw ServiceError{error};
}

QJsonObject restorePointList(Repository& repositories, const QJsonObject& fields) {
    QList<RestorePoint> points;
    for (const QJsonValue& point : RepositoryRequest::generationOf(repositories, fields)
                                       .value(QStringLiteral("restorePoints"))
                                       .toArray())
        points.append(RestorePoint::fromJson(point.toObject()));
    Repo::GetRestorePointList::Response response;
    response.setRestorePointList(points);
    return response.toJson();
}

// One page, read by its position in the restore point's content, so that a page far down costs
// what the first one does. A negative offset starts at the top, and the answer says so.
QJsonObject content(Repository& repositories, const QJsonObject& fields) {
    RepositoryRequest::repositoryOf(repositories, fields);
    const Names names = namesOf(fields, true);
    const QDateTime start = RepositoryRequest::timeFrom(fields, Repo::Field::RestorePoint);
    const int limit = JsonNumber::toInt(fields, Repo::Field::Limit, 0, 0, std::numeric_limits<int>::max());
    const int offset = JsonNumber::toInt(fields, Repo::Field::Offset, 0, 0, std::numeric_limits<int>::max());
    QList<ContentObject> page;
    QString error;
    written(repositories.content(names.account, names.bunch, names.generation, start,
                                 fields.value(Repo::Field::Path).toString(), offset, limit, &page, &error),
            error);
    Repo::GetContent::Response response;
    response.setObjects(page);
    response.setOffset(offset);
    return response.toJson();
}

// The stand-in has no storage to read the generation's data back from: the synchronisation is
// done at once, for a generation that needs one, and an encrypted one only with its password. A
// generation recorded without a password verifier cannot check it, so any password is taken.
QJsonObject startDeepSync(Repository& repositories, const QJsonObject& fields) {
    const Generation generation = Generation::fromJson(RepositoryRequest::generationOf(repositories, fields));
    if (generation.deepSync() != 1)
        throw ServiceError{QStringLiteral("The generation does not need a deep synchronisation")};
    if (generation.isEncrypted()) {
        const QString password = fields.value(Repo::Field::Password).toString();
        if (password.isEmpty())
            throw ServiceError{QStringLiteral("The generation is encrypted: its password is needed")};
        if (!generation.passwordVerifier().isNull() && !generation.passwordVerifier().matches(password))
            throw ServiceError{QStringLiteral("The password does not match the generation's encryption")};
    }
    const Names names = namesOf(fields, true);
    QString error;
    written(repositories.setDeepSync(names.account, names.bunch, names.generation, 0, &error), error);
    return QJsonObject();
}

QJsonObject removeBunch(Repository& repositories, const QJsonObject& fields) {
    RepositoryRequest::bunchOf(repositories, fields);
    const Names names = namesOf(fields, false);
    QString error;
    written(repositories.removeBunch(names.account, names.bunch, &error), error);
    return QJsonObject();
}

QJsonObject removeGeneration(Repository& repositories, const QJsonObject& fields) {
    RepositoryRequest::generationOf(repositories, fields);
    const Names names = namesOf(fields, true);
    QString error;
    written(repositories.removeGeneration(names.account, names.bunch, names.generation, &error), error);
    return QJsonObject();
}

} // namespace

// One generation of an account's repository as the storage commands browse and prune it.
void registerRepositoryDataHandlers(Service& service) {
    Repository& repositories = service.parts().repository();
    // A handler, handed the service's repositories.
    const auto withRepositories = [&repositories](QJsonObject (*handler)(Repository&, const QJsonObject&)) {
        return [&repositories, handler](const QJsonObject& fields) { return handler(repositories, fields); };
    };
    service.addSecondGeneration(Repo::GetRestorePointList::CommandId, withRepositories(restorePointList));
    service.addSecondGeneration(Repo::GetContent::CommandId, withRepositories(content));
    service.addSecondGeneration(Repo::StartDeepSync::CommandId, withRepositories(startDeepSync));
    service.addSecondGeneration(Repo::RemoveDataBunch::CommandId, withRepositories(removeBunch));
    service.addSecondGeneration(Repo::RemoveDataGeneration::CommandId, withRepositories(removeGeneration));
}

} // namespace Platform
