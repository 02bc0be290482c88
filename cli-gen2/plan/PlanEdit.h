#pragma once

#include "cli-gen2/plan/LoadPlanObject.h"
#include "common/ServiceCall.h"
#include "platform/communication/V2Command.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUuid>

namespace ZUN::CLI {

// What edit_backup and edit_restore share: the lookup of the plan they change, and the
// second-generation EditPlan request that sends it back.
namespace PlanEdit {

// The lookup of --id (which wins when both are given) or --name, a child of `owner`. Null when
// the id text is no id, after printing so.
LoadPlanObject* createLookup(QObject* owner, bool byId, const QString& idText, const QString& nameText);

// Makes the EditPlan command, owned by `owner`; the plan is given to it when it is sent. Throws
// "Communication manager is 0x00" or "Communication command not registrated".
ZUN::Common::Communication::V2::Command* create(QObject* owner);

// Gives the command made by create() its request for the plan.
void setRequest(ZUN::Common::Communication::V2::Command* command, const QUuid& planId,
                const QByteArray& planXml);

// Sends the changed plan through the command made by create(); the outcome comes queued to `slot`
// of `receiver`.
template <class Receiver>
void send(ZUN::Common::Communication::V2::Command* command, const QUuid& planId, const QByteArray& planXml,
          Receiver* receiver, void (Receiver::*slot)()) {
    setRequest(command, planId, planXml);
    ServiceCall::send(command, receiver, slot);
}

// Makes the command and sends the changed plan; throws what create() throws.
template <class Receiver>
void send(const QUuid& planId, const QByteArray& planXml, Receiver* receiver, void (Receiver::*slot)()) {
    send(create(receiver), planId, planXml, receiver, slot);
}

// Why the stored plan cannot be edited as a plan of the wanted kind (type 0 and the given
// subtype): its XML does not read, or it is a plan of another kind.
struct Refusal {
    enum Kind { None, Unreadable, OtherKind };
    Kind kind = None;
    QString text;
};
Refusal refusal(const ZUN::Info::Plan::PlanObject& plan, int subtype);

} // namespace PlanEdit

} // namespace ZUN::CLI
