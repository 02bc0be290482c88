#include "platform/product/ProviderDefines.h"

#include "definitions/Branding.h"
#include "platform/core/Version.h"
#include "platform/defines/Rebranding.h"

namespace ZUN::defines {

QString ProviderDefines::BuildVersion() {
    return KOR::Core::Version::string();
}

QString ProviderDefines::ProviderName() {
    return QStringLiteral("Zun");
}

QString ProviderDefines::DisplayName() {
    return ZUN::Defines::Rebranding::instance()
        ->value(ZUN::Defines::RebrandingKeys::General::ProductName)
        .toString();
}

} // namespace ZUN::defines
