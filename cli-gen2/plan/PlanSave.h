#pragma once

#include "common/ServiceCall.h"
#include "platform/communication/ICommand.h"

#include <QObject>
#include <QString>

namespace ZUN::CLI {

// The classic "CommonPlanEdit" request by which the create commands hand a new plan to the
// service, and the reading of its answer.
namespace PlanSave {

// Makes the command with the plan as its parameters. Throws the text to report when it cannot:
// "Communication manager is 0x00", or an empty text once `noCommandText` has been printed.
ZUN::Common::Communication::ICommand* create(const QString& planXml, const QString& planId,
                                             const QString& noCommandText);

// Sends the plan; the outcome comes to `slot` of `receiver`, which owns the command meanwhile.
// Throws what create() throws.
template <class Receiver>
void send(const QString& planXml, const QString& planId, const QString& noCommandText, Receiver* receiver,
          void (Receiver::*slot)()) {
    ServiceCall::send(create(planXml, planId, noCommandText), receiver, slot, Qt::AutoConnection);
}

// Reads the answer of the command that `sender` is and releases it. Empty when the service took
// the plan; otherwise the service's own text, or the text of an answer that cannot be read.
QString failureOf(QObject* sender);

} // namespace PlanSave

} // namespace ZUN::CLI
