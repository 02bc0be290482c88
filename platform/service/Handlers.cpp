#include "platform/service/Service.h"

namespace Platform {

void registerConnectionHandlers(Service& service);
void registerSslHandlers(Service& service);
void registerSystemHandlers(Service& service);

void registerHandlers(Service& service) {
    registerConnectionHandlers(service);
    registerSslHandlers(service);
    registerSystemHandlers(service);
}

} // namespace Platform
