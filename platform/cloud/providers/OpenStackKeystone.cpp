/*
 * Exchanges an account's user name and key for a token and the addresses of its object storages.
 * signIn tests the configuration, builds the address with authUrl and hands over to signInV1 or
 * signInKeystone. The first reads both values from the answer's headers; the second posts a JSON
 * body, picks the object-store entries out of the service catalog and lets choose narrow them to
 * the configured region. The Session is filled along the way, so a failed sign-in can leave a
 * token in it; its contents count on success alone.
 */
#include "platform/cloud/providers/OpenStackKeystone.h"

#include "definitions/CloudConfig.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/providers/HttpFailure.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace Platform::Cloud {

namespace {

namespace Key = KOR::Cloud::Config::OpenStack;
namespace V2 = KOR::Cloud::Config::OpenStack::Auth_Keystore_V2;
namespace V3 = KOR::Cloud::Config::OpenStack::Auth_Keystore_V3;

// The service type is compared, not the service's name, which each installation is free to choose.
const QString ObjectStore = QStringLiteral("object-store");

QString tr(const char* text) {
    return QCoreApplication::translate("Cloud", text);
}

// A missing key gives an empty string, so callers test for emptiness alone. Secrets are read
// without this helper, because trimming would alter a password that ends in a space.
QString text(const QMap<QString, QVariant>& config, const QString& key) {
    return config.value(key).toString().trimmed();
}

// The path of a URL completed by the parts a sign-in request needs.
QUrl completed(QUrl url, const QString& versionPart, const QString& tokensPart) {
    QString path = url.path();
    // Trailing slashes go first, or the endsWith tests below would miss a part that is there and
    // add it twice.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // Adds just what is missing, so an account may give any stage of the address. For version 3,
    // "/identity/" becomes "/identity/v3/auth/tokens", "/v3" becomes "/v3/auth/tokens", and
    // "/v3/auth/tokens" stays as it is.
    if (!path.endsWith(tokensPart)) {
        if (!path.endsWith(versionPart))
            path += versionPart;
        path += tokensPart;
    }
    url.setPath(path);
    return url;
}

// The user's domain as Keystone version 3 names it: by name when the configuration has one.
QJsonObject domainOf(const QMap<QString, QVariant>& config) {
    const QString name = text(config, V3::DomainName);
    if (!name.isEmpty())
        return QJsonObject{{QStringLiteral("name"), name}};
    // With neither a name nor an id configured, the id is sent empty and the service has to judge
    // it.
    return QJsonObject{{QStringLiteral("id"), text(config, V3::DomainId)}};
}

// Tells a refusal of the credentials from other failures; both sign-ins map it to
// ErrorCode::CredentialsRefused.
bool refused(int status) {
    return status == 401 || status == 403;
}

} // namespace

QUrl OpenStackKeystone::authUrl(const QString& endpoint, int version) {
    const QString given = endpoint.trimmed();
    // The scheme has to be added before parsing: QUrl would not find the host in a bare "host/v3"
    // and would take it for a path, and signIn then refuses an address without a host.
    QUrl url(given.contains(QLatin1String("://")) ? given : QStringLiteral("https://") + given);
    if (version == 2)
        return completed(url, QStringLiteral("/v2.0"), QStringLiteral("/tokens"));
    if (version == 3)
        return completed(url, QStringLiteral("/v3"), QStringLiteral("/auth/tokens"));
    // Reached for version 1, as signIn lets no version through but 1 to 3. A path of its own, such
    // as "/auth/v1.0" or "/custom", is kept.
    if (url.path().isEmpty() || url.path() == QLatin1String("/"))
        url.setPath(QStringLiteral("/auth/v1.0"));
    return url;
}

QJsonObject OpenStackKeystone::v2Request(const QMap<QString, QVariant>& config) {
    QJsonObject auth;
    const QString user = text(config, Key::Username);
    // Sent exactly as stored, unlike the user name, which is trimmed.
    const QString key = config.value(Key::ApiKey).toString();
    // Rackspace signs in with the account's API key; other Keystone installations take the
    // user's password, which the account keeps in the same field.
    if (text(config, KOR::Cloud::Config::Type) == KOR::Cloud::Name::Rackspace)
        auth.insert(QStringLiteral("RAX-KSKEY:apiKeyCredentials"),
                    QJsonObject{{QStringLiteral("username"), user}, {QStringLiteral("apiKey"), key}});
    else
        auth.insert(QStringLiteral("passwordCredentials"),
                    QJsonObject{{QStringLiteral("username"), user}, {QStringLiteral("password"), key}});
    // The name wins when both are configured, so the request names one tenant at most. With
    // neither, it names none.
    const QString tenantName = text(config, V2::TenantName);
    const QString tenantId = text(config, V2::TenantId);
    if (!tenantName.isEmpty())
        auth.insert(QStringLiteral("tenantName"), tenantName);
    else if (!tenantId.isEmpty())
        auth.insert(QStringLiteral("tenantId"), tenantId);
    return QJsonObject{{QStringLiteral("auth"), auth}};
}

// The password method needs the user's domain as well, since a user name is unique just within its
// domain. Without a scope the body holds "identity" alone.
QJsonObject OpenStackKeystone::v3Request(const QMap<QString, QVariant>& config) {
    const QJsonObject user{{QStringLiteral("name"), text(config, Key::Username)},
                           {QStringLiteral("domain"), domainOf(config)},
                           {QStringLiteral("password"), config.value(Key::ApiKey).toString()}};
    QJsonObject auth{
        {QStringLiteral("identity"),
         QJsonObject{{QStringLiteral("methods"), QJsonArray{QStringLiteral("password")}},
                     {QStringLiteral("password"), QJsonObject{{QStringLiteral("user"), user}}}}}};
    // Version 3 services commonly leave the catalog out of an answer to an unscoped sign-in;
    // choose then finds no storage and reports that.
    if (config.value(V3::UseScope::Key).toBool()) {
        const QString name = text(config, V3::UseScope::ProjectName);
        // A project named by its name is looked up in the user's domain.
        const QJsonObject project =
            name.isEmpty()
                ? QJsonObject{{QStringLiteral("id"), text(config, V3::UseScope::ProjectId)}}
                : QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("domain"), domainOf(config)}};
        auth.insert(QStringLiteral("scope"), QJsonObject{{QStringLiteral("project"), project}});
    }
    return QJsonObject{{QStringLiteral("auth"), auth}};
}

// A missing or oddly typed field reads as an empty object or array, so an answer without a catalog
// gives an empty list, which choose turns into a failure.
QList<OpenStackKeystone::Storage> OpenStackKeystone::v2Storages(const QJsonObject& answer, bool internal) {
    QList<Storage> storages;
    const QJsonArray services =
        answer.value(QStringLiteral("access")).toObject().value(QStringLiteral("serviceCatalog")).toArray();
    for (const QJsonValue& service : services) {
        if (service.toObject().value(QStringLiteral("type")).toString() != ObjectStore)
            continue;
        const QJsonArray endpoints = service.toObject().value(QStringLiteral("endpoints")).toArray();
        for (const QJsonValue& endpoint : endpoints) {
            const QJsonObject fields = endpoint.toObject();
            // A version 2 entry holds both addresses side by side, so the flag picks a field. An
            // entry without the wanted address is skipped instead of falling back to the other
            // one.
            const QString url =
                fields.value(internal ? QStringLiteral("internalURL") : QStringLiteral("publicURL"))
                    .toString();
            if (!url.isEmpty())
                storages.append({url, fields.value(QStringLiteral("region")).toString()});
        }
    }
    return storages;
}

QList<OpenStackKeystone::Storage> OpenStackKeystone::v3Storages(const QJsonObject& answer, bool internal) {
    QList<Storage> storages;
    // In version 3 each address is an entry of its own, marked by "interface", so the flag picks
    // entries here and not a field. A region with a public and an internal entry adds one storage.
    const QString wanted = internal ? QStringLiteral("internal") : QStringLiteral("public");
    const QJsonArray services =
        answer.value(QStringLiteral("token")).toObject().value(QStringLiteral("catalog")).toArray();
    for (const QJsonValue& service : services) {
        if (service.toObject().value(QStringLiteral("type")).toString() != ObjectStore)
            continue;
        const QJsonArray endpoints = service.toObject().value(QStringLiteral("endpoints")).toArray();
        for (const QJsonValue& endpoint : endpoints) {
            const QJsonObject fields = endpoint.toObject();
            const QString url = fields.value(QStringLiteral("url")).toString();
            if (fields.value(QStringLiteral("interface")).toString() != wanted || url.isEmpty())
                continue;
            // "region_id" is preferred, and "region" serves catalogs that carry the older field
            // alone. The value must match the configured region exactly in choose.
            QString region = fields.value(QStringLiteral("region_id")).toString();
            if (region.isEmpty())
                region = fields.value(QStringLiteral("region")).toString();
            storages.append({url, region});
        }
    }
    return storages;
}

// A body that is not JSON, such as an HTML page from a proxy, yields an empty message at the end
// of the chain and so the text with the status. Version 1 answers pass through here too.
QString OpenStackKeystone::errorText(int status, const QByteArray& body) {
    const QString message = QJsonDocument::fromJson(body)
                                .object()
                                .value(QStringLiteral("error"))
                                .toObject()
                                .value(QStringLiteral("message"))
                                .toString()
                                .trimmed();
    if (!message.isEmpty())
        return message;
    return tr("The authentication service answered with HTTP status %1.").arg(status);
}

// The tests run from cheap to costly, and all of them come before the first request. The url in a
// failure is filled in as soon as a valid address is known.
ProviderResult OpenStackKeystone::signIn(const QMap<QString, QVariant>& config, Session* session) {
    // A missing setting means version 1, but one that is present and not a number reads as 0 and
    // is refused below as an unknown version.
    const int version = config.contains(Key::AuthType) ? config.value(Key::AuthType).toInt() : 1;
    const QString endpoint = text(config, KOR::Cloud::Api::Config::Http::Endpoint);
    if (endpoint.isEmpty())
        return ProviderResult::failure(tr("No authentication endpoint given."));
    if (version < 1 || version > 3)
        return ProviderResult::failure(tr("Keystone version %1 is not known.").arg(version));
    const QUrl url = authUrl(endpoint, version);
    // QUrl can accept text without a host as valid, so the host is tested separately; without one
    // there is no server to ask.
    if (!url.isValid() || url.host().isEmpty())
        return ProviderResult::failure(tr("The endpoint %1 is not a valid address.").arg(endpoint));
    // Blank credentials are reported as refused without asking the service. A key made of spaces
    // passes, because it is not trimmed.
    if (text(config, Key::Username).isEmpty() || config.value(Key::ApiKey).toString().isEmpty())
        return ProviderResult::failure(ErrorCode::CredentialsRefused,
                                       tr("The user name and the API key are needed."), url.toString());
    return version == 1 ? signInV1(config, url, session) : signInKeystone(config, version, url, session);
}

ProviderResult OpenStackKeystone::signInV1(const QMap<QString, QVariant>& config, const QUrl& url,
                                           Session* session) {
    const QString endpoint = url.toString();
    QNetworkRequest request(url);
    // The credentials travel in headers, so a GET without a body is enough.
    request.setRawHeader("X-Auth-User", text(config, Key::Username).toUtf8());
    request.setRawHeader("X-Auth-Key", config.value(Key::ApiKey).toString().toUtf8());
    const HttpResponse response = HttpExchange::send(request, "GET");
    ProviderResult result;
    if (HttpFailure::of(response, endpoint, &result))
        return result;
    // Any 2xx status is a success: 204 / 100 is 2, while 300 / 100 is 3 and fails.
    if (response.status / 100 != 2)
        return ProviderResult::failure(refused(response.status) ? ErrorCode::CredentialsRefused
                                                                : ErrorCode::Failed,
                                       errorText(response.status, response.body), endpoint);
    session->token = QString::fromUtf8(response.header("X-Auth-Token"));
    const QString storage = QString::fromUtf8(response.header("X-Storage-Url"));
    // Both values are needed for each later storage request, so one without the other is a failure
    // even after a 2xx status.
    if (session->token.isEmpty() || storage.isEmpty())
        return ProviderResult::failure(
            tr("The authentication service answered without a token or a storage address."), endpoint);
    // This sign-in names one storage address only; there is no region and no internal address.
    session->storages = {{storage, QString()}};
    return ProviderResult::success(endpoint);
}

ProviderResult OpenStackKeystone::signInKeystone(const QMap<QString, QVariant>& config, int version,
                                                 const QUrl& url, Session* session) {
    const QString endpoint = url.toString();
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    // signIn has limited the version to 1 to 3 and taken 1 elsewhere, so what is not 2 is 3.
    const QJsonObject body = version == 2 ? v2Request(config) : v3Request(config);
    const HttpResponse response =
        HttpExchange::send(request, "POST", QJsonDocument(body).toJson(QJsonDocument::Compact));
    ProviderResult result;
    if (HttpFailure::of(response, endpoint, &result))
        return result;
    if (response.status / 100 != 2)
        return ProviderResult::failure(refused(response.status) ? ErrorCode::CredentialsRefused
                                                                : ErrorCode::Failed,
                                       errorText(response.status, response.body), endpoint);
    const QJsonObject answer = QJsonDocument::fromJson(response.body).object();
    // choose reads the same setting again for its messages; the list it gets is already limited to
    // this kind of address.
    const bool internal = config.value(Key::UseInternalUrl).toBool();
    if (version == 2) {
        // Version 2 returns the token in the body, version 3 in a header. The token is stored
        // before choose runs, because choose tests it.
        session->token = answer.value(QStringLiteral("access"))
                             .toObject()
                             .value(QStringLiteral("token"))
                             .toObject()
                             .value(QStringLiteral("id"))
                             .toString();
        return choose(config, endpoint, v2Storages(answer, internal), session);
    }
    session->token = QString::fromUtf8(response.header("X-Subject-Token"));
    return choose(config, endpoint, v3Storages(answer, internal), session);
}

// Takes the list by value, so it can be narrowed here without touching the caller's. The token is
// tested first: without one, storages are of no use.
ProviderResult OpenStackKeystone::choose(const QMap<QString, QVariant>& config, const QString& endpoint,
                                         QList<Storage> storages, Session* session) {
    if (session->token.isEmpty())
        return ProviderResult::failure(tr("The authentication service answered without a token."), endpoint);
    const QString kind = config.value(Key::UseInternalUrl).toBool() ? tr("internal") : tr("public");
    // Read for version 3 as well; version 1 does not come through here.
    const QString region = text(config, V2::Region);
    if (!region.isEmpty()) {
        QList<Storage> inRegion;
        for (const Storage& storage : qAsConst(storages)) {
            // An exact comparison, case included. With storages in "DFW" and "ORD", the region
            // "ORD" leaves one storage, and "ord" leaves none and fails.
            if (storage.region == region)
                inRegion.append(storage);
        }
        if (inRegion.isEmpty())
            return ProviderResult::failure(
                tr("The service catalog names no %1 object-store endpoint in the region %2.")
                    .arg(kind, region),
                endpoint);
        storages = inRegion;
    }
    // Reached with an empty list when no region is configured, since an empty match has returned
    // above. This keeps the promise that a successful session has a first storage, on which
    // callers rely.
    if (storages.isEmpty())
        return ProviderResult::failure(tr("The service catalog names no %1 object-store endpoint.").arg(kind),
                                       endpoint);
    session->storages = storages;
    return ProviderResult::success(endpoint);
}

} // namespace Platform::Cloud
