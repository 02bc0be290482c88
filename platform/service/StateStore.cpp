#include "platform/service/StateStore.h"

#include "platform/core/JsonFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace Platform {

StateStore::StateStore(const QString& path)
    : m_path(path) {}

bool StateStore::read(QJsonObject* state, QString* error) const {
    QJsonObject object;
    if (JsonFile::read(m_path, &object, error) == JsonFile::Read::Unreadable)
        return false;
    if (state)
        *state = object;
    return true;
}

bool StateStore::update(const std::function<bool(QJsonObject&)>& change, QString* error) {
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    if (!lock.lock()) {
        if (error)
            *error = QStringLiteral("Cannot lock %1").arg(m_path);
        return false;
    }
    QJsonObject state;
    if (!read(&state, error))
        return false;
    if (!change(state))
        return false;
    return JsonFile::writeAtomic(m_path, state, error);
}

} // namespace Platform
