#pragma once

#include <QString>

namespace Platform {
class PlanWriter;
class PlanXmlReader;
} // namespace Platform

namespace ZUN::Info::Plan {

// A program the service runs around a backup. The program is the whole command line: the quoted
// program path followed by its arguments.
class Action {
public:
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    QString program() const { return m_program; }
    void setProgram(const QString& commandLine) { m_program = commandLine; }

    bool operator==(const Action& other) const {
        return m_enabled == other.m_enabled && m_program == other.m_program;
    }
    bool operator!=(const Action& other) const { return !(*this == other); }

    void write(Platform::PlanWriter& writer) const;
    void read(const Platform::PlanXmlReader& reader);

private:
    bool m_enabled = false;
    QString m_program;
};

} // namespace ZUN::Info::Plan
