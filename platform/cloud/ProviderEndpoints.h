#pragma once

#include <QString>

namespace Platform::Cloud {

// Fixed service URLs of the providers (public endpoints, token endpoints). The product
// configuration (config/zunData.conf) may replace each under its name inside the object
// "CloudEndpoints"; without an entry the public default holds.
class ProviderEndpoints {
public:
    static QString url(const QString& name, const QString& publicDefault);
};

} // namespace Platform::Cloud
