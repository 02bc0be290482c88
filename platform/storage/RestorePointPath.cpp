#include "platform/storage/RestorePointPath.h"

namespace ZUN::Info::Repository {

namespace {
const QString Path = QStringLiteral("Path");
}

QJsonObject RestorePointPath::toJson() const {
    return QJsonObject{{Path, m_path}};
}

RestorePointPath RestorePointPath::fromJson(const QJsonObject& object) {
    return RestorePointPath(object.value(Path).toString());
}

} // namespace ZUN::Info::Repository
