#pragma once

#include "common/ServiceCall.h"

#include <QString>

namespace ZUN::Info::Plan {
class Base;
}

// Hands a plan to the service with CommonPlanEdit, which creates it or replaces the stored plan of
// the same id, waits for the answer and prints the outcome. The commands that send a plan name
// a missing manager and an unregistered request each in their own words.
class PlanEditRequest {
public:
    using Texts = ZUN::CLI::ServiceCall::Unavailable;

    // True when the service stored the plan ("Success" printed); false after printing why not.
    static bool send(const ZUN::Info::Plan::Base& plan, const Texts& texts);
    // The same without the success line, for a command that goes on and reports later.
    static bool save(const ZUN::Info::Plan::Base& plan, const Texts& texts);
};
