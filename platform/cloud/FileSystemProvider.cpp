/*
 * Treats a folder of the local file system as a storage, its immediate subfolders being the
 * containers. The check and the container listing both put the root through checkFolder() first,
 * so a root that cannot be written fails the listing too, although that only reads.
 */
#include "platform/cloud/FileSystemProvider.h"

#include "definitions/CloudConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryFile>

namespace Platform::Cloud {

namespace {
const QString PathKey = QStringLiteral("Path");
const QString NameKey = QStringLiteral("Name");
} // namespace

ProviderResult FileSystemProvider::check(const QMap<QString, QVariant>& config) {
    const QString path = config.value(PathKey).toString();
    ProviderResult result = checkFolder(path);
    if (result.isError())
        return result;
    const QString container = config.value(KOR::Cloud::OperationConfig::ContainerName).toString();
    // An empty container name leaves it at the check of the root. isDir() is false for a missing
    // entry and for a plain file alike, so both give this one message.
    if (!container.isEmpty() && !QFileInfo(QDir(path).filePath(container)).isDir())
        return ProviderResult::failure(
            QStringLiteral("The folder %1 does not exist in %2.").arg(container, path));
    return result;
}

ProviderResult FileSystemProvider::listContainers(const QMap<QString, QVariant>& config) {
    const QString path = config.value(PathKey).toString();
    ProviderResult result = checkFolder(path);
    if (result.isError())
        return result;
    // Hidden folders count as containers, plain files do not: a root holding folders "b" and "a"
    // and a file "c" gives "a", then "b".
    const QStringList names =
        QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
        result.containers.append(QJsonObject{{NameKey, name}});
    return result;
}

// The order decides which message comes out: an empty path is not absolute either, and a missing
// one is no folder either, so the more exact reason is tested first.
ProviderResult FileSystemProvider::checkFolder(const QString& path) {
    if (path.isEmpty())
        return ProviderResult::failure(QStringLiteral("No folder given."));
    if (!QDir::isAbsolutePath(path))
        return ProviderResult::failure(QStringLiteral("The folder %1 is not an absolute path.").arg(path));
    const QFileInfo folder(path);
    if (!folder.exists())
        return ProviderResult::failure(QStringLiteral("The folder %1 does not exist.").arg(path));
    if (!folder.isDir())
        return ProviderResult::failure(QStringLiteral("%1 is not a folder.").arg(path));
    // Permission bits do not tell (root passes them all, mounts may be read-only): try for real.
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".zun-probe-XXXXXX")));
    // open() creates the file under a unique name, the X's being replaced; the destructor of probe
    // removes it again on return.
    if (!probe.open())
        return ProviderResult::failure(
            QStringLiteral("The folder %1 cannot be written: %2").arg(path, probe.errorString()));
    return ProviderResult::success();
}

} // namespace Platform::Cloud
