#pragma once

#include "definitions/CloudInfo.h"
#include "definitions/CloudTypes.h"

#include <QSharedPointer>

namespace KOR::Cloud::Info {

// The provider information of each storage type: the S3 family's public endpoint and signing
// version, the SFTP defaults, the OpenStack storages' published authentication endpoints. Each
// provider gives its own (Platform::Cloud::ProviderFactory::info); fixed URLs come from
// Platform::Cloud::ProviderEndpoints, so the product configuration (and a test) can point them
// elsewhere.
class InfoFactory {
public:
    // The kind of the type's family (AmazonS3Like, Sftp, OpenStack), a plain Base for the other
    // known types, null for a number that names no type.
    static QSharedPointer<Base> create(Type type);
};

} // namespace KOR::Cloud::Info
