/*
 * Keeps the one provider function for the process; installed() calls it at every request, so the
 * provider decides whether a back end is made or reused.
 */
#include "platform/communication/ServiceBackend.h"

namespace Platform {

namespace {
ServiceBackend::Provider& installedProvider() {
    static ServiceBackend::Provider installed = nullptr;
    return installed;
}
} // namespace

void ServiceBackend::install(Provider provider) {
    installedProvider() = provider;
}

ServiceBackend* ServiceBackend::installed() {
    const Provider current = installedProvider();
    return current ? current() : nullptr;
}

} // namespace Platform
