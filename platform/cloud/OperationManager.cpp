/*
 * Creates operations without starting them and shares their ownership with the caller. The map
 * holds one pointer to each, keyed by address, so an operation outlives a caller that lets go
 * early and stays until remove() is called for it.
 */
#include "platform/cloud/OperationManager.h"

#include "platform/cloud/CheckConfig.h"
#include "platform/cloud/ListContainers.h"
#include "platform/cloud/Listing.h"

namespace KOR::Cloud {

OperationManager* OperationManager::instance() {
    // Built on first use; a function-local static is safe against concurrent first calls.
    static OperationManager manager;
    return &manager;
}

QSharedPointer<IOperation> OperationManager::checkConfig(const QMap<QString, QVariant>& configuration) {
    return keep(new Operation::CheckConfig(configuration));
}

QSharedPointer<IOperation> OperationManager::listContainers(const QMap<QString, QVariant>& configuration) {
    return keep(new Operation::ListContainers(configuration));
}

QSharedPointer<IOperation> OperationManager::listing(const QMap<QString, QVariant>& configuration,
                                                     const QString& folder, const QString& prefix,
                                                     const QString& delimiter, quint16 limit) {
    return keep(new Operation::Listing(configuration, {folder, prefix, delimiter, limit}));
}

// An address not in the map changes nothing. If the map held the last pointer, the operation is
// deleted here.
void OperationManager::remove(IOperation* operation) {
    m_operations.remove(operation);
}

// Needs a freshly made operation: a second, separate owner of the same raw pointer would delete it
// twice.
QSharedPointer<IOperation> OperationManager::keep(IOperation* operation) {
    QSharedPointer<IOperation> held(operation);
    m_operations.insert(operation, held);
    return held;
}

} // namespace KOR::Cloud
