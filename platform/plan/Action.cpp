/*
 * Stores an action's switch and command line in a plan and reads them back under the same two
 * names.
 */
#include "platform/plan/Action.h"

#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

namespace ZUN::Info::Plan {

namespace {
const QString Enabled = QStringLiteral("Enabled");
const QString Program = QStringLiteral("Program");
} // namespace

void Action::write(Platform::PlanWriter& writer) const {
    writer.flag(Enabled, m_enabled);
    writer.text(Program, m_program);
}

void Action::read(const Platform::PlanXmlReader& reader) {
    // The current values are passed as the fallbacks.
    m_enabled = reader.flag(Enabled, m_enabled);
    m_program = reader.text(Program, m_program);
}

} // namespace ZUN::Info::Plan
