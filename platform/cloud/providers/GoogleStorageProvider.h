#pragma once

#include "platform/cloud/Provider.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>

namespace Platform::Cloud {

// Google Cloud Storage for an installed application: the account's refresh token is exchanged for
// an access token at the OAuth token endpoint, which then lists the project's buckets through the
// JSON API, page by page.
class GoogleStorageProvider : public Provider {
public:
    // Names among the provider endpoints: the OAuth token endpoint and the storage API's address.
    static const QString TokenEndpoint;
    static const QString StorageEndpoint;
    // Product configuration keys of the installed application's OAuth client.
    static const QString ClientIdKey;
    static const QString ClientSecretKey;

    // Lists the project's buckets; a container named must be one of them.
    ProviderResult check(const QMap<QString, QVariant>& config) override;
    ProviderResult listContainers(const QMap<QString, QVariant>& config) override;

    // The form of the refresh-token exchange, percent-encoded.
    static QByteArray refreshForm(const QString& refreshToken, const QString& clientId,
                                  const QString& clientSecret);
    // The text of an OAuth error answer ({"error", "error_description"}) or of a JSON API error
    // answer ({"error": {"code", "message"}}), or a text naming the status.
    static QString errorText(int status, const QByteArray& body);

private:
    ProviderResult accessToken(const QMap<QString, QVariant>& config, QString* token) const;
    ProviderResult buckets(const QMap<QString, QVariant>& config, QStringList* names) const;
};

} // namespace Platform::Cloud
