#include "platform/communication/Sync.h"

#include "platform/service/Service.h"

#include <QUuid>

namespace ZUN::Common::Communication::Commands {

QPair<bool, QJsonArray> Sync::getConnections() {
    QJsonObject data;
    if (!Platform::Service::instance().query(QStringLiteral("getConnections"),
                                             QStringLiteral("StorageGetConnection"), QJsonObject(), &data))
        return {false, QJsonArray()};
    return {true, data.value(QStringLiteral("storageConnection")).toArray()};
}

QJsonObject Sync::getConnectionByNameOrId(const QString& nameOrId) {
    const auto connections = getConnections();
    if (!connections.first)
        return QJsonObject();
    const QUuid id(nameOrId);
    for (const QJsonValue& value : connections.second) {
        const QJsonObject account = value.toObject();
        if (account.value(QStringLiteral("DisplayName")).toString() == nameOrId)
            return account;
        if (!id.isNull() && QUuid(account.value(QStringLiteral("ID")).toString()) == id)
            return account;
    }
    return QJsonObject();
}

QPair<bool, QJsonArray> Sync::getPlanInfoList() {
    QJsonObject data;
    if (!Platform::Service::instance().query(QStringLiteral("getPlanInfoList"), QStringLiteral("PlanGetList"),
                                             QJsonObject(), &data))
        return {false, QJsonArray()};
    return {true, data.value(QStringLiteral("planList")).toArray()};
}

} // namespace ZUN::Common::Communication::Commands
