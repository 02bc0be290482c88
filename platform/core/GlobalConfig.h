#pragma once

#include <QString>
#include <QStringList>

namespace KOR::Core {

// The process-wide TLS and connection settings of the core library, set once at start-up. The
// network stand-ins read them when they open a connection; the peer-verification flag also becomes
// the default of every TLS socket opened afterwards (Platform::TlsDefaults applies it when the next
// connection opens). The object remembers which values it was given and in what order, so that the
// start-up code can be checked.
class GlobalConfig {
public:
    static GlobalConfig* instance();

    void setCaCertificatesInfoPath(const QString& path);
    void setTrustedCertificatePath(const QString& path);
    void setVerifyPeer(bool verify);
    // Whether the trusted set of the certificate cache is added to the system's authorities.
    void setUseCertificateCache(bool use);
    void setConnectionRetryAttempts(unsigned attempts);
    // Seconds between two connection attempts.
    void setConnectionRetryInterval(unsigned seconds);
    // Milliseconds a connection may take before it is given up; 0 leaves the library's default.
    void setConnectionTimeout(unsigned milliseconds);

    QString caCertificatesInfoPath() const { return m_caCertificatesInfoPath; }
    QString trustedCertificatePath() const { return m_trustedCertificatePath; }
    bool verifyPeer() const { return m_verifyPeer; }
    bool useCertificateCache() const { return m_useCertificateCache; }
    unsigned connectionRetryAttempts() const { return m_connectionRetryAttempts; }
    unsigned connectionRetryInterval() const { return m_connectionRetryInterval; }
    unsigned connectionTimeout() const { return m_connectionTimeout; }

    // The names of the values set so far, in the order they were set.
    QStringList assigned() const { return m_assigned; }
    // Back to the state before start-up (for tests that run the start-up more than once).
    void reset();
    // Counts the changes of the TLS values and resets, so that the TLS defaults know when to follow.
    quint64 changes() const { return m_changes; }

private:
    GlobalConfig() = default;

    QString m_caCertificatesInfoPath;
    QString m_trustedCertificatePath;
    bool m_verifyPeer = true;
    bool m_useCertificateCache = true;
    unsigned m_connectionRetryAttempts = 0;
    unsigned m_connectionRetryInterval = 0;
    unsigned m_connectionTimeout = 0;
    QStringList m_assigned;
    quint64 m_changes = 0;
};

} // namespace KOR::Core
