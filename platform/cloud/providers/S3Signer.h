#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace Platform::Cloud {

// Request signing of the S3 protocol: Signature Version 4 (AWS4-HMAC-SHA256) and, for servers
// that ask for it, Version 2 (HMAC-SHA1). Pure functions of the request, so that they can be
// checked against published test vectors.
class S3Signer {
public:
    using Pairs = QList<QPair<QByteArray, QByteArray>>;

    struct Request {
        QByteArray method;
        // The path as the server sees it, not yet encoded ("/bucket/a b").
        QByteArray path;
        // Query parameters, not yet encoded; a parameter without a value has an empty one.
        Pairs query;
        // Every header to sign, names in any case; the host header included.
        Pairs headers;
        QByteArray payload;
    };

    struct Credentials {
        QByteArray accessKey;
        QByteArray secretKey;
        QByteArray region;
        QByteArray service;
    };

    // Percent-encoding of the protocol: unreserved characters stay, every other byte is %XX in
    // upper case; "/" stays when keepSlash.
    static QByteArray uriEncode(const QByteArray& text, bool keepSlash);
    static QByteArray hexSha256(const QByteArray& data);

    // Version 4.
    static QByteArray canonicalRequest(const Request& request, const QByteArray& payloadHash);
    static QByteArray signedHeaders(const Request& request);
    static QByteArray stringToSign(const QByteArray& canonicalRequest, const QDateTime& time,
                                   const Credentials& credentials);
    static QByteArray authorization(const Request& request, const QByteArray& payloadHash,
                                    const QDateTime& time, const Credentials& credentials);
    // "20150830T123600Z"
    static QByteArray amzDate(const QDateTime& time);

    // Version 2: the value of the Authorization header for the request; date is the Date header.
    static QByteArray authorizationV2(const QByteArray& method, const QByteArray& contentMd5,
                                      const QByteArray& contentType, const QByteArray& date,
                                      const Pairs& amzHeaders, const QByteArray& resource,
                                      const QByteArray& accessKey, const QByteArray& secretKey);
};

} // namespace Platform::Cloud
