#include "platform/network/SslCertificateCache.h"

#include "platform/core/GlobalConfig.h"

#include <QSslConfiguration>

namespace KOR::Network::Ssl {

SslCertificateCache* SslCertificateCache::instance() {
    static SslCertificateCache cache;
    return &cache;
}

void SslCertificateCache::update(const QSet<QByteArray>& pemTexts) {
    QList<QSslCertificate> trusted;
    for (const QByteArray& pem : pemTexts)
        for (const QSslCertificate& certificate : QSslCertificate::fromData(pem, QSsl::Pem))
            if (!certificate.isNull() && !trusted.contains(certificate))
                trusted.append(certificate);
    m_certificates = trusted;

    QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    if (KOR::Core::GlobalConfig::instance()->useCertificateCache())
        authorities += trusted;
    QSslConfiguration defaults = QSslConfiguration::defaultConfiguration();
    defaults.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(defaults);
}

} // namespace KOR::Network::Ssl
