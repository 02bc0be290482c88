#pragma once

namespace ZUN::Info::Plan {
class Base;
}

// Hands a plan to the service with "CommonPlanEdit", the way the restore plan commands and
// changeplanstate save: the plan's XML, its id and the user's profile.
namespace ParseCommand::PlanUpdate {

// True when the service stored the plan; otherwise the reason is printed and the run failed. A
// plan without an XML form is never sent, so the service cannot replace a plan with nothing.
bool send(const ZUN::Info::Plan::Base& plan);

} // namespace ParseCommand::PlanUpdate
