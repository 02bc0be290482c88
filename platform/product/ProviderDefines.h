#pragma once

#include <QString>

namespace ZUN::defines {

// Facts of the build that the vendor fixed.
class ProviderDefines {
public:
    // The version of the running build, as the vendor's feeds compare it.
    static QString BuildVersion();
    // The vendor's name, as messages about the vendor's own services name it.
    static QString ProviderName();
    // The product's name as the user sees it (the branding's product name).
    static QString DisplayName();
};

} // namespace ZUN::defines
