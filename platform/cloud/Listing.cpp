/*
 * Runs an entry listing as an operation; the query is kept from construction, since run() is
 * handed only the configuration.
 */
#include "platform/cloud/Listing.h"

#include "definitions/CloudConfig.h"
#include "platform/cloud/ProviderFactory.h"

namespace KOR::Cloud::Operation {

Listing::Listing(const QMap<QString, QVariant>& config, const Platform::Cloud::ListingQuery& query)
    : IOperation(OperationType::Listing, config)
    , m_query(query) {}

Platform::Cloud::ProviderResult Listing::run(const QMap<QString, QVariant>& config) {
    const std::unique_ptr<Platform::Cloud::Provider> provider =
        Platform::Cloud::ProviderFactory::create(config);
    // A type without a provider ends here; one whose provider has no listing fails in the call
    // below.
    if (!provider)
        return Platform::Cloud::ProviderFactory::unsupported(config);
    return provider->listing(config, m_query);
}

} // namespace KOR::Cloud::Operation
