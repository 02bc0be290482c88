/*
 * Holds the steps by which an edit command changes a stored plan: find it, check that it is of the
 * wanted kind, and send the new XML back under the same id. createLookup() starts the search,
 * refusal() judges the plan it found, and create() with setRequest() builds the EditPlan command.
 * Making the command and filling it are separate, so a caller can learn that the service is
 * unavailable before it has a plan to send.
 */
#include "cli-gen2/plan/PlanEdit.h"

#include "cli-gen2/plan/PlanSelection.h"
#include "common/ServiceCall.h"
#include "platform/communication/v2/Plan.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"
#include "platform/product/UserProfiles.h"

#include <memory>

namespace ZUN::CLI::PlanEdit {

namespace V2 = ZUN::Common::Communication::V2;

LoadPlanObject* createLookup(QObject* owner, bool byId, const QString& idText, const QString& nameText) {
    // The name is trimmed here because the lookup compares display names exactly: " Docs " is
    // searched as "Docs".
    if (!byId)
        return new LoadPlanObject(nameText.trimmed(), owner);
    const QUuid id = PlanSelection::parseId(idText.trimmed());
    if (id.isNull()) {
        KOR::KorDebug("").output() << QObject::tr("Invalid format data for ID: ") << idText.trimmed() << "\n";
        return nullptr;
    }
    return new LoadPlanObject(id, owner);
}

V2::Command* create(QObject* owner) {
    V2::Command* command =
        ServiceCall::command(V2::Plan::EditPlan::CommandId, nullptr,
                             ServiceCall::Unavailable{QObject::tr("Communication manager is 0x00"),
                                                      QObject::tr("Communication command not registrated")});
    // With a parent, a command that is never sent is deleted together with its owner.
    command->setParent(owner);
    return command;
}

void setRequest(V2::Command* command, const QUuid& planId, const QByteArray& planXml) {
    auto request = QSharedPointer<V2::Plan::EditPlan::Request>::create();
    request->setPlanId(planId);
    request->setData(planXml);
    request->setUserProfile(ZUN::INFO::UserProfiles::currentName());
    command->setRequest(request);
}

Refusal refusal(const ZUN::Info::Plan::PlanObject& plan, int subtype) {
    const bool backup = subtype == ZUN::Info::Plan::Base::BackupSubType;
    // The factory returns a raw pointer that this function must free; null stands for XML that
    // gives no plan, and has to be ruled out before type() is read.
    const std::unique_ptr<ZUN::Info::Plan::Base> stored(
        ZUN::Info::Plan::Factory::create(QString::fromUtf8(plan.planXml())));
    if (!stored)
        return {Refusal::Unreadable,
                QObject::tr("The stored plan \"%1\" cannot be read; nothing was changed.\n")
                    .arg(plan.displayName())};
    // Both parts must match: a file restore plan checked against BackupSubType gives OtherKind
    // with the backup text.
    if (stored->type() != ZUN::Info::Plan::Base::FileType || stored->subtype() != subtype)
        return {Refusal::OtherKind,
                (backup ? QObject::tr("The plan \"%1\" is not a file backup plan; nothing was changed.\n")
                        : QObject::tr("The plan \"%1\" is not a file restore plan; nothing was changed.\n"))
                    .arg(plan.displayName())};
    return {};
}

} // namespace ZUN::CLI::PlanEdit
