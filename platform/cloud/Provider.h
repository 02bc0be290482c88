#pragma once

#include "definitions/CloudInfo.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/ProviderResult.h"

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

namespace Platform::Cloud {

// One storage protocol behind KOR::Cloud::OperationManager. The account commands hand the manager
// a configuration map (the keys of KOR::Cloud::Config, KOR::Cloud::OperationConfig and
// KOR::Cloud::Api::Config::Http, secrets in plain); the manager picks the provider for the map's
// "CloudType" through ProviderFactory and calls it. Providers are abstract so that every storage
// speaks its own protocol while the operations, their signals and their results stay one for all.
//
// Contract for every implementation:
// - Calls run on the caller's thread and return their result; they may run a nested event loop
//   (HttpExchange does) but every wait is bounded. The operation that called delivers its
//   finished() signal afterwards, from the event loop.
// - A success is only ever reported from the storage's own answer: no canned replies, no guesses.
// - A server certificate that is not trusted gives ErrorCode::UntrustedCertificate with the chain
//   the server offered in peerChain and the server in endpoint; the check is not retried blindly
//   and verification is never switched off.
// - Credentials the storage refuses give ErrorCode::CredentialsRefused with the storage's message.
// - Every other failure gives ErrorCode::Failed with the provider's own message (the storage's
//   error text, or what the connection reported).
// - endpoint names the server actually reached (a URL, or "host:port"), on success and failure,
//   whenever the storage is reached over the network.
// - Secrets from the map never appear in a result's message or in a log line.
// - Fixed service URLs (public endpoints, token endpoints) come from ProviderEndpoints, so tests
//   point them at 127.0.0.1.
// What a listing asks for: the entries below folder (a path inside the account's container, ""
// for its top) whose names start with prefix. With a delimiter, the entries below the next
// delimiter after the prefix are rolled up into one folder entry; without one, everything below
// is listed. limit bounds the number of entries (0: no bound).
struct ListingQuery {
    QString folder;
    QString prefix;
    QString delimiter;
    quint16 limit = 0;
};

class Provider {
public:
    virtual ~Provider() = default;

    // Authenticates and reaches the storage. When the map names a container
    // (KOR::Cloud::OperationConfig::ContainerName, not empty), also checks that it exists.
    virtual ProviderResult check(const QMap<QString, QVariant>& config) = 0;

    // Lists the containers (buckets) of the account into ProviderResult::containers, one object
    // each with the container's name under "Name".
    virtual ProviderResult listContainers(const QMap<QString, QVariant>& config) = 0;

    // Lists entries of the account's storage into ProviderResult::entries, one object each with
    // the entry's path under "Name" (folders end in the delimiter), "IsFolder" and "Size" (bytes).
    // A storage without a listing of its own fails, naming its type.
    virtual ProviderResult listing(const QMap<QString, QVariant>& config, const ListingQuery& query);

    // The provider information of a type the provider serves (ProviderFactory::info): a plain
    // Base here; a provider whose types carry more hides this with its own.
    static QSharedPointer<KOR::Cloud::Info::Base> info(KOR::Cloud::Type type);
};

} // namespace Platform::Cloud
