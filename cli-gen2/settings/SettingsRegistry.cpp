#include "cli-gen2/settings/SettingsRegistry.h"

#include "cli-gen2/settings/BandwidthSetting.h"
#include "cli-gen2/settings/ChunkSizeSetting.h"
#include "cli-gen2/settings/ConnectionSetting.h"
#include "cli-gen2/settings/IgnoreSSLSetting.h"
#include "cli-gen2/settings/LoggingModeSetting.h"
#include "cli-gen2/settings/MemoryUsageSetting.h"
#include "cli-gen2/settings/NotificationSetting.h"
#include "cli-gen2/settings/ProxySetting.h"
#include "cli-gen2/settings/QueueSizeSetting.h"
#include "cli-gen2/settings/RetentionPolicySetting.h"
#include "cli-gen2/settings/SymlinksBackupSetting.h"
#include "cli-gen2/settings/ThreadCountSetting.h"
#include "cli-gen2/settings/TmpChunkPathSetting.h"
#include "cli-gen2/settings/WebAccessSetting.h"

#include <QCoreApplication>

namespace ZUN::CLI::SettingsRegistry {

namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("ZUN::CLI::SettingsRegistry", text);
}

template <typename Setting, typename... Extra>
QSharedPointer<CommandBase> make(const char* name, const char* description, SettingCommandType type,
                                 Extra... extra) {
    return QSharedPointer<CommandBase>(new Setting(tr(name), tr(description), type, extra...));
}
} // namespace

QList<QSharedPointer<CommandBase>> create(SettingCommandType type) {
    return {
        make<NotificationSetting>("notification", "Notification email and user name", type),
        make<IgnoreSSLSetting>("ignoressl", "Ignore SSL certificates", type),
        make<BandwidthSetting>("bandwidthcloud", "Bandwidth on backup to cloud storages", type,
                               BandwidthCloud),
        make<BandwidthSetting>("bandwidthlocal", "Bandwidth on backup to local storages", type,
                               BandwidthLocal),
        make<MemoryUsageSetting>("memoryusage", "Max allowed memory usage for multi threaded operations",
                                 type),
        make<ThreadCountSetting>("threadcount", "Thread count", type),
        make<ChunkSizeSetting>("chunksize", "Default chunk size", type),
        make<QueueSizeSetting>("queuesize", "Queue size for Glacier restores", type),
        make<TmpChunkPathSetting>("chunkpath", "Temporary chunks path, used on multipart upload", type),
        make<ProxySetting>("proxy", "Proxy settings", type),
        make<WebAccessSetting>("webaccess", "Web Interface settings", type),
        make<SymlinksBackupSetting>("symlinksbackup", "Symlinks backup mode", type),
        make<LoggingModeSetting>("logging", "Logging settings", type),
        make<ConnectionSetting>("connection", "Connection settings", type),
        make<RetentionPolicySetting>("retentionpolicy", "Global retention policy settings", type),
    };
}

} // namespace ZUN::CLI::SettingsRegistry
