#pragma once

#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

namespace KOR::Cloud {

class IOperation;

// The process-wide front of the cloud library: makes the operations the account commands run and
// holds each until its caller removes it. The provider is chosen by the configuration's
// "CloudType" when the operation runs (Platform::Cloud::ProviderFactory).
class OperationManager {
public:
    static OperationManager* instance();

    QSharedPointer<IOperation> checkConfig(const QMap<QString, QVariant>& configuration);
    QSharedPointer<IOperation> listContainers(const QMap<QString, QVariant>& configuration);
    // The entries below folder (inside the configuration's container) whose names start with
    // prefix, rolled up at delimiter, at most limit of them (0: all); see Operation::Listing.
    QSharedPointer<IOperation> listing(const QMap<QString, QVariant>& configuration, const QString& folder,
                                       const QString& prefix, const QString& delimiter, quint16 limit);

    // Drops the manager's hold on the operation (IOperation::remove()).
    void remove(IOperation* operation);
    int pending() const { return m_operations.size(); }

private:
    OperationManager() = default;
    QSharedPointer<IOperation> keep(IOperation* operation);

    QMap<IOperation*, QSharedPointer<IOperation>> m_operations;
};

} // namespace KOR::Cloud
