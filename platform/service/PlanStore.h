#pragma once

#include "platform/communication/PlanListAnswer.h"
#include "platform/communication/PlansXmlAnswer.h"
#include "platform/plan/Base.h"
#include "platform/plan/PlanObject.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace Platform {

class NotificationPoster;
class StateStore;

// The service's plans: the plan XML in plans/{lower-case braced id}.zun, and its record in the
// state (service/state.json, "plans" by the same id text) with the status, the last run's result
// and figures, a running run and the history of sessions. The file and the record change together
// under the state's lock, and a change lands whole (StateStore::update with its completion step): a request
// that is refused leaves both as they were, whatever failed. The folder decides which plans exist: a plan
// file without a record is a plan that never ran, so a test can place plan files alone; a record without its
// file is ignored.
//
// Refusals are thrown as ServiceError with the reason; a state file that cannot be read refuses
// every request that reads the plans. Reads only read: the runs' workers
// (PlanRuns) record their ends themselves.
//
// A store is handed the state it keeps the records in and the queue it posts a change's
// notifications to; both outlive it.
class PlanStore {
public:
    PlanStore(StateStore& state, NotificationPoster& notifications)
        : m_state(state)
        , m_notifications(notifications) {}

    static QString idText(const QUuid& id);
    static QString fileFor(const QUuid& id);

    // Every stored plan, oldest first.
    QList<ZUN::Info::Plan::PlanObject> list() const;
    // The stored plans of this name, oldest first; only their records are read.
    QList<ZUN::Info::Plan::PlanObject> listNamed(const QString& name) const;
    // False when no such plan is stored.
    bool find(const QUuid& id, ZUN::Info::Plan::PlanObject* plan = nullptr) const;
    // The stored XML; false when no such plan is stored.
    bool readXml(const QUuid& id, QString* xml) const;

    enum class SaveMode { CreateOrReplace, ReplaceOnly };
    // Stores the plan the XML describes and returns its id. A null `id` takes the XML's own; a
    // given one must be the XML's. Refused, with the stored plan left as it was, when the XML does
    // not read as a plan, names another plan, has no name, or (ReplaceOnly) the plan is unknown.
    QUuid save(const QString& xml, const QUuid& id, const QString& profile, SaveMode mode);
    // One plan of saveAll(): the plan, stored under its own id, with its XML (its toXml()) and the
    // profile it is stored for.
    struct Saving {
        const ZUN::Info::Plan::Base* plan;
        QString xml;
        QString profile;
    };
    // Stores the plans as save() with CreateOrReplace stores each, in one update of the state a
    // batch of a few hundred plans (each plan's file and record change under the lock, and the
    // state is written once a batch), with one write of the summaries, one transaction of the plan
    // names and one post of the notifications: an import of many plans. Answers each plan's
    // refusal in their order, empty where it was stored: each plan is refused or stored, as it
    // then stands. A plan whose id an earlier one of the list has is refused with the id. A state
    // that cannot be read, locked or written refuses every plan of the batch that had no refusal
    // of its own, with the reason, and leaves their files as they were.
    QStringList saveAll(const QList<Saving>& plans);
    // Removes the plan's file and record; a running run ends with it. A file that cannot be removed
    // leaves the record as it was.
    void remove(const QUuid& id);

    // The plan-information objects of the classic lists, oldest first: the keys of
    // PlanObject::toJson (without "PlanXML" unless asked for), plus "LastUploadedSize",
    // "ForceFullSupported" and "Profile".
    QList<QJsonObject> infoList(bool withXml) const;
    // The rows of the classic list, oldest first: each plan's entry of list() with the figures
    // infoList() adds; their information objects are those of infoList(false).
    QVector<ZUN::Common::Communication::PlanListAnswer::Row> classicRows() const;
    // Every stored plan's XML as text, by its id in the form idText() gives.
    QJsonObject xmlByIdText() const;
    // The files of xmlByIdText(), by the same keys in their order, each read when asked for.
    QVector<ZUN::Common::Communication::PlansXmlAnswer::File> xmlFiles() const;
    // One plan's information object; false when no such plan is stored.
    bool info(const QUuid& id, QJsonObject* info, bool withXml) const;

    // The record in the state of a plan, for PlanRuns.
    static QJsonObject record(const QJsonObject& state, const QUuid& id);
    static void setRecord(QJsonObject& state, const QUuid& id, const QJsonObject& record);

private:
    StateStore& m_state;
    NotificationPoster& m_notifications;
};

} // namespace Platform
