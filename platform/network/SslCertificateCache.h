#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QSslCertificate>

namespace KOR::Network::Ssl {

// The certificates this process trusts besides the system's authorities: those the service keeps
// in its store. Every TLS connection opened after an update trusts peers whose certificate is in
// the set (the set becomes part of the default TLS configuration).
class SslCertificateCache {
public:
    static SslCertificateCache* instance();

    // Replaces the trusted set with the PEM texts given; texts that hold no certificate are left
    // out. An empty set leaves only the system's authorities.
    void update(const QSet<QByteArray>& pemTexts);

    QList<QSslCertificate> certificates() const { return m_certificates; }

private:
    SslCertificateCache() = default;

    QList<QSslCertificate> m_certificates;
};

} // namespace KOR::Network::Ssl
