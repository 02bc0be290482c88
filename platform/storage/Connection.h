#pragma once

#include "definitions/CloudTypes.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

namespace ZUN::Info::Storage {

// A storage account as the service's connection list gives it.
class Connection {
public:
    Connection() = default;
    Connection(const QUuid& id, const QString& displayName, KOR::Cloud::Type type);

    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }

    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString& name) { m_displayName = name; }

    KOR::Cloud::Type type() const { return m_type; }
    void setType(KOR::Cloud::Type type) { m_type = type; }

    // The keys of the account's record (ZUN::AccountRecordKey): "ID" (braced), "DisplayName",
    // "Type" (number). fromJson() reads a stored record as well.
    QJsonObject toJson() const;
    static Connection fromJson(const QJsonObject& object);

    bool operator==(const Connection& other) const {
        return m_id == other.m_id && m_displayName == other.m_displayName && m_type == other.m_type;
    }
    bool operator!=(const Connection& other) const { return !(*this == other); }

private:
    QUuid m_id;
    QString m_displayName;
    KOR::Cloud::Type m_type = KOR::Cloud::Type::FileSystem;
};

} // namespace ZUN::Info::Storage
