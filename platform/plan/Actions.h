/*
 * Holds the two actions as one value that is compared, written and read as a whole.
 */
#pragma once

#include "platform/plan/PostAction.h"
#include "platform/plan/PreAction.h"

namespace ZUN::Info::Plan {

// The programs a backup plan runs before and after each backup.
class Actions {
public:
    // The non-const overload hands out the member itself, so a change through it alters this
    // object; the reference is valid only as long as the object lives.
    PreAction& pre() { return m_pre; }
    const PreAction& pre() const { return m_pre; }
    PostAction& post() { return m_post; }
    const PostAction& post() const { return m_post; }

    bool operator==(const Actions& other) const { return m_pre == other.m_pre && m_post == other.m_post; }
    bool operator!=(const Actions& other) const { return !(*this == other); }

    void write(Platform::PlanWriter& writer) const;
    void read(const Platform::PlanXmlReader& reader);

private:
    PreAction m_pre;
    PostAction m_post;
};

} // namespace ZUN::Info::Plan
