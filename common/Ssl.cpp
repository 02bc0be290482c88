/*
 * Configures TLS for the process and exchanges certificates with the service. init() copies paths
 * and settings into the core library's configuration. The certificate methods each send one
 * command through request() and carry certificates as PEM text inside JSON, in both directions.
 * Adding or pinning changes only the service's store; updateSslCertificateCache() then brings the
 * result into this process. The remaining helpers turn certificate data into text for a user or
 * into a file name and contact nobody.
 */
#include "common/Ssl.h"

#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "platform/core/GlobalConfig.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/SharedDefines.h"
#include "platform/network/SslCertificateCache.h"
#include "platform/settings/DefaultSettings.h"

#include <QJsonArray>
#include <QLocale>
#include <QSet>

namespace ZUN::CLI {

namespace {

using KOR::Network::Ssl::Certificate;
namespace Format = ZUN::Common::Communication::Commands::Format;

// Text that is not a plain number, is negative or does not fit gives 0: "-1" and "4294967296" both
// do.
unsigned toUnsigned(const QString& text) {
    bool ok = false;
    const unsigned value = text.toUInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

void Ssl::init() {
    KOR::Core::GlobalConfig* config = KOR::Core::GlobalConfig::instance();
    config->setCaCertificatesInfoPath(SHARED::defines::Path::caCertificatesInfo());
    config->setTrustedCertificatePath(SHARED::defines::Path::ETC::CONFIG::CERTS::trustedCertificate());
    config->setVerifyPeer(verifyPeer(ZUN::DefaultSettings::getIgnoreSSL()));
    config->setUseCertificateCache(true);
    // Outside the standalone product the retry values of the configuration stay as they are.
    if (SHARED::defines::common::is_standalone()) {
        config->setConnectionRetryAttempts(toUnsigned(ZUN::DefaultSettings::getConnectionRetryAttempts()));
        config->setConnectionRetryInterval(toUnsigned(ZUN::DefaultSettings::getConnectionRetryInterval()));
    }
    config->setConnectionTimeout(0);
}

// Only the one word turns verification off: "TRUE" does, while "1" or "yes" leaves it on.
bool Ssl::verifyPeer(const QString& ignoreSslSetting) {
    return ignoreSslSetting.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0;
}

// Separates two failures for the callers. With made false no command of that name could be
// created, and data and error are untouched, so the caller supplies its own message; with made
// true the command was sent and error comes from sendAndWait().
bool Ssl::request(const QString& name, const QJsonObject* params, QJsonObject* data, QString* error,
                  bool* made) {
    ServiceCall::Classic* command = ServiceCall::classic(name);
    *made = command != nullptr;
    if (!command)
        return false;
    if (params)
        ServiceCall::setParams(command, *params);
    return ServiceCall::sendAndWait(command, data, error);
}

void Ssl::updateSslCertificateCache() {
    QJsonObject data;
    QString error;
    bool made = false;
    if (!request(Format::System::ReadFromSslStorage::Name, nullptr, &data, &error, &made)) {
        KOR::KorDebug("ZUN").warning()
            << (made ? error : QStringLiteral("Commnunication command does not registered!"));
        return;
    }
    // A set, so a certificate listed twice is handed over once and the order is lost;
    // listSslCertificates() keeps a list instead. Latin-1 is enough because PEM is ASCII.
    QSet<QByteArray> trusted;
    for (const QJsonValue& value :
         data.value(Format::System::ReadFromSslStorage::Reply::Certificates).toArray())
        trusted.insert(value.toString().toLatin1());
    QSet<QByteArray> pinned;
    for (const QJsonValue& value : data.value(Format::System::ReadFromSslStorage::Reply::Pinned).toArray())
        pinned.insert(value.toString().toLatin1());
    // Reached only after a successful answer: a failed request returns earlier and leaves the
    // cache as it was.
    KOR::Network::Ssl::SslCertificateCache::instance()->update(trusted);
    KOR::Network::Ssl::SslCertificateCache::instance()->pin(pinned);
}

QList<Certificate> Ssl::listSslCertificates() {
    QJsonObject data;
    QString error;
    bool made = false;
    if (!request(Format::System::ReadFromSslStorage::Name, nullptr, &data, &error, &made)) {
        KOR::KorDebug("ZUN").warning()
            << (made ? error : QStringLiteral("Commnunication command does not registered!"));
        return {};
    }
    QList<Certificate> certificates;
    for (const QJsonValue& value :
         data.value(Format::System::ReadFromSslStorage::Reply::Certificates).toArray())
        certificates.append(Certificate(value.toString().toLatin1(), Certificate::PEM));
    return certificates;
}

QList<Certificate> Ssl::loadSslCertificate(const QString& endpoint) {
    const QJsonObject params{{Format::System::GetPeerSslCertificate::Request::EndPoint, endpoint}};
    QJsonObject data;
    QString error;
    bool made = false;
    if (!request(Format::System::GetPeerSslCertificate::Name, &params, &data, &error, &made)) {
        KOR::KorDebug("").output() << (made ? error
                                            : QStringLiteral("Commnunication command does not registered"));
        return {};
    }
    // One PEM text can hold several certificates, which is why read() yields a list.
    const QString pem = data.value(Format::System::GetPeerSslCertificate::Reply::Pem).toString();
    return Certificate::read(pem.toUtf8(), Certificate::PEM);
}

void Ssl::addSslCertificateToStorage(const Certificate& certificate) {
    const QJsonObject params{{Format::System::AppendToSslStorage::Request::Pem,
                              QString::fromUtf8(certificate.to(Certificate::PEM))}};
    QJsonObject data;
    QString error;
    bool made = false;
    // A refusal shows only in that the certificate is missing from the store afterwards.
    if (!request(Format::System::AppendToSslStorage::Name, &params, &data, &error, &made) && !made)
        KOR::KorDebug("").output() << QStringLiteral("Commnunication command does not registrate");
}

// The same exchange as addSslCertificateToStorage() under another command. The two must not be
// swapped: the service reports pinned certificates in an array of their own, which
// updateSslCertificateCache() passes to pin() and not to update().
void Ssl::pinSslCertificate(const Certificate& certificate) {
    const QJsonObject params{{Format::System::PinSslCertificate::Request::Pem,
                              QString::fromUtf8(certificate.to(Certificate::PEM))}};
    QJsonObject data;
    QString error;
    bool made = false;
    // As with a root: a refusal shows only in that the certificate is missing afterwards.
    if (!request(Format::System::PinSslCertificate::Name, &params, &data, &error, &made) && !made)
        KOR::KorDebug("").output() << QStringLiteral("Commnunication command does not registrate");
}

QString Ssl::fingerprintText(const QByteArray& digest) {
    QString text = QString::fromLatin1(digest.toHex()).toUpper();
    // Steps by three because each inserted colon shifts the rest: AB01FF becomes AB:01FF at
    // position 2 and AB:01:FF at 5. Position 8 then equals the length, so no colon trails.
    for (int position = 2; position < text.size(); position += 3)
        text.insert(position, QLatin1Char(':'));
    return text;
}

// The labels are padded to one width so that the values line up; a new line needs the same
// padding. Dates follow the system locale.
QString Ssl::showSslCertificate(const Certificate& certificate) {
    const QLocale locale = QLocale::system();
    QString text;
    text += QStringLiteral("Subject Name\n");
    text += QStringLiteral("\tCommon Name (CN):         ") +
            certificate.subjectName(Certificate::CommonName) + QLatin1Char('\n');
    text += QStringLiteral("\tOrganization (O):         ") +
            certificate.subjectName(Certificate::OrganizationName) + QLatin1Char('\n');
    text += QStringLiteral("\tOrganizational Unit (OU): ") +
            certificate.subjectName(Certificate::OrganizationalUnitName) + QLatin1Char('\n');
    text += QStringLiteral("Issue Name\n");
    text += QStringLiteral("\tCommon Name (CN):         ") + certificate.issuerName(Certificate::CommonName) +
            QLatin1Char('\n');
    text += QStringLiteral("\tOrganization (O):         ") +
            certificate.issuerName(Certificate::OrganizationName) + QLatin1Char('\n');
    text += QStringLiteral("\tOrganizational Unit (OU): ") +
            certificate.issuerName(Certificate::OrganizationalUnitName) + QLatin1Char('\n');
    text += QStringLiteral("Valid\n");
    text += QStringLiteral("\tfrom:                     ") +
            locale.toString(certificate.validFrom(), QLocale::ShortFormat) + QLatin1Char('\n');
    text += QStringLiteral("\tuntil:                    ") +
            locale.toString(certificate.expiresOn(), QLocale::ShortFormat) + QLatin1Char('\n');
    text += QStringLiteral("Certificate fingerprints\n");
    text += QStringLiteral("\tMD5:                      ") +
            fingerprintText(certificate.fingerprint(KOR::Core::Hash::Md5)) + QLatin1Char('\n');
    text += QStringLiteral("\tSHA-256:                  ") +
            fingerprintText(certificate.fingerprint(KOR::Core::Hash::Sha256)) + QLatin1Char('\n');
    text += QStringLiteral("\tSHA-1:                    ") +
            fingerprintText(certificate.fingerprint(KOR::Core::Hash::Sha1)) + QLatin1Char('\n');
    return text;
}

// Replaces unfit characters, then handles reserved names, then cuts to length. The result is not
// unique: "a/b" and "a_b" both give "a_b".
QString Ssl::safeFileName(const QString& commonName) {
    QString name;
    name.reserve(commonName.size());
    for (const QChar c : commonName) {
        // Format characters are included because they are invisible and can reorder the displayed
        // text, so a name could look different from what it is.
        const bool unsafe = c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
                            c.unicode() == 0x7f || c.category() == QChar::Other_Control ||
                            c.category() == QChar::Other_Format || c.category() == QChar::Separator_Line ||
                            c.category() == QChar::Separator_Paragraph;
        name += unsafe ? QLatin1Char('_') : c;
    }
    // The length is kept: "." becomes "_" and ".." becomes "__"; an empty name becomes "_".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QString(qMax(1, name.size()), QLatin1Char('_'));
    // Cut to the byte limit without splitting a character.
    while (name.toUtf8().size() > MaxFileNameBytes) {
        // The limit counts bytes, not characters: 101 Cyrillic letters take 202 bytes and lose one
        // letter. The name cannot become empty here, since a single character is far below the
        // limit.
        name.chop(1);
        // A character outside the basic plane takes two UTF-16 units; once its second is cut, the
        // first has no valid UTF-8 form and must go too.
        if (!name.isEmpty() && QChar(name.back()).isHighSurrogate())
            name.chop(1);
    }
    return name;
}

} // namespace ZUN::CLI
