/*
 * Checks, lists and searches the containers of a Swift storage. Each public operation on an
 * account signs in through OpenStackKeystone first and then works with the session's token and
 * storages; no session is kept between calls. Requests to the storages go through exchange, which
 * turns connection failures and statuses outside 2xx into a ProviderResult. On top of it, page
 * reads one page of a JSON listing, locate finds the storage that holds a container, and the
 * listing loops move a marker forward until a page comes back empty.
 */
#include "platform/cloud/providers/OpenStackProvider.h"

#include "definitions/CloudConfig.h"
#include "platform/cloud/ListingPages.h"
#include "platform/cloud/ProviderEndpoints.h"
#include "platform/cloud/providers/HttpFailure.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace Platform::Cloud {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("Cloud", text);
}

struct PublishedEndpoint {
    QString name;
    QString url;
};

// Rackspace publishes one identity service per region group; the other OpenStack storages are
// reached at the address of the account's own installation.
QList<PublishedEndpoint> publishedEndpoints(KOR::Cloud::Type type) {
    if (type == KOR::Cloud::Type::Rackspace)
        return {{QStringLiteral("US"), QStringLiteral("https://identity.api.rackspacecloud.com/v2.0")},
                {QStringLiteral("UK"), QStringLiteral("https://lon.identity.api.rackspacecloud.com/v2.0")}};
    return {};
}

// The address of a container (or of an object path inside it) below a storage's account address.
QUrl below(const QString& storage, const QString& container) {
    QUrl url(storage);
    // QUrl gives and takes the path in decoded form here, so a "?" in a container name stays part
    // of the path and does not start a query. The path "/v1/account/" and the container "photos"
    // give "/v1/account/photos".
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QLatin1Char('/') + container);
    return url;
}

// Names of a listing page in order: a container's or object's "name", a rolled-up "subdir".
QString nameOf(const QJsonObject& entry) {
    const QString name = entry.value(QStringLiteral("name")).toString();
    return name.isEmpty() ? entry.value(QStringLiteral("subdir")).toString() : name;
}

// Swift goes on after the last name of the page before, in the order of names: a page that does
// not end past it would be asked for again and again.
bool movesOn(const QString& last, const QString& marker, const QString& endpoint, ListingPages* pages,
             ProviderResult* failure) {
    // The marker is empty for the first page, so any name passes then, while a page whose last
    // entry has no name fails. After the marker "b", a page ending in "b" is refused and one
    // ending in "c" goes on to accept.
    if (last > marker)
        return pages->accept(last, endpoint, failure);
    *failure = ProviderResult::failure(
        QCoreApplication::translate("Cloud", "The storage's listing did not move past the marker %1.")
            .arg(marker),
        endpoint);
    return false;
}

} // namespace

// Returns false with *result set on a failure, and true with *entries replaced otherwise; *result
// is then left alone. The url and the query are copies, so the format and marker added here do not
// pile up in the list a caller reuses for the next page.
bool OpenStackProvider::page(const QString& token, QUrl url, QList<QPair<QString, QString>> query,
                             const QString& marker, QJsonArray* entries, ProviderResult* result) {
    query.append({QStringLiteral("format"), QStringLiteral("json")});
    if (!marker.isEmpty())
        query.append({QStringLiteral("marker"), marker});
    QStringList items;
    // Each value is encoded before the items are joined, so that a marker such as "a&b" goes out
    // as "a%26b" and stays one value.
    for (const auto& item : qAsConst(query))
        items << item.first + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(item.second));
    url.setQuery(items.join(QLatin1Char('&')), QUrl::StrictMode);
    HttpResponse response;
    if (!exchange(token, url, "GET", &response, result))
        return false;
    // An account or container with nothing (more) to list may answer 204 without a body.
    if (response.status == 204 || response.body.trimmed().isEmpty()) {
        *entries = QJsonArray();
        return true;
    }
    const QJsonDocument document = QJsonDocument::fromJson(response.body);
    // An error object or an HTML page sent with a 2xx status ends here, rather than passing for an
    // empty page and a finished listing.
    if (!document.isArray()) {
        *result = ProviderResult::failure(tr("The storage answered the listing with no JSON list."),
                                          url.toString(QUrl::RemoveQuery));
        return false;
    }
    *entries = document.array();
    return true;
}

QSharedPointer<KOR::Cloud::Info::Base> OpenStackProvider::info(KOR::Cloud::Type type) {
    QMap<QString, QUrl> endpoints;
    for (const PublishedEndpoint& endpoint : publishedEndpoints(type)) {
        // The look-up key joins the type's name and the region group, so each group has an entry
        // of its own; the map handed to the caller is keyed by the group alone.
        const QString key = KOR::Cloud::TypeName.value(type) + endpoint.name;
        endpoints.insert(endpoint.name, QUrl(ProviderEndpoints::url(key, endpoint.url)));
    }
    return QSharedPointer<KOR::Cloud::Info::OpenStack>::create(type, endpoints);
}

ProviderResult OpenStackProvider::check(const QMap<QString, QVariant>& config) {
    OpenStackKeystone::Session session;
    ProviderResult result = OpenStackKeystone::signIn(config, &session);
    if (result.isError())
        return result;
    // With a container, success means that one of the storages holds it, and the result names that
    // storage. Without one, a HEAD on the first storage's account shows that the token is accepted
    // there.
    const QString container = config.value(KOR::Cloud::OperationConfig::ContainerName).toString();
    if (!container.isEmpty()) {
        const int found = locate(session, container, &result);
        return found < 0 ? result : ProviderResult::success(session.storages.at(found).url);
    }
    HttpResponse response;
    if (!exchange(session.token, QUrl(session.storages.first().url), "HEAD", &response, &result))
        return result;
    return ProviderResult::success(session.storages.first().url);
}

// One failing storage fails the whole call, and the containers read before it are not returned, so
// a caller does not take part of the regions for all of them. A container name found in two
// regions is listed twice, told apart by "Region".
ProviderResult OpenStackProvider::listContainers(const QMap<QString, QVariant>& config) {
    OpenStackKeystone::Session session;
    ProviderResult result = OpenStackKeystone::signIn(config, &session);
    if (result.isError())
        return result;
    QJsonArray containers;
    for (const OpenStackKeystone::Storage& storage : qAsConst(session.storages)) {
        result = containersOf(storage, session.token, &containers);
        if (result.isError())
            return result;
    }
    // first() relies on signIn's promise of at least one storage after a success.
    result = ProviderResult::success(session.storages.first().url);
    result.containers = containers;
    return result;
}

ProviderResult OpenStackProvider::listing(const QMap<QString, QVariant>& config, const ListingQuery& query) {
    const QString container = config.value(KOR::Cloud::OperationConfig::ContainerName).toString();
    if (container.isEmpty())
        return ProviderResult::failure(tr("No container given."));
    OpenStackKeystone::Session session;
    ProviderResult result = OpenStackKeystone::signIn(config, &session);
    if (result.isError())
        return result;
    // The container may be in any of the account's regions, so its storage is looked up before the
    // first page is asked for.
    const int found = locate(session, container, &result);
    if (found < 0)
        return result;
    const QString storage = session.storages.at(found).url;
    QString prefix = query.folder;
    // The slash keeps the folder "a/b" from matching "a/bc". With the prefix "x" the storage is
    // asked for "a/b/x"; with an empty folder the prefix is used alone.
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    prefix += query.prefix;

    QList<QPair<QString, QString>> base;
    if (!prefix.isEmpty())
        base.append({QStringLiteral("prefix"), prefix});
    if (!query.delimiter.isEmpty())
        base.append({QStringLiteral("delimiter"), query.delimiter});
    // A limit of 0 means no limit, here and in the loop. The full limit goes out with every page,
    // not what is left of it.
    if (query.limit != 0)
        base.append({QStringLiteral("limit"), QString::number(query.limit)});
    QJsonArray entries;
    ListingPages pages(QStringLiteral("marker"));
    QString marker;
    while (query.limit == 0 || entries.size() < query.limit) {
        QJsonArray found;
        if (!page(session.token, below(storage, container), base, marker, &found, &result))
            return result;
        // An empty page ends the listing: the storage has no more.
        if (found.isEmpty())
            break;
        // The marker comes from the page's last entry, a rolled-up folder included; without
        // "subdir" such an entry would give an empty name and stop the listing.
        const QString last = nameOf(found.last().toObject());
        if (!movesOn(last, marker, storage, &pages, &result))
            return result;
        for (const QJsonValue& value : qAsConst(found)) {
            // Cuts the surplus of the last page: with a limit of 5 and 3 entries so far, a page of
            // 5 adds 2.
            if (query.limit != 0 && entries.size() >= query.limit)
                break;
            const QJsonObject entry = value.toObject();
            // Swift sends a rolled-up folder as an entry with "subdir" and no "name". It has no
            // "bytes" either, so its size becomes 0. Sizes are kept as double because they can
            // exceed the range of an int.
            const bool folder = !entry.contains(QStringLiteral("name"));
            entries.append(
                QJsonObject{{QStringLiteral("Name"), nameOf(entry)},
                            {QStringLiteral("IsFolder"), folder},
                            {QStringLiteral("Size"), entry.value(QStringLiteral("bytes")).toDouble()}});
        }
        marker = last;
    }
    result = ProviderResult::success(storage);
    result.entries = entries;
    return result;
}

// An answer to HEAD has no body, so a failed check of an account or container ends with the text
// naming the status.
QString OpenStackProvider::errorText(int status, const QByteArray& body) {
    const QString text = QString::fromUtf8(body).trimmed();
    // Swift answers its errors in a short text or an HTML page; only plain text says more.
    if (!text.isEmpty() && !text.startsWith(QLatin1Char('<')) && text.size() <= 200 && !text.contains('\n'))
        return text;
    return tr("The storage answered with HTTP status %1.").arg(status);
}

// *response is filled in on failure too; locate reads its status to tell a missing container from
// other failures.
bool OpenStackProvider::exchange(const QString& token, const QUrl& url, const QByteArray& verb,
                                 HttpResponse* response, ProviderResult* result) {
    QNetworkRequest request(url);
    request.setRawHeader("X-Auth-Token", token.toUtf8());
    request.setRawHeader("Accept", "application/json");
    *response = HttpExchange::send(request, verb);
    // The query is dropped, so a result names the same address whichever page failed.
    const QString endpoint = url.toString(QUrl::RemoveQuery);
    if (HttpFailure::of(*response, endpoint, result))
        return false;
    if (response->status / 100 == 2)
        return true;
    const bool refused = response->status == 401 || response->status == 403;
    *result = ProviderResult::failure(refused ? ErrorCode::CredentialsRefused : ErrorCode::Failed,
                                      errorText(response->status, response->body), endpoint);
    return false;
}

// Asks the storages in order and returns the index of the first that answers 2xx, or -1 with
// *result set. If the first of two storages answers 404 and the second 204, the index is 1, and
// the failure noted for the first is to be ignored.
int OpenStackProvider::locate(const OpenStackKeystone::Session& session, const QString& container,
                              ProviderResult* result) {
    for (int i = 0; i < session.storages.size(); ++i) {
        HttpResponse response;
        if (exchange(session.token, below(session.storages.at(i).url, container), "HEAD", &response, result))
            return i;
        // Just a 404 says that the container is not in this storage. After any other failure the
        // search stops with exchange's result, since "does not exist" would be a guess.
        if (response.status != 404)
            return -1;
    }
    *result =
        ProviderResult::failure(tr("The specified container does not exist."), session.storages.first().url);
    return -1;
}

// Appends to *containers, so that the caller can gather several storages in one array. No limit is
// sent, so the storage sets the page size, and the end is known by an empty page: after a page
// ending in "c", one more request with the marker "c" is needed to learn that nothing follows.
ProviderResult OpenStackProvider::containersOf(const OpenStackKeystone::Storage& storage,
                                               const QString& token, QJsonArray* containers) {
    ProviderResult result;
    ListingPages pages(QStringLiteral("marker"));
    QString marker;
    for (;;) {
        QJsonArray found;
        if (!page(token, QUrl(storage.url), {}, marker, &found, &result))
            return result;
        if (found.isEmpty())
            break;
        const QString last = nameOf(found.last().toObject());
        if (!movesOn(last, marker, storage.url, &pages, &result))
            return result;
        for (const QJsonValue& value : qAsConst(found))
            containers->append(QJsonObject{{QStringLiteral("Name"), nameOf(value.toObject())},
                                           {QStringLiteral("Region"), storage.region}});
        marker = last;
    }
    return ProviderResult::success(storage.url);
}

} // namespace Platform::Cloud
