#include "platform/service/FaultScript.h"

#include "platform/core/FileLock.h"
#include "platform/core/JsonFile.h"

#include <QJsonArray>
#include <QUuid>

namespace Platform {

namespace {
// Command ids may be written in any brace or letter form; names are compared exactly.
QString findKey(const QJsonObject& commands, const QString& key) {
    if (commands.contains(key))
        return key;
    const QUuid id(key);
    if (id.isNull())
        return QString();
    for (auto it = commands.constBegin(); it != commands.constEnd(); ++it) {
        if (QUuid(it.key()) == id)
            return it.key();
    }
    return QString();
}
} // namespace

FaultScript::FaultScript(const QString& path)
    : m_path(path) {
    m_present = JsonFile::read(m_path, &m_switches) == JsonFile::Read::Ok;
}

QJsonArray FaultScript::queue(const QString& key) const {
    if (!m_present)
        return QJsonArray();
    QJsonObject script;
    if (JsonFile::read(m_path, &script) != JsonFile::Read::Ok)
        return QJsonArray();
    const QJsonObject commands = script.value(QStringLiteral("commands")).toObject();
    const QString found = findKey(commands, key);
    return found.isEmpty() ? QJsonArray() : commands.value(found).toArray();
}

QJsonObject FaultScript::peek(const QString& key) const {
    return queue(key).first().toObject();
}

QJsonObject FaultScript::take(const QString& key) {
    // Most requests have no step queued: they read the script without a lock, and only a request
    // that finds a step locks the script to take it off.
    if (queue(key).isEmpty())
        return QJsonObject();
    FileLock lock(m_path + QStringLiteral(".lock"));
    if (!lock.lock()) {
        lock.reportFailure();
        return QJsonObject();
    }
    QJsonObject script;
    if (JsonFile::read(m_path, &script) != JsonFile::Read::Ok)
        return QJsonObject();
    QJsonObject commands = script.value(QStringLiteral("commands")).toObject();
    const QString found = findKey(commands, key);
    if (found.isEmpty())
        return QJsonObject();
    QJsonArray queue = commands.value(found).toArray();
    if (queue.isEmpty())
        return QJsonObject();
    const QJsonObject step = queue.takeAt(0).toObject();
    commands.insert(found, queue);
    script.insert(QStringLiteral("commands"), commands);
    JsonFile::writeAtomic(m_path, script);
    return step;
}

} // namespace Platform
