#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QStringList>

namespace Platform {

// The judgement of the certificate errors of one TLS handshake with a storage server.
struct PeerVerdict {
    // The errors to let pass: the chain errors of a peer whose own certificate is pinned.
    QList<QSslError> forgiven;
    // The chain does not verify and no pin vouches for the peer: a user may be asked to trust it.
    bool untrusted = false;
    // One sentence for each cause a user must know of besides trust: a certificate issued to
    // another host, or one outside its dates.
    QStringList problems;
};

// Decides which certificate errors of a handshake a pin of the certificate cache lifts. A pin
// stands for the certificate the user was shown: it lifts the errors of the chain (an issuer that
// is unknown or self-signed) for a peer that presents that very certificate, and nothing else. A
// name that does not match the host and a certificate past its dates stay errors, and are named.
class PeerTrust {
public:
    // errors: what the handshake reported; peer: the certificate the server presented (the leaf);
    // host: the host the connection was made to.
    static PeerVerdict judge(const QList<QSslError>& errors, const QSslCertificate& peer,
                             const QString& host);

    // The errors that say the chain does not end at a trusted certificate.
    static bool isTrustError(QSslError::SslError error);
    // The sentence for an error that is not about trust; empty for the others.
    static QString problemText(const QSslError& error, const QString& host);
};

} // namespace Platform
