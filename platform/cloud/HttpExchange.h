#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

namespace Platform::Cloud {

// The answer to one HTTP request of a provider.
struct HttpResponse {
    // The HTTP status; 0 when no answer came (see networkError and errorText).
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;
    // What the connection reported when no answer came (refused, timed out, TLS failure).
    QString errorText;
    // The server's certificate chain could not be verified against the trusted set; chain holds
    // what the server presented.
    bool untrusted = false;
    QList<QSslCertificate> chain;
    // What else is wrong with the server's certificate, one sentence each (Platform::PeerTrust):
    // a name that does not match the host, dates it is not valid at. errorText names them too.
    QStringList certificateProblems;

    bool answered() const { return status != 0; }
    // The first header of that name, compared without letter case.
    QByteArray header(const QByteArray& name) const;
};

// Sends one request over Qt Network and waits for its answer in a nested event loop, at most
// timeoutMs (a negative value: the request timeout of the product configuration, else
// DefaultTimeoutMs). The body is read as it arrives and at most answerLimit bytes of it: a longer
// one, or a connection that breaks before the body is complete, is no answer (status 0, with
// errorText saying so). TLS is verified against the system's authorities and the trusted set of the
// certificate cache; a chain that does not verify is reported (untrusted, chain) and never
// accepted, unless the peer presents a certificate that the cache pins.
class HttpExchange {
public:
    static constexpr int DefaultTimeoutMs = 30000;
    // An API answer (a listing page, a token, an error) is a few KiB; a few MiB is far past any.
    static constexpr qint64 DefaultAnswerLimit = 8 * 1024 * 1024;

    static HttpResponse send(QNetworkRequest request, const QByteArray& verb,
                             const QByteArray& body = QByteArray(), int timeoutMs = -1,
                             qint64 answerLimit = DefaultAnswerLimit);
};

} // namespace Platform::Cloud
