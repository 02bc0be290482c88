/*
 * Has the factory build a plan from the XML, then returns the JSON which that plan gives.
 */
#include "platform/plan/PlanToJson.h"

#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"

#include <QScopedPointer>

namespace ZUN::Info::Plan {

QJsonObject PlanToJson::toJson(const QString& xml) {
    const QScopedPointer<Base> plan(Factory::create(xml));
    return plan ? plan->toJson() : QJsonObject();
}

} // namespace ZUN::Info::Plan
