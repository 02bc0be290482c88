#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QSslCertificate>

namespace KOR::Network::Ssl {

// The certificates this process trusts besides the system's authorities: those the service keeps
// in its store. Every TLS connection opened after an update trusts peers whose certificate is in
// the set (Platform::TlsDefaults makes the set part of the default TLS configuration when the
// next connection opens).
class SslCertificateCache {
public:
    static SslCertificateCache* instance();

    // Replaces the trusted set with the PEM texts given; texts that hold no certificate are left
    // out. An empty set leaves only the system's authorities.
    void update(const QSet<QByteArray>& pemTexts);

    // The texts are read on first use: reading a certificate sets up the TLS library.
    QList<QSslCertificate> certificates();
    // Counts the updates, so that the TLS defaults know when to follow.
    quint64 changes() const { return m_changes; }

private:
    SslCertificateCache() = default;

    QSet<QByteArray> m_pemTexts;
    QList<QSslCertificate> m_certificates;
    bool m_read = true;
    quint64 m_changes = 0;
};

} // namespace KOR::Network::Ssl
