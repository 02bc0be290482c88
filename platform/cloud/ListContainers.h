#pragma once

#include "platform/cloud/IOperation.h"

#include <QJsonArray>

namespace KOR::Cloud::Operation {

// Lists the containers (buckets) of an account.
class ListContainers : public IOperation {
    Q_OBJECT

public:
    explicit ListContainers(const QMap<QString, QVariant>& config);

    // One object per container, its name under "Name" (for Backblaze B2 the bucket's name and id
    // joined by "|"; for OpenStack storages also its region under "Region"); empty until the
    // listing succeeded.
    QJsonArray data() const { return result().containers; }

protected:
    Platform::Cloud::ProviderResult run(const QMap<QString, QVariant>& config) override;
};

} // namespace KOR::Cloud::Operation
