/*
 * Stores one flag next to the fields Action writes and reads, in the same element.
 */
#include "platform/plan/PostAction.h"

#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

namespace ZUN::Info::Plan {

namespace {
const QString RunOnBackupFailure = QStringLiteral("RunOnBackupFailure");
}

void PostAction::write(Platform::PlanWriter& writer) const {
    Action::write(writer);
    writer.flag(RunOnBackupFailure, m_runOnBackupFailure);
}

void PostAction::read(const Platform::PlanXmlReader& reader) {
    Action::read(reader);
    // A plan without this field gets the missingKey default, not the value the object holds now.
    m_runOnBackupFailure =
        reader.flag(RunOnBackupFailure, Defaults::PostActionRunsOnBackupFailure.missingKey);
}

} // namespace ZUN::Info::Plan
