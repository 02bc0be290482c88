#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QSslCertificate>

namespace KOR::Network::Ssl {

// The certificates this process trusts besides the system's authorities, as the service keeps
// them in its store, in two kinds:
// - trusted roots (update): every TLS connection opened after an update trusts peers whose chain
//   ends at one of them (Platform::TlsDefaults makes the set part of the default TLS configuration
//   when the next connection opens);
// - pinned certificates (pin): a peer that presents exactly one of them, compared by its SHA-256
//   digest, is trusted although its chain does not verify. A pin vouches for that certificate
//   alone: nothing it signs is trusted on that ground, and it does not lift a check of the host
//   name or of the dates.
class SslCertificateCache {
public:
    static SslCertificateCache* instance();

    // Replaces the trusted set with the PEM texts given; texts that hold no certificate are left
    // out. An empty set leaves only the system's authorities.
    void update(const QSet<QByteArray>& pemTexts);
    // Replaces the pinned set with the PEM texts given; texts that hold no certificate are left out.
    void pin(const QSet<QByteArray>& pemTexts);

    // The texts are read on first use: reading a certificate sets up the TLS library.
    QList<QSslCertificate> certificates();
    // Whether the peer's own certificate is one of the pinned ones. Safe from any thread.
    bool isPinned(const QSslCertificate& peer);
    // Counts the updates, so that the TLS defaults know when to follow.
    quint64 changes() const { return m_changes; }

private:
    SslCertificateCache() = default;

    QSet<QByteArray> m_pemTexts;
    QList<QSslCertificate> m_certificates;
    bool m_read = true;
    quint64 m_changes = 0;

    QMutex m_pinMutex;
    QSet<QByteArray> m_pinnedTexts;
    QSet<QByteArray> m_pinnedDigests;
    bool m_pinsRead = true;
};

} // namespace KOR::Network::Ssl
