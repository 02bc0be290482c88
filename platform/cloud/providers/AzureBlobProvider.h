#pragma once

#include "platform/cloud/Provider.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>

namespace Platform::Cloud {

// Azure Blob storage: every request is signed with the storage account's shared key (the "Shared
// Key" authorisation of the Blob service), and the account's containers are listed page by page.
// The public cloud and the national clouds are reached at the account's host name below the
// cloud's blob suffix; an Azure Stack names its own, and one given as an IP address or as
// localhost (an emulator) takes the account as the first part of the path.
class AzureBlobProvider : public Provider {
public:
    // The version of the Blob service's API the requests ask for.
    static const QByteArray ApiVersion;

    // Lists the containers; a container named must be one of them.
    ProviderResult check(const QMap<QString, QVariant>& config) override;
    ProviderResult listContainers(const QMap<QString, QVariant>& config) override;

    // The account's service address ("https://acct.blob.core.windows.net/", with the account as the
    // first path part for an emulator); an empty URL when the configuration names no usable one.
    static QUrl serviceUrl(const QMap<QString, QVariant>& config);
    // The string that the shared key signs for a request without a body.
    static QByteArray stringToSign(const QByteArray& verb, const QString& account, const QUrl& url,
                                   const QList<QPair<QByteArray, QByteArray>>& msHeaders);
    // "SharedKey account:signature"; an empty text when the key is not Base64.
    static QByteArray authorization(const QString& account, const QString& key,
                                    const QByteArray& stringToSign);
    // The container names and the next marker of a List Containers answer.
    static QStringList containerNames(const QByteArray& xml, QString* nextMarker);
    // The code and the first line of the message of an error answer.
    static QPair<QString, QString> error(const QByteArray& xml);

private:
    ProviderResult containers(const QMap<QString, QVariant>& config, QStringList* names) const;
};

} // namespace Platform::Cloud
