/*
 * Holds the steps commands share around a run: confirmation, account lookup, finding the plan to
 * edit, and reporting failure. Editing is asynchronous: lookUpPlanToEdit() stores a callback, and
 * onPlanToEditFound() calls it only after the plan passes its checks.
 */
#include "cli-gen2/plan/CommandPlanBase.h"

#include "cli-gen2/plan/PlanEdit.h"
#include "cli-gen2/plan/PlanSelection.h"

namespace ZUN::CLI {

bool CommandPlanBase::confirmed(const QString& text) {
    if (isSet(m_confirmOption))
        return true;
    emit error(text);
    return false;
}

bool CommandPlanBase::resolveAccount() {
    if (!loadConnectionInfo() || m_storageId.isNull()) {
        emit error(QString());
        return false;
    }
    return !runEnded();
}

int CommandPlanBase::lookUpPlanToEdit(int subtype, std::function<void()> found) {
    LoadPlanObject* lookup =
        PlanEdit::createLookup(this, isSet(m_idOption), value(m_idOption), value(m_nameOption));
    if (!lookup)
        return ProcessInvalidOptions;
    // Stored before exec(), because onPlanToEditFound() reads both when the lookup finishes.
    m_editSubtype = subtype;
    m_planFound = std::move(found);
    connect(lookup, &LoadPlanObject::finished, this, &CommandPlanBase::onPlanToEditFound);
    return lookup->exec() ? ProcessStarted : ProcessFailed;
}

void CommandPlanBase::onPlanToEditFound() {
    const auto plan = PlanSelection::foundPlan(sender(), this);
    if (!plan)
        return;
    // Asked only now, so that the message can name the plan found.
    if (!isSet(m_confirmOption)) {
        emit error(tr("Please confirm edit plan: ") + plan->displayName() + QStringLiteral(".\n"));
        return;
    }
    // The lookup finds plans of every kind: a plan of another kind read as this one would go back
    // to the service changed into something else.
    const PlanEdit::Refusal refusal = PlanEdit::refusal(*plan, m_editSubtype);
    if (refusal.kind == PlanEdit::Refusal::Unreadable) {
        emit error(refusal.text);
        return;
    }
    if (refusal.kind == PlanEdit::Refusal::OtherKind) {
        emit refused(refusal.text);
        return;
    }
    // Set before the callback runs, so it can rely on both.
    m_planId = plan->id();
    m_planXml = plan->planXml();
    m_planFound();
}

bool CommandPlanBase::queryFailed() {
    m_queryFailed = true;
    return false;
}

// A failed query goes out as an error, a plain rejection of the input as refused.
void CommandPlanBase::refuse(const QString& text) {
    if (m_queryFailed)
        emit error(text);
    else
        emit refused(text);
}

} // namespace ZUN::CLI
