/*
 * Turns storage-account queries into JSON fields and their answers back into account records.
 * Command::exec() sends what a Request's toJson() returns; on a successful reply the command
 * passes the fields to a Response's fromJson(), unless the back end handed over a ready record.
 * When fromJson() returns false the command keeps its success status but has no response record,
 * so callers must test response() for null.
 */
#pragma once

#include "definitions/CommandIds.h"
#include "platform/communication/V2Command.h"
#include "platform/storage/Connection.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QUuid>

// Storage-account queries of the second generation. The field names below are the service's.
namespace ZUN::Common::Communication::V2 {

namespace ConnectionField {
inline const QString Connections = QStringLiteral("connections");
inline const QString ConnectionId = QStringLiteral("connectionId");
inline const QString ConnectionInfo = QStringLiteral("connectionInfo");
} // namespace ConnectionField

namespace GetConnection {

// Asks for every storage account.
class Request : public Command::Request {
public:
    QJsonObject toJson() const override { return QJsonObject(); }
};

// The accounts in the service's order.
class Response : public Command::Response {
public:
    QList<ZUN::Info::Storage::Connection> connections() const { return m_connections; }
    void setConnections(const QList<ZUN::Info::Storage::Connection>& connections) {
        m_connections = connections;
    }

    bool fromJson(const QJsonObject& data) override {
        const QJsonValue list = data.value(ConnectionField::Connections);
        // A missing field reads as undefined, which is no array, and is refused; an empty array is
        // accepted and means no accounts.
        if (!list.isArray())
            return false;
        // The accounts gather in a local list and are stored only after the last entry has passed.
        // If the second of two entries is a number, the first is dropped as well and m_connections
        // stays as it was.
        QList<ZUN::Info::Storage::Connection> connections;
        for (const QJsonValue& value : list.toArray()) {
            if (!value.isObject())
                return false;
            connections.append(ZUN::Info::Storage::Connection::fromJson(value.toObject()));
        }
        m_connections = connections;
        return true;
    }

    // This overrides nothing, as Command::Response declares no toJson(), so it can be called only
    // through this concrete type. It uses the same field name that fromJson() looks up.
    QJsonObject toJson() const {
        QJsonArray list;
        for (const ZUN::Info::Storage::Connection& connection : m_connections)
            list.append(connection.toJson());
        return QJsonObject{{ConnectionField::Connections, list}};
    }

private:
    QList<ZUN::Info::Storage::Connection> m_connections;
};

} // namespace GetConnection

namespace GetConnectionById {

// Asks for one storage account by its id.
class Request : public Command::Request {
public:
    void setConnectionId(const QUuid& id) { m_connectionId = id; }
    QUuid connectionId() const { return m_connectionId; }

    QJsonObject toJson() const override {
        // An id that was never set is still sent, as the all-zero braced text, because nothing
        // here leaves the field out.
        return QJsonObject{{ConnectionField::ConnectionId, m_connectionId.toString(QUuid::WithBraces)}};
    }

private:
    QUuid m_connectionId;
};

// The account, or null when the answer holds none.
class Response : public Command::Response {
public:
    // The caller shares the held account instead of getting a copy, so a change made through the
    // pointer shows in this record too.
    QSharedPointer<ZUN::Info::Storage::Connection> connectionInfo() const { return m_connectionInfo; }
    void setConnectionInfo(const QSharedPointer<ZUN::Info::Storage::Connection>& info) {
        m_connectionInfo = info;
    }

    bool fromJson(const QJsonObject& data) override {
        const QJsonValue info = data.value(ConnectionField::ConnectionInfo);
        // An absent field and an explicit null both count as a valid answer without an account.
        // The reset keeps a reused record from showing the account of an earlier answer.
        if (info.isUndefined() || info.isNull()) {
            m_connectionInfo.reset();
            return true;
        }
        if (!info.isObject())
            return false;
        // A new object is made instead of overwriting the old one, so pointers handed out before
        // keep the account they had.
        m_connectionInfo = QSharedPointer<ZUN::Info::Storage::Connection>::create(
            ZUN::Info::Storage::Connection::fromJson(info.toObject()));
        return true;
    }

private:
    QSharedPointer<ZUN::Info::Storage::Connection> m_connectionInfo;
};

} // namespace GetConnectionById

} // namespace ZUN::Common::Communication::V2
