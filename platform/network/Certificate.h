#pragma once

#include "platform/core/Hash.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSslCertificate>
#include <QString>

namespace KOR::Network::Ssl {

// One X.509 certificate of the network library.
class Certificate {
public:
    enum Format { PEM = 0, DER = 1 };
    // Name attributes by their OpenSSL numbers.
    enum NID {
        CommonName = 13,
        CountryName = 14,
        LocalityName = 15,
        StateOrProvinceName = 16,
        OrganizationName = 17,
        OrganizationalUnitName = 18
    };

    Certificate() = default;
    // The first certificate found in the bytes; a null certificate when there is none.
    Certificate(const QByteArray& data, Format format);
    explicit Certificate(const QSslCertificate& certificate);

    // Every certificate found in the bytes, in their order (a whole chain).
    static QList<Certificate> read(const QByteArray& data, Format format);

    bool isNull() const { return m_certificate.isNull(); }
    QByteArray to(Format format) const;

    // The text of one name attribute; several values are joined by ", ", a missing one is empty.
    QString subjectName(int nid) const;
    QString issuerName(int nid) const;
    QDateTime validFrom() const { return m_certificate.effectiveDate(); }
    QDateTime expiresOn() const { return m_certificate.expiryDate(); }
    // The raw digest of the certificate's DER form.
    QByteArray fingerprint(KOR::Core::Hash::Algorithm algorithm) const;

    QSslCertificate toQSslCertificate() const { return m_certificate; }

    bool operator==(const Certificate& other) const { return m_certificate == other.m_certificate; }

private:
    QSslCertificate m_certificate;
};

} // namespace KOR::Network::Ssl
