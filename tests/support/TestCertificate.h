#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

// A self-signed server certificate for 127.0.0.1 and localhost, made with openssl when the test
// runs, so that no test trusts a certificate by accident. The PEM files stay until it is deleted.
class TestCertificate {
public:
    TestCertificate();

    // Why the certificate could not be made; empty when it was.
    QString problem() const { return m_problem; }
    QSslCertificate certificate() const { return m_certificate; }
    QList<QSslCertificate> chain() const { return {m_certificate}; }
    QSslKey key() const { return m_key; }
    QString certificatePath() const { return m_folder.filePath(QStringLiteral("cert.pem")); }
    QString keyPath() const { return m_folder.filePath(QStringLiteral("key.pem")); }
    QByteArray pem() const { return m_certificate.toPem(); }

private:
    QTemporaryDir m_folder;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QString m_problem;
};
