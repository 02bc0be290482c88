/*
 * Stores one flag next to the fields Action writes and reads, in the same element.
 */
#include "platform/plan/PreAction.h"

#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

namespace ZUN::Info::Plan {

namespace {
const QString TerminateOnFailure = QStringLiteral("TerminateOnFailure");
}

void PreAction::write(Platform::PlanWriter& writer) const {
    Action::write(writer);
    writer.flag(TerminateOnFailure, m_terminateOnFailure);
}

void PreAction::read(const Platform::PlanXmlReader& reader) {
    Action::read(reader);
    // When the field is missing the flag becomes missingKey, whatever the object held before the
    // read.
    m_terminateOnFailure = reader.flag(TerminateOnFailure, Defaults::PreActionTerminatesOnFailure.missingKey);
}

} // namespace ZUN::Info::Plan
