/*
 * Wraps QSslCertificate so that callers can parse, export, describe and fingerprint certificates
 * through the class's own enumerations. Two local helpers translate those enumerations into Qt's,
 * and the remaining work is left to the Qt object held by value. Parsing reports no error: bytes
 * without a certificate give a null object or an empty list, and a null certificate exports and
 * digests as empty bytes.
 */
#include "platform/network/Certificate.h"

#include <QCryptographicHash>

namespace KOR::Network::Ssl {

namespace {

QSsl::EncodingFormat encoding(Certificate::Format format) {
    return format == Certificate::DER ? QSsl::Der : QSsl::Pem;
}

// Returns false for a number it does not list and leaves info unset, so a caller must test the
// result before reading info. For example, 13 sets CommonName, while 12 sets nothing.
bool attribute(int nid, QSslCertificate::SubjectInfo* info) {
    switch (nid) {
    case Certificate::CommonName:
        *info = QSslCertificate::CommonName;
        return true;
    case Certificate::CountryName:
        *info = QSslCertificate::CountryName;
        return true;
    case Certificate::LocalityName:
        *info = QSslCertificate::LocalityName;
        return true;
    case Certificate::StateOrProvinceName:
        *info = QSslCertificate::StateOrProvinceName;
        return true;
    case Certificate::OrganizationName:
        *info = QSslCertificate::Organization;
        return true;
    case Certificate::OrganizationalUnitName:
        *info = QSslCertificate::OrganizationalUnitName;
        return true;
    default:
        return false;
    }
}

} // namespace

Certificate::Certificate(const QByteArray& data, Format format) {
    const QList<QSslCertificate> found = QSslCertificate::fromData(data, encoding(format));
    if (!found.isEmpty())
        m_certificate = found.first();
}

Certificate::Certificate(const QSslCertificate& certificate)
    : m_certificate(certificate) {}

QList<Certificate> Certificate::read(const QByteArray& data, Format format) {
    QList<Certificate> chain;
    for (const QSslCertificate& certificate : QSslCertificate::fromData(data, encoding(format)))
        if (!certificate.isNull())
            chain.append(Certificate(certificate));
    return chain;
}

QByteArray Certificate::to(Format format) const {
    if (m_certificate.isNull())
        return QByteArray();
    // Any value other than DER is written as PEM, the same fallback encoding() applies when
    // reading.
    return format == DER ? m_certificate.toDer() : m_certificate.toPem();
}

QString Certificate::subjectName(int nid) const {
    QSslCertificate::SubjectInfo info;
    if (!attribute(nid, &info))
        return QString();
    return m_certificate.subjectInfo(info).join(QStringLiteral(", "));
}

QString Certificate::issuerName(int nid) const {
    QSslCertificate::SubjectInfo info;
    if (!attribute(nid, &info))
        return QString();
    return m_certificate.issuerInfo(info).join(QStringLiteral(", "));
}

QByteArray Certificate::fingerprint(KOR::Core::Hash::Algorithm algorithm) const {
    if (m_certificate.isNull())
        return QByteArray();
    switch (algorithm) {
    case KOR::Core::Hash::Md5:
        return m_certificate.digest(QCryptographicHash::Md5);
    case KOR::Core::Hash::Sha1:
        return m_certificate.digest(QCryptographicHash::Sha1);
    case KOR::Core::Hash::Sha256:
        return m_certificate.digest(QCryptographicHash::Sha256);
    }
    // Reached only by a value outside the cases above; the result is then empty, as for a null
    // certificate.
    return QByteArray();
}

} // namespace KOR::Network::Ssl
