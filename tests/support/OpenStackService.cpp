/*
 * Plays Keystone and Swift with two local servers whose handlers lead to identity() and storage().
 * A sign-in checks the credentials and answers with Token and with addresses built by
 * accountUrl(); storage() accepts only those addresses with that token, then pages through sorted
 * names in listing(). Both handlers run on server threads and read the members without a lock, so
 * users, containers and settings have to be in place before start().
 */
#include "OpenStackService.h"

#include "TestCertificate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

// Sign-ins of all three versions hand out this one token and storage() compares against it, so a
// token from one version opens the accounts of every region.
const QString OpenStackService::Token = QStringLiteral("gAAAAABlocal-openstack-token");

namespace {

LocalCloudServer::Answer json(int status, const QJsonObject& body) {
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json", {}};
}

// Keystone's error answer.
LocalCloudServer::Answer keystoneError(int status, const QString& title, const QString& message) {
    return json(status, QJsonObject{{"error",
                                     QJsonObject{{"code", status}, {"title", title}, {"message", message}}}});
}

LocalCloudServer::Answer unauthorized() {
    return keystoneError(401, "Unauthorized", "The request you have made requires authentication.");
}

LocalCloudServer::Answer text(int status, const QByteArray& body) {
    return {status, body, "text/plain; charset=UTF-8", {}};
}

// A missing key and an empty value both give an empty string; where the difference matters, as for
// the limit in listing(), the caller asks hasQueryItem first.
QString queryValue(const QUrl& url, const QString& key) {
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

OpenStackService::OpenStackService(const QString& user, const QString& key)
    : m_user(user)
    , m_key(key) {}

void OpenStackService::setTenant(const QString& name, const QString& id) {
    m_tenantName = name;
    m_tenantId = id;
}

void OpenStackService::setDomain(const QString& name, const QString& id) {
    m_domainName = name;
    m_domainId = id;
}

void OpenStackService::setProject(const QString& name, const QString& id) {
    m_projectName = name;
    m_projectId = id;
}

void OpenStackService::addContainer(const QString& region, const QString& name) {
    // The list keeps the order of first naming, which a map would lose; the first region is also
    // the one a version 1 sign-in leads to.
    if (!m_regions.contains(region))
        m_regions << region;
    m_containers[region] << name;
    // listing() depends on ascending names for its markers. Object names need no such step, as
    // QMap keeps its keys sorted.
    m_containers[region].sort();
}

void OpenStackService::addObject(const QString& region, const QString& container, const QString& name,
                                 qint64 size) {
    // Adding an object makes neither its region nor its container known: without addContainer()
    // for both, storage() answers 404. A name added twice keeps the last size.
    m_objects[region + QLatin1Char('/') + container].insert(name, size);
}

bool OpenStackService::start(const TestCertificate* identity, const TestCertificate* storage) {
    // The handlers hold this object's address, so it has to stay in place while the servers run.
    // The parameters of start() hide the methods of the same names, hence the explicit this.
    const auto serve = [this](bool forIdentity) {
        return [this, forIdentity](const LocalCloudServer::Request& request) {
            return forIdentity ? this->identity(request) : this->storage(request);
        };
    };
    m_identity = identity
                     ? std::make_unique<LocalCloudServer>(serve(true), identity->chain(), identity->key())
                     : std::make_unique<LocalCloudServer>(serve(true));
    m_storage = storage ? std::make_unique<LocalCloudServer>(serve(false), storage->chain(), storage->key())
                        : std::make_unique<LocalCloudServer>(serve(false));
    // Both servers exist before either listens, because the identity answers contain the storage
    // server's address. If the first gets no port, the second is not started.
    return m_identity->listen() && m_storage->listen();
}

QString OpenStackService::accountUrl(const QString& region, bool internal) const {
    // Without a project id the user's name serves as the account. User "u" in region "R" gets
    // "/swift/R/v1/AUTH_u", or "/internal/R/v1/AUTH_u" for the internal address.
    const QString account = m_projectId.isEmpty() ? m_user : m_projectId;
    return QStringLiteral("%1/%2/%3/v1/AUTH_%4")
        .arg(storageUrl(), internal ? QStringLiteral("internal") : QStringLiteral("swift"), region, account);
}

QList<LocalCloudServer::Request> OpenStackService::identityRequests() const {
    return m_identity ? m_identity->requests() : QList<LocalCloudServer::Request>();
}

QList<LocalCloudServer::Request> OpenStackService::storageRequests() const {
    return m_storage ? m_storage->requests() : QList<LocalCloudServer::Request>();
}

LocalCloudServer::Answer OpenStackService::identity(const LocalCloudServer::Request& request) const {
    const QString path = request.url.path();
    // Version 1 is settled first, as it is a GET without a body and fails in plain text; the
    // checks after it hold for the JSON sign-ins of versions 2 and 3.
    if (path == QLatin1String("/auth/v1.0"))
        return request.method == "GET" ? signInV1(request) : text(405, "Method Not Allowed");
    if (path != QLatin1String("/v2.0/tokens") && path != QLatin1String("/v3/auth/tokens"))
        return keystoneError(404, "Not Found", "The resource could not be found.");
    // Only the start of the type is compared, so a charset may follow it.
    if (request.method != "POST" || !request.header("Content-Type").startsWith("application/json"))
        return keystoneError(400, "Bad Request", "Expecting a JSON request body.");
    QJsonParseError error;
    const QJsonObject body = QJsonDocument::fromJson(request.body, &error).object();
    if (error.error != QJsonParseError::NoError || !body.value("auth").isObject())
        return keystoneError(400, "Bad Request", "Expecting to find auth in request body.");
    return path.startsWith(QLatin1String("/v2.0")) ? signInV2(body.value("auth").toObject())
                                                   : signInV3(body.value("auth").toObject());
}

LocalCloudServer::Answer OpenStackService::signInV1(const LocalCloudServer::Request& request) const {
    if (request.header("X-Auth-User") != m_user.toUtf8() || request.header("X-Auth-Key") != m_key.toUtf8())
        return text(401, "Unauthorized");
    LocalCloudServer::Answer answer = text(200, QByteArray());
    // Version 1 has no catalog: the headers give one address, that of the first region.
    answer.headers = {{"X-Storage-Url", accountUrl(m_regions.value(0)).toUtf8()},
                      {"X-Auth-Token", Token.toUtf8()},
                      {"X-Storage-Token", Token.toUtf8()}};
    return answer;
}

LocalCloudServer::Answer OpenStackService::signInV2(const QJsonObject& auth) const {
    const QString credentialsKey = m_apiKeyCredentials ? QStringLiteral("RAX-KSKEY:apiKeyCredentials")
                                                       : QStringLiteral("passwordCredentials");
    const QString secretKey = m_apiKeyCredentials ? QStringLiteral("apiKey") : QStringLiteral("password");
    const QJsonObject credentials = auth.value(credentialsKey).toObject();
    // Credentials of the wrong kind are a malformed request, not a failed sign-in: a password sent
    // while API keys are expected gives 400, a wrong key 401.
    if (credentials.isEmpty())
        return keystoneError(400, "Bad Request", "Expecting to find " + credentialsKey + " in auth.");
    if (credentials.value("username").toString() != m_user ||
        credentials.value(secretKey).toString() != m_key)
        return unauthorized();
    // Name and id are each compared only when sent, and both must match when both are. Sending
    // neither is accepted, but leaves a password sign-in without a catalog.
    const bool named = auth.contains("tenantName") || auth.contains("tenantId");
    if (auth.contains("tenantName") && auth.value("tenantName").toString() != m_tenantName)
        return unauthorized();
    if (auth.contains("tenantId") && auth.value("tenantId").toString() != m_tenantId)
        return unauthorized();
    // A token for no tenant is good for Keystone only: its catalog is empty.
    const bool scoped = named || m_apiKeyCredentials;
    QJsonObject token{{"id", Token}, {"expires", "2099-01-01T00:00:00Z"}};
    // An API-key sign-in that names no tenant gets the catalog but no tenant in its token.
    if (named)
        token.insert("tenant", QJsonObject{{"id", m_tenantId}, {"name", m_tenantName}});
    return json(200,
                QJsonObject{{"access", QJsonObject{{"token", token},
                                                   {"serviceCatalog", scoped ? catalog(2) : QJsonArray()},
                                                   {"user", QJsonObject{{"name", m_user}}}}}});
}

LocalCloudServer::Answer OpenStackService::signInV3(const QJsonObject& auth) const {
    const QJsonObject identity = auth.value("identity").toObject();
    // The whole array is compared, so a list with a second method beside "password" is refused
    // too.
    if (identity.value("methods").toArray() != QJsonArray{"password"})
        return keystoneError(400, "Bad Request", "Expecting the password method.");
    const QJsonObject user = identity.value("password").toObject().value("user").toObject();
    // A user name counts only together with its domain, so a request that leaves the domain out
    // gets 401.
    if (user.value("name").toString() != m_user || user.value("password").toString() != m_key ||
        !domainMatches(user.value("domain").toObject()))
        return unauthorized();
    // The default project matters only when no scope is sent; a scope that passes the checks below
    // always gives a scoped token.
    bool scoped = m_defaultProject;
    if (auth.contains("scope")) {
        const QJsonObject project = auth.value("scope").toObject().value("project").toObject();
        const bool byId = project.contains("id");
        // An id is enough by itself, while a name needs its domain as well. A scope without a
        // project takes the name branch and fails there, since an empty domain never matches.
        if (byId ? project.value("id").toString() != m_projectId
                 : project.value("name").toString() != m_projectName ||
                       !domainMatches(project.value("domain").toObject()))
            return unauthorized();
        scoped = true;
    }
    QJsonObject token{{"methods", QJsonArray{"password"}},
                      {"expires_at", "2099-01-01T00:00:00.000000Z"},
                      {"user", QJsonObject{{"name", m_user}, {"domain", QJsonObject{{"id", m_domainId}}}}}};
    if (scoped) {
        token.insert("project", QJsonObject{{"id", m_projectId}, {"name", m_projectName}});
        token.insert("catalog", catalog(3));
    }
    LocalCloudServer::Answer answer = json(201, QJsonObject{{"token", token}});
    // Version 3 hands the token out in this header; the JSON body only describes it.
    answer.headers = {{"X-Subject-Token", Token.toUtf8()}};
    return answer;
}

bool OpenStackService::domainMatches(const QJsonObject& domain) const {
    // When both are sent, the id decides and the name is not looked at.
    if (domain.contains("id"))
        return domain.value("id").toString() == m_domainId;
    return domain.contains("name") && domain.value("name").toString() == m_domainName;
}

QJsonArray OpenStackService::catalog(int version) const {
    QJsonArray endpoints;
    for (const QString& region : m_regions) {
        // Version 2 puts all addresses of a region in one entry, version 3 has one entry per
        // interface. Two regions thus give two entries in version 2 and six in version 3.
        if (version == 2) {
            endpoints.append(QJsonObject{{"region", region},
                                         {"publicURL", accountUrl(region)},
                                         {"internalURL", accountUrl(region, true)},
                                         {"adminURL", storageUrl() + "/admin"}});
            continue;
        }
        for (const bool internal : {false, true})
            endpoints.append(QJsonObject{{"interface", internal ? "internal" : "public"},
                                         {"region", region},
                                         {"region_id", region},
                                         {"url", accountUrl(region, internal)}});
        endpoints.append(
            QJsonObject{{"interface", "admin"}, {"region", region}, {"url", storageUrl() + "/admin"}});
    }
    // One entry carries the field names of both versions. It comes before the object store, so a
    // client has to choose by type and not take the first entry.
    const QJsonObject identity{{"type", "identity"},
                               {"name", "keystone"},
                               {"endpoints", QJsonArray{QJsonObject{{"region", m_regions.value(0)},
                                                                    {"publicURL", identityUrl()},
                                                                    {"interface", "public"},
                                                                    {"url", identityUrl()}}}}};
    return QJsonArray{identity,
                      QJsonObject{{"type", "object-store"}, {"name", "swift"}, {"endpoints", endpoints}}};
}

LocalCloudServer::Answer OpenStackService::storage(const LocalCloudServer::Request& request) const {
    // /swift/REGION/v1/AUTH_ACCOUNT[/CONTAINER] or /internal/REGION/v1/AUTH_ACCOUNT[/CONTAINER]
    const QStringList parts = request.url.path().split(QLatin1Char('/'));
    // The leading slash makes part 0 empty, so an account address has 5 parts and a container
    // address 6. The size test comes first because at() needs the index to exist. Rebuilding the
    // address checks the version and the account in one comparison.
    if (parts.size() < 5 ||
        (parts.at(1) != QLatin1String("swift") && parts.at(1) != QLatin1String("internal")) ||
        !m_regions.contains(parts.at(2)) ||
        storageUrl() + parts.mid(0, 5).join('/') !=
            accountUrl(parts.at(2), parts.at(1) == QLatin1String("internal")))
        return text(404, "Not Found");
    // Checked after the address and before the method: an unknown account gives 404 even without a
    // token.
    if (request.header("X-Auth-Token") != Token.toUtf8())
        return text(
            401,
            "<html><h1>Unauthorized</h1><p>This server could not verify that you are authorized.</p></html>");
    const QString region = parts.at(2);
    const bool head = request.method == "HEAD";
    if (request.method != "GET" && !head)
        return text(405, "Method Not Allowed");
    // A trailing slash leaves an empty sixth part and still means the account, whose listing is
    // its containers.
    if (parts.size() == 5 || (parts.size() == 6 && parts.at(5).isEmpty())) {
        if (head)
            return text(204, QByteArray());
        return listing(request, m_containers.value(region), {});
    }
    const QString container = QUrl::fromPercentEncoding(parts.at(5).toUtf8());
    // Anything below a container gives 404, even an added object: objects can be listed here but
    // not fetched.
    if (parts.size() > 6 || !m_containers.value(region).contains(container))
        return text(404, head ? QByteArray() : QByteArray("Not Found"));
    if (head)
        return text(204, QByteArray());
    const QMap<QString, qint64> objects = m_objects.value(region + QLatin1Char('/') + container);
    return listing(request, objects.keys(), objects);
}

LocalCloudServer::Answer OpenStackService::listing(const LocalCloudServer::Request& request,
                                                   const QStringList& names,
                                                   const QMap<QString, qint64>& sizes) const {
    if (queryValue(request.url, "format") != QLatin1String("json"))
        return text(400, "This storage answers JSON listings only");
    const QString prefix = queryValue(request.url, "prefix");
    const QString delimiter = queryValue(request.url, "delimiter");
    const QString marker = queryValue(request.url, "marker");
    // Only an absent limit means 10000; "limit=0" gives an empty page.
    const int asked =
        QUrlQuery(request.url).hasQueryItem("limit") ? queryValue(request.url, "limit").toInt() : 10000;
    // A page may be shorter than asked for: limit 100 with page size 2 gives two entries, and the
    // client has to go on with a marker.
    const int limit = qMin(asked, m_pageSize);
    QJsonArray page;
    QString lastFolder;
    for (const QString& name : names) {
        if (page.size() >= limit)
            break;
        if (!name.startsWith(prefix))
            continue;
        // The search starts behind the prefix, so a delimiter inside it does not count. With
        // prefix "a/" and delimiter "/", "a/1" is listed as an object and "a/b/1" becomes the
        // folder "a/b/".
        const int cut = delimiter.isEmpty() ? -1 : name.indexOf(delimiter, prefix.size());
        if (cut >= 0) {
            const QString folder = name.left(cut + delimiter.size());
            // Sorted names keep a folder's members together, so remembering the last folder is
            // enough to list it once. After a page that ended with "a/", the marker "a/" skips all
            // of its members.
            if (folder > marker && folder != lastFolder)
                page.append(QJsonObject{{"subdir", folder}});
            lastFolder = folder;
            continue;
        }
        // The marker itself is left out, as the page before ended with it.
        if (name <= marker)
            continue;
        // No sizes means a container listing. An empty container has no sizes either, but then
        // there are no names and the loop never gets here.
        if (sizes.isEmpty())
            page.append(QJsonObject{{"name", name}, {"count", 0}, {"bytes", 0}});
        else
            page.append(QJsonObject{{"name", name},
                                    {"bytes", sizes.value(name)},
                                    {"hash", "d41d8cd98f00b204e9800998ecf8427e"},
                                    {"content_type", "application/octet-stream"}});
    }
    return {200, QJsonDocument(page).toJson(QJsonDocument::Compact), "application/json; charset=utf-8", {}};
}
