#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QPair>
#include <QString>

namespace ZUN::Common::Communication::Commands {

// The library's blocking queries: each returns at once with the service's answer.
class Sync {
public:
    // Every storage account: "ID", "DisplayName", "Type", "Prefix", "DetailParams", ...
    static QPair<bool, QJsonArray> getConnections();
    // The account whose display name or id (braced text) is the given text; empty when none.
    static QJsonObject getConnectionByNameOrId(const QString& nameOrId);
    // Every plan: "ID", "Name", "Type", "SubType", "StorageId", ...
    static QPair<bool, QJsonArray> getPlanInfoList();
};

} // namespace ZUN::Common::Communication::Commands
