#pragma once

#include <QString>

namespace ZUN::defines {

// Facts of the build that the vendor fixed.
class ProviderDefines {
public:
    // The version of the running build, as the vendor's feeds compare it.
    static QString BuildVersion();
    // The product's name as the provider shows it: the branding's product name.
    static QString DisplayName();
};

} // namespace ZUN::defines
