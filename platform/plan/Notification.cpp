/*
 * Compares a plan's report settings and stores them under four keys that writing and reading
 * share.
 */
#include "platform/plan/Notification.h"

#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

namespace ZUN::Info::Plan {

namespace {
const QString Enabled = QStringLiteral("Enabled");
const QString TypeKey = QStringLiteral("Type");
const QString Subject = QStringLiteral("Subject");
const QString DetailedReport = QStringLiteral("GenerateDetailedReport");
} // namespace

// Overwrites any earlier setEnabled, so to keep a kind but switch it off, call setEnabled
// afterwards.
void Notification::setType(Type type) {
    m_type = type;
    m_enabled = type != Off;
}

bool Notification::operator==(const Notification& other) const {
    return m_enabled == other.m_enabled && m_type == other.m_type && m_subject == other.m_subject &&
           m_generateDetailedReport == other.m_generateDetailedReport;
}

void Notification::write(Platform::PlanWriter& writer) const {
    writer.flag(Enabled, m_enabled);
    writer.number(TypeKey, m_type);
    writer.text(Subject, m_subject);
    writer.flag(DetailedReport, m_generateDetailedReport);
}

void Notification::read(const Platform::PlanXmlReader& reader) {
    // Read before Enabled, whose fallback depends on it: Type 2 without Enabled gives an enabled
    // notification, while neither key gives Off and disabled.
    m_type = Type(reader.number(TypeKey, Defaults::NotificationType.missingKey));
    m_enabled = reader.flag(Enabled, m_type != Off);
    // Without the key, the subject already held stays.
    m_subject = reader.text(Subject, m_subject);
    m_generateDetailedReport = reader.flag(DetailedReport, Defaults::GenerateDetailedReport.missingKey);
}

} // namespace ZUN::Info::Plan
