#include "GoogleStorageService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

const QString GoogleStorageService::AccessToken = QStringLiteral("ya29.a0AfH6SMBx3-local-access-token");

namespace {

constexpr int PageSize = 2;

LocalCloudServer::Answer json(int status, const QJsonObject& body) {
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json; charset=UTF-8"};
}

LocalCloudServer::Answer oauthError(int status, const QString& error, const QString& description) {
    return json(status, {{"error", error}, {"error_description", description}});
}

LocalCloudServer::Answer apiError(int status, const QString& message) {
    return json(status, {{"error", QJsonObject{{"code", status}, {"message", message}}}});
}

} // namespace

GoogleStorageService::GoogleStorageService(const QString& clientId, const QString& clientSecret,
                                           const QString& refreshToken, const QString& projectId)
    : m_clientId(clientId)
    , m_clientSecret(clientSecret)
    , m_refreshToken(refreshToken)
    , m_projectId(projectId) {}

bool GoogleStorageService::start() {
    m_server =
        std::make_unique<LocalCloudServer>([this](const LocalCloudServer::Request& r) { return answer(r); });
    return m_server->listen();
}

bool GoogleStorageService::start(const QList<QSslCertificate>& chain, const QSslKey& key) {
    m_server = std::make_unique<LocalCloudServer>(
        [this](const LocalCloudServer::Request& r) { return answer(r); }, chain, key);
    return m_server->listen();
}

QList<LocalCloudServer::Request> GoogleStorageService::requests() const {
    return m_server ? m_server->requests() : QList<LocalCloudServer::Request>();
}

LocalCloudServer::Answer GoogleStorageService::answer(const LocalCloudServer::Request& request) const {
    if (request.url.path() == QLatin1String("/token"))
        return token(request);
    if (request.url.path() == QLatin1String("/storage/v1/b"))
        return buckets(request);
    return apiError(404, QStringLiteral("Not Found"));
}

LocalCloudServer::Answer GoogleStorageService::token(const LocalCloudServer::Request& request) const {
    if (request.method != "POST" ||
        !request.header("Content-Type").startsWith("application/x-www-form-urlencoded"))
        return oauthError(400, QStringLiteral("invalid_request"), QStringLiteral("Bad Request"));
    const QMap<QString, QString> form = request.formFields();
    if (form.value("grant_type") != QLatin1String("refresh_token"))
        return oauthError(400, QStringLiteral("unsupported_grant_type"),
                          QStringLiteral("Invalid grant_type: ") + form.value("grant_type"));
    // Google tells an unknown client from a known one whose secret is wrong.
    if (form.value("client_id") != m_clientId)
        return oauthError(401, QStringLiteral("invalid_client"),
                          QStringLiteral("The OAuth client was not found."));
    if (form.value("client_secret") != m_clientSecret)
        return oauthError(401, QStringLiteral("invalid_client"), QStringLiteral("Unauthorized"));
    if (form.value("refresh_token") != m_refreshToken)
        return oauthError(400, QStringLiteral("invalid_grant"),
                          QStringLiteral("Token has been expired or revoked."));
    return json(200, {{"access_token", AccessToken},
                      {"expires_in", 3599},
                      {"scope", "https://www.googleapis.com/auth/devstorage.full_control"},
                      {"token_type", "Bearer"}});
}

LocalCloudServer::Answer GoogleStorageService::buckets(const LocalCloudServer::Request& request) const {
    if (request.method != "GET")
        return apiError(405, QStringLiteral("Method Not Allowed"));
    if (request.header("Authorization") != "Bearer " + AccessToken.toUtf8())
        return apiError(401, QStringLiteral("Invalid Credentials"));
    const QUrlQuery query(request.url);
    if (query.queryItemValue("project", QUrl::FullyDecoded) != m_projectId)
        return apiError(404, QStringLiteral("The requested project was not found."));
    const int first = query.queryItemValue("pageToken").toInt();
    QJsonArray items;
    for (int i = first; i < m_buckets.size() && i < first + PageSize; ++i)
        items.append(
            QJsonObject{{"kind", "storage#bucket"}, {"name", m_buckets.at(i)}, {"id", m_buckets.at(i)}});
    QJsonObject body{{"kind", "storage#buckets"}, {"items", items}};
    if (first + PageSize < m_buckets.size())
        body.insert("nextPageToken", QString::number(first + PageSize));
    return json(200, body);
}
