/*
 * Passes the request on to ProviderFactory, whose family table decides which information applies.
 */
#include "platform/cloud/InfoFactory.h"

#include "platform/cloud/ProviderFactory.h"

namespace KOR::Cloud::Info {

QSharedPointer<Base> InfoFactory::create(Type type) {
    return Platform::Cloud::ProviderFactory::info(type);
}

} // namespace KOR::Cloud::Info
