/*
 * Keeps the process's one settings object, built at the first call of instance(), and fills it
 * through setters. Each setter stores its value and adds the value's name to a list, so a value
 * set twice is listed twice. Some setters also raise a counter that tells a reader to follow.
 */
#include "platform/core/GlobalConfig.h"

namespace KOR::Core {

GlobalConfig* GlobalConfig::instance() {
    static GlobalConfig config;
    return &config;
}

void GlobalConfig::setCaCertificatesInfoPath(const QString& path) {
    m_caCertificatesInfoPath = path;
    m_assigned.append(QStringLiteral("caCertificatesInfoPath"));
}

void GlobalConfig::setTrustedCertificatePath(const QString& path) {
    m_trustedCertificatePath = path;
    m_assigned.append(QStringLiteral("trustedCertificatePath"));
}

void GlobalConfig::setVerifyPeer(bool verify) {
    m_verifyPeer = verify;
    m_assigned.append(QStringLiteral("verifyPeer"));
    ++m_changes;
}

void GlobalConfig::setUseCertificateCache(bool use) {
    m_useCertificateCache = use;
    m_assigned.append(QStringLiteral("useCertificateCache"));
    ++m_changes;
}

void GlobalConfig::setConnectionRetryAttempts(unsigned attempts) {
    m_connectionRetryAttempts = attempts;
    m_assigned.append(QStringLiteral("connectionRetryAttempts"));
}

void GlobalConfig::setConnectionRetryInterval(unsigned seconds) {
    m_connectionRetryInterval = seconds;
    m_assigned.append(QStringLiteral("connectionRetryInterval"));
}

void GlobalConfig::setConnectionTimeout(unsigned milliseconds) {
    m_connectionTimeout = milliseconds;
    m_assigned.append(QStringLiteral("connectionTimeout"));
}

void GlobalConfig::reset() {
    // The assignment below clears the counter too; carrying it over makes a reset count as one
    // more change, 3 becoming 4 rather than 0.
    const quint64 changes = m_changes;
    *this = GlobalConfig();
    m_changes = changes + 1;
}

} // namespace KOR::Core
