/*
 * Answers the plan commands of both generations, and the account queries, by turning a request's
 * fields into calls of the stores and of PlanRuns, and their results into replies. The handlers
 * keep no state of their own: the plan handlers reach the shared stores through the ServiceParts
 * they are handed. A request that cannot be met leaves as a thrown ServiceError. The registration
 * at the end ties classic handlers to command names and second-generation ones to command ids, and
 * must run before a command can reach them.
 */
#include "definitions/ClassicCommands.h"
#include "platform/communication/v2/Connection.h"
#include "platform/communication/v2/Plan.h"
#include "platform/plan/Base.h"
#include "platform/service/AccountStore.h"
#include "platform/service/PlanRuns.h"
#include "platform/service/PlanStore.h"
#include "platform/service/Service.h"

#include <QJsonArray>

namespace Platform {

namespace {

namespace Format = ZUN::Common::Communication::Commands::Format;
namespace V2 = ZUN::Common::Communication::V2;
using ZUN::Info::Plan::PlanObject;

// A missing key, a value that is not a string, malformed text and the all-zero id all give a null
// QUuid, so one test refuses them, and no handler passes on a null id as one the request named.
QUuid planIdFrom(const QJsonObject& params, const QString& key) {
    const QJsonValue value = params.value(key);
    const QUuid id(value.toString());
    if (id.isNull())
        throw ServiceError{QStringLiteral("The plan id is not valid: ") + value.toString()};
    return id;
}

QJsonObject planList(ServiceParts& parts, const QJsonObject&) {
    QJsonArray list;
    for (const QJsonObject& info : parts.plans().infoList(false))
        list.append(info);
    return QJsonObject{{Format::Plan::GetList::Reply::Key, list}};
}

QJsonObject commonPlanEdit(ServiceParts& parts, const QJsonObject& params) {
    namespace Key = Format::Plan::Update::Request;
    const QString xml = params.value(Key::XML).toString();
    // Only the test trims: the XML is handed to the store exactly as it was received.
    if (xml.trimmed().isEmpty())
        throw ServiceError{QStringLiteral("The request holds no plan XML")};
    // An absent id goes on as a null one, but an id that is present and malformed is refused, so a
    // mistyped id is not taken for a plan without one.
    const QUuid id = params.contains(Key::ID) ? planIdFrom(params, Key::ID) : QUuid();
    const QUuid saved = parts.plans().save(xml, id, params.value(Key::Profile).toString(),
                                           PlanStore::SaveMode::CreateOrReplace);
    // The reply carries the id that save() answered, which is how a program that sent none learns
    // it.
    return QJsonObject{{Key::ID, PlanStore::idText(saved)}};
}

QJsonObject planXml(ServiceParts& parts, const QJsonObject& params) {
    const QUuid id = planIdFrom(params, Format::Plan::GetXML::Request::ID);
    QString xml;
    if (!parts.plans().readXml(id, &xml))
        throw ServiceError{QStringLiteral("Unknown plan ID: ") + PlanStore::idText(id)};
    // Here `xml` has been filled by readXml(); a plan that is not found has already left as an
    // exception.
    return QJsonObject{{Format::Plan::GetXML::Reply::Key, xml}};
}

// Every plan's XML by its braced, lower-case id.
QJsonObject plansXml(ServiceParts& parts, const QJsonObject&) {
    // The map itself is the reply, with no key around it as the other classic reads have.
    return parts.plans().xmlByIdText();
}

QJsonObject planInfo(ServiceParts& parts, const QJsonObject& params) {
    const QUuid id = planIdFrom(params, Format::Plan::GetInfo::Request::Id);
    QJsonObject info;
    if (!parts.plans().info(id, &info, false))
        throw ServiceError{QStringLiteral("Unknown plan ID: ") + PlanStore::idText(id)};
    return QJsonObject{{Format::Plan::GetInfo::Reply::Key, info}};
}

QJsonObject planRemove(ServiceParts& parts, const QJsonObject& params) {
    parts.plans().remove(planIdFrom(params, Format::Plan::Remove::Request::ID));
    return QJsonObject();
}

QJsonObject planStart(ServiceParts& parts, const QJsonObject& params) {
    namespace Key = Format::Plan::ExecuteStart::Request;
    // An absent flag counts as false. One of another type, such as 1 or "true", is refused,
    // because toBool() would turn it into false and a run asked for as full would start as one
    // that is not.
    const QJsonValue full = params.value(Key::ForceFull);
    if (!full.isUndefined() && !full.isBool())
        throw ServiceError{QStringLiteral("The full-backup flag must be true or false")};
    QString refusal;
    if (!PlanRuns::start(parts, planIdFrom(params, Key::ID), full.toBool(), &refusal))
        throw ServiceError{refusal};
    return QJsonObject();
}

QJsonObject planStop(ServiceParts& parts, const QJsonObject& params) {
    QString refusal;
    if (!PlanRuns::stop(parts, planIdFrom(params, Format::Plan::ExecuteStop::Request::ID), &refusal))
        throw ServiceError{refusal};
    return QJsonObject();
}

// Second generation.

// The answer of the second-generation lists: the given plans of the subtype, or all for 0. It goes
// to the program as the record itself: written as JSON and read back, a list of many plans would
// cost the program far more than finding them.
using PlanListRecord = QSharedPointer<V2::Command::Response>;
// Each plan kept is copied into a shared pointer of its own, so the record stays valid after
// `plans` is gone.
PlanListRecord planListRecord(const QList<PlanObject>& plans, int subtype) {
    using Response = V2::Plan::GetPlanList::Response;
    QList<Response::PlanObjectPtr> list;
    // The size is an upper bound, since the filter can only shorten the list.
    list.reserve(plans.size());
    for (const PlanObject& plan : plans) {
        // With 0 the first test lets every plan through; with any other number a plan must have
        // exactly that subtype.
        if (subtype == 0 || plan.type().subtype() == subtype)
            list.append(Response::PlanObjectPtr::create(plan));
    }
    const auto response = QSharedPointer<Response>::create();
    response->setPlanList(list);
    return response;
}

PlanListRecord plansOfKind(ServiceParts& parts, int subtype) {
    return planListRecord(parts.plans().list(), subtype);
}

// The whole list, or the plans of the name or the id the request narrows it to.
PlanListRecord narrowedPlanList(ServiceParts& parts, const QJsonObject& fields) {
    // The id is looked at first, so a request with both an id and a name is answered by the id
    // alone.
    if (fields.contains(V2::Plan::Field::PlanId)) {
        PlanObject plan;
        // An unknown id gives an empty list, not an error as in planXml(); a malformed one still
        // throws in planIdFrom().
        if (!parts.plans().find(planIdFrom(fields, V2::Plan::Field::PlanId), &plan))
            return planListRecord({}, 0);
        // The subtype is 0 because the plan is wanted whatever its kind.
        return planListRecord({plan}, 0);
    }
    // The key's presence decides, not its text: an empty name is still looked up as a name and
    // does not give the whole list.
    if (fields.contains(V2::Plan::Field::Name))
        return planListRecord(parts.plans().listNamed(fields.value(V2::Plan::Field::Name).toString()), 0);
    return plansOfKind(parts, 0);
}

QJsonObject editPlan(ServiceParts& parts, const QJsonObject& fields) {
    const QUuid id = planIdFrom(fields, V2::Plan::Field::PlanId);
    const QString xml = fields.value(V2::Plan::Field::Data).toString();
    if (xml.trimmed().isEmpty())
        throw ServiceError{QStringLiteral("The request holds no plan XML")};
    // Unlike commonPlanEdit(), this command requires an id and asks the store for ReplaceOnly.
    parts.plans().save(xml, id, fields.value(V2::Plan::Field::UserProfile).toString(),
                       PlanStore::SaveMode::ReplaceOnly);
    return QJsonObject();
}

QJsonObject startPlan(ServiceParts& parts, const QJsonObject& fields) {
    QString refusal;
    // A missing flag reads as false. The id is checked before start() is entered, so a malformed
    // one never reaches PlanRuns.
    if (!PlanRuns::start(parts, planIdFrom(fields, V2::Plan::Field::PlanId),
                         fields.value(V2::Plan::Field::IsFull).toBool(), &refusal))
        throw ServiceError{refusal};
    return QJsonObject();
}

QJsonObject stopPlan(ServiceParts& parts, const QJsonObject& fields) {
    QString refusal;
    if (!PlanRuns::stop(parts, planIdFrom(fields, V2::Plan::Field::PlanId), &refusal))
        throw ServiceError{refusal};
    return QJsonObject();
}

QJsonObject removePlan(ServiceParts& parts, const QJsonObject& fields) {
    parts.plans().remove(planIdFrom(fields, V2::Plan::Field::PlanId));
    return QJsonObject();
}

// The second-generation account records: each stored account's id, display name and type.
using ZUN::Info::Storage::Connection;

// The accounts come from static calls of AccountStore, so the two account handlers take no
// ServiceParts and are registered without withParts.
QJsonObject getConnection(const QJsonObject&) {
    QList<Connection> connections;
    for (const QJsonValue& account : AccountStore::list())
        connections.append(Connection::fromJson(account.toObject()));
    V2::GetConnection::Response response;
    response.setConnections(connections);
    return response.toJson();
}

QJsonObject getConnectionById(const QJsonObject& fields) {
    const QString text = fields.value(V2::ConnectionField::ConnectionId).toString();
    // The parsed id serves only for this test and the message below; find() gets the text as the
    // request spelled it.
    if (QUuid(text).isNull())
        throw ServiceError{QStringLiteral("The account id is not valid: ") + text};
    const QJsonObject account = AccountStore::find(text);
    // An empty object is how an account that was not found shows.
    if (account.isEmpty())
        throw ServiceError{QStringLiteral("Unknown account ID: ") + QUuid(text).toString()};
    return QJsonObject{{V2::ConnectionField::ConnectionInfo, Connection::fromJson(account).toJson()}};
}

} // namespace

// Plans: stored, listed, edited, run and stopped (PlanStore, PlanRuns); and the storage-account
// queries that the plan commands make.
void registerPlanHandlers(Service& service) {
    // The closures below capture the object this reference names, not the local name, so they
    // remain usable after this function returns, for as long as the service's parts live.
    ServiceParts& parts = service.parts();
    // A handler, handed the service's parts.
    const auto withParts = [&parts](auto handler) {
        // The handler is captured by value because the parameter ends with this call. The return
        // type follows the handler's, so the same adapter serves those that answer JSON and those
        // that answer a record.
        return [&parts, handler](const QJsonObject& request) { return handler(parts, request); };
    };
    service.addClassic(Format::Plan::GetList::Name, withParts(planList));
    // A program in this process reads the list's rows, and the plan files of every plan's XML,
    // as they are.
    service.addClassicRecord(Format::Plan::GetList::Name, [&parts](const QJsonObject&) {
        // The conversion to the base pointer is spelled out because a lambda's return type is
        // deduced from this expression.
        return QSharedPointer<const AnswerRecord>(
            QSharedPointer<const ZUN::Common::Communication::PlanListAnswer>::create(
                parts.plans().classicRows()));
    });
    // The name is registered a second time below with plansXml(), which answers the same command
    // as JSON.
    service.addClassicRecord(Format::Plan::GetPlansXML::Name, [&parts](const QJsonObject&) {
        return QSharedPointer<const AnswerRecord>(
            QSharedPointer<const ZUN::Common::Communication::PlansXmlAnswer>::create(
                parts.plans().xmlFiles()));
    });
    service.addClassic(Format::Plan::Update::Name, withParts(commonPlanEdit));
    service.addClassic(Format::Plan::GetXML::Name, withParts(planXml));
    service.addClassic(Format::Plan::GetPlansXML::Name, withParts(plansXml));
    service.addClassic(Format::Plan::GetInfo::Name, withParts(planInfo));
    service.addClassic(Format::Plan::Remove::Name, withParts(planRemove));
    service.addClassic(Format::Plan::ExecuteStart::Name, withParts(planStart));
    service.addClassic(Format::Plan::ExecuteStop::Name, withParts(planStop));

    using namespace V2::Plan;
    service.addSecondGenerationRecord(GetPlanList::CommandId, withParts(narrowedPlanList));
    // plansOfKind() takes a subtype where withParts would pass the request, so a lambda supplies
    // it; the request's fields are ignored and cannot narrow this list or the next.
    service.addSecondGenerationRecord(GetBackupPlanList::CommandId, [&parts](const QJsonObject&) {
        return plansOfKind(parts, ZUN::Info::Plan::Base::BackupSubType);
    });
    service.addSecondGenerationRecord(GetRestorePlanList::CommandId, [&parts](const QJsonObject&) {
        return plansOfKind(parts, ZUN::Info::Plan::Base::RestoreSubType);
    });
    service.addSecondGeneration(EditPlan::CommandId, withParts(editPlan));
    service.addSecondGeneration(StartPlan::CommandId, withParts(startPlan));
    service.addSecondGeneration(StopPlan::CommandId, withParts(stopPlan));
    service.addSecondGeneration(RemovePlan::CommandId, withParts(removePlan));
    service.addSecondGeneration(V2::GetConnection::CommandId, getConnection);
    service.addSecondGeneration(V2::GetConnectionById::CommandId, getConnectionById);
}

} // namespace Platform
