#pragma once

#include <QJsonValue>
#include <QString>

namespace Platform {

// Single values of the product configuration (config/zunData.conf) read fresh from the file and
// written back atomically, for settings that a command changes while other programs run.
class ConfigurationFile {
public:
    // The stored value; undefined when the file or the key is missing or the file is unreadable.
    static QJsonValue value(const QString& key);
    // False when the file cannot be read (it is then left untouched) or written.
    static bool setValue(const QString& key, const QJsonValue& value);
};

} // namespace Platform
