#include "platform/storage/Bunch.h"

namespace ZUN::Info::Repository {

namespace {
const QString Id = QStringLiteral("ID");
const QString DisplayName = QStringLiteral("DisplayName");
} // namespace

QJsonObject Bunch::toJson() const {
    return QJsonObject{{Id, m_id.toString()}, {DisplayName, m_displayName}};
}

Bunch Bunch::fromJson(const QJsonObject& object) {
    return Bunch(QUuid(object.value(Id).toString()), object.value(DisplayName).toString());
}

} // namespace ZUN::Info::Repository
