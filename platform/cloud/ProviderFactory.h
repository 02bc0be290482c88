#pragma once

#include "definitions/CloudInfo.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/Provider.h"

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <memory>

namespace Platform::Cloud {

// The provider that speaks the protocol of a storage type, and the provider information of the
// type: both follow the type's family (KOR::Cloud::Providers). Each provider is listed with its
// families in ProviderFactory.cpp; InfoFactory hands out the information from here.
class ProviderFactory {
public:
    // Null for a type no provider serves.
    static std::unique_ptr<Provider> create(KOR::Cloud::Type type);
    // The provider of the configuration's "CloudType" (a name of KOR::Cloud::TypeName, exact).
    static std::unique_ptr<Provider> create(const QMap<QString, QVariant>& config);
    // The failure of an operation whose configuration no provider serves.
    static ProviderResult unsupported(const QMap<QString, QVariant>& config);
    // The information of the type's provider (Provider::info), a plain Base for a known type that
    // no provider serves, null for a number that names no type.
    static QSharedPointer<KOR::Cloud::Info::Base> info(KOR::Cloud::Type type);
};

} // namespace Platform::Cloud
