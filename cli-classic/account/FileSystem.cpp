/*
 * Handles an account whose storage is a local folder, using the inherited container member as the
 * path. Settings load and save that path under the file system key. The container check normalises
 * it, derives the folder for the backup prefix and creates that folder if needed, so checking an
 * account can change the disk.
 */
#include "cli-classic/account/FileSystem.h"

#include "definitions/StorageAccountConfigFormat.h"
#include "platform/cloud/providers/FileSystemProvider.h"

#include <QDir>
#include <QFileInfo>

namespace Cli::Account {

namespace {
const QString& PathKey = ZUN::Info::StorageAccountConfigFormat::FileSystem::Path;
}

FileSystem::FileSystem(int type)
    : Base(type) {}

QString FileSystem::helpString() const {
    // Mode 1 selects the editing usage, where the path is optional and a new name can be given.
    const bool editing = mode == 1;
    return QStringLiteral(
               "%1 %2\n\t-d  displayName       : Account name to edit%3\n\t-c  path              : "
               "Container path\n\t-bp backupPrefix      : Backup prefix to differentiate between "
               "backups from different computers. Optional, by default is computer name.\n\t-h show "
               "help\n")
        .arg(commandName(),
             editing ? QStringLiteral(
                           "-d <displayName> [-n <newDisplayName>] [-c <container>] [-bp <backupPrefix>]")
                     : QStringLiteral("-st FileSystem -d <displayName> -c <path> [-bp <backupPrefix>]"),
             editing ? QStringLiteral("\n\t-n  newDisplayName    : New display name") : QString());
}

void FileSystem::setSettings(QMap<QString, QVariant> settings) {
    Base::setSettings(settings);
    if (settings.contains(PathKey))
        container = settings.value(PathKey).toString();
}

QMap<QString, QVariant> FileSystem::settings() const {
    QMap<QString, QVariant> map = Base::settings();
    map.insert(PathKey, container);
    return map;
}

bool FileSystem::checkContainer() {
    // Relative paths are refused, and so is an empty one, as it does not start with a slash
    // either.
    if (!container.startsWith(QLatin1Char('/'))) {
        errorText = tr("Wrong local container specified!");
        return false;
    }
    // Done in the member itself, so later settings() calls store the same form: "/mnt/backup"
    // becomes "/mnt/backup/", while "/" stays unchanged.
    if (!container.endsWith(QLatin1Char('/')))
        container.append(QLatin1Char('/'));
    const QString folder = Platform::Cloud::FileSystemProvider::backupFolder(container, backupPrefix);
    // An empty result means the prefix was refused; it must not go on to the directory calls
    // below.
    if (folder.isEmpty()) {
        errorText =
            tr("Wrong backup prefix specified! A prefix may not start with \"/\" or have a \"..\" part.");
        return false;
    }
    // An existing folder is accepted as it is. Otherwise mkpath also creates missing parents; it
    // fails if a plain file has that name or permission is lacking.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        errorText = tr("Can not create a directory in the specified path!");
        return false;
    }
    return true;
}

} // namespace Cli::Account
