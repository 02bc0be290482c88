#include "platform/service/Service.h"

#include <QSslCertificate>
#include <QSslSocket>
#include <QUrl>

namespace Platform {

namespace {

constexpr int HandshakeTimeoutMs = 15000;

// "host", "host:port" or a URL; the port is 443 unless the text names one.
bool parseEndpoint(const QString& endpoint, QString* host, quint16* port) {
    const QString text = endpoint.trimmed();
    if (text.isEmpty())
        return false;
    const QUrl url(text.contains(QLatin1String("://")) ? text : QStringLiteral("https://") + text);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const int number = url.port(443);
    if (number <= 0 || number > 65535)
        return false;
    *host = url.host();
    *port = static_cast<quint16>(number);
    return true;
}

} // namespace

// The certificate chain an endpoint presents, fetched with a real TLS handshake. The chain is
// wanted precisely when it is not trusted yet, so the handshake does not require a valid peer.
void registerPeerCertificateHandlers(Service& service) {
    service.addClassic(QStringLiteral("GetPeerSslCertificate"), [](const QJsonObject& params) {
        const QString endpoint = params.value(QStringLiteral("endpoint")).toString();
        QString host;
        quint16 port = 0;
        if (!parseEndpoint(endpoint, &host, &port))
            throw ServiceError{QStringLiteral("The endpoint is not valid: ") + endpoint};
        QSslSocket socket;
        socket.setPeerVerifyMode(QSslSocket::QueryPeer);
        socket.connectToHostEncrypted(host, port);
        if (!socket.waitForEncrypted(HandshakeTimeoutMs)) {
            const QList<QSslCertificate> partial = socket.peerCertificateChain();
            if (partial.isEmpty())
                throw ServiceError{QStringLiteral("Can not get the certificate of ") + endpoint +
                                   QStringLiteral(": ") + socket.errorString()};
        }
        QByteArray pem;
        for (const QSslCertificate& certificate : socket.peerCertificateChain())
            pem += certificate.toPem();
        socket.abort();
        if (pem.isEmpty())
            throw ServiceError{QStringLiteral("The endpoint presented no certificate: ") + endpoint};
        return QJsonObject{{QStringLiteral("pem"), QString::fromLatin1(pem)},
                           {QStringLiteral("success"), true}};
    });
}

} // namespace Platform
