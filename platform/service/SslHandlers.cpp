#include "platform/core/FileLock.h"
#include "platform/core/FolderSync.h"
#include "platform/core/WriteAll.h"
#include "platform/defines/AppPath.h"
#include "platform/service/Service.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>
#include <QSslCertificate>

namespace Platform {

namespace {

QList<QSslCertificate> storedIn(const QString& path) {
    // A store that was never written holds nothing; reading certificates sets up the TLS layer.
    if (!QFileInfo::exists(path))
        return {};
    return QSslCertificate::fromPath(path, QSsl::Pem);
}

QJsonArray pemTexts(const QList<QSslCertificate>& certificates) {
    QJsonArray texts;
    for (const QSslCertificate& certificate : certificates)
        texts.append(QString::fromLatin1(certificate.toPem()));
    return texts;
}

// Adds the one certificate of the request's "pem" to the PEM file at path, once.
QJsonObject appendTo(const QString& path, const QJsonObject& params) {
    const QList<QSslCertificate> offered =
        QSslCertificate::fromData(params.value(QStringLiteral("pem")).toString().toUtf8(), QSsl::Pem);
    if (offered.size() != 1 || offered.first().isNull())
        throw ServiceError{QStringLiteral("The text is not one PEM certificate")};
    QDir().mkpath(QFileInfo(path).absolutePath());
    FileLock lock(path + QStringLiteral(".lock"));
    if (!lock.lock())
        throw ServiceError{lock.errorString()};
    QList<QSslCertificate> certificates = storedIn(path);
    if (!certificates.contains(offered.first()))
        certificates.append(offered.first());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw ServiceError{QStringLiteral("Cannot write the certificate store: ") + file.errorString()};
    QByteArray pem;
    for (const QSslCertificate& certificate : certificates)
        pem += certificate.toPem();
    if (!writeAll(file, pem) || !file.commit())
        throw ServiceError{QStringLiteral("Cannot write the certificate store: ") + file.errorString()};
    FolderSync::afterNameChange(path);
    return QJsonObject{{QStringLiteral("success"), true}};
}

} // namespace

// The service's TLS store, two PEM files: the trusted roots (trusted.pem, which an administrator
// may also fill), and the server certificates a user trusted at the prompt, each pinned for itself
// alone (pinned.pem). A pin is kept apart from the roots because a root vouches for everything it
// signs, and the certificate a user was shown must not sign for other hosts.
void registerSslHandlers(Service& service) {
    service.addClassic(QStringLiteral("ReadFromSslStorage"), [](const QJsonObject&) {
        const ZUN::Defines::AppPath& paths = ZUN::Defines::AppPath::to();
        return QJsonObject{{QStringLiteral("certificates"), pemTexts(storedIn(paths.trustedCertificate()))},
                           {QStringLiteral("pinned"), pemTexts(storedIn(paths.pinnedCertificate()))}};
    });
    service.addClassic(QStringLiteral("AppendToSslStorage"), [](const QJsonObject& params) {
        return appendTo(ZUN::Defines::AppPath::to().trustedCertificate(), params);
    });
    service.addClassic(QStringLiteral("PinSslCertificate"), [](const QJsonObject& params) {
        return appendTo(ZUN::Defines::AppPath::to().pinnedCertificate(), params);
    });
}

} // namespace Platform
