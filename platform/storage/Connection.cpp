#include "platform/storage/Connection.h"

#include "definitions/AccountRecordKeys.h"

namespace ZUN::Info::Storage {

namespace {
const QString& Id = ZUN::AccountRecordKey::Id;
const QString& DisplayName = ZUN::AccountRecordKey::DisplayName;
const QString& TypeKey = ZUN::AccountRecordKey::Type;
} // namespace

Connection::Connection(const QUuid& id, const QString& displayName, KOR::Cloud::Type type)
    : m_id(id)
    , m_displayName(displayName)
    , m_type(type) {}

QJsonObject Connection::toJson() const {
    return QJsonObject{
        {Id, m_id.toString()},
        {DisplayName, m_displayName},
        {TypeKey, static_cast<int>(m_type)},
    };
}

Connection Connection::fromJson(const QJsonObject& object) {
    return Connection(QUuid(object.value(Id).toString()), object.value(DisplayName).toString(),
                      static_cast<KOR::Cloud::Type>(object.value(TypeKey).toInt()));
}

} // namespace ZUN::Info::Storage
