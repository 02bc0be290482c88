#pragma once

#include "platform/plan/PlanDefaults.h"
#include "platform/plan/Action.h"

namespace ZUN::Info::Plan {

// The program run before a backup; when it fails the plan may be left unrun.
class PreAction : public Action {
public:
    bool terminateOnFailure() const { return m_terminateOnFailure; }
    void setTerminateOnFailure(bool terminate) { m_terminateOnFailure = terminate; }

    bool operator==(const PreAction& other) const {
        return Action::operator==(other) && m_terminateOnFailure == other.m_terminateOnFailure;
    }
    bool operator!=(const PreAction& other) const { return !(*this == other); }

    void write(Platform::PlanWriter& writer) const;
    void read(const Platform::PlanXmlReader& reader);

private:
    bool m_terminateOnFailure = Defaults::PreActionTerminatesOnFailure.newPlan;
};

} // namespace ZUN::Info::Plan
