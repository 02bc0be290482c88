#include "cli-gen2/plan/LoadPlanObject.h"

#include "common/ServiceCall.h"
#include "platform/communication/v2/Plan.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

namespace V2 = ZUN::Common::Communication::V2;

LoadPlanObject::LoadPlanObject(const QVariant& value, Type type, QObject* parent)
    : QObject(parent)
    , m_value(value)
    , m_type(type) {}

LoadPlanObject::LoadPlanObject(const QString& name, QObject* parent)
    : LoadPlanObject(QVariant(name), ByName, parent) {}

LoadPlanObject::LoadPlanObject(const QUuid& id, QObject* parent)
    : LoadPlanObject(QVariant::fromValue(id), ById, parent) {}

bool LoadPlanObject::exec() {
    // The service need send no plan but those that can match.
    auto request = QSharedPointer<V2::Plan::GetPlanList::Request>::create();
    if (m_type == ById)
        request->setPlanId(m_value.toUuid());
    else
        request->setName(m_value.toString());
    try {
        ServiceCall::send(V2::Plan::GetPlanList::CommandId, request, this,
                          &LoadPlanObject::onGetPlanListResult);
        return true;
    } catch (const QString& failure) {
        KOR::KorDebug("").output() << failure;
        return false;
    }
}

// A resend that cannot go out ends the search, so that the owner ends the run instead of waiting
// for an answer that will never come.
void LoadPlanObject::resend() {
    if (!exec())
        emit finished();
}

void LoadPlanObject::onGetPlanListResult() {
    V2::Command* command = ServiceCall::takeReply(sender());
    if (!command)
        return;
    try {
        // The lookup prints every reason itself, the need-retry notice too.
        if (!ServiceCall::succeeded(command, this, &LoadPlanObject::resend, ServiceCall::RetryNotice::Console,
                                    tr("Internal error.\n")))
            return;
        const auto response = command->response().dynamicCast<V2::Plan::GetPlanList::Response>();
        if (!response)
            throw tr("Internal error: invalid command response format");
        pick(response->planList());
    } catch (const QString& failure) {
        KOR::KorDebug("").output() << failure;
    }
    emit finished();
}

// The first plan that matches is taken; for a name, only when no later plan carries it too.
void LoadPlanObject::pick(const QList<QSharedPointer<ZUN::Info::Plan::PlanObject>>& plans) {
    if (m_type == ById) {
        const QUuid id = m_value.toUuid();
        for (const auto& plan : plans) {
            if (plan && plan->id() == id) {
                m_planObject = plan;
                return;
            }
        }
        throw tr("Unknown plan ID: ") + id.toString() + QStringLiteral("\n");
    }
    const QString name = m_value.toString();
    for (int i = 0; i < plans.size(); ++i) {
        if (!plans.at(i) || plans.at(i)->displayName() != name)
            continue;
        for (int j = i + 1; j < plans.size(); ++j) {
            if (plans.at(j) && plans.at(j)->displayName() == name) {
                m_sameNames = true;
                throw tr("We have two or more plans with the same names. Please use the plan id.\n");
            }
        }
        m_planObject = plans.at(i);
        return;
    }
    throw tr("Unknown plan name: ") + name + QStringLiteral(".\n");
}

} // namespace ZUN::CLI
