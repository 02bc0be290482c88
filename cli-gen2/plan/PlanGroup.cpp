#include "cli-gen2/plan/PlanGroup.h"

namespace ZUN::CLI {

PlanGroup::PlanGroup(QObject* parent)
    : CommandGroupBase(QStringLiteral("plan"), tr("plan commands"), parent, true) {}

} // namespace ZUN::CLI
