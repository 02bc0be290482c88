/*
 * Takes the OAuth client ID from the product configuration under the provider's own key, dropping
 * blanks around it.
 */
#include "platform/cloud/GoogleStorageInfo.h"

#include "platform/cloud/providers/GoogleStorageProvider.h"
#include "platform/defines/ConfigurationFile.h"

namespace KOR::Cloud::Info::GoogleStorage {

QByteArray ClientID() {
    return Platform::ConfigurationFile::value(Platform::Cloud::GoogleStorageProvider::ClientIdKey)
        .toString()
        .trimmed()
        .toUtf8();
}

} // namespace KOR::Cloud::Info::GoogleStorage
