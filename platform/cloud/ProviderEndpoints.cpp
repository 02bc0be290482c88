/*
 * Looks up a service URL by name in the configuration; a missing, blank or non-text entry gives
 * the public default.
 */
#include "platform/cloud/ProviderEndpoints.h"

#include "platform/defines/ConfigurationFile.h"

#include <QJsonObject>

namespace Platform::Cloud {

namespace {
const QString EndpointsKey = QStringLiteral("CloudEndpoints");
}

QString ProviderEndpoints::url(const QString& name, const QString& publicDefault) {
    const QString configured =
        Platform::ConfigurationFile::value(EndpointsKey).toObject().value(name).toString().trimmed();
    return configured.isEmpty() ? publicDefault : configured;
}

} // namespace Platform::Cloud
