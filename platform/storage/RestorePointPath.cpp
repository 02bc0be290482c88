/*
 * Stores the path under a single key and reads it back; a missing or non-text value gives an empty
 * path.
 */
#include "platform/storage/RestorePointPath.h"

namespace ZUN::Info::Repository {

namespace {
const QString PathKey = QStringLiteral("Path");
}

QJsonObject RestorePointPath::toJson() const {
    return QJsonObject{{PathKey, m_path}};
}

RestorePointPath RestorePointPath::fromJson(const QJsonObject& object) {
    return RestorePointPath(object.value(PathKey).toString());
}

} // namespace ZUN::Info::Repository
