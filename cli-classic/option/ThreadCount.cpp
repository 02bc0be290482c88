/*
 * Shows and changes the number of threads for backup and restore, where the typed text is checked
 * first and then passed to the store unchanged, and a refusal marks the run failed.
 */
#include "cli-classic/option/ThreadCount.h"

#include "common/SettingRules.h"
#include "platform/settings/DefaultSettings.h"

#include <QTextStream>

namespace ParseCommand {

ThreadCount::ThreadCount()
    : Option(QStringLiteral("tc"), QStringLiteral("-threadcount"), tr("Thread count")) {}

void ThreadCount::Get() {
    console() << tr("Thread count: ") << ZUN::CLI::SettingRules::storedThreadCount() << "\n";
}

void ThreadCount::Set(QHash<int, QString> values) {
    if (wantsHelp(values, OptionKey::Value)) {
        console()
            << "zun option -set tc -v value\n\t-v value: count of threads used in backup/restore. Possible "
               "values: 1..100\n";
        return;
    }
    const QString text = values.value(OptionKey::Value);
    if (!ZUN::CLI::SettingRules::acceptsThreadCount(text)) {
        // The reason is written first, then outputResult(false) adds "Can't save values" on the
        // next line.
        console() << "Wrong thread count value specified\n";
        outputResult(false);
        return;
    }
    outputResult(ZUN::DefaultSettings::setThreadCount(text));
}

} // namespace ParseCommand
