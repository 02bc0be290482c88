/*
 * Sorts the certificate errors of a TLS handshake into those a pin lifts, those that leave the
 * peer untrusted and those described to the user in a sentence. judge() asks the certificate cache
 * about the peer, then puts each error through isTrustError() and, if it is not about trust,
 * through problemText(). An error that neither recognises adds nothing to the verdict, so it is
 * not among the forgiven ones.
 */
#include "platform/network/PeerTrust.h"

#include "platform/network/SslCertificateCache.h"

#include <QCoreApplication>
#include <QLocale>

namespace Platform {

namespace {

// The host names and addresses a certificate is issued to: its alternative names, else its
// common name.
QString issuedTo(const QSslCertificate& certificate) {
    const auto alternatives = certificate.subjectAlternativeNames();
    QStringList names = alternatives.values(QSsl::DnsEntry);
    names += alternatives.values(QSsl::IpAddressEntry);
    if (names.isEmpty())
        names = certificate.subjectInfo(QSslCertificate::CommonName);
    return names.join(QStringLiteral(", "));
}

QString dateText(const QDateTime& date) {
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

} // namespace

bool PeerTrust::isTrustError(QSslError::SslError error) {
    switch (error) {
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::CertificateUntrusted:
    case QSslError::CertificateRejected:
        return true;
    default:
        return false;
    }
}

QString PeerTrust::problemText(const QSslError& error, const QString& host) {
    const QSslCertificate& certificate = error.certificate();
    switch (error.error()) {
    case QSslError::HostNameMismatch: {
        const QString names = issuedTo(certificate);
        if (names.isEmpty())
            return QCoreApplication::translate("Ssl", "The certificate is not issued to %1.").arg(host);
        // Both values go into one arg() call, so a "%2" inside a certificate's names is not
        // mistaken for the host's placeholder.
        return QCoreApplication::translate("Ssl", "The certificate is issued to %1, not to %2.")
            .arg(names, host);
    }
    case QSslError::CertificateExpired:
        return QCoreApplication::translate("Ssl", "The certificate expired on %1.")
            .arg(dateText(certificate.expiryDate()));
    case QSslError::CertificateNotYetValid:
        return QCoreApplication::translate("Ssl", "The certificate is not valid before %1.")
            .arg(dateText(certificate.effectiveDate()));
    default:
        return QString();
    }
}

PeerVerdict PeerTrust::judge(const QList<QSslError>& errors, const QSslCertificate& peer,
                             const QString& host) {
    // One lookup serves the whole list, since a pin depends on the peer's certificate and not on
    // the error. A null peer counts as not pinned.
    const bool pinned = KOR::Network::Ssl::SslCertificateCache::instance()->isPinned(peer);
    PeerVerdict verdict;
    for (const QSslError& error : errors) {
        if (isTrustError(error.error())) {
            if (pinned)
                verdict.forgiven.append(error);
            else
                verdict.untrusted = true;
            continue;
        }
        const QString problem = problemText(error, host);
        // Several certificates of a chain can raise the same error; two that expired on the same
        // date give one sentence.
        if (!problem.isEmpty() && !verdict.problems.contains(problem))
            verdict.problems.append(problem);
    }
    return verdict;
}

} // namespace Platform
