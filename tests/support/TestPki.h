#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Certificates for the tests of trust, made with openssl when the test runs (elliptic-curve keys,
// which are quick to make), each under a name of its own in a temporary folder: self-signed roots
// that may sign others, and certificates signed by one of them or by themselves. Nothing made here
// is trusted by anything but the test that trusts it.
class TestPki {
public:
    TestPki();

    // Why the last certificate could not be made; empty while all were.
    QString problem() const { return m_problem; }

    // A self-signed certificate with CA:TRUE for the subject ("/CN=..."), valid for two days.
    bool makeRoot(const QString& name, const QString& subject);
    // A certificate that may not sign others, for the subject and the alternative names
    // ("IP:127.0.0.1,DNS:localhost"), signed by the key of issuer (a name made before) or, with an
    // empty issuer, by its own key. days -1 makes one that expired a day ago.
    bool makeServer(const QString& name, const QString& subject, const QString& altNames,
                    const QString& issuer = QString(), int days = 2);

    QSslCertificate certificate(const QString& name) const;
    QSslKey key(const QString& name) const;
    QByteArray pem(const QString& name) const { return certificate(name).toPem(); }

private:
    bool openssl(const QStringList& arguments);
    QByteArray read(const QString& file) const;

    QTemporaryDir m_folder;
    QString m_problem;
};
