#pragma once

#include <QString>

namespace ZUN::Info::Plan {

// The kind of a plan in the service's plan list: its type (0 file, 1 disk image, 2 system full
// file, 3 unknown) and subtype (1 backup, 2 restore, 3 sync, 4 purge), as in the plan itself.
class PlanType {
public:
    PlanType(int type = 3, int subtype = 0)
        : m_type(type)
        , m_subtype(subtype) {}

    int type() const { return m_type; }
    int subtype() const { return m_subtype; }
    bool isBackup() const { return m_subtype == 1; }
    bool isRestore() const { return m_subtype == 2; }
    // For example "File Backup" or "Disk Image Restore".
    QString toString() const;

    bool operator==(const PlanType& other) const {
        return m_type == other.m_type && m_subtype == other.m_subtype;
    }
    bool operator!=(const PlanType& other) const { return !(*this == other); }

private:
    int m_type;
    int m_subtype;
};

} // namespace ZUN::Info::Plan
