/*
 * Runs the registration functions of the separate handler groups on one Service, so that setting
 * it up takes a single call. The functions are declared here and not in headers, so a definition
 * that differs in name, namespace or parameters shows up only when linking.
 */
#include "platform/service/Service.h"

namespace Platform {

void registerConnectionHandlers(Service& service);
void registerSslHandlers(Service& service);
void registerSystemHandlers(Service& service);
void registerTavHandlers(Service& service);
void registerPeerCertificateHandlers(Service& service);
void registerStorageAccountHandlers(Service& service);
void registerUpdateHandlers(Service& service);
void registerPlanHandlers(Service& service);
void registerRepositoryHandlers(Service& service);
void registerRepositoryDataHandlers(Service& service);
void registerConfigurationHandlers(Service& service);
void registerAccountSyncHandlers(Service& service);
void registerAccountContentHandlers(Service& service);

// A new group needs both a declaration above and a call here: one that is declared but not called
// still links, and its handlers stay unregistered.
void registerHandlers(Service& service) {
    registerConnectionHandlers(service);
    registerSslHandlers(service);
    registerSystemHandlers(service);
    registerTavHandlers(service);
    registerPeerCertificateHandlers(service);
    registerStorageAccountHandlers(service);
    registerUpdateHandlers(service);
    registerPlanHandlers(service);
    registerRepositoryHandlers(service);
    registerRepositoryDataHandlers(service);
    registerConfigurationHandlers(service);
    registerAccountSyncHandlers(service);
    registerAccountContentHandlers(service);
}

} // namespace Platform
