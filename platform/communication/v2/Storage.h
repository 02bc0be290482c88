#pragma once

#include "definitions/ClassicCommands.h"
#include "definitions/CloudTypes.h"
#include "definitions/CommandIds.h"
#include "platform/communication/V2Command.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QUuid>
#include <QVariant>

namespace ZUN::Common::Communication::V2::Storage {

namespace SaveStorage {

// Saves one storage account, new or changed. The account's own settings travel in params; secrets
// among them are expected in their protected form (the service protects any that arrive in clear).
class Request : public Command::Request {
public:
    void setType(KOR::Cloud::Type type) { m_type = type; }
    void setId(const QUuid& id) { m_id = id; }
    void setProfile(const QString& profile) { m_profile = profile; }
    void setDisplayName(const QString& displayName) { m_displayName = displayName; }
    void setPrefix(const QString& prefix) { m_prefix = prefix; }
    void setParams(const QMap<QString, QVariant>& params) { m_params = params; }

    KOR::Cloud::Type type() const { return m_type; }
    QUuid id() const { return m_id; }
    QString profile() const { return m_profile; }
    QString displayName() const { return m_displayName; }
    QString prefix() const { return m_prefix; }
    QMap<QString, QVariant> params() const { return m_params; }

    QJsonObject toJson() const override {
        namespace Key = Commands::Format::Storage::SaveStorage::Request;
        return QJsonObject{{Key::Type, static_cast<int>(m_type)},
                           {Key::ID, m_id.toString(QUuid::WithBraces)},
                           {Key::Profile, m_profile},
                           {Key::DisplayName, m_displayName},
                           {Key::Prefix, m_prefix},
                           {Key::Params, QJsonObject::fromVariantMap(m_params)}};
    }

private:
    KOR::Cloud::Type m_type = static_cast<KOR::Cloud::Type>(-1);
    QUuid m_id;
    QString m_profile;
    QString m_displayName;
    QString m_prefix;
    QMap<QString, QVariant> m_params;
};

// The service answers a save with its status alone.
using Response = EmptyResponse;

} // namespace SaveStorage

} // namespace ZUN::Common::Communication::V2::Storage
