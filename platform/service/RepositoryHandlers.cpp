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

// Whether the restore point's file list holds the path: the file itself, or a folder above files.
bool holds(const QJsonArray& files, const QString& path) {
    QString folder = path;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString prefix = folder == QLatin1String("/") ? folder : folder + QLatin1Char('/');
    for (const QJsonValue& file : files) {
        const QString stored = file.toObject().value(QStringLiteral("Path")).toString();
        if (stored == folder || stored.startsWith(prefix))
            return true;
    }
    return false;
}

QJsonObject restorePointPaths(const QJsonObject& fields) {
    const QUuid generationId = idFrom(fields, Repo::Field::GenerationId, QStringLiteral("generation"));
    const QDateTime start = PlanValues::toDateTime(fields.value(Repo::Field::RestorePoint).toString());
    if (!start.isValid())
        throw ServiceError{QStringLiteral("The restore point time is not valid: ") +
                           fields.value(Repo::Field::RestorePoint).toString()};
    QJsonObject found;
    for (const QJsonValue& generation : bunchOf(fields).value(QStringLiteral("generations")).toArray()) {
        for (const QJsonValue& value :
             generation.toObject().value(QStringLiteral("restorePoints")).toArray()) {
            const RestorePoint point = RestorePoint::fromJson(value.toObject());
            if (point.generationId() == generationId && point.startDate() == start)
                found = value.toObject();
        }
    }
    if (found.isEmpty())
        throw ServiceError{QStringLiteral("The backup set has no restore point of ") +
                           PlanValues::fromDateTime(start.toUTC())};
    const QJsonArray files = found.value(QStringLiteral("Files")).toArray();
    const bool complete = !found.value(QStringLiteral("FilesTruncated")).toBool();
    QList<RestorePointPath> present;
    QList<RestorePointPath> missing;
    for (const QJsonValue& path : fields.value(Repo::Field::Paths).toArray()) {
        const QString text = path.toString();
        if (holds(files, text))
            present.append(RestorePointPath(text));
        else if (complete)
            missing.append(RestorePointPath(text));
        else
            throw ServiceError{QStringLiteral("The restore point lists only part of its files; whether it "
                                              "holds %1 is not known")
                                   .arg(text)};
    }
    Repo::GetRestorePointPaths::Response response;
    response.setObjects(present);
    response.setNotExistObjects(missing);
    return response.toJson();
}

template <typename ResponseType> QSharedPointer<ZUN::Common::Communication::V2::Command::Response> make() {
    return QSharedPointer<ZUN::Common::Communication::V2::Command::Response>(new ResponseType);
}

} // namespace

// What an account's repository holds, as the restore plan commands ask for it.
void registerRepositoryHandlers(Service& service) {
    service.addSecondGeneration(Repo::GetBunchList::CommandId, bunchList, make<Repo::GetBunchList::Response>);
    service.addSecondGeneration(Repo::GetGenerationList::CommandId, generationList,
                                make<Repo::GetGenerationList::Response>);
    service.addSecondGeneration(Repo::GetBunchRestorePointList::CommandId, restorePointList,
                                make<Repo::GetBunchRestorePointList::Response>);
    service.addSecondGeneration(Repo::GetRestorePointPaths::CommandId, restorePointPaths,
                                make<Repo::GetRestorePointPaths::Response>);
}

} // namespace Platform
