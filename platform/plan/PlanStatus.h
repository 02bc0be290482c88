/*
 * Wraps a plan's status number in a small value type that can be compared.
 */
#pragma once

#include <QString>

namespace ZUN::Info::Plan {

// Whether the service is running a plan now.
class PlanStatus {
public:
    enum Value : int { Unknown = 0, Running = 1, Stopped = 2 };

    // Keeps a number outside the enum as it is, and value() gives it back unchanged.
    PlanStatus(int value = Unknown)
        : m_value(value) {}

    int value() const { return m_value; }
    QString toString() const;

    bool operator==(const PlanStatus& other) const { return m_value == other.m_value; }
    bool operator!=(const PlanStatus& other) const { return m_value != other.m_value; }

private:
    int m_value;
};

} // namespace ZUN::Info::Plan
