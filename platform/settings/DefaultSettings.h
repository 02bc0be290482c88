#pragma once

#include "platform/settings/Property.h"

#include <QLatin1String>
#include <QMap>
#include <QString>

namespace ZUN {

// The settings, one row each: the name of its key below, the key as the settings file holds it,
// and the value a new store starts with (builtInValues()).
#define ZUN_SETTINGS(ROW)                                                                                    \
    ROW(NotificationEmail, "Notification email", "")                                                         \
    ROW(NotificationUserName, "Notification user name", "")                                                  \
    ROW(IgnoreSSL, "IgnoreSSL", "false")                                                                     \
    ROW(CloudBandwidth, "Cloud Bandwidth", "-1")                                                             \
    ROW(LocalBandwidth, "Local Bandwidth", "-1")                                                             \
    ROW(MultiThreadMemoryUsage, "MultiThread memory usage", "1073741824")                                    \
    ROW(MultiThreadThreadsCount, "MultiThread threads count", "5")                                           \
    ROW(DefaultChunkSize, "DefaultChunkSize", "10485760")                                                    \
    ROW(GlacierQueueSize, "Glacier queue size", "2000")                                                      \
    ROW(TmpChunkPath, "TmpChunkPath", "")                                                                    \
    ROW(WebAccessEnabled, "WebAccessEnabled", "false")                                                       \
    ROW(WebAccessPort, "WebAccessPort", "43210")                                                             \
    ROW(WebAccessUseHttps, "WebAccessUseHttps", "false")                                                     \
    ROW(WebAccessHttpsPort, "WebAccessHttpsPort", "43211")                                                   \
    ROW(LogsRotateTimeOut, "Logs Rotate TimeOut", "30")                                                      \
    ROW(LogPath, "LogPath", "")                                                                              \
    ROW(RetryAttempts, "RetryAttempts", "10")                                                                \
    ROW(RetryInterval, "RetryInterval", "30")                                                                \
    ROW(AutoRestartOnWakeUp, "AutoRestartOnWakeUp", "false")                                                 \
    ROW(SystemNeverSleep, "SystemNeverSleep", "false")                                                       \
    ROW(SerializationSupportRetentionTime, "SerializationSupportRetentionTime", "10675199.02:48:05.4775807") \
    ROW(RetentionNumberOfVersions, "RetentionNumberOfVersions", "2147483647")                                \
    ROW(RetentionDeleteLastVersion, "RetentionDeleteLastVersion", "false")                                   \
    ROW(RetentionUseBackupDate, "RetentionUseBackupDate", "false")                                           \
    ROW(ShowAllAccounts, "ShowAllAccounts", "false")

// The keys of the settings file: the accessors below name their items by these, and a caller
// that stores several values with setValues() names them by the same.
namespace SettingKey {
// A key of the literal `text`, its length counted by the compiler so that the key is a constant.
template <int Size> constexpr QLatin1String key(const char (&text)[Size]) {
    return QLatin1String(text, Size - 1);
}

#define ZUN_SETTING_KEY(name, text, builtIn) inline constexpr QLatin1String name = key(text);
ZUN_SETTINGS(ZUN_SETTING_KEY)
#undef ZUN_SETTING_KEY
} // namespace SettingKey

// The service's global settings, one text per key, kept in config/defaultSettings.conf. Every key
// the product knows is present from the first run. The typed accessors below are the programs'
// whole contract with the store: a getter answers a null text and a setter false when the store
// holds no item under the key.
class DefaultSettings {
public:
    DefaultSettings();
    ~DefaultSettings();
    DefaultSettings(const DefaultSettings&) = delete;
    DefaultSettings& operator=(const DefaultSettings&) = delete;

    static DefaultSettings* instance() {
        static DefaultSettings store;
        return &store;
    }

    QMap<QString, Property*> items() const { return m_items; }
    // Stores the values of items of the store with one write of the settings file; false, and no
    // value taken, when the file cannot be written or a key is that of no item.
    bool setValues(const QMap<QString, QString>& values);
    QString filePath() const { return m_path; }

    static QString getNotifEmail() { return get(SettingKey::NotificationEmail); }
    static bool setNotifEmail(const QString& v) { return set(SettingKey::NotificationEmail, v); }
    static QString getNotifUserName() { return get(SettingKey::NotificationUserName); }
    static bool setNotifUserName(const QString& v) { return set(SettingKey::NotificationUserName, v); }
    static QString getIgnoreSSL() { return get(SettingKey::IgnoreSSL); }
    static bool setIgnoreSSL(const QString& v) { return set(SettingKey::IgnoreSSL, v); }
    static QString getCloudBandwidth() { return get(SettingKey::CloudBandwidth); }
    static bool setCloudBandwidth(const QString& v) { return set(SettingKey::CloudBandwidth, v); }
    static QString getLocalBandwidth() { return get(SettingKey::LocalBandwidth); }
    static bool setLocalBandwidth(const QString& v) { return set(SettingKey::LocalBandwidth, v); }
    static QString getMemoryMaxUsage() { return get(SettingKey::MultiThreadMemoryUsage); }
    static bool setMemoryMaxUsage(const QString& v) { return set(SettingKey::MultiThreadMemoryUsage, v); }
    static QString getThreadCount() { return get(SettingKey::MultiThreadThreadsCount); }
    static bool setThreadCount(const QString& v) { return set(SettingKey::MultiThreadThreadsCount, v); }
    static QString getDefaultThreadCount() { return builtInValue(SettingKey::MultiThreadThreadsCount); }
    static QString getChunkSize() { return get(SettingKey::DefaultChunkSize); }
    static bool setChunkSize(const QString& v) { return set(SettingKey::DefaultChunkSize, v); }
    static QString getGlacierQueueSize() { return get(SettingKey::GlacierQueueSize); }
    static bool setGlacierQueueSize(const QString& v) { return set(SettingKey::GlacierQueueSize, v); }
    static QString getDefaultGlacierQueueSize() { return builtInValue(SettingKey::GlacierQueueSize); }
    static QString getTmpChunkPath() { return get(SettingKey::TmpChunkPath); }
    static bool setTmpChunkPath(const QString& v) { return set(SettingKey::TmpChunkPath, v); }
    static QString getWebAccessUseHttp() { return get(SettingKey::WebAccessEnabled); }
    static bool setWebAccessUseHttp(const QString& v) { return set(SettingKey::WebAccessEnabled, v); }
    static QString getWebAccessHttpPort() { return get(SettingKey::WebAccessPort); }
    static bool setWebAccessHttpPort(const QString& v) { return set(SettingKey::WebAccessPort, v); }
    static QString getDefaultWebAccessHttpPort() { return builtInValue(SettingKey::WebAccessPort); }
    static QString getWebAccessUseHttps() { return get(SettingKey::WebAccessUseHttps); }
    static bool setWebAccessUseHttps(const QString& v) { return set(SettingKey::WebAccessUseHttps, v); }
    static QString getWebAccessHttpsPort() { return get(SettingKey::WebAccessHttpsPort); }
    static bool setWebAccessHttpsPort(const QString& v) { return set(SettingKey::WebAccessHttpsPort, v); }
    static QString getDefaultWebAccessHttpsPort() { return builtInValue(SettingKey::WebAccessHttpsPort); }
    static QString getLogsRotateTimeout() { return get(SettingKey::LogsRotateTimeOut); }
    static bool setLogsRotateTimeout(const QString& v) { return set(SettingKey::LogsRotateTimeOut, v); }
    static QString getLogPath() { return get(SettingKey::LogPath); }
    static bool setLogPath(const QString& v) { return set(SettingKey::LogPath, v); }
    static QString getDefaultLogPath() { return builtInValue(SettingKey::LogPath); }
    static QString getConnectionRetryAttempts() { return get(SettingKey::RetryAttempts); }
    static bool setConnectionRetryAttempts(const QString& v) { return set(SettingKey::RetryAttempts, v); }
    static QString getConnectionRetryInterval() { return get(SettingKey::RetryInterval); }
    static bool setConnectionRetryInterval(const QString& v) { return set(SettingKey::RetryInterval, v); }
    static QString getAutoRestart() { return get(SettingKey::AutoRestartOnWakeUp); }
    static bool setAutoRestart(const QString& v) { return set(SettingKey::AutoRestartOnWakeUp, v); }
    static QString getNever() { return get(SettingKey::SystemNeverSleep); }
    static bool setNever(const QString& v) { return set(SettingKey::SystemNeverSleep, v); }
    static QString getSerializationSupportRetentionTime() {
        return get(SettingKey::SerializationSupportRetentionTime);
    }
    static bool setSerializationSupportRetentionTime(const QString& v) {
        return set(SettingKey::SerializationSupportRetentionTime, v);
    }
    static QString getRetentionNumberOfVersions() { return get(SettingKey::RetentionNumberOfVersions); }
    static bool setRetentionNumberOfVersions(const QString& v) {
        return set(SettingKey::RetentionNumberOfVersions, v);
    }
    static QString getRetentionDeleteLastVersion() { return get(SettingKey::RetentionDeleteLastVersion); }
    static bool setRetentionDeleteLastVersion(const QString& v) {
        return set(SettingKey::RetentionDeleteLastVersion, v);
    }
    static QString getRetentionUseBackupDate() { return get(SettingKey::RetentionUseBackupDate); }
    static bool setRetentionUseBackupDate(const QString& v) {
        return set(SettingKey::RetentionUseBackupDate, v);
    }
    static QString getShowAllAccounts() { return get(SettingKey::ShowAllAccounts); }

    // The keys and first values of a new store; an existing settings file is taken as it is.
    static QMap<QString, QString> builtInValues();
    // The first value of a key; a null text for a key of no setting.
    static QString builtInValue(QLatin1String key);

    // For tests: a store over another file and item set; the accessors keep using instance().
    DefaultSettings(const QString& path, const QMap<QString, QString>& initial);

    // The value of an item by its key, for callers that name a setting by its key alone; a null
    // text and false, as for the accessors, when the store holds no item under the key.
    static QString get(const QString& key);
    static bool set(const QString& key, const QString& value);

private:
    friend class Property;

    void load(const QMap<QString, QString>& initial);
    bool persist(const QMap<QString, QString>& values);

    QString m_path;
    QMap<QString, Property*> m_items;
    bool m_readable = true;
};

} // namespace ZUN
