#pragma once

#include "definitions/CloudTypes.h"
#include "platform/cloud/Provider.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>

namespace Platform::Cloud {

// The provider that speaks the protocol of a storage type. Each provider is listed with its types
// in ProviderFactory.cpp.
class ProviderFactory {
public:
    // Null for a type no provider serves.
    static std::unique_ptr<Provider> create(KOR::Cloud::Type type);
    // The provider of the configuration's "CloudType" (a name of KOR::Cloud::TypeName, exact).
    static std::unique_ptr<Provider> create(const QMap<QString, QVariant>& config);
    // The failure of an operation whose configuration no provider serves.
    static ProviderResult unsupported(const QMap<QString, QVariant>& config);
};

} // namespace Platform::Cloud
