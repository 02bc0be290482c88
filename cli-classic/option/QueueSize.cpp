/*
 * Shows and changes the queue size for Glacier restores. Set() checks the typed text and hands
 * that same text to the store only when the check accepts it. Both kinds of refusal mark the run
 * failed.
 */
#include "cli-classic/option/QueueSize.h"

#include "common/SettingRules.h"
#include "platform/settings/DefaultSettings.h"

#include <QTextStream>

namespace ParseCommand {

QueueSize::QueueSize()
    : Option(QStringLiteral("qs"), QStringLiteral("-queuesize"), tr("Queue size for Glacier restores")) {}

void QueueSize::Get() {
    console() << tr("Queue size: ") << ZUN::CLI::SettingRules::storedQueueSize() << "\n";
}

void QueueSize::Set(QHash<int, QString> values) {
    // The text 0 is not empty, so -v 0 goes on to the check.
    if (wantsHelp(values, OptionKey::Value)) {
        console() << "zun option -set qs -v value\n\t-v value: default queue size in waiting mode. Possible "
                     "values: "
                     "0...\n";
        return;
    }
    const QString text = values.value(OptionKey::Value);
    switch (ZUN::CLI::SettingRules::checkQueueSize(text)) {
    case ZUN::CLI::SettingRules::QueueSize::NotANumber:
        console() << tr("Wrong queue size value specified\n");
        outputResult(false);
        return;
    // refuse() writes this one line, whereas the case above adds "Can't save values" after the
    // same message.
    case ZUN::CLI::SettingRules::QueueSize::Negative:
        refuse(QStringLiteral("Wrong queue size value specified\n"));
        return;
    case ZUN::CLI::SettingRules::QueueSize::Accepted:
        break;
    }
    outputResult(ZUN::DefaultSettings::setGlacierQueueSize(text));
}

} // namespace ParseCommand
