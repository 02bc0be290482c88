#include "platform/cloud/InfoFactory.h"

#include "platform/cloud/ProviderEndpoints.h"
#include "platform/cloud/S3Provider.h"

namespace KOR::Cloud::Info {

namespace {

constexpr int SftpPort = 22;

struct PublishedEndpoint {
    QString name;
    QString url;
};

// Rackspace publishes one identity service per region group; the other OpenStack storages are
// reached at the address of the account's own installation.
QList<PublishedEndpoint> publishedEndpoints(Type type) {
    if (type == Type::Rackspace)
        return {{QStringLiteral("US"), QStringLiteral("https://identity.api.rackspacecloud.com/v2.0")},
                {QStringLiteral("UK"), QStringLiteral("https://lon.identity.api.rackspacecloud.com/v2.0")}};
    return {};
}

QMap<QString, QUrl> openStackEndpoints(Type type) {
    QMap<QString, QUrl> endpoints;
    for (const PublishedEndpoint& endpoint : publishedEndpoints(type)) {
        const QString key = TypeName.value(type) + endpoint.name;
        endpoints.insert(endpoint.name, QUrl(Platform::Cloud::ProviderEndpoints::url(key, endpoint.url)));
    }
    return endpoints;
}

} // namespace

QSharedPointer<Base> InfoFactory::create(Type type) {
    if (!TypeName.contains(type))
        return {};
    if (AmazonS3.contains(type) || S3Compatible.contains(type))
        return QSharedPointer<AmazonS3Like>::create(
            type, QUrl(Platform::Cloud::S3Provider::defaultEndpoint(TypeName.value(type))),
            AmazonS3Like::Signature::V4);
    if (NetworkConnection.contains(type))
        return QSharedPointer<Sftp>::create(type, SftpPort, true, true);
    if (KOR::Cloud::OpenStack.contains(type))
        return QSharedPointer<Info::OpenStack>::create(type, openStackEndpoints(type));
    return QSharedPointer<Base>::create(type);
}

} // namespace KOR::Cloud::Info
