/*
 * Holds two replaceable sets of PEM texts for the process and parses each when it is first
 * consulted after a change. Roots are kept as certificates, pins as SHA-256 digests, and the mutex
 * guards the pin data alone.
 */
#include "platform/network/SslCertificateCache.h"

#include <QCryptographicHash>
#include <QMutexLocker>

namespace KOR::Network::Ssl {

SslCertificateCache* SslCertificateCache::instance() {
    static SslCertificateCache cache;
    return &cache;
}

void SslCertificateCache::update(const QSet<QByteArray>& pemTexts) {
    m_pemTexts = pemTexts;
    m_certificates.clear();
    // An empty set has nothing to parse, so it counts as read at once.
    m_read = pemTexts.isEmpty();
    ++m_changes;
}

void SslCertificateCache::pin(const QSet<QByteArray>& pemTexts) {
    // Texts, digests and flag have to change together, or isPinned() could match a peer against
    // the digests of the previous set.
    QMutexLocker lock(&m_pinMutex);
    m_pinnedTexts = pemTexts;
    m_pinnedDigests.clear();
    m_pinsRead = pemTexts.isEmpty();
}

QList<QSslCertificate> SslCertificateCache::certificates() {
    if (!m_read) {
        for (const QByteArray& pem : qAsConst(m_pemTexts))
            for (const QSslCertificate& certificate : QSslCertificate::fromData(pem, QSsl::Pem))
                if (!certificate.isNull() && !m_certificates.contains(certificate))
                    m_certificates.append(certificate);
        m_read = true;
    }
    return m_certificates;
}

bool SslCertificateCache::isPinned(const QSslCertificate& peer) {
    if (peer.isNull())
        return false;
    // The lock also covers the first parse, which fills the digest set other threads search.
    QMutexLocker lock(&m_pinMutex);
    if (!m_pinsRead) {
        for (const QByteArray& pem : qAsConst(m_pinnedTexts))
            for (const QSslCertificate& certificate : QSslCertificate::fromData(pem, QSsl::Pem))
                if (!certificate.isNull())
                    m_pinnedDigests.insert(certificate.digest(QCryptographicHash::Sha256));
        m_pinsRead = true;
    }
    return m_pinnedDigests.contains(peer.digest(QCryptographicHash::Sha256));
}

} // namespace KOR::Network::Ssl
