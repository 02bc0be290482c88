#include "platform/product/ProviderDefines.h"

#include "platform/core/Version.h"

namespace ZUN::defines {

QString ProviderDefines::BuildVersion() {
    return KOR::Core::Version::string();
}

} // namespace ZUN::defines
