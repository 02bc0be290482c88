#pragma once

#include "platform/cloud/HttpExchange.h"
#include "platform/cloud/Provider.h"

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>

namespace Platform::Cloud {

// Backblaze B2 through its native API: b2_authorize_account with the application key id and key,
// then b2_list_buckets at the API address the authorisation names. A bucket is listed as its name,
// "|" and its id, since an account may name its bucket by either.
class BackblazeProvider : public Provider {
public:
    // The name of the authorisation service's address among the provider endpoints.
    static const QString AuthorizeEndpoint;

    // Signs in; a container named ("name|id", "name|" or an id) must be a listed bucket.
    ProviderResult check(const QMap<QString, QVariant>& config) override;
    ProviderResult listContainers(const QMap<QString, QVariant>& config) override;

    // The "Basic" authorisation of b2_authorize_account for a key id and key.
    static QByteArray basicAuthorization(const QString& keyId, const QString& applicationKey);
    // The buckets of a b2_list_buckets answer as "name|id".
    static QStringList bucketNames(const QJsonObject& answer);
    // The text of a B2 error answer ({"status", "code", "message"}), or a text naming the status.
    static QString errorText(int status, const QByteArray& body);
    // Whether a listed "name|id" is the bucket that the configuration's container text names.
    static bool names(const QString& container, const QString& listed);

private:
    struct Session {
        QString accountId;
        QString token;
        QString apiUrl;
        QString allowedBucket;
    };
    ProviderResult authorize(const QMap<QString, QVariant>& config, Session* session) const;
    ProviderResult buckets(const Session& session, QStringList* names) const;
    // The storage's refusal or error when the response is not a success.
    static bool failed(const HttpResponse& response, const QString& endpoint, ProviderResult* result);
};

} // namespace Platform::Cloud
