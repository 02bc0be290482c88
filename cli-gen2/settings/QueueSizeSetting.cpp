/*
 * Checks and stores the default queue size, or prints the stored one. The option text comes from
 * value() in the base class, and SettingRules judges it before anything is written.
 */
#include "cli-gen2/settings/QueueSizeSetting.h"

#include "common/SettingRules.h"
#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

QueueSizeSetting::QueueSizeSetting(const QString& name, const QString& description, SettingCommandType type)
    : BaseValueSetting(name, description, type, tr("Queue size"), QStringLiteral("value")) {}

bool QueueSizeSetting::setOption() {
    const QString text = value();
    // An empty value is answered with the usage text and refused before the number check, so it is
    // not reported as a wrong number.
    if (text.isEmpty()) {
        KOR::KorDebug("").output() << tr("set queuesize -v value\n\t-v value: default queue size in waiting "
                                         "mode. Possible values: 0...\n");
        return refuse();
    }
    const SettingRules::QueueSize check = SettingRules::checkQueueSize(text);
    if (check == SettingRules::QueueSize::NotANumber) {
        KOR::KorDebug("").output() << tr("Wrong queue size value specified\n");
        return outputResult(refuse());
    }
    if (check == SettingRules::QueueSize::Negative) {
        KOR::KorDebug("").output() << tr("Wrong queue size value specified\n");
        return refuse();
    }
    // The text is stored as it was given; the check returns only a verdict, not a converted
    // number.
    return outputResult(ZUN::DefaultSettings::setGlacierQueueSize(text));
}

bool QueueSizeSetting::getOption() {
    KOR::KorDebug("").output() << tr("Queue size: ") << SettingRules::storedQueueSize() << "\n";
    return true;
}

} // namespace ZUN::CLI
