#pragma once

#include "platform/cloud/HttpExchange.h"
#include "platform/cloud/Provider.h"

#include <QUrl>

namespace Platform::Cloud {

// The S3 family: Amazon S3 (also its Chinese region), Wasabi, Alibaba Cloud, Minio and every
// S3-compatible server. Requests are signed with Signature Version 4, or Version 2 when the
// configuration's "Signature" asks for it ("V2" or "AWS2"); buckets are addressed by path. The
// check lists the account's buckets, page by page (which proves the credentials), and reads the
// named bucket.
class S3Provider : public Provider {
public:
    ProviderResult check(const QMap<QString, QVariant>& config) override;
    ProviderResult listContainers(const QMap<QString, QVariant>& config) override;

    // The server of the account: the configuration's endpoint, or the type's public one (from
    // ProviderEndpoints); TLS from "UseSsl".
    static QUrl serviceUrl(const QMap<QString, QVariant>& config);
    // The public endpoint of a type (from ProviderEndpoints) as host or URL; empty for the types
    // whose accounts name their own.
    static QString defaultEndpoint(const QString& typeName);
    // The type's public endpoint and Signature Version 4.
    static QSharedPointer<KOR::Cloud::Info::Base> info(KOR::Cloud::Type type);

private:
    struct Exchange {
        HttpResponse response;
        ProviderResult failure;
        bool ok = false;
    };
    static Exchange get(const QMap<QString, QVariant>& config, const QByteArray& path,
                        const QList<QPair<QByteArray, QByteArray>>& query);
    static ProviderResult errorOf(const HttpResponse& response, const QString& endpoint);
    // The names of a page of the bucket listing; continuationToken gets the token of the next page,
    // empty on the last one.
    static QStringList bucketNames(const QByteArray& xml, QString* continuationToken);

    static constexpr int BucketsPerPage = 1000;
};

} // namespace Platform::Cloud
