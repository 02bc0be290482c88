#include "platform/communication/v2/Tav.h"
#include "platform/defines/AppPath.h"
#include "platform/service/Service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Platform {

namespace {

namespace SendLog = ZUN::Common::Communication::V2::Tav::SendLog;

// The managing service is not reachable from here; its stand-in is a folder of the state
// (service/tav/cases) that receives each submitted archive under the case id it was given.
QString casesFolder() {
    return ZUN::Defines::AppPath::to().service() + QStringLiteral("/tav/cases");
}

// The service runs with more rights than the program that asks, so it submits only what is
// plainly a diagnostic archive: a regular zip file named by a real path, never a link.
QByteArray readArchive(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isAbsolute() || info.isSymLink() || !info.isFile() ||
        !path.endsWith(QLatin1String(".zip")))
        throw ServiceError{QStringLiteral("Log archive not found: ") + path};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ServiceError{QStringLiteral("Can not read log archive: ") + path};
    const QByteArray data = file.readAll();
    if (!data.startsWith("PK\x03\x04") && !data.startsWith("PK\x05\x06"))
        throw ServiceError{QStringLiteral("Not a log archive: ") + path};
    return data;
}

quint64 nextCaseId(Service& service) {
    quint64 id = 0;
    QString error;
    const bool stored = service.state().update(
        [&id](QJsonObject& state) {
            id = state.value(QStringLiteral("tavSupportCaseId")).toString().toULongLong() + 1;
            state.insert(QStringLiteral("tavSupportCaseId"), QString::number(id));
            return true;
        },
        &error);
    if (!stored)
        throw ServiceError{error};
    return id;
}

QJsonObject submitLog(Service& service, const QJsonObject& fields) {
    const QByteArray archive = readArchive(fields.value(QStringLiteral("logPath")).toString());
    const quint64 id = nextCaseId(service);
    if (!QDir().mkpath(casesFolder()))
        throw ServiceError{QStringLiteral("Can not store the support case")};
    QSaveFile file(casesFolder() + QStringLiteral("/%1.zip").arg(id));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || file.write(archive) != archive.size() ||
        !file.commit())
        throw ServiceError{QStringLiteral("Can not store the support case")};
    return QJsonObject{{QStringLiteral("state"), 3}, {QStringLiteral("supportCaseId"), QString::number(id)}};
}

} // namespace

void registerTavHandlers(Service& service) {
    service.addSecondGeneration(SendLog::CommandId,
                                [&service](const QJsonObject& fields) { return submitLog(service, fields); });
}

} // namespace Platform
