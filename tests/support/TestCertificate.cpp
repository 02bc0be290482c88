/*
 * Runs openssl once, in the constructor, to write a key and a self-signed certificate as PEM
 * files, and then loads both into Qt objects. A step that fails leaves its reason in m_problem and
 * ends the construction, so a test checks problem() before it uses certificate() or key().
 */
#include "TestCertificate.h"

#include <QFile>
#include <QProcess>

TestCertificate::TestCertificate() {
    if (!m_folder.isValid()) {
        m_problem = QStringLiteral("no temporary folder");
        return;
    }
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // -nodes writes the key without a passphrase, so QSslKey can load it below with none. The
    // address also stands in subjectAltName, where TLS clients look for it when they check the
    // host.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyPath(),
                   QStringLiteral("-out"), certificatePath(), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1/O=Local Test Storage"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    if (!openssl.waitForFinished(120000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        m_problem = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAll());
        return;
    }
    QFile certificate(certificatePath());
    QFile key(keyPath());
    if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        m_problem = QStringLiteral("the certificate files cannot be read");
        return;
    }
    m_certificate = QSslCertificate(certificate.readAll(), QSsl::Pem);
    m_key = QSslKey(key.readAll(), QSsl::Rsa, QSsl::Pem);
    if (m_certificate.isNull() || m_key.isNull())
        m_problem = QStringLiteral("openssl made no usable certificate");
}
