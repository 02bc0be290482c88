#pragma once

#include "ModifierStepRows.h"

#include "cli-classic/CommandsParser.h"
#include "cli-classic/plan/PlanOptions.h"
#include "platform/core/KorDebug.h"

#include <QString>
#include <QStringList>

// Shared steps of the classic plan command tests: the console text and the value table of an
// addbackupplan command line.
namespace ClassicPlanTestSupport {

// What the console stream took since the last call.
inline QString takeConsole(QString* captured) {
    KOR::KorDebug::console().flush();
    const QString text = *captured;
    captured->clear();
    return text;
}

// The value table of the words as addbackupplan parses them; false when a word is unknown.
inline bool parseBackupWords(const QStringList& words, Options::ValueTable* values) {
    return ModifierStepRows::parseWords(words, values, Options::registerBackupPlanOptions);
}

} // namespace ClassicPlanTestSupport
