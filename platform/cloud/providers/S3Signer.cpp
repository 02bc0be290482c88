/*
 * Computes the Authorization header values for S3 requests. For Version 4, authorization builds
 * the canonical request, hashes it into the string to sign and signs that with a key derived from
 * the secret; authorizationV2 signs a shorter text with the secret itself. Both take their headers
 * through canonicalHeaders, so that names, order and blanks come out in one fixed form. Nothing is
 * stored or sent here, and the caller must send the same header values, path and time that it
 * passed in.
 */
#include "platform/cloud/providers/S3Signer.h"

#include <QCryptographicHash>
#include <QMap>
#include <QMessageAuthenticationCode>

#include <algorithm>

namespace Platform::Cloud {

namespace {

// Takes the key first, whereas Qt's function takes the message first. The result is raw bytes,
// which the key derivation needs; hex or base64 is applied only to the final signature.
QByteArray hmac(const QByteArray& key, const QByteArray& data, QCryptographicHash::Algorithm algorithm) {
    return QMessageAuthenticationCode::hash(data, key, algorithm);
}

// Blanks around a value go; runs of blanks inside become one.
QByteArray trimmedValue(const QByteArray& value) {
    // Example: " a \t  b " gives "a b". A blank is only remembered when met and written once the
    // next other character arrives.
    QByteArray result;
    bool blank = false;
    for (char c : value.trimmed()) {
        const bool isBlank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (isBlank) {
            blank = true;
            continue;
        }
        if (blank && !result.isEmpty())
            result += ' ';
        blank = false;
        result += c;
    }
    return result;
}

// Header names in lower case with their values in order, duplicates joined by ",".
QMap<QByteArray, QByteArray> canonicalHeaders(const S3Signer::Pairs& headers) {
    // QMap iterates in key order, which gives the sorted header names the signature requires.
    QMap<QByteArray, QByteArray> result;
    for (const auto& header : headers) {
        const QByteArray name = header.first.trimmed().toLower();
        const QByteArray value = trimmedValue(header.second);
        // "X-A: 1" followed by "x-a: 2" becomes the single entry "x-a" with "1,2", in the order
        // given.
        if (result.contains(name))
            result[name] += ',' + value;
        else
            result.insert(name, value);
    }
    return result;
}

// Example: "20150830/us-east-1/s3/aws4_request". Date, region and service must be those used for
// the key in authorization.
QByteArray scope(const QDateTime& time, const S3Signer::Credentials& credentials) {
    return time.toUTC().toString(QStringLiteral("yyyyMMdd")).toLatin1() + '/' + credentials.region + '/' +
           credentials.service + "/aws4_request";
}

} // namespace

QByteArray S3Signer::uriEncode(const QByteArray& text, bool keepSlash) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray result;
    for (char c : text) {
        // char may be signed; without the cast a byte above 0x7F could be negative and the shift
        // below would index outside hex.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '_' || byte == '.' || byte == '~' || (keepSlash && byte == '/')) {
            result += c;
        } else {
            result += '%';
            // The high half comes first: a blank is 0x20, giving digits 2 and 0, hence "%20".
            result += hex[byte >> 4];
            result += hex[byte & 0x0f];
        }
    }
    return result;
}

QByteArray S3Signer::hexSha256(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// The quoted T and Z are literal letters in the Qt format. The conversion to UTC must come first,
// as the Z declares it.
QByteArray S3Signer::amzDate(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

// Gives, for example, "host;x-amz-content-sha256;x-amz-date". It uses the same map as the header
// block in canonicalRequest, so names and order agree.
QByteArray S3Signer::signedHeaders(const Request& request) {
    return canonicalHeaders(request.headers).keys().join(';');
}

QByteArray S3Signer::canonicalRequest(const Request& request, const QByteArray& payloadHash) {
    Pairs query;
    for (const auto& pair : request.query)
        query.append({uriEncode(pair.first, false), uriEncode(pair.second, false)});
    // Sorted after encoding, because encoding can change the order: "{" comes after "a", but "%7B"
    // comes before it. Equal names are ordered by value.
    std::sort(query.begin(), query.end());
    QByteArrayList queryParts;
    for (const auto& pair : query)
        queryParts.append(pair.first + '=' + pair.second);

    QByteArray headerBlock;
    const QMap<QByteArray, QByteArray> headers = canonicalHeaders(request.headers);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        headerBlock += it.key() + ':' + it.value() + '\n';

    // An empty path is signed as "/", the form in which HTTP sends it.
    const QByteArray path = request.path.isEmpty() ? QByteArray("/") : request.path;
    // Each header line already ends in a line break, so the extra one leaves the blank line that
    // separates the headers from the list of signed names.
    return request.method + '\n' + uriEncode(path, true) + '\n' + queryParts.join('&') + '\n' + headerBlock +
           '\n' + signedHeaders(request) + '\n' + payloadHash;
}

QByteArray S3Signer::stringToSign(const QByteArray& canonical, const QDateTime& time,
                                  const Credentials& credentials) {
    return "AWS4-HMAC-SHA256\n" + amzDate(time) + '\n' + scope(time, credentials) + '\n' +
           hexSha256(canonical);
}

QByteArray S3Signer::authorization(const Request& request, const QByteArray& payloadHash,
                                   const QDateTime& time, const Credentials& credentials) {
    const auto sha = QCryptographicHash::Sha256;
    const QByteArray date = time.toUTC().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    // Each step's output is the key of the next: date, region, service, then the fixed ending, in
    // the order of the scope. The resulting key fits one UTC day, region and service.
    QByteArray key = hmac("AWS4" + credentials.secretKey, date, sha);
    key = hmac(key, credentials.region, sha);
    key = hmac(key, credentials.service, sha);
    key = hmac(key, "aws4_request", sha);
    const QByteArray signature =
        hmac(key, stringToSign(canonicalRequest(request, payloadHash), time, credentials), sha);
    return "AWS4-HMAC-SHA256 Credential=" + credentials.accessKey + '/' + scope(time, credentials) +
           ", SignedHeaders=" + signedHeaders(request) + ", Signature=" + signature.toHex();
}

QByteArray S3Signer::authorizationV2(const QByteArray& method, const QByteArray& contentMd5,
                                     const QByteArray& contentType, const QByteArray& date,
                                     const Pairs& amzHeaders, const QByteArray& resource,
                                     const QByteArray& accessKey, const QByteArray& secretKey) {
    QByteArray amz;
    const QMap<QByteArray, QByteArray> headers = canonicalHeaders(amzHeaders);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        amz += it.key() + ':' + it.value() + '\n';
    // The amz lines carry their own line breaks, so the resource follows directly. With just an
    // x-amz-date header, the text is GET, three empty lines, the x-amz-date line and the resource.
    const QByteArray toSign =
        method + '\n' + contentMd5 + '\n' + contentType + '\n' + date + '\n' + amz + resource;
    return "AWS " + accessKey + ':' + hmac(secretKey, toSign, QCryptographicHash::Sha1).toBase64();
}

} // namespace Platform::Cloud
