#include "platform/cloud/ProviderFactory.h"

#include "definitions/CloudConfig.h"
#include "platform/cloud/FileSystemProvider.h"
#include "platform/cloud/providers/AzureBlobProvider.h"
#include "platform/cloud/S3Provider.h"
#include "platform/cloud/providers/BackblazeProvider.h"
#include "platform/cloud/providers/GoogleStorageProvider.h"
#include "platform/cloud/providers/OpenStackProvider.h"
#include "platform/cloud/providers/SftpProvider.h"

namespace Platform::Cloud {

std::unique_ptr<Provider> ProviderFactory::create(KOR::Cloud::Type type) {
    using KOR::Cloud::Type;
    if (type == Type::FileSystem)
        return std::make_unique<FileSystemProvider>();
    if (type == Type::AzureBlob)
        return std::make_unique<AzureBlobProvider>();
    if (type == Type::BackBlaze)
        return std::make_unique<BackblazeProvider>();
    if (type == Type::GoogleStorage)
        return std::make_unique<GoogleStorageProvider>();
    if (type == Type::Sftp)
        return std::make_unique<SftpProvider>();
    if (KOR::Cloud::AmazonS3.contains(type) || KOR::Cloud::S3Compatible.contains(type))
        return std::make_unique<S3Provider>();
    if (KOR::Cloud::OpenStack.contains(type))
        return std::make_unique<OpenStackProvider>();
    return nullptr;
}

std::unique_ptr<Provider> ProviderFactory::create(const QMap<QString, QVariant>& config) {
    const QString name = config.value(KOR::Cloud::Config::Type).toString();
    for (auto it = KOR::Cloud::TypeName.cbegin(); it != KOR::Cloud::TypeName.cend(); ++it) {
        if (it.value() == name)
            return create(it.key());
    }
    return nullptr;
}

ProviderResult ProviderFactory::unsupported(const QMap<QString, QVariant>& config) {
    const QString name = config.value(KOR::Cloud::Config::Type).toString();
    return ProviderResult::failure(name.isEmpty()
                                       ? QStringLiteral("No storage type given.")
                                       : QStringLiteral("Storage type %1 is not supported.").arg(name));
}

} // namespace Platform::Cloud
