/*
 * Adds one flag to Action and carries it through comparison, writing and reading along with the
 * base's own fields.
 */
#pragma once

#include "platform/plan/PlanDefaults.h"
#include "platform/plan/Action.h"

namespace ZUN::Info::Plan {

// The program run after a backup, optionally also after a failed one.
class PostAction : public Action {
public:
    bool runOnBackupFailure() const { return m_runOnBackupFailure; }
    void setRunOnBackupFailure(bool run) { m_runOnBackupFailure = run; }

    bool operator==(const PostAction& other) const {
        return Action::operator==(other) && m_runOnBackupFailure == other.m_runOnBackupFailure;
    }
    bool operator!=(const PostAction& other) const { return !(*this == other); }

    void write(Platform::PlanWriter& writer) const;
    void read(const Platform::PlanXmlReader& reader);

private:
    // Starts from newPlan, while read() falls back to missingKey, so a new action and a loaded one
    // may differ.
    bool m_runOnBackupFailure = Defaults::PostActionRunsOnBackupFailure.newPlan;
};

} // namespace ZUN::Info::Plan
