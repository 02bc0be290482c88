/*
 * Supplies what a provider falls back on without its own version: a listing that fails, naming the
 * configured type, and a plain Base as its information.
 */
#include "platform/cloud/Provider.h"

#include "definitions/CloudConfig.h"

#include <QCoreApplication>

namespace Platform::Cloud {

ProviderResult Provider::listing(const QMap<QString, QVariant>& config, const ListingQuery&) {
    return ProviderResult::failure(
        QCoreApplication::translate("Cloud", "Storages of type %1 offer no listing.")
            .arg(config.value(KOR::Cloud::Config::Type).toString()));
}

QSharedPointer<KOR::Cloud::Info::Base> Provider::info(KOR::Cloud::Type type) {
    return QSharedPointer<KOR::Cloud::Info::Base>::create(type);
}

} // namespace Platform::Cloud
