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

QString trustedFile() {
    return ZUN::Defines::AppPath::to().trustedCertificate();
}

QList<QSslCertificate> trusted() {
    // A store that was never written holds nothing; reading certificates sets up the TLS layer.
    if (!QFileInfo::exists(trustedFile()))
        return {};
    return QSslCertificate::fromPath(trustedFile(), QSsl::Pem);
}

} // namespace

// The service's TLS store: the certificates a user chose to trust, as one PEM file.
void registerSslHandlers(Service& service) {
    service.addClassic(QStringLiteral("ReadFromSslStorage"), [](const QJsonObject&) {
        QJsonArray certificates;
        for (const QSslCertificate& certificate : trusted())
            certificates.append(QString::fromLatin1(certificate.toPem()));
        return QJsonObject{{QStringLiteral("certificates"), certificates}};
    });
    service.addClassic(QStringLiteral("AppendToSslStorage"), [](const QJsonObject& params) {
        const QList<QSslCertificate> offered =
            QSslCertificate::fromData(params.value(QStringLiteral("pem")).toString().toUtf8(), QSsl::Pem);
        if (offered.size() != 1 || offered.first().isNull())
            throw ServiceError{QStringLiteral("The text is not one PEM certificate")};
        QDir().mkpath(QFileInfo(trustedFile()).absolutePath());
        FileLock lock(trustedFile() + QStringLiteral(".lock"));
        if (!lock.lock())
            throw ServiceError{lock.errorString()};
        QList<QSslCertificate> certificates = trusted();
        if (!certificates.contains(offered.first()))
            certificates.append(offered.first());
        QSaveFile file(trustedFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw ServiceError{QStringLiteral("Cannot write the certificate store: ") + file.errorString()};
        QByteArray pem;
        for (const QSslCertificate& certificate : certificates)
            pem += certificate.toPem();
        if (!writeAll(file, pem) || !file.commit())
            throw ServiceError{QStringLiteral("Cannot write the certificate store: ") + file.errorString()};
        FolderSync::afterNameChange(trustedFile());
        return QJsonObject{{QStringLiteral("success"), true}};
    });
}

} // namespace Platform
