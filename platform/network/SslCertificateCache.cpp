#include "platform/network/SslCertificateCache.h"

namespace KOR::Network::Ssl {

SslCertificateCache* SslCertificateCache::instance() {
    static SslCertificateCache cache;
    return &cache;
}

void SslCertificateCache::update(const QSet<QByteArray>& pemTexts) {
    m_pemTexts = pemTexts;
    m_certificates.clear();
    m_read = pemTexts.isEmpty();
    ++m_changes;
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

} // namespace KOR::Network::Ssl
