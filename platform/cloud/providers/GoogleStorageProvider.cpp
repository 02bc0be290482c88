/*
 * Signs in with the account's refresh token and reads the names of a project's buckets. Both check
 * and listContainers go through buckets, which first gets an access token from accessToken and
 * then asks the storage API for one page after another until an answer carries no nextPageToken.
 * Nothing is kept between calls, so each check or listing makes a fresh token exchange. Failures
 * travel back as a ProviderResult that is tested before the next step, while the token and the
 * names come back through pointer arguments.
 */
#include "platform/cloud/providers/GoogleStorageProvider.h"

#include "definitions/CloudConfig.h"
#include "platform/cloud/HttpExchange.h"
#include "platform/cloud/ListingPages.h"
#include "platform/cloud/ProviderEndpoints.h"
#include "platform/cloud/providers/AnswerShape.h"
#include "platform/cloud/providers/HttpFailure.h"
#include "platform/defines/ConfigurationFile.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace Platform::Cloud {

// Look-up names, not addresses: ProviderEndpoints::url gets each one together with the matching
// public address.
const QString GoogleStorageProvider::TokenEndpoint = QStringLiteral("GoogleToken");
const QString GoogleStorageProvider::StorageEndpoint = QStringLiteral("GoogleStorage");
const QString GoogleStorageProvider::ClientIdKey = QStringLiteral("GoogleClientId");
const QString GoogleStorageProvider::ClientSecretKey = QStringLiteral("GoogleClientSecret");

namespace {

namespace Google = KOR::Cloud::Config::GoogleStorage;

const QString PublicTokenUrl = QStringLiteral("https://oauth2.googleapis.com/token");
const QString PublicStorageUrl = QStringLiteral("https://storage.googleapis.com");

QString tr(const char* text) {
    return QCoreApplication::translate("Cloud", text);
}

// The OAuth errors that mean the token or the client was refused, not that the request was wrong
// in some other way.
bool isRefusal(const QString& oauthError) {
    // Another code, such as "invalid_request", counts in accessToken as a plain failure unless the
    // status is 401.
    return oauthError == QLatin1String("invalid_grant") || oauthError == QLatin1String("invalid_client") ||
           oauthError == QLatin1String("unauthorized_client");
}

// A blank value comes back empty, which refreshForm takes as a parameter to leave out.
QString configured(const QString& key) {
    return Platform::ConfigurationFile::value(key).toString().trimmed();
}

// Trimmed, so that a project id made of spaces counts as missing in buckets.
QString projectOf(const QMap<QString, QVariant>& config) {
    return config.value(Google::Auth_InstalledApplication::ProjectId).toString().trimmed();
}

} // namespace

// The configured name is trimmed and then compared exactly, case included, with the names from all
// pages. With the buckets "a" and "b", the container "B" is refused; an empty container passes
// once the listing has worked.
ProviderResult GoogleStorageProvider::check(const QMap<QString, QVariant>& config) {
    QStringList listed;
    ProviderResult result = buckets(config, &listed);
    const QString container = config.value(KOR::Cloud::OperationConfig::ContainerName).toString().trimmed();
    // The error test comes first: after a failed listing the names are incomplete, and "does not
    // exist" would hide the real cause.
    if (!result.isError() && !container.isEmpty() && !listed.contains(container))
        return ProviderResult::failure(tr("The specified container does not exist."), result.endpoint);
    return result;
}

// The names are gathered page by page, so after a failure on a later page the containers hold what
// was read until then. The result's error tells whether the list is complete, not the list itself.
ProviderResult GoogleStorageProvider::listContainers(const QMap<QString, QVariant>& config) {
    QStringList listed;
    ProviderResult result = buckets(config, &listed);
    for (const QString& bucket : qAsConst(listed))
        result.containers.append(QJsonObject{{QStringLiteral("Name"), bucket}});
    return result;
}

// Use *token on success alone; the failures before the answer is read leave it as it was.
ProviderResult GoogleStorageProvider::accessToken(const QMap<QString, QVariant>& config,
                                                  QString* token) const {
    const QString endpoint = ProviderEndpoints::url(TokenEndpoint, PublicTokenUrl);
    if (config.value(Google::AuthType).toInt() != Google::Auth_InstalledApplication::Key)
        return ProviderResult::failure(tr("Google Cloud Storage accounts sign in here with an installed "
                                          "application's refresh token only."));
    const QString refreshToken =
        config.value(Google::Auth_InstalledApplication::RefreshToken).toString().trimmed();
    // Tested before the request, so a blank token is reported as refused credentials without a
    // round trip.
    if (refreshToken.isEmpty())
        return ProviderResult::failure(ErrorCode::CredentialsRefused, tr("The refresh token is needed."));
    QNetworkRequest request{QUrl(endpoint)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    const HttpResponse response = HttpExchange::send(
        request, "POST", refreshForm(refreshToken, configured(ClientIdKey), configured(ClientSecretKey)));
    ProviderResult result;
    if (HttpFailure::of(response, endpoint, &result))
        return result;
    // A body that is not JSON gives an empty object, so the look-ups below yield empty strings and
    // errorText falls back to the status.
    const QJsonObject answer = QJsonDocument::fromJson(response.body).object();
    if (response.status != 200) {
        // OAuth reports an expired or revoked refresh token with status 400, so the status alone
        // does not tell a refusal. A 400 with "invalid_grant" gives CredentialsRefused, a 400 with
        // "invalid_scope" gives Failed.
        const bool refused =
            response.status == 401 || isRefusal(answer.value(QStringLiteral("error")).toString());
        return ProviderResult::failure(refused ? ErrorCode::CredentialsRefused : ErrorCode::Failed,
                                       errorText(response.status, response.body), endpoint);
    }
    *token = answer.value(QStringLiteral("access_token")).toString();
    if (token->isEmpty())
        return ProviderResult::failure(tr("The token endpoint answered without an access token."), endpoint);
    return ProviderResult::success(endpoint);
}

// Appends to *names and does not clear it first; the callers pass an empty list.
ProviderResult GoogleStorageProvider::buckets(const QMap<QString, QVariant>& config,
                                              QStringList* names) const {
    QString token;
    ProviderResult result = accessToken(config, &token);
    if (result.isError())
        return result;
    const QString endpoint = ProviderEndpoints::url(StorageEndpoint, PublicStorageUrl);
    // The token has been fetched by now, so refused credentials are reported ahead of a missing
    // project id.
    if (projectOf(config).isEmpty())
        return ProviderResult::failure(tr("The project id is needed."), endpoint);
    ListingPages pages(QStringLiteral("page token"));
    QString pageToken;
    do {
        QUrlQuery query;
        // QUrlQuery expects values that are already percent-encoded and would leave a "+" as it
        // is, which servers may read as a space. Encoded first, a value "a+b" goes out as "a%2Bb".
        query.addQueryItem(QStringLiteral("project"),
                           QString::fromLatin1(QUrl::toPercentEncoding(projectOf(config))));
        if (!pageToken.isEmpty())
            query.addQueryItem(QStringLiteral("pageToken"),
                               QString::fromLatin1(QUrl::toPercentEncoding(pageToken)));
        QUrl url(endpoint + QStringLiteral("/storage/v1/b"));
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        const HttpResponse response = HttpExchange::send(request, "GET");
        if (HttpFailure::of(response, endpoint, &result))
            return result;
        if (response.status != 200) {
            // Here a 403 counts as a refusal too, unlike in accessToken: the token was issued but
            // does not open this project's bucket list.
            const bool refused = response.status == 401 || response.status == 403;
            return ProviderResult::failure(refused ? ErrorCode::CredentialsRefused : ErrorCode::Failed,
                                           errorText(response.status, response.body), endpoint);
        }
        QJsonObject answer;
        if (!AnswerShape::jsonObject(response.body, &answer))
            return ProviderResult::failure(tr("The storage's answer is not a bucket listing."), endpoint);
        // An answer without "items" gives an empty array, so a project with no buckets ends as a
        // success with no names.
        const QJsonArray items = answer.value(QStringLiteral("items")).toArray();
        for (const QJsonValue& item : items)
            *names << item.toObject().value(QStringLiteral("name")).toString();
        pageToken = answer.value(QStringLiteral("nextPageToken")).toString();
        // Asked before the next request, so that a token which accept turns down ends the loop
        // with a failure instead of another round.
        if (!pageToken.isEmpty() && !pages.accept(pageToken, endpoint, &result))
            return result;
    } while (!pageToken.isEmpty());
    // Built anew because result still carries the token endpoint from accessToken; callers get the
    // storage's address.
    return ProviderResult::success(endpoint);
}

// Each value is encoded on its own before it joins the form, so a separator inside it cannot split
// the field: the secret "a&b" becomes "client_secret=a%26b". An empty client id or secret is left
// out altogether rather than sent as an empty field.
QByteArray GoogleStorageProvider::refreshForm(const QString& refreshToken, const QString& clientId,
                                              const QString& clientSecret) {
    QUrlQuery form;
    const auto add = [&form](const QString& name, const QString& value) {
        form.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    add(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    add(QStringLiteral("refresh_token"), refreshToken);
    if (!clientId.isEmpty())
        add(QStringLiteral("client_id"), clientId);
    if (!clientSecret.isEmpty())
        add(QStringLiteral("client_secret"), clientSecret);
    return form.query(QUrl::FullyEncoded).toLatin1();
}

QString GoogleStorageProvider::errorText(int status, const QByteArray& body) {
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    const QJsonValue error = answer.value(QStringLiteral("error"));
    // "error" is an object in a storage answer and a string in an OAuth answer, so its type picks
    // the field to read. An OAuth answer with "invalid_grant" and no description falls through to
    // the text "invalid_grant"; an object without a message turns into an empty string there and
    // ends at the status text.
    QString message = error.isObject() ? error.toObject().value(QStringLiteral("message")).toString()
                                       : answer.value(QStringLiteral("error_description")).toString();
    if (message.trimmed().isEmpty())
        message = error.toString();
    if (message.trimmed().isEmpty())
        return tr("Google Cloud Storage answered with HTTP status %1.").arg(status);
    return message.trimmed();
}

} // namespace Platform::Cloud
