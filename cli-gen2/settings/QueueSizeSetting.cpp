#include "cli-gen2/settings/QueueSizeSetting.h"

#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

QueueSizeSetting::QueueSizeSetting(const QString& name, const QString& description, SettingCommandType type)
    : BaseValueSetting(name, description, type, tr("Queue size"), QStringLiteral("value")) {}

bool QueueSizeSetting::setOption() {
    const QString text = value();
    if (text.isEmpty()) {
        KOR::KorDebug("").output() << tr("set queuesize -v value\n\t-v value: default queue size in waiting "
                                         "mode. Possible values: 0...\n");
        return refuse();
    }
    bool ok = false;
    const qint64 size = text.toLongLong(&ok);
    if (!ok) {
        KOR::KorDebug("").output() << tr("Wrong queue size value specified\n");
        return outputResult(refuse());
    }
    if (size < 0) {
        KOR::KorDebug("").output() << tr("Wrong queue size value specified\n");
        return refuse();
    }
    return outputResult(ZUN::DefaultSettings::setGlacierQueueSize(text));
}

bool QueueSizeSetting::getOption() {
    qint64 size = ZUN::DefaultSettings::getGlacierQueueSize().toLongLong();
    if (size < 0) {
        ZUN::DefaultSettings::setGlacierQueueSize(ZUN::DefaultSettings::getDefaultGlacierQueueSize());
        size = ZUN::DefaultSettings::getGlacierQueueSize().toLongLong();
    }
    KOR::KorDebug("").output() << tr("Queue size: ") << size << "\n";
    return true;
}

} // namespace ZUN::CLI
