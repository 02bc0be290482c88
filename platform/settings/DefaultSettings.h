#pragma once

#include "platform/settings/Property.h"

#include <QMap>
#include <QString>

namespace ZUN {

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
    QString filePath() const { return m_path; }
    // Sets the items of several keys in one write of the file (an import of the settings). False,
    // with no item changed, when a key names no item or the file cannot be written.
    bool setValues(const QMap<QString, QString>& values);

    static QString getNotifEmail() { return get(QStringLiteral("Notification email")); }
    static bool setNotifEmail(const QString& v) { return set(QStringLiteral("Notification email"), v); }
    static QString getNotifUserName() { return get(QStringLiteral("Notification user name")); }
    static bool setNotifUserName(const QString& v) {
        return set(QStringLiteral("Notification user name"), v);
    }
    static QString getIgnoreSSL() { return get(QStringLiteral("IgnoreSSL")); }
    static bool setIgnoreSSL(const QString& v) { return set(QStringLiteral("IgnoreSSL"), v); }
    static QString getCloudBandwidth() { return get(QStringLiteral("Cloud Bandwidth")); }
    static bool setCloudBandwidth(const QString& v) { return set(QStringLiteral("Cloud Bandwidth"), v); }
    static QString getLocalBandwidth() { return get(QStringLiteral("Local Bandwidth")); }
    static bool setLocalBandwidth(const QString& v) { return set(QStringLiteral("Local Bandwidth"), v); }
    static QString getMemoryMaxUsage() { return get(QStringLiteral("MultiThread memory usage")); }
    static bool setMemoryMaxUsage(const QString& v) {
        return set(QStringLiteral("MultiThread memory usage"), v);
    }
    static QString getThreadCount() { return get(QStringLiteral("MultiThread threads count")); }
    static bool setThreadCount(const QString& v) {
        return set(QStringLiteral("MultiThread threads count"), v);
    }
    static QString getDefaultThreadCount() { return QStringLiteral("5"); }
    static QString getChunkSize() { return get(QStringLiteral("DefaultChunkSize")); }
    static bool setChunkSize(const QString& v) { return set(QStringLiteral("DefaultChunkSize"), v); }
    static QString getGlacierQueueSize() { return get(QStringLiteral("Glacier queue size")); }
    static bool setGlacierQueueSize(const QString& v) { return set(QStringLiteral("Glacier queue size"), v); }
    static QString getDefaultGlacierQueueSize() { return QStringLiteral("2000"); }
    static QString getTmpChunkPath() { return get(QStringLiteral("TmpChunkPath")); }
    static bool setTmpChunkPath(const QString& v) { return set(QStringLiteral("TmpChunkPath"), v); }
    static QString getWebAccessUseHttp() { return get(QStringLiteral("WebAccessEnabled")); }
    static bool setWebAccessUseHttp(const QString& v) { return set(QStringLiteral("WebAccessEnabled"), v); }
    static QString getWebAccessHttpPort() { return get(QStringLiteral("WebAccessPort")); }
    static bool setWebAccessHttpPort(const QString& v) { return set(QStringLiteral("WebAccessPort"), v); }
    static QString getDefaultWebAccessHttpPort() { return QStringLiteral("43210"); }
    static QString getWebAccessUseHttps() { return get(QStringLiteral("WebAccessUseHttps")); }
    static bool setWebAccessUseHttps(const QString& v) { return set(QStringLiteral("WebAccessUseHttps"), v); }
    static QString getWebAccessHttpsPort() { return get(QStringLiteral("WebAccessHttpsPort")); }
    static bool setWebAccessHttpsPort(const QString& v) {
        return set(QStringLiteral("WebAccessHttpsPort"), v);
    }
    static QString getDefaultWebAccessHttpsPort() { return QStringLiteral("43211"); }
    static QString getLogsRotateTimeout() { return get(QStringLiteral("Logs Rotate TimeOut")); }
    static bool setLogsRotateTimeout(const QString& v) {
        return set(QStringLiteral("Logs Rotate TimeOut"), v);
    }
    static QString getLogPath() { return get(QStringLiteral("LogPath")); }
    static bool setLogPath(const QString& v) { return set(QStringLiteral("LogPath"), v); }
    static QString getDefaultLogPath() { return QStringLiteral(""); }
    static QString getConnectionRetryAttempts() { return get(QStringLiteral("RetryAttempts")); }
    static bool setConnectionRetryAttempts(const QString& v) {
        return set(QStringLiteral("RetryAttempts"), v);
    }
    static QString getConnectionRetryInterval() { return get(QStringLiteral("RetryInterval")); }
    static bool setConnectionRetryInterval(const QString& v) {
        return set(QStringLiteral("RetryInterval"), v);
    }
    static QString getAutoRestart() { return get(QStringLiteral("AutoRestartOnWakeUp")); }
    static bool setAutoRestart(const QString& v) { return set(QStringLiteral("AutoRestartOnWakeUp"), v); }
    static QString getNever() { return get(QStringLiteral("SystemNeverSleep")); }
    static bool setNever(const QString& v) { return set(QStringLiteral("SystemNeverSleep"), v); }
    static QString getSerializationSupportRetentionTime() {
        return get(QStringLiteral("SerializationSupportRetentionTime"));
    }
    static bool setSerializationSupportRetentionTime(const QString& v) {
        return set(QStringLiteral("SerializationSupportRetentionTime"), v);
    }
    static QString getRetentionNumberOfVersions() { return get(QStringLiteral("RetentionNumberOfVersions")); }
    static bool setRetentionNumberOfVersions(const QString& v) {
        return set(QStringLiteral("RetentionNumberOfVersions"), v);
    }
    static QString getRetentionDeleteLastVersion() {
        return get(QStringLiteral("RetentionDeleteLastVersion"));
    }
    static bool setRetentionDeleteLastVersion(const QString& v) {
        return set(QStringLiteral("RetentionDeleteLastVersion"), v);
    }
    static QString getRetentionUseBackupDate() { return get(QStringLiteral("RetentionUseBackupDate")); }
    static bool setRetentionUseBackupDate(const QString& v) {
        return set(QStringLiteral("RetentionUseBackupDate"), v);
    }
    static QString getShowAllAccounts() { return get(QStringLiteral("ShowAllAccounts")); }

    // The keys and first values of a new store; an existing settings file is taken as it is.
    static QMap<QString, QString> builtInValues();

    // For tests: a store over another file and item set; the accessors keep using instance().
    DefaultSettings(const QString& path, const QMap<QString, QString>& initial);

private:
    friend class Property;

    static QString get(const QString& key);
    static bool set(const QString& key, const QString& value);

    void load(const QMap<QString, QString>& initial);
    bool persist(const QMap<QString, QString>& values);

    QString m_path;
    QMap<QString, Property*> m_items;
    bool m_readable = true;
};

} // namespace ZUN
