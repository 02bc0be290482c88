/*
 * Answers questions about accounts and plans as plain return values, without command objects or
 * signals. Each method asks the installed back end through query() or queryRecord(), takes its
 * part out of the returned data and reports failure by a false flag or an empty result. The plan
 * list and the plans' XML may arrive as records, which the Answer variants pass on as they are;
 * getPlansList() and getPlansXml() are built on those and convert to JSON.
 */
#include "platform/communication/Sync.h"

#include "definitions/ClassicCommands.h"
#include "definitions/ContentFormat.h"
#include "platform/communication/ServiceBackend.h"
#include "platform/product/UserProfiles.h"

#include <QUuid>

namespace {
// A query without a back end has no answer.
bool query(const QString& queryKey, const QString& name, const QJsonObject& params, QJsonObject* data,
           QString* error = nullptr) {
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    // Without a back end the error text is left as it was, so a caller cannot count on a reason
    // for each failure.
    return backend && backend->query(queryKey, name, params, data, error);
}

// query(), with the data as the back end's record where it hands one over.
bool queryRecord(const QString& queryKey, const QString& name, const QJsonObject& params,
                 QSharedPointer<const Platform::AnswerRecord>* record, QJsonObject* data) {
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    return backend && backend->queryRecord(queryKey, name, params, record, data);
}

namespace GetConnection = ZUN::Common::Communication::Commands::Format::Storage::GetConnection;

// Adds the current profile's name to the parameters, replacing a "profile" entry that the caller
// may have put there.
QJsonObject withProfile(QJsonObject params = QJsonObject()) {
    params.insert(QStringLiteral("profile"), ZUN::INFO::UserProfiles::currentName());
    return params;
}

bool queryPlans(const QString& scriptKey, QJsonArray* plans) {
    QJsonObject data;
    if (!query(scriptKey, QStringLiteral("PlanGetList"), withProfile(), &data))
        return false;
    const QJsonValue list = data.value(QStringLiteral("planList"));
    // A missing list is a failure, while an empty one is a success without plans. On failure
    // *plans keeps its old value.
    if (!list.isArray())
        return false;
    *plans = list.toArray();
    return true;
}
} // namespace

namespace ZUN::Common::Communication::Commands {

QPair<bool, QJsonArray> Sync::getConnections() {
    QJsonObject data;
    if (!query(QStringLiteral("getConnections"), GetConnection::Name, QJsonObject(), &data))
        return {false, QJsonArray()};
    // An answer without the list still counts as a success and gives an empty array.
    return {true, data.value(GetConnection::Reply::Key).toArray()};
}

// Returns the first account in list order that matches by name or by id, so an earlier match by id
// wins over a later one by name. An empty object means either that nothing matched or that the
// query failed.
QJsonObject Sync::getConnectionByNameOrId(const QString& nameOrId) {
    const auto connections = getConnections();
    if (!connections.first)
        return QJsonObject();
    const QUuid id(nameOrId);
    for (const QJsonValue& value : connections.second) {
        const QJsonObject account = value.toObject();
        if (account.value(GetConnection::Reply::DisplayName).toString() == nameOrId)
            return account;
        // Text that is no UUID gives a null id. Without the null check, a search for a plain name
        // would match any account whose own ID does not parse.
        if (!id.isNull() && QUuid(account.value(GetConnection::Reply::ID).toString()) == id)
            return account;
    }
    return QJsonObject();
}

// Sends no profile, unlike getPlansList(), and takes an answer without a list as an empty one.
QPair<bool, QJsonArray> Sync::getPlanInfoList() {
    QJsonObject data;
    if (!query(QStringLiteral("getPlanInfoList"), QStringLiteral("PlanGetList"), QJsonObject(), &data))
        return {false, QJsonArray()};
    return {true, data.value(QStringLiteral("planList")).toArray()};
}

// Turns every row into JSON; a caller that needs only a few values does better with
// getPlansListAnswer().
QPair<bool, QJsonArray> Sync::getPlansList() {
    const QPair<bool, PlanListAnswer> answer = getPlansListAnswer();
    return {answer.first, answer.second.list()};
}

QPair<bool, PlanListAnswer> Sync::getPlansListAnswer() {
    QSharedPointer<const Platform::AnswerRecord> record;
    QJsonObject data;
    if (!queryRecord(QStringLiteral("getPlansList"), QStringLiteral("PlanGetList"), withProfile(), &record,
                     &data))
        return {false, PlanListAnswer()};
    // The expected record is used directly. One of another type goes through its JSON form below,
    // and without a record the back end has filled data itself, so both end in the same check of
    // the list.
    if (const auto rows = record.dynamicCast<const PlanListAnswer>())
        return {true, *rows};
    if (record)
        data = record->toJson();
    const QJsonValue list = data.value(QStringLiteral("planList"));
    if (!list.isArray())
        return {false, PlanListAnswer()};
    return {true, PlanListAnswer(list.toArray())};
}

QPair<bool, QJsonObject> Sync::getPlanInfo(const QUuid& id) {
    QJsonObject data;
    // The parameter is "id" in lower case here, but "ID" in getPlanXml(); the two requests are not
    // interchangeable.
    if (!query(QStringLiteral("getPlanInfo"), QStringLiteral("PlanGetInfo"),
               withProfile({{QStringLiteral("id"), id.toString()}}), &data))
        return {false, QJsonObject()};
    const QJsonValue info = data.value(QStringLiteral("planInfo"));
    if (!info.isObject())
        return {false, QJsonObject()};
    return {true, info.toObject()};
}

// Gives one entry per plan in list order: duplicates stay, and a plan without a name adds an empty
// string. A failed query looks the same as having no plans.
QStringList Sync::getPlanNameList() {
    QJsonArray plans;
    if (!queryPlans(QStringLiteral("getPlanNameList"), &plans))
        return QStringList();
    QStringList names;
    for (const QJsonValue& plan : plans)
        names.append(plan.toObject().value(QStringLiteral("Name")).toString());
    return names;
}

QUuid Sync::planIdByName(const QString& name) {
    QJsonArray plans;
    if (!queryPlans(QStringLiteral("planIdByName"), &plans))
        return QUuid();
    for (const QJsonValue& value : plans) {
        const QJsonObject plan = value.toObject();
        // The comparison is exact and case-sensitive, and the first of several plans with the same
        // name wins.
        if (plan.value(QStringLiteral("Name")).toString() == name)
            return QUuid(plan.value(QStringLiteral("ID")).toString());
    }
    return QUuid();
}

QPair<bool, QString> Sync::getPlanXml(const QUuid& id) {
    QJsonObject data;
    if (!query(QStringLiteral("getPlanXml"), QStringLiteral("PlanGetXML"),
               withProfile({{QStringLiteral("ID"), id.toString()}}), &data))
        return {false, QString()};
    const QJsonValue xml = data.value(QStringLiteral("planXML"));
    // Only a value that is not text fails; an empty string is returned as a success.
    if (!xml.isString())
        return {false, QString()};
    return {true, xml.toString()};
}

// When the answer names files, toJson() reads every one of them here; for a single plan,
// getPlansXmlAnswer() with xml() reads just its file.
QPair<bool, QJsonObject> Sync::getPlansXml() {
    const QPair<bool, PlansXmlAnswer> answer = getPlansXmlAnswer();
    return {answer.first, answer.second.toJson()};
}

QPair<bool, PlansXmlAnswer> Sync::getPlansXmlAnswer() {
    QSharedPointer<const Platform::AnswerRecord> record;
    QJsonObject data;
    if (!queryRecord(QStringLiteral("getPlansXml"), QStringLiteral("GetPlansXML"), withProfile(), &record,
                     &data))
        return {false, PlansXmlAnswer()};
    if (const auto files = record.dynamicCast<const PlansXmlAnswer>())
        return {true, *files};
    // The data is taken as it stands, with no check of its shape, so an empty object is a success
    // without plans.
    return {true, PlansXmlAnswer(record ? record->toJson() : data)};
}

QPair<bool, QJsonArray> Sync::getAccountContent(const QUuid& account, const QString& path, bool versions,
                                                QString* error) {
    namespace Content = Format::Content;
    QJsonObject data;
    if (!query(QStringLiteral("getAccountContent"), Content::Name,
               withProfile({{Content::Request::Id, account.toString()},
                            {Content::Request::Path, path},
                            {Content::Request::Versions, versions}}),
               &data, error))
        return {false, QJsonArray()};
    // An answer without a content array fails too, but then *error holds only what the query left
    // in it.
    const QJsonValue content = data.value(Content::Reply::Key);
    if (!content.isArray())
        return {false, QJsonArray()};
    return {true, content.toArray()};
}

} // namespace ZUN::Common::Communication::Commands
