/*
 * Checks an account's configuration through the provider the factory makes for it, and returns
 * that provider's result unchanged.
 */
#include "platform/cloud/CheckConfig.h"

#include "definitions/CloudConfig.h"
#include "platform/cloud/ProviderFactory.h"

namespace KOR::Cloud::Operation {

CheckConfig::CheckConfig(const QMap<QString, QVariant>& config)
    : IOperation(OperationType::CheckConfig, config) {}

Platform::Cloud::ProviderResult CheckConfig::run(const QMap<QString, QVariant>& config) {
    const std::unique_ptr<Platform::Cloud::Provider> provider =
        Platform::Cloud::ProviderFactory::create(config);
    // The factory may return null; its unsupported result is then the answer and no check runs.
    if (!provider)
        return Platform::Cloud::ProviderFactory::unsupported(config);
    return provider->check(config);
}

} // namespace KOR::Cloud::Operation
