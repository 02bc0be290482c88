#pragma once

#include "ModifierStepRows.h"

#include "cli-classic/CommandsParser.h"
#include "cli-classic/plan/PlanOptions.h"

#include <QString>
#include <QStringList>

// Shared steps of the classic plan command tests: the value table of an addbackupplan command
// line.
namespace ClassicPlanTestSupport {

// The value table of the words as addbackupplan parses them; false when a word is unknown.
inline bool parseBackupWords(const QStringList& words, Options::ValueTable* values) {
    return ModifierStepRows::parseWords(words, values, Options::registerBackupPlanOptions);
}

} // namespace ClassicPlanTestSupport
