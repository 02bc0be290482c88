/*
 * Turns a configuration map into signed GET requests to an S3 server and the XML answers into
 * ProviderResult values. listContainers and check both go through get, which derives the base URL
 * from serviceUrl, signs the request with S3Signer, sends it and sorts the outcome into a response
 * or a ready-made failure. check first runs the whole bucket listing and then reads the configured
 * bucket, if one is named. No state is kept between calls: everything is derived again from the
 * configuration, and a paged listing carries its continuation token in a local variable.
 */
#include "platform/cloud/providers/S3Provider.h"

#include "definitions/CloudConfig.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/ListingPages.h"
#include "platform/cloud/ProviderEndpoints.h"
#include "platform/cloud/providers/AnswerShape.h"
#include "platform/cloud/providers/HttpFailure.h"
#include "platform/cloud/providers/S3Signer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <QXmlStreamReader>

namespace Platform::Cloud {

namespace {

namespace Key = KOR::Cloud::Config::AmazonS3Like;
namespace Http = KOR::Cloud::Api::Config::Http;

// A default-constructed value, with an empty name, stands for "no public endpoint", and
// defaultEndpoint tests for exactly that. The name is the key handed to ProviderEndpoints together
// with the host, and the region is what regionOf falls back on when the configuration gives none.
struct PublicEndpoint {
    QString name;
    QString host;
    QString region;
};

// The public endpoint of each type that has one; the others name theirs in the configuration.
PublicEndpoint publicEndpoint(const QString& typeName) {
    using namespace KOR::Cloud;
    if (typeName == Name::AmazonS3Chinese)
        return {QStringLiteral("AmazonS3Chinese"), QStringLiteral("s3.cn-north-1.amazonaws.com.cn"),
                QStringLiteral("cn-north-1")};
    if (typeName == Name::Wasabi)
        return {QStringLiteral("Wasabi"), QStringLiteral("s3.wasabisys.com"), QStringLiteral("us-east-1")};
    if (typeName == Name::AlibabaCloud)
        return {QStringLiteral("AlibabaCloud"), QStringLiteral("oss-cn-hangzhou.aliyuncs.com"),
                QStringLiteral("oss-cn-hangzhou")};
    if (typeName == Name::AmazonS3 || typeName == Name::KorVqAmazonS3)
        return {QStringLiteral("AmazonS3"), QStringLiteral("s3.amazonaws.com"), QStringLiteral("us-east-1")};
    // Types without a public endpoint end here with empty fields, so defaultEndpoint gives an
    // empty string and regionOf goes on to its last fallback.
    return {};
}

// The comparison is exact and case-sensitive; a missing or different value selects Version 4.
bool wantsV2(const QMap<QString, QVariant>& config) {
    const QString signature = config.value(Key::Signature::Key).toString();
    return signature == Key::Signature::Value::V2 || signature == QLatin1String("AWS2");
}

// The region goes into the Version 4 credential scope and signing key. A configured region wins,
// then the one of the type's public endpoint, then "us-east-1": without a configured region
// AlibabaCloud gives "oss-cn-hangzhou", while a type that names its own server gives "us-east-1".
QString regionOf(const QMap<QString, QVariant>& config) {
    const QString given = config.value(Key::Region).toString().trimmed();
    if (!given.isEmpty())
        return given;
    const QString fixed = publicEndpoint(config.value(KOR::Cloud::Config::Type).toString()).region;
    return fixed.isEmpty() ? QStringLiteral("us-east-1") : fixed;
}

// Error codes by which S3 servers refuse the credentials.
const QSet<QString>& refusals() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QSet<QString> codes{QStringLiteral("InvalidAccessKeyId"),
                                     QStringLiteral("SignatureDoesNotMatch"),
                                     QStringLiteral("AccessDenied"),
                                     QStringLiteral("InvalidToken"),
                                     QStringLiteral("ExpiredToken"),
                                     QStringLiteral("InvalidSecurity"),
                                     QStringLiteral("AuthorizationHeaderMalformed")};
    return codes;
}

} // namespace

// The result may come with or without a scheme; serviceUrl copes with both because it strips the
// scheme before adding its own.
QString S3Provider::defaultEndpoint(const QString& typeName) {
    const PublicEndpoint fixed = publicEndpoint(typeName);
    return fixed.name.isEmpty() ? QString() : ProviderEndpoints::url(fixed.name, fixed.host);
}

// A type without a public endpoint gets an info object with an empty URL.
QSharedPointer<KOR::Cloud::Info::Base> S3Provider::info(KOR::Cloud::Type type) {
    using KOR::Cloud::Info::AmazonS3Like;
    return QSharedPointer<AmazonS3Like>::create(type, QUrl(defaultEndpoint(KOR::Cloud::TypeName.value(type))),
                                                AmazonS3Like::Signature::V4);
}

QUrl S3Provider::serviceUrl(const QMap<QString, QVariant>& config) {
    QString endpoint = config.value(Http::Endpoint).toString().trimmed();
    if (endpoint.isEmpty())
        endpoint = defaultEndpoint(config.value(KOR::Cloud::Config::Type).toString());
    // The scheme follows "UseSsl"; one written into the endpoint is dropped.
    const int scheme = endpoint.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        endpoint = endpoint.mid(scheme + 3);
    // A missing "UseSsl" counts as true, so plain HTTP has to be asked for explicitly.
    const bool tls = !config.contains(Http::UseSsl) || config.value(Http::UseSsl).toBool();
    QUrl url(QStringLiteral("%1://%2").arg(tls ? QStringLiteral("https") : QStringLiteral("http"), endpoint));
    // get sets the request path from its own argument, so a path left over from the endpoint must
    // not show up in the base URL or in the endpoint named in results.
    url.setPath(QString());
    return url;
}

// Sends one signed GET with an empty body. Path and query are passed unencoded and are encoded
// here for the URL. ok turns true only for a 2xx answer; on every other way out failure is filled
// and callers return it as it is.
S3Provider::Exchange S3Provider::get(const QMap<QString, QVariant>& config, const QByteArray& path,
                                     const QList<QPair<QByteArray, QByteArray>>& query) {
    Exchange exchange;
    const QUrl base = serviceUrl(config);
    const QString endpoint = base.toString();
    if (!base.isValid() || base.host().isEmpty()) {
        exchange.failure = ProviderResult::failure(QStringLiteral("No valid endpoint given."));
        return exchange;
    }
    const QByteArray accessKey = config.value(Key::AccessKey).toString().toUtf8();
    const QByteArray secretKey = config.value(Key::SecretKey).toString().toUtf8();
    // The signed host must equal the Host header that goes out, so a port is added just when the
    // URL names one: "localhost:9000", but plain "s3.amazonaws.com".
    const QByteArray host =
        (base.port() > 0 ? QStringLiteral("%1:%2").arg(base.host()).arg(base.port()) : base.host()).toUtf8();

    // The target goes out encoded exactly as it is signed: servers check Version 2 against the path
    // as sent, and read a "+" left bare in the query as a blank.
    QUrl url = base;
    // The text is percent-encoded already, and StrictMode makes QUrl take it as such. A bucket
    // path "/a b" is set as "/a%20b".
    url.setPath(QString::fromLatin1(S3Signer::uriEncode(path, true)), QUrl::StrictMode);
    QByteArrayList queryParts;
    for (const auto& pair : query)
        queryParts.append(S3Signer::uriEncode(pair.first, false) + '=' +
                          S3Signer::uriEncode(pair.second, false));
    if (!queryParts.isEmpty())
        url.setQuery(QString::fromLatin1(queryParts.join('&')), QUrl::StrictMode);
    QNetworkRequest request(url);

    // The time is taken once: the date header and the signature must carry the same second, or the
    // server computes a different signature.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (wantsV2(config)) {
        // The time travels in x-amz-date, which the signature then covers among the amz headers,
        // with the Date line left empty: proxies may rewrite Date but not x-amz- headers.
        const QByteArray date =
            QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toLatin1();
        // The date was formatted with the C locale, so day and month names stay English whatever
        // the system language. The same bytes are sent and signed.
        request.setRawHeader("x-amz-date", date);
        request.setRawHeader("Authorization", S3Signer::authorizationV2("GET", QByteArray(), QByteArray(),
                                                                        QByteArray(), {{"x-amz-date", date}},
                                                                        S3Signer::uriEncode(path, true),
                                                                        accessKey, secretKey));
    } else {
        // The requests have no body, so this is the hash of zero bytes. It is signed twice over,
        // as the x-amz-content-sha256 header and as the last line of the canonical request, and
        // must be sent unchanged.
        const QByteArray payloadHash = S3Signer::hexSha256(QByteArray());
        S3Signer::Request signing;
        signing.method = "GET";
        // Path and query go in raw, since canonicalRequest encodes them itself; an already encoded
        // path would turn "%20" into "%2520". The Version 2 call above differs: authorizationV2
        // signs its resource as given and therefore gets the encoded path.
        signing.path = path;
        signing.query = query;
        signing.headers = {
            {"host", host}, {"x-amz-content-sha256", payloadHash}, {"x-amz-date", S3Signer::amzDate(now)}};
        const S3Signer::Credentials credentials{accessKey, secretKey, regionOf(config).toUtf8(), "s3"};
        request.setRawHeader("x-amz-content-sha256", payloadHash);
        request.setRawHeader("x-amz-date", S3Signer::amzDate(now));
        request.setRawHeader("Authorization",
                             S3Signer::authorization(signing, payloadHash, now, credentials));
    }

    exchange.response = HttpExchange::send(request, "GET");
    const HttpResponse& response = exchange.response;
    // Tested before answered(), so that a certificate problem reaches the caller with its own
    // error code, the peer chain and the list of problems instead of as a general connection
    // error.
    if (response.untrusted) {
        exchange.failure = ProviderResult::failure(
            ErrorCode::UntrustedCertificate, HttpFailure::untrustedMessage(response, endpoint), endpoint);
        exchange.failure.peerChain = response.chain;
        exchange.failure.certificateProblems = response.certificateProblems;
        return exchange;
    }
    if (!response.answered()) {
        exchange.failure = ProviderResult::failure(response.errorText, endpoint);
        return exchange;
    }
    // Integer division keeps the hundreds: 204 gives 2 and passes, while 301 gives 3 and 403 gives
    // 4, and both become failures.
    if (response.status / 100 != 2) {
        exchange.failure = errorOf(response, endpoint);
        return exchange;
    }
    exchange.ok = true;
    return exchange;
}

// Reads Code and Message wherever they occur in the body. An empty body or one that is not XML
// stops the reader with an error, which also ends the loop, and the message then names the status.
ProviderResult S3Provider::errorOf(const HttpResponse& response, const QString& endpoint) {
    QString code;
    QString message;
    QXmlStreamReader xml(response.body);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Code"))
            code = xml.readElementText();
        else if (xml.isStartElement() && xml.name() == QLatin1String("Message"))
            message = xml.readElementText();
    }
    if (message.isEmpty())
        message = QStringLiteral("The server answered %1.").arg(response.status);
    // Either sign is enough: status 400 with the code "ExpiredToken" counts as refused
    // credentials, and so does a bare 403 without a readable body.
    const int errorCode = refusals().contains(code) || response.status == 401 || response.status == 403
                              ? ErrorCode::CredentialsRefused
                              : ErrorCode::Failed;
    // Code "AccessDenied" with message "Access Denied" gives "AccessDenied: Access Denied";
    // without a code the message stands alone.
    return ProviderResult::failure(
        errorCode, code.isEmpty() ? message : code + QStringLiteral(": ") + message, endpoint);
}

QStringList S3Provider::bucketNames(const QByteArray& body, QString* continuationToken) {
    QStringList names;
    // Cleared first, because the caller passes the same variable that held the token of the page
    // just read; a last page without a token must leave it empty or the loop would go on.
    continuationToken->clear();
    QXmlStreamReader xml(body);
    // Tells a Name inside a Bucket element from one elsewhere, and keeps a ContinuationToken from
    // being taken out of a bucket's own data.
    bool inBucket = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Bucket"))
            inBucket = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("Bucket"))
            inBucket = false;
        else if (inBucket && xml.isStartElement() && xml.name() == QLatin1String("Name"))
            names.append(xml.readElementText());
        else if (!inBucket && xml.isStartElement() && xml.name() == QLatin1String("ContinuationToken"))
            *continuationToken = xml.readElementText();
    }
    return names;
}

// The listing asks for pages: Amazon S3 lists the buckets of an account that may hold more than
// 10,000 only page by page, and servers that do not page ignore the parameter and answer every
// bucket at once.
ProviderResult S3Provider::listContainers(const QMap<QString, QVariant>& config) {
    // Collects the buckets of all pages and supplies the endpoint for failures. A failure on a
    // later page returns without the names gathered so far.
    ProviderResult result = ProviderResult::success(serviceUrl(config).toString());
    ListingPages pages(QStringLiteral("continuation token"));
    QString token;
    // With 2,500 buckets on a paging server, three requests bring 1,000, 1,000 and 500 names; the
    // first goes without a token, and the third answer has none, which ends the loop.
    do {
        QList<QPair<QByteArray, QByteArray>> query{{"max-buckets", QByteArray::number(BucketsPerPage)}};
        if (!token.isEmpty())
            query.append({"continuation-token", token.toUtf8()});
        const Exchange exchange = get(config, "/", query);
        if (!exchange.ok)
            return exchange.failure;
        // A 2xx answer can still be something else, such as a web page; without this test it would
        // pass for an account with no buckets.
        if (AnswerShape::xmlRoot(exchange.response.body) != QLatin1String("ListAllMyBucketsResult"))
            return ProviderResult::failure(QStringLiteral("The storage's answer is not a bucket listing."),
                                           result.endpoint);
        for (const QString& name : bucketNames(exchange.response.body, &token))
            result.containers.append(QJsonObject{{QStringLiteral("Name"), name}});
        ProviderResult failure;
        // Each further token must be accepted by pages before it is used for another request; a
        // refusal ends the listing with the failure set there.
        if (!token.isEmpty() && !pages.accept(token, result.endpoint, &failure))
            return failure;
    } while (!token.isEmpty());
    return result;
}

ProviderResult S3Provider::check(const QMap<QString, QVariant>& config) {
    const ProviderResult listing = listContainers(config);
    if (listing.isError())
        return listing;
    const QString bucket = config.value(KOR::Cloud::OperationConfig::ContainerName).toString();
    if (bucket.isEmpty())
        return ProviderResult::success(listing.endpoint);
    // One key at most is asked for, since only the success of the read matters and the objects are
    // not used.
    const Exchange exchange = get(config, "/" + bucket.toUtf8(), {{"max-keys", "1"}});
    if (!exchange.ok)
        return exchange.failure;
    // A fresh success is returned, so the result of a check does not carry the bucket list.
    return ProviderResult::success(listing.endpoint);
}

} // namespace Platform::Cloud
