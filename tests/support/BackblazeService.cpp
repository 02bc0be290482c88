/*
 * Answers two B2 calls on a local server from buckets and a key set up by the test. Every request
 * reaches answer(), which picks a handler by path; the handlers check the method before the
 * credentials and reply in JSON through ok() and error(). A client first authorises, which gives
 * it the token and the URLs to go on with, and then lists buckets with that token. Buckets and the
 * restriction are looked up at each request, not copied when the server starts.
 */
#include "BackblazeService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const QString BackblazeService::AccountId = QStringLiteral("4a48fe8875c6");
// One fixed token serves every session: authorize() hands it out and listBuckets() compares with
// it, so nothing has to be remembered between the two calls.
const QString BackblazeService::Token =
    QStringLiteral("4_0022623512fc8f80000000001_0186e431_d18d02_acct_tH7VW03boebOXayIc43-sxptpfA=");

namespace {

// The status goes out twice, as the HTTP status and inside the body: a 404 carries
// {"status":404,"code":"not_found"} and the message.
LocalCloudServer::Answer error(int status, const QString& code, const QString& message) {
    const QJsonObject body{{"status", status}, {"code", code}, {"message", message}};
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json"};
}

LocalCloudServer::Answer ok(const QJsonObject& body) {
    return {200, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json"};
}

} // namespace

BackblazeService::BackblazeService(const QString& keyId, const QString& applicationKey)
    : m_keyId(keyId)
    , m_applicationKey(applicationKey) {}

// The handler captures this, so the object must not be moved or copied away while the server
// lives. m_server is the last member and so is destroyed first, before the data the handler reads.
// Starting again replaces the server and its list of requests.
bool BackblazeService::start() {
    m_server =
        std::make_unique<LocalCloudServer>([this](const LocalCloudServer::Request& r) { return answer(r); });
    return m_server->listen();
}

bool BackblazeService::start(const QList<QSslCertificate>& chain, const QSslKey& key) {
    m_server = std::make_unique<LocalCloudServer>(
        [this](const LocalCloudServer::Request& r) { return answer(r); }, chain, key);
    return m_server->listen();
}

QList<LocalCloudServer::Request> BackblazeService::requests() const {
    return m_server ? m_server->requests() : QList<LocalCloudServer::Request>();
}

LocalCloudServer::Answer BackblazeService::answer(const LocalCloudServer::Request& request) const {
    // Only the path is compared, whole and without the query; a trailing slash already leads to
    // the 404.
    const QString path = request.url.path();
    if (path == QLatin1String("/b2api/v3/b2_authorize_account"))
        return authorize(request);
    if (path == QLatin1String("/b2api/v3/b2_list_buckets"))
        return listBuckets(request);
    return error(404, QStringLiteral("not_found"), QStringLiteral("no such API: ") + path);
}

LocalCloudServer::Answer BackblazeService::authorize(const LocalCloudServer::Request& request) const {
    if (request.method != "GET")
        return error(405, QStringLiteral("method_not_allowed"), QStringLiteral("use GET"));
    // Basic authorisation is the Base64 of id and key joined by a colon: "id" and "key" give
    // "Basic aWQ6a2V5".
    const QByteArray expected =
        "Basic " + (m_keyId + QLatin1Char(':') + m_applicationKey).toUtf8().toBase64();
    if (request.header("Authorization") != expected)
        return error(401, QStringLiteral("unauthorized"), QStringLiteral("Invalid authorization"));
    // All URLs point back to this server, so a client that follows them sends its next call here
    // too.
    QJsonObject storage{{"apiUrl", m_server->baseUrl()},
                        {"downloadUrl", m_server->baseUrl()},
                        {"recommendedPartSize", 100000000},
                        {"absoluteMinimumPartSize", 5000000},
                        {"s3ApiUrl", m_server->baseUrl()},
                        {"capabilities", QJsonArray{"listBuckets", "listFiles", "readFiles", "writeFiles"}},
                        {"namePrefix", QJsonValue::Null},
                        {"infoType", "storageApi"}};
    if (!m_restrictedBucket.isEmpty()) {
        storage.insert("bucketId", m_restrictedBucket);
        // Looks the name up by its id. An id that was not added with addBucket() gives an empty
        // name.
        storage.insert("bucketName", m_buckets.key(m_restrictedBucket));
    } else {
        storage.insert("bucketId", QJsonValue::Null);
        storage.insert("bucketName", QJsonValue::Null);
    }
    return ok({{"accountId", AccountId},
               {"authorizationToken", Token},
               {"apiInfo", QJsonObject{{"storageApi", storage}}},
               {"applicationKeyExpirationTimestamp", QJsonValue::Null}});
}

LocalCloudServer::Answer BackblazeService::listBuckets(const LocalCloudServer::Request& request) const {
    if (request.method != "POST")
        return error(405, QStringLiteral("method_not_allowed"), QStringLiteral("use POST"));
    if (request.header("Authorization") != Token.toUtf8())
        return error(401, QStringLiteral("bad_auth_token"), QStringLiteral("Invalid authorization token"));
    // A body that is not a JSON object becomes an empty one here, fails the account check and is
    // answered with 400.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (body.value("accountId").toString() != AccountId)
        return error(400, QStringLiteral("bad_request"), QStringLiteral("accountId is missing or wrong"));
    // An absent bucketId reads as empty. An unrestricted key then gets all buckets, while a
    // restricted one is refused, since empty differs from its bucket's id.
    const QString wanted = body.value("bucketId").toString();
    if (!m_restrictedBucket.isEmpty() && wanted != m_restrictedBucket)
        return error(401, QStringLiteral("unauthorized"),
                     QStringLiteral("application key is restricted to a bucket"));
    QJsonArray buckets;
    // The map is sorted, so buckets come out by name and not in the order they were added. An
    // unknown id gives an empty list with status 200, not an error.
    for (auto bucket = m_buckets.cbegin(); bucket != m_buckets.cend(); ++bucket) {
        if (!wanted.isEmpty() && bucket.value() != wanted)
            continue;
        buckets.append(QJsonObject{{"accountId", AccountId},
                                   {"bucketId", bucket.value()},
                                   {"bucketName", bucket.key()},
                                   {"bucketType", "allPrivate"}});
    }
    return ok({{"buckets", buckets}});
}
