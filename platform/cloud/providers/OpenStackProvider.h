#pragma once

#include "platform/cloud/HttpExchange.h"
#include "platform/cloud/Provider.h"
#include "platform/cloud/providers/OpenStackKeystone.h"

#include <QJsonArray>

namespace Platform::Cloud {

// The OpenStack family (KOR::Cloud::OpenStack): signs in through OpenStackKeystone, then speaks
// Swift's account and container API with the token. Containers are listed from every storage the
// sign-in leaves (one per region), each with its region under "Region", page by page with the
// marker of the last name; a container is looked for in those storages in the catalog's order.
class OpenStackProvider : public Provider {
public:
    // The container named must exist in one of the storages; without one the first storage must
    // answer for the account.
    ProviderResult check(const QMap<QString, QVariant>& config) override;
    ProviderResult listContainers(const QMap<QString, QVariant>& config) override;
    // The objects of the configuration's container, by Swift's prefix, delimiter and limit; the
    // folder is put before the prefix with a "/" between.
    ProviderResult listing(const QMap<QString, QVariant>& config, const ListingQuery& query) override;

    // The text of a Swift error answer: its plain text, or a text naming the status.
    static QString errorText(int status, const QByteArray& body);
    // The identity services a type publishes, by region group; fixed URLs from ProviderEndpoints.
    static QSharedPointer<KOR::Cloud::Info::Base> info(KOR::Cloud::Type type);

private:
    // Sends one request of the token to a storage; false, with the result set, when it failed.
    static bool exchange(const QString& token, const QUrl& url, const QByteArray& verb,
                         HttpResponse* response, ProviderResult* result);
    // One page of a JSON listing after the marker; false, with the result set, when it failed.
    static bool page(const QString& token, QUrl url, QList<QPair<QString, QString>> query,
                     const QString& marker, QJsonArray* entries, ProviderResult* result);
    // The storage holding the container; -1 (with the result set) when none does or one failed.
    static int locate(const OpenStackKeystone::Session& session, const QString& container,
                      ProviderResult* result);
    static ProviderResult containersOf(const OpenStackKeystone::Storage& storage, const QString& token,
                                       QJsonArray* containers);
};

} // namespace Platform::Cloud
