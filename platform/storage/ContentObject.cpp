#include "platform/storage/ContentObject.h"

namespace ZUN::Info::Repository {

namespace {
const QString Path = QStringLiteral("Path");
const QString TypeName = QStringLiteral("TypeName");
} // namespace

QJsonObject ContentObject::toJson() const {
    return QJsonObject{{Path, m_path}, {TypeName, m_typeName}};
}

ContentObject ContentObject::fromJson(const QJsonObject& object) {
    return ContentObject(object.value(Path).toString(), object.value(TypeName).toString());
}

} // namespace ZUN::Info::Repository
