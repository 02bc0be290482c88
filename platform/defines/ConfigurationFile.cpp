/*
 * Reads or replaces one key of the JSON configuration, going to the file on each call and keeping
 * nothing in memory. setValue() holds a lock over its whole read, change and write, so that two
 * writers going through it do not lose each other's keys; value() takes no lock.
 */
#include "platform/defines/ConfigurationFile.h"

#include "platform/core/FileLock.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/defines/SharedDefines.h"

#include <QJsonObject>

namespace Platform {

QJsonValue ConfigurationFile::value(const QString& key) {
    QJsonObject stored;
    if (JsonFile::read(ZUN::Defines::AppPath::to().zunDataConf(), &stored) != JsonFile::Read::Ok)
        return QJsonValue(QJsonValue::Undefined);
    return stored.value(key);
}

bool ConfigurationFile::setValue(const QString& key, const QJsonValue& value) {
    const QString path = ZUN::Defines::AppPath::to().zunDataConf();
    FileLock lock(path + QStringLiteral(".lock"));
    if (!lock.lock()) {
        lock.reportFailure();
        return false;
    }
    QJsonObject stored;
    switch (JsonFile::read(path, &stored)) {
    case JsonFile::Read::Unreadable:
        return false;
    case JsonFile::Read::Missing:
        // Starts a missing file from the full configuration rather than from this key alone.
        stored = SHARED::defines::common::configuration();
        break;
    case JsonFile::Read::Ok:
        break;
    }
    stored.insert(key, value);
    return JsonFile::writeAtomic(path, stored);
}

} // namespace Platform
