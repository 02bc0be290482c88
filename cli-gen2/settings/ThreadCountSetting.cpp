#include "cli-gen2/settings/ThreadCountSetting.h"

#include "common/SettingRules.h"
#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

ThreadCountSetting::ThreadCountSetting(const QString& name, const QString& description,
                                       SettingCommandType type)
    : BaseValueSetting(name, description, type, tr("Thread count"), QStringLiteral("value")) {}

bool ThreadCountSetting::setOption() {
    const QString text = value();
    if (text.isEmpty()) {
        KOR::KorDebug("").output() << tr("set threadcount -v value\n\t-v value: count of threads used in "
                                         "backup/restore. Possible values: 1..100\n");
        return refuse();
    }
    if (!SettingRules::acceptsThreadCount(text)) {
        KOR::KorDebug("").output() << tr("Wrong thread count value specified\n");
        return outputResult(refuse());
    }
    return outputResult(ZUN::DefaultSettings::setThreadCount(text));
}

bool ThreadCountSetting::getOption() {
    KOR::KorDebug("").output() << tr("Thread count: ") << SettingRules::storedThreadCount() << "\n";
    return true;
}

} // namespace ZUN::CLI
