#pragma once

#include "platform/cloud/HttpExchange.h"
#include "platform/cloud/ProviderResult.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace Platform::Cloud {

// Signing in to an OpenStack storage: without Keystone (the Swift authentication of version 1:
// X-Auth-User and X-Auth-Key, answered with X-Storage-Url and X-Auth-Token), with Keystone
// version 2 (POST tokens with the user's password, or Rackspace's API key, for a tenant; the
// service catalog names the object-store endpoints per region) or with Keystone version 3
// (POST auth/tokens with the password of a user of a domain, optionally scoped to a project; the
// token comes in X-Subject-Token). The configuration's "AuthType" picks the version (1 when it
// is missing), "Region" narrows the storages to one region, "UseInternalUrl" takes the internal
// address of each storage in place of the public one.
class OpenStackKeystone {
public:
    // One object-store endpoint the token is good for.
    struct Storage {
        QString url;
        QString region;
    };
    struct Session {
        QString token;
        QList<Storage> storages;
    };

    // Signs in; on success the session holds the token and at least one storage. A refusal of the
    // credentials gives ErrorCode::CredentialsRefused; endpoint is the authentication address.
    static ProviderResult signIn(const QMap<QString, QVariant>& config, Session* session);

    // The address the version's sign-in request goes to, from the account's endpoint ("https://"
    // when it names no scheme): version 1 takes it as given ("/auth/v1.0" when it has no path),
    // versions 2 and 3 complete it to ".../v2.0/tokens" and ".../v3/auth/tokens".
    static QUrl authUrl(const QString& endpoint, int version);
    // The JSON bodies of the two Keystone sign-ins.
    static QJsonObject v2Request(const QMap<QString, QVariant>& config);
    static QJsonObject v3Request(const QMap<QString, QVariant>& config);
    // The object-store endpoints of a version 2 service catalog ("access"."serviceCatalog") and of
    // a version 3 catalog ("token"."catalog"), public or internal, in the catalog's order.
    static QList<Storage> v2Storages(const QJsonObject& answer, bool internal);
    static QList<Storage> v3Storages(const QJsonObject& answer, bool internal);
    // The message of a Keystone error answer ({"error": {"message"}}), else a text naming the
    // status.
    static QString errorText(int status, const QByteArray& body);

private:
    static ProviderResult signInV1(const QMap<QString, QVariant>& config, const QUrl& url, Session* session);
    static ProviderResult signInKeystone(const QMap<QString, QVariant>& config, int version, const QUrl& url,
                                         Session* session);
    // The storages left after the region of the configuration, if it names one.
    static ProviderResult choose(const QMap<QString, QVariant>& config, const QString& endpoint,
                                 QList<Storage> storages, Session* session);
};

} // namespace Platform::Cloud
