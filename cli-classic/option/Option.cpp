/*
 * Gives the settings their common console output and their common way to report failure: refuse()
 * writes the reason and marks the run failed, and outputResult(false) goes through it.
 */
#include "cli-classic/option/Option.h"

#include "cli-classic/RunResult.h"
#include "platform/core/KorDebug.h"

namespace ParseCommand {

Option::Option(const QString& shortName, const QString& longName, const QString& description)
    : m_shortName(shortName)
    , m_longName(longName)
    , m_description(description) {}

Option::~Option() = default;

void Option::outputResult(bool ok) {
    if (ok)
        console() << tr("Success\n");
    else
        refuse(tr("Can't save values\n"));
}

QTextStream& Option::console() {
    return KOR::KorDebug("").output();
}

void Option::refuse(const QString& text) {
    console() << text;
    Cli::RunResult::markFailed();
}

// An option given with an empty value counts as not given.
bool Option::wantsHelp(const OptionValues& values, int valueKey) {
    return values.contains(OptionKey::Help) || values.value(valueKey).isEmpty();
}

} // namespace ParseCommand
