/*
 * Keeps the settings as Property items in memory, backed by a JSON file. load() fills the items
 * once, at construction, and creates a missing file from the initial values. setValues() goes the
 * other way: persist() writes the file first, and only then do the items change, so memory never
 * runs ahead of the disk there. The static get() and set() work on the shared instance().
 */
#include "platform/settings/DefaultSettings.h"

#include "platform/core/FileLock.h"
#include "platform/core/JsonFile.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/AppPath.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>

namespace ZUN {

// ZUN_SETTINGS applies the macro it is given to each setting in its list, so a setting added there
// appears here without a change. The macro is undefined afterwards because builtInValue() defines
// it differently.
QMap<QString, QString> DefaultSettings::builtInValues() {
    QMap<QString, QString> values;
#define ZUN_SETTING_VALUE(name, text, builtIn) values.insert(SettingKey::name, QStringLiteral(builtIn));
    ZUN_SETTINGS(ZUN_SETTING_VALUE)
#undef ZUN_SETTING_VALUE
    return values;
}

// The list unfolds into a chain of comparisons that returns at the first match, without building
// the map; an unknown key gives a null string.
QString DefaultSettings::builtInValue(QLatin1String key) {
#define ZUN_SETTING_VALUE(name, text, builtIn)                                                               \
    if (key == SettingKey::name)                                                                             \
        return QStringLiteral(builtIn);
    ZUN_SETTINGS(ZUN_SETTING_VALUE)
#undef ZUN_SETTING_VALUE
    return QString();
}

DefaultSettings::DefaultSettings()
    : m_path(Defines::AppPath::to().defaultSettings()) {
    load(builtInValues());
}

DefaultSettings::DefaultSettings(const QString& path, const QMap<QString, QString>& initial)
    : m_path(path) {
    load(initial);
}

// The items are created with new in load() and end here, so a pointer taken from items() must not
// outlive this object.
DefaultSettings::~DefaultSettings() {
    qDeleteAll(m_items);
}

void DefaultSettings::load(const QMap<QString, QString>& initial) {
    // A new installation starts with every known key; an existing file is taken as it is.
    QJsonObject file;
    // Read without the lock first, so that a start with an existing file takes none.
    auto read = Platform::JsonFile::read(m_path, &file);
    if (read == Platform::JsonFile::Read::Missing) {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        Platform::FileLock lock(m_path + QStringLiteral(".lock"));
        if (!lock.lock()) {
            lock.reportFailure();
        } else {
            // Another run may have created the file between the first read and the lock; its
            // content is then used and not overwritten.
            read = Platform::JsonFile::read(m_path, &file);
            if (read == Platform::JsonFile::Read::Missing) {
                for (auto it = initial.constBegin(); it != initial.constEnd(); ++it)
                    file.insert(it.key(), it.value());
                Platform::JsonFile::writeAtomic(m_path, file);
            }
        }
    }
    // An unreadable file leaves the initial values in memory for this run, while persist() refuses
    // to write, so the file stays as it was found.
    m_readable = read != Platform::JsonFile::Read::Unreadable;
    if (!m_readable) {
        for (auto it = initial.constBegin(); it != initial.constEnd(); ++it)
            file.insert(it.key(), it.value());
    }
    // A number or a switch reads as its text; a value that has none (a list, an object, null) is
    // named with the file, and its setting holds no value.
    QStringList unreadable;
    for (auto it = file.constBegin(); it != file.constEnd(); ++it) {
        const QJsonValue value = it.value();
        if (!value.isString() && !value.isDouble() && !value.isBool())
            unreadable.append(it.key());
        // The item is made even for a value without text, so its key stays known and can be set
        // again. The number 5 becomes "5" and true becomes "true", but a list becomes an empty
        // string.
        m_items.insert(it.key(), new Property(this, it.key(), value.toVariant().toString()));
    }
    if (unreadable.isEmpty())
        return;
    const QString reason =
        unreadable.size() == 1
            ? QStringLiteral("the value of %1 is not text").arg(unreadable.first())
            : QStringLiteral("the values of %1 are not text").arg(unreadable.join(QStringLiteral(", ")));
    KOR::KorDebug("ZUN").warning() << "The settings cannot be read:" << m_path << reason;
    Platform::JsonFile::reportUnreadable(m_path, reason);
}

bool DefaultSettings::persist(const QMap<QString, QString>& values) {
    if (!m_readable)
        return false;
    Platform::FileLock lock(m_path + QStringLiteral(".lock"));
    if (!lock.lock()) {
        lock.reportFailure();
        return false;
    }
    // The file is read afresh under the lock, so keys changed by another run are carried over when
    // it already holds every key being stored. A missing file reads as empty and is built up again
    // from the items.
    QJsonObject file;
    if (Platform::JsonFile::read(m_path, &file) == Platform::JsonFile::Read::Unreadable)
        return false;
    // A file that lacks a key being stored is completed with every item first.
    const auto missing = std::find_if(values.keyBegin(), values.keyEnd(),
                                      [&file](const QString& key) { return !file.contains(key); });
    if (missing != values.keyEnd()) {
        for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it)
            file.insert(it.key(), it.value()->value());
    }
    // The new values go in last: with an item still at 1 and a request for 2, the completion above
    // writes 1 and this loop turns it into 2.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        file.insert(it.key(), it.value());
    return Platform::JsonFile::writeAtomic(m_path, file);
}

// All or nothing: one unknown key, or a failed write, and none of the values is taken.
bool DefaultSettings::setValues(const QMap<QString, QString>& values) {
    const auto unknown = std::find_if(values.keyBegin(), values.keyEnd(),
                                      [this](const QString& key) { return !m_items.contains(key); });
    if (unknown != values.keyEnd() || !persist(values))
        return false;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        m_items.value(it.key())->m_value = it.value();
    return true;
}

// An unknown key gives a null string, which isEmpty() does not tell from a setting without a
// value.
QString DefaultSettings::get(const QString& key) {
    const QMap<QString, Property*> items = instance()->items();
    if (!items.contains(key))
        return QString();
    return items.value(key, nullptr)->value();
}

// False for an unknown key, so no new setting can be created this way; otherwise the property's
// own answer.
bool DefaultSettings::set(const QString& key, const QString& value) {
    const QMap<QString, Property*> items = instance()->items();
    if (!items.contains(key))
        return false;
    return items.value(key, nullptr)->setValue(value);
}

} // namespace ZUN
