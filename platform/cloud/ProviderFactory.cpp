/*
 * Finds the provider for a storage type through one constant table. A configuration's type name is
 * turned into a type, the type into its family and the family into a table row, whose function
 * pointers make the provider or its information. Callers must expect null from create() and can
 * turn it into an error result with unsupported().
 */
#include "platform/cloud/ProviderFactory.h"

#include "definitions/CloudConfig.h"
#include "platform/cloud/providers/AzureBlobProvider.h"
#include "platform/cloud/providers/BackblazeProvider.h"
#include "platform/cloud/providers/FileSystemProvider.h"
#include "platform/cloud/providers/GoogleStorageProvider.h"
#include "platform/cloud/providers/OpenStackProvider.h"
#include "platform/cloud/providers/S3Provider.h"
#include "platform/cloud/providers/SftpProvider.h"

namespace Platform::Cloud {

namespace {

using KOR::Cloud::Family;

// Holds plain function pointers, which lets the table be constexpr; no provider exists until
// make() is called.
struct Served {
    Family family;
    std::unique_ptr<Provider> (*make)();
    QSharedPointer<KOR::Cloud::Info::Base> (*info)(KOR::Cloud::Type);
};

// The lambda captures nothing and so converts to the pointer make. &P::info names the provider's
// own static info() where it hides the inherited one, otherwise that of Provider.
template <typename P> constexpr Served servedBy(Family family) {
    return {family, [] { return std::unique_ptr<Provider>(std::make_unique<P>()); }, &P::info};
}

// The provider of each family; the product's managed storage has none.
constexpr Served Families[] = {
    servedBy<FileSystemProvider>(Family::FileSystem),
    servedBy<S3Provider>(Family::AmazonS3),
    servedBy<S3Provider>(Family::S3Compatible),
    servedBy<AzureBlobProvider>(Family::AzureBlob),
    servedBy<GoogleStorageProvider>(Family::GoogleStorage),
    servedBy<OpenStackProvider>(Family::OpenStack),
    servedBy<BackblazeProvider>(Family::BackBlaze),
    servedBy<SftpProvider>(Family::Sftp),
};

// Null has two causes: the type has no provider row, or the row's family is not in Families.
// Otherwise the result points into the constant table, so nobody has to free it.
const Served* servedOf(KOR::Cloud::Type type) {
    const KOR::Cloud::ProviderRow* row = KOR::Cloud::providerOf(type);
    if (row == nullptr)
        return nullptr;
    for (const Served& served : Families) {
        if (served.family == row->family)
            return &served;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<Provider> ProviderFactory::create(KOR::Cloud::Type type) {
    const Served* served = servedOf(type);
    return served == nullptr ? nullptr : served->make();
}

std::unique_ptr<Provider> ProviderFactory::create(const QMap<QString, QVariant>& config) {
    const QString name = config.value(KOR::Cloud::Config::Type).toString();
    // The map leads from type to name, so the name is searched among its values; letter case must
    // match.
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

QSharedPointer<KOR::Cloud::Info::Base> ProviderFactory::info(KOR::Cloud::Type type) {
    // Separates the two causes of a null from servedOf(): an unknown type ends here, while a known
    // one without a provider gets the plain Base below.
    if (KOR::Cloud::providerOf(type) == nullptr)
        return {};
    const Served* served = servedOf(type);
    return served == nullptr ? Provider::info(type) : served->info(type);
}

} // namespace Platform::Cloud
