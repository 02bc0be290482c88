#pragma once

#include "platform/plan/PlanDefaults.h"

#include <QString>

namespace Platform {
class PlanWriter;
class PlanXmlReader;
} // namespace Platform

namespace ZUN::Info::Plan {

// When the service mails a report about a plan's run, under which subject, and whether the report
// lists every file. Choosing a kind switches the notification on or off with it; a new plan
// reports the runs that fail.
class Notification {
public:
    enum Type : int { Off = 0, On = 1, ErrorOnly = 2 };

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    Type type() const { return m_type; }
    void setType(Type type);

    QString subject() const { return m_subject; }
    void setSubject(const QString& subject) { m_subject = subject; }

    bool generateDetailedReport() const { return m_generateDetailedReport; }
    void setGenerateDetailedReport(bool detailed) { m_generateDetailedReport = detailed; }

    bool operator==(const Notification& other) const;
    bool operator!=(const Notification& other) const { return !(*this == other); }

    void write(Platform::PlanWriter& writer) const;
    void read(const Platform::PlanXmlReader& reader);

private:
    Type m_type = Type(Defaults::NotificationType.newPlan);
    bool m_enabled = m_type != Off;
    QString m_subject;
    bool m_generateDetailedReport = Defaults::GenerateDetailedReport.newPlan;
};

} // namespace ZUN::Info::Plan
