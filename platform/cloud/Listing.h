#pragma once

#include "platform/cloud/IOperation.h"
#include "platform/cloud/Provider.h"

#include <QJsonArray>

namespace KOR::Cloud::Operation {

// Lists the entries of an account's storage below a folder, by prefix and delimiter
// (Platform::Cloud::ListingQuery).
class Listing : public IOperation {
    Q_OBJECT

public:
    Listing(const QMap<QString, QVariant>& config, const Platform::Cloud::ListingQuery& query);

    // One object per entry: "Name" (its path, folders ending in the delimiter), "IsFolder",
    // "Size"; empty until the listing succeeded.
    QJsonArray data() const { return result().entries; }

protected:
    Platform::Cloud::ProviderResult run(const QMap<QString, QVariant>& config) override;

private:
    Platform::Cloud::ListingQuery m_query;
};

} // namespace KOR::Cloud::Operation
