/*
 * Lists the containers of a storage account with signed GET requests, page by page. Both check and
 * listContainers go through containers(), which takes the address from serviceUrl and has each
 * request signed by stringToSign and authorization. An answer must pass the connection, status and
 * root element tests before containerNames reads it. The marker read from one page goes into the
 * next request, and an empty one ends the loop. The x-ms- headers sent must be the ones that were
 * signed, so both come from one list.
 */
#include "platform/cloud/providers/AzureBlobProvider.h"

#include "definitions/CloudConfig.h"
#include "platform/cloud/HttpExchange.h"
#include "platform/cloud/ListingPages.h"
#include "platform/cloud/ProviderEndpoints.h"
#include "platform/cloud/providers/AnswerShape.h"
#include "platform/cloud/providers/HttpFailure.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include <algorithm>

namespace Platform::Cloud {

// Azure checks a signature by the rules of the version asked for, so a change here has to agree
// with the layout built in stringToSign.
const QByteArray AzureBlobProvider::ApiVersion = QByteArrayLiteral("2021-08-06");

namespace {

namespace Azure = KOR::Cloud::Config::AzureBlob;

QString tr(const char* text) {
    return QCoreApplication::translate("Cloud", text);
}

// The blob suffix of each Azure cloud; the product configuration may name another.
QString blobSuffix(const QString& type) {
    namespace Value = Azure::AccountTypes::Value;
    if (type == Value::Germany)
        return ProviderEndpoints::url(QStringLiteral("AzureGermany"),
                                      QStringLiteral("blob.core.cloudapi.de"));
    if (type == Value::China)
        return ProviderEndpoints::url(QStringLiteral("AzureChina"),
                                      QStringLiteral("blob.core.chinacloudapi.cn"));
    if (type == Value::Government)
        return ProviderEndpoints::url(QStringLiteral("AzureGovernment"),
                                      QStringLiteral("blob.core.usgovcloudapi.net"));
    // An empty or unknown account type falls through to the public cloud. Azure Stack does not
    // come this way, as serviceUrl builds its host from the configured endpoint.
    return ProviderEndpoints::url(QStringLiteral("AzurePublic"), QStringLiteral("blob.core.windows.net"));
}

bool isEmulatorHost(const QString& host) {
    return host == QLatin1String("localhost") || !QHostAddress(host).isNull();
}

// The C locale keeps day and month names English on a system set to another language. The time is
// converted to UTC first because the "GMT" in the format is literal text and converts nothing.
QString rfc1123(const QDateTime& time) {
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
}

// Azure answers 403 to a signature that does not verify, to an unknown or disabled account and to
// a key without the rights to list: each a refusal of the account's credentials.
bool isRefusal(int status) {
    return status == 401 || status == 403;
}

} // namespace

ProviderResult AzureBlobProvider::check(const QMap<QString, QVariant>& config) {
    QStringList names;
    ProviderResult result = containers(config, &names);
    const QString container = config.value(KOR::Cloud::OperationConfig::ContainerName).toString().trimmed();
    // The name is compared exactly, upper and lower case included, and only after all pages were
    // read, so a container on the last page is found too.
    if (!result.isError() && !container.isEmpty() && !names.contains(container))
        return ProviderResult::failure(tr("The specified container does not exist."), result.endpoint);
    return result;
}

ProviderResult AzureBlobProvider::listContainers(const QMap<QString, QVariant>& config) {
    QStringList names;
    ProviderResult result = containers(config, &names);
    for (const QString& name : qAsConst(names))
        result.containers.append(QJsonObject{{QStringLiteral("Name"), name}});
    // When a later page fails, the result carries the error and also the names from the pages
    // before it; test isError() before taking the list as complete.
    return result;
}

ProviderResult AzureBlobProvider::containers(const QMap<QString, QVariant>& config,
                                             QStringList* names) const {
    const QString account = config.value(Azure::Username).toString().trimmed();
    const QString key = config.value(Azure::Password).toString().trimmed();
    const QUrl service = serviceUrl(config);
    const QString endpoint = service.toString(QUrl::RemovePath | QUrl::StripTrailingSlash);
    // Tested before the address, since the account is part of the host name: a missing account is
    // then reported as a credentials problem and not as a bad endpoint.
    if (account.isEmpty() || key.isEmpty())
        return ProviderResult::failure(ErrorCode::CredentialsRefused,
                                       tr("The storage account name and the shared key are needed."),
                                       endpoint);
    if (!service.isValid() || service.host().isEmpty())
        return ProviderResult::failure(tr("The Azure Stack endpoint is missing or not valid."));
    ListingPages pages(QStringLiteral("NextMarker"));
    QString marker;
    do {
        QUrl url = service;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("comp"), QStringLiteral("list"));
        // Encoding the marker keeps its characters from acting as query syntax: "a+b&c" goes in as
        // "a%2Bb%26c". stringToSign decodes the query again and signs the plain "a+b&c".
        if (!marker.isEmpty())
            query.addQueryItem(QStringLiteral("marker"),
                               QString::fromLatin1(QUrl::toPercentEncoding(marker)));
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
        // Built inside the loop so that each page is signed with a current time; Azure refuses a
        // request whose date is too old.
        const QList<QPair<QByteArray, QByteArray>> msHeaders{
            {"x-ms-date", rfc1123(QDateTime::currentDateTimeUtc()).toLatin1()}, {"x-ms-version", ApiVersion}};
        const QByteArray signature =
            authorization(account, key, stringToSign("GET", account, url, msHeaders));
        if (signature.isEmpty())
            return ProviderResult::failure(ErrorCode::CredentialsRefused,
                                           tr("The shared key is not valid Base64."), endpoint);
        QNetworkRequest request(url);
        for (const auto& header : msHeaders)
            request.setRawHeader(header.first, header.second);
        request.setRawHeader("Authorization", signature);
        const HttpResponse response = HttpExchange::send(request, "GET");
        ProviderResult result;
        if (HttpFailure::of(response, endpoint, &result))
            return result;
        if (response.status != 200) {
            // Azure's own message is preferred; the status text stands in when the body holds
            // none, for example when it is not XML.
            const QPair<QString, QString> failure = error(response.body);
            const QString message = failure.second.isEmpty()
                                        ? tr("Azure answered with HTTP status %1.").arg(response.status)
                                        : failure.second;
            return ProviderResult::failure(isRefusal(response.status) ? ErrorCode::CredentialsRefused
                                                                      : ErrorCode::Failed,
                                           message, endpoint);
        }
        // Must come before containerNames, which skips elements it does not know and would turn a
        // foreign XML document into an empty last page.
        if (AnswerShape::xmlRoot(response.body) != QLatin1String("EnumerationResults"))
            return ProviderResult::failure(tr("The storage's answer is not a container listing."), endpoint);
        *names += containerNames(response.body, &marker);
        // An empty marker means the last page and is not passed to accept(). When accept() turns a
        // marker down, the listing ends with the result it was given to fill.
        if (!marker.isEmpty() && !pages.accept(marker, endpoint, &result))
            return result;
    } while (!marker.isEmpty());
    return ProviderResult::success(endpoint);
}

QUrl AzureBlobProvider::serviceUrl(const QMap<QString, QVariant>& config) {
    const QString account = config.value(Azure::Username).toString().trimmed();
    const QString type = config.value(Azure::AccountTypes::Key).toString().trimmed();
    const QVariant ssl = config.value(KOR::Cloud::Api::Config::Http::UseSsl);
    // A configuration without the setting gets https; only a value that is present and false
    // selects http.
    const QString scheme = !ssl.isValid() || ssl.toBool() ? QStringLiteral("https") : QStringLiteral("http");
    if (type != Azure::AccountTypes::Value::AzureStack)
        return QUrl(scheme + QStringLiteral("://") + account + QLatin1Char('.') + blobSuffix(type) +
                    QLatin1Char('/'));
    const QString given = config.value(KOR::Cloud::Api::Config::Http::Endpoint).toString().trimmed();
    const QUrl stack = QUrl::fromUserInput(given);
    if (given.isEmpty() || stack.host().isEmpty())
        return QUrl();
    // port() is -1 when the endpoint names none; the port is then left out and the scheme's
    // default applies.
    const QString authority =
        stack.port() > 0 ? stack.host() + QLatin1Char(':') + QString::number(stack.port()) : stack.host();
    if (isEmulatorHost(stack.host()))
        return QUrl(scheme + QStringLiteral("://") + authority + QLatin1Char('/') + account +
                    QLatin1Char('/'));
    return QUrl(scheme + QStringLiteral("://") + account + QStringLiteral(".blob.") + authority +
                QLatin1Char('/'));
}

QByteArray AzureBlobProvider::stringToSign(const QByteArray& verb, const QString& account, const QUrl& url,
                                           const QList<QPair<QByteArray, QByteArray>>& msHeaders) {
    // The verb, eleven standard headers (all empty for a request without a body), the x-ms-
    // headers in order of their lower-case names, and the resource: the account, the path and
    // the query parameters in order of their lower-case names.
    QByteArray text = verb + '\n' + QByteArray(11, '\n');
    QList<QPair<QByteArray, QByteArray>> headers;
    // Azure rebuilds this text from the request it receives, so names are lowered and values
    // trimmed to one agreed form before sorting.
    for (const auto& header : msHeaders)
        headers.append({header.first.toLower(), header.second.trimmed()});
    std::sort(headers.begin(), headers.end());
    for (const auto& header : qAsConst(headers))
        text += header.first + ':' + header.second + '\n';
    // The path follows the account even if it already starts with it: a cloud address gives
    // "/acct/", an emulator address "/acct/acct/".
    text += '/' + account.toUtf8() + url.path(QUrl::FullyEncoded).toUtf8();
    QList<QPair<QString, QString>> parameters;
    // Values are signed decoded, though the URL carries them encoded. A second page with marker
    // "m1" adds the lines "comp:list" and "marker:m1".
    for (const auto& item : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        parameters.append({item.first.toLower(), item.second});
    std::sort(parameters.begin(), parameters.end());
    for (const auto& parameter : qAsConst(parameters))
        text += '\n' + parameter.first.toUtf8() + ':' + parameter.second.toUtf8();
    return text;
}

QByteArray AzureBlobProvider::authorization(const QString& account, const QString& key,
                                            const QByteArray& stringToSign) {
    // Decoding stops at the first invalid character. The default mode would skip it and sign with
    // a different key, which would surface only as a refusal from Azure.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(key.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return QByteArray();
    // The HMAC key is the decoded bytes, not the Base64 text. The 32 byte result becomes 44
    // characters of Base64.
    const QByteArray signature =
        QMessageAuthenticationCode::hash(stringToSign, decoded.decoded, QCryptographicHash::Sha256)
            .toBase64();
    return "SharedKey " + account.toUtf8() + ':' + signature;
}

QStringList AzureBlobProvider::containerNames(const QByteArray& xml, QString* nextMarker) {
    QStringList names;
    // Cleared first so that a page without a NextMarker ends the caller's loop instead of leaving
    // the previous marker in place.
    nextMarker->clear();
    QXmlStreamReader reader(xml);
    int containerDepth = 0;
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // Depth counts open elements: EnumerationResults is 1, Containers and NextMarker 2,
            // Container 3 and its Name 4. A Name nested deeper, such as a metadata entry at 5, is
            // therefore not taken for a container.
            ++depth;
            if (reader.name() == QLatin1String("Container"))
                containerDepth = depth;
            else if (reader.name() == QLatin1String("Name") && containerDepth != 0 &&
                     depth == containerDepth + 1)
                names << reader.readElementText();
            else if (reader.name() == QLatin1String("NextMarker") && depth == 2)
                *nextMarker = reader.readElementText();
            // readElementText() consumed the end element.
            if (reader.isEndElement())
                --depth;
        } else if (reader.isEndElement()) {
            // Compared before the decrement, while depth still belongs to the element being
            // closed.
            if (depth == containerDepth)
                containerDepth = 0;
            --depth;
        }
    }
    return names;
}

QPair<QString, QString> AzureBlobProvider::error(const QByteArray& xml) {
    QString code;
    QString message;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // The texts stay empty when the body has no such elements. Azure puts the request id and
        // time on further lines of the message, which section() cuts off.
        if (reader.isStartElement() && reader.name() == QLatin1String("Code"))
            code = reader.readElementText().trimmed();
        else if (reader.isStartElement() && reader.name() == QLatin1String("Message"))
            message = reader.readElementText().section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    return {code, message};
}

} // namespace Platform::Cloud
