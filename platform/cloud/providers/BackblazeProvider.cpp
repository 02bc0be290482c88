/*
 * Signs in to Backblaze B2 and lists the account's buckets, either to return them or to look for
 * one of them. authorize() has to run first, as it fills the Session with the token, account id
 * and API address that buckets() sends its request with. Both check and listContainers sign in
 * anew on each call and drop the Session at the end. Each response goes through failed(), and
 * names() decides whether a listed bucket is the configured one.
 */
#include "platform/cloud/providers/BackblazeProvider.h"

#include "definitions/CloudConfig.h"
#include "platform/cloud/ProviderEndpoints.h"
#include "platform/cloud/providers/HttpFailure.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace Platform::Cloud {

const QString BackblazeProvider::AuthorizeEndpoint = QStringLiteral("BackblazeAuthorize");

namespace {

const QString PublicAuthorizeUrl = QStringLiteral("https://api.backblazeb2.com");

QString tr(const char* text) {
    return QCoreApplication::translate("Cloud", text);
}

// A body that is not a JSON object gives an empty object, so its fields read as missing; callers
// notice by testing the fields they need.
QJsonObject jsonObject(const QByteArray& body) {
    return QJsonDocument::fromJson(body).object();
}

} // namespace

ProviderResult BackblazeProvider::check(const QMap<QString, QVariant>& config) {
    Session session;
    ProviderResult result = authorize(config, &session);
    const QString container = config.value(KOR::Cloud::OperationConfig::ContainerName).toString().trimmed();
    // A lone "|" has neither name nor id, so it counts as no container and signing in is enough.
    // Passed on to names(), it would match no named bucket and the check would fail.
    if (result.isError() || container.isEmpty() || container == QLatin1String("|"))
        return result;
    QStringList listed;
    result = buckets(session, &listed);
    if (result.isError())
        return result;
    for (const QString& bucket : qAsConst(listed)) {
        if (names(container, bucket))
            return result;
    }
    return ProviderResult::failure(tr("The specified container does not exist."), session.apiUrl);
}

ProviderResult BackblazeProvider::listContainers(const QMap<QString, QVariant>& config) {
    Session session;
    ProviderResult result = authorize(config, &session);
    if (result.isError())
        return result;
    QStringList listed;
    result = buckets(session, &listed);
    // buckets() fills the list only on success, so a failed result goes back without containers.
    for (const QString& bucket : qAsConst(listed))
        result.containers.append(QJsonObject{{QStringLiteral("Name"), bucket}});
    return result;
}

ProviderResult BackblazeProvider::authorize(const QMap<QString, QVariant>& config, Session* session) const {
    // The configured AccountId serves as the key id for signing in; the account id for later
    // requests is taken from the answer.
    const QString keyId = config.value(KOR::Cloud::Config::BackBlaze::AccountId).toString().trimmed();
    const QString key = config.value(KOR::Cloud::Config::BackBlaze::ApplicationKey).toString().trimmed();
    const QString base = ProviderEndpoints::url(AuthorizeEndpoint, PublicAuthorizeUrl);
    if (keyId.isEmpty() || key.isEmpty())
        return ProviderResult::failure(ErrorCode::CredentialsRefused,
                                       tr("The key id and the application key are needed."), base);
    QNetworkRequest request(QUrl(base + QStringLiteral("/b2api/v3/b2_authorize_account")));
    request.setRawHeader("Authorization", basicAuthorization(keyId, key));
    const HttpResponse response = HttpExchange::send(request, "GET");
    ProviderResult result;
    if (failed(response, base, &result))
        return result;
    const QJsonObject answer = jsonObject(response.body);
    // toObject() turns a missing level into an empty object, so an answer without apiInfo or
    // storageApi ends up with an empty apiUrl and is caught by the test below.
    const QJsonObject storage =
        answer.value(QStringLiteral("apiInfo")).toObject().value(QStringLiteral("storageApi")).toObject();
    session->accountId = answer.value(QStringLiteral("accountId")).toString();
    session->token = answer.value(QStringLiteral("authorizationToken")).toString();
    session->apiUrl = storage.value(QStringLiteral("apiUrl")).toString();
    // Empty for a key that is not tied to one bucket, as a null or missing field reads as empty
    // text; buckets() then sends no bucket filter.
    session->allowedBucket = storage.value(QStringLiteral("bucketId")).toString();
    if (session->token.isEmpty() || session->apiUrl.isEmpty())
        return ProviderResult::failure(
            tr("Backblaze B2 answered the authorisation without a token or an API address."), base);
    return ProviderResult::success(base);
}

ProviderResult BackblazeProvider::buckets(const Session& session, QStringList* names) const {
    QJsonObject filter{{QStringLiteral("accountId"), session.accountId}};
    // A key restricted to one bucket may list that bucket only, and only when it names it.
    if (!session.allowedBucket.isEmpty())
        filter.insert(QStringLiteral("bucketId"), session.allowedBucket);
    QNetworkRequest request(QUrl(session.apiUrl + QStringLiteral("/b2api/v3/b2_list_buckets")));
    // The token is sent bare, without the "Basic" prefix that the sign-in request uses.
    request.setRawHeader("Authorization", session.token.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const HttpResponse response =
        HttpExchange::send(request, "POST", QJsonDocument(filter).toJson(QJsonDocument::Compact));
    ProviderResult result;
    if (failed(response, session.apiUrl, &result))
        return result;
    const QJsonObject answer = jsonObject(response.body);
    // An empty array is a valid answer from an account without buckets; a missing one is an error.
    // Without this test both would look like an empty listing.
    if (!answer.value(QStringLiteral("buckets")).isArray())
        return ProviderResult::failure(tr("Backblaze B2 answered the bucket listing without buckets."),
                                       session.apiUrl);
    *names = bucketNames(answer);
    return ProviderResult::success(session.apiUrl);
}

// On true, *result holds the failure and the caller returns it. Among the statuses judged here
// only 401 counts as refused credentials; a 403 is reported as a plain failure with B2's message.
bool BackblazeProvider::failed(const HttpResponse& response, const QString& endpoint,
                               ProviderResult* result) {
    if (HttpFailure::of(response, endpoint, result))
        return true;
    if (response.status == 200)
        return false;
    *result =
        ProviderResult::failure(response.status == 401 ? ErrorCode::CredentialsRefused : ErrorCode::Failed,
                                errorText(response.status, response.body), endpoint);
    return true;
}

QByteArray BackblazeProvider::basicAuthorization(const QString& keyId, const QString& applicationKey) {
    // For key id "id" and key "key" the text "id:key" is encoded, giving "Basic aWQ6a2V5".
    return "Basic " + (keyId + QLatin1Char(':') + applicationKey).toUtf8().toBase64();
}

QStringList BackblazeProvider::bucketNames(const QJsonObject& answer) {
    QStringList names;
    const QJsonArray buckets = answer.value(QStringLiteral("buckets")).toArray();
    for (const QJsonValue& bucket : buckets) {
        const QJsonObject fields = bucket.toObject();
        // The bar is written even when a field is missing, so names() can rely on finding one in
        // every listed entry.
        names << fields.value(QStringLiteral("bucketName")).toString() + QLatin1Char('|') +
                     fields.value(QStringLiteral("bucketId")).toString();
    }
    return names;
}

QString BackblazeProvider::errorText(int status, const QByteArray& body) {
    // A body that is not JSON, or has no message, leaves this empty and the status text is used.
    const QString message = jsonObject(body).value(QStringLiteral("message")).toString().trimmed();
    if (!message.isEmpty())
        return message;
    return tr("Backblaze B2 answered with HTTP status %1.").arg(status);
}

bool BackblazeProvider::names(const QString& container, const QString& listed) {
    // The id is what follows the last bar of the listed entry, while the configured text is split
    // at its first.
    const int bar = listed.lastIndexOf(QLatin1Char('|'));
    const QString name = listed.left(bar);
    const QString id = listed.mid(bar + 1);
    const int given = container.indexOf(QLatin1Char('|'));
    // Text without a bar may be either part: both "photos" and "b1" match the listed "photos|b1".
    if (given < 0)
        return container == name || container == id;
    const QString givenName = container.left(given);
    const QString givenId = container.mid(given + 1);
    // Bucket names are compared exactly: B2 keeps them as they were written.
    if (!givenId.isEmpty())
        return givenId == id && (givenName.isEmpty() || givenName == name);
    // Here the part after the bar is empty. "photos|" matches by name, and "b1|" also matches,
    // since an id may stand in the name's place.
    return givenName == name || givenName == id;
}

} // namespace Platform::Cloud
