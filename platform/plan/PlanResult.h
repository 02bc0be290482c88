#pragma once

#include <QString>

namespace ZUN::Info::Plan {

// The outcome of a plan's run as the service records it in the plan list and the session history.
// A plan that never ran has the result Unknown, whose word is "Unknown"; so has any code the
// model does not know.
class PlanResult {
public:
    enum Value : int { Unknown = 0, Success = 1, Warning = 2, Failed = 3, Interrupted = 4, Running = 5 };

    PlanResult(int code = Unknown)
        : m_code(code) {}

    int code() const { return m_code; }
    // A short word for lists and JSON output.
    QString toString() const;
    // A phrase for reports.
    QString displayName() const;

    bool operator==(const PlanResult& other) const { return m_code == other.m_code; }
    bool operator!=(const PlanResult& other) const { return m_code != other.m_code; }

private:
    int m_code;
};

} // namespace ZUN::Info::Plan
