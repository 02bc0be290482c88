/*
 * Decides whether a server's host key is accepted, using a JSON file that maps each server name to
 * a fingerprint. A check reads the file under a lock, then records the key of a new server,
 * confirms a match or refuses a difference. A refused key does not replace the remembered one, so
 * the user has to remove the old entry by hand.
 */
#include "platform/cloud/providers/SftpHostKeys.h"

#include "platform/core/FileLock.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace Platform::Cloud {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("Cloud", text);
}

} // namespace

QString SftpHostKeys::path() {
    return ZUN::Defines::AppPath::to().config() + QStringLiteral("/sftp-host-keys.json");
}

ProviderResult SftpHostKeys::verify(const QString& server, const QString& fingerprint) {
    if (fingerprint.isEmpty())
        return ProviderResult::failure(tr("The server %1 offered no host key.").arg(server), server);
    const QString file = path();
    // Two checks of new servers at once must not lose one of the keys.
    FileLock lock(file + QStringLiteral(".lock"));
    if (!lock.lock())
        return ProviderResult::failure(lock.errorString(), server);
    QJsonObject known;
    QString error;
    // Stopping here protects the file: going on without its contents could take a known server for
    // a new one and write the file back without the other keys.
    if (JsonFile::read(file, &known, &error) == JsonFile::Read::Unreadable)
        return ProviderResult::failure(
            tr("The remembered host keys in %1 cannot be read: %2").arg(file, error), server);
    const QString remembered = known.value(server).toString();
    // A server without an entry reads as an empty string here, which is what marks the first
    // contact.
    if (remembered.isEmpty()) {
        known.insert(server, fingerprint);
        if (!JsonFile::writeAtomic(file, known, &error))
            return ProviderResult::failure(
                tr("The host key of %1 cannot be remembered: %2").arg(server, error), server);
        return ProviderResult::success(server);
    }
    if (remembered != fingerprint)
        return ProviderResult::failure(
            tr("The host key of %1 has changed: the server now offers the key %2, not the remembered "
               "key %3. The connection was refused. If the server's key was changed on purpose, remove "
               "%1 from %4 and check again.")
                .arg(server, fingerprint, remembered, file),
            server);
    return ProviderResult::success(server);
}

} // namespace Platform::Cloud
