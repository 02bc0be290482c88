/*
 * Keeps the memory limit, taking and showing megabytes while the store holds bytes as decimal
 * text. BaseValueSetting reads the option, and finish() then runs setOption() or getOption() for
 * the mode. Input that cannot be converted is refused before the store is touched.
 */
#include "cli-gen2/settings/MemoryUsageSetting.h"

#include "cli-gen2/settings/SettingUnits.h"
#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

MemoryUsageSetting::MemoryUsageSetting(const QString& name, const QString& description,
                                       SettingCommandType type)
    : BaseValueSetting(name, description, type, tr("Memory usage (value in MBytes)"),
                       QStringLiteral("value")) {}

bool MemoryUsageSetting::setOption() {
    const QString text = value();
    if (text.isEmpty()) {
        KOR::KorDebug("").output() << tr("config set memoryusage -v value\n\t-v value: value in MB\n");
        return refuse();
    }
    quint64 bytes = 0;
    // The result is tested before bytes is used, so its initial 0 is not stored for refused text.
    if (!SettingUnits::megabytesToBytes(text, &bytes)) {
        KOR::KorDebug("").output() << tr("Wrong memory usage value specified\n");
        return outputResult(refuse());
    }
    return outputResult(ZUN::DefaultSettings::setMemoryMaxUsage(QString::number(bytes)));
}

bool MemoryUsageSetting::getOption() {
    // Stored text that is not a number converts to 0 and prints as 0 MB.
    const quint64 bytes = ZUN::DefaultSettings::getMemoryMaxUsage().toULongLong();
    KOR::KorDebug("").output() << tr("Memory usage: ") << bytes / SettingUnits::BytesPerMegabyte << " MB\n";
    return true;
}

} // namespace ZUN::CLI
