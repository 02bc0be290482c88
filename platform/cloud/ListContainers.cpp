/*
 * Runs a container listing as an operation, with a provider made for this one call and destroyed
 * when run() returns.
 */
#include "platform/cloud/ListContainers.h"

#include "definitions/CloudConfig.h"
#include "platform/cloud/ProviderFactory.h"

namespace KOR::Cloud::Operation {

ListContainers::ListContainers(const QMap<QString, QVariant>& config)
    : IOperation(OperationType::ListContainers, config) {}

Platform::Cloud::ProviderResult ListContainers::run(const QMap<QString, QVariant>& config) {
    const std::unique_ptr<Platform::Cloud::Provider> provider =
        Platform::Cloud::ProviderFactory::create(config);
    // Null for a missing, unknown or unserved type, which thus ends as an ordinary error result.
    if (!provider)
        return Platform::Cloud::ProviderFactory::unsupported(config);
    return provider->listContainers(config);
}

} // namespace KOR::Cloud::Operation
