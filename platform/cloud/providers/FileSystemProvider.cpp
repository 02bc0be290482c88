/*
 * Presents a folder on disk as a storage whose containers are its direct subfolders. check and
 * listContainers start with checkFolder, which creates a temporary file to prove that the folder
 * can be written. listing makes no such test and only needs an absolute path to an existing
 * folder. It walks the whole tree when the query has no delimiter and reads a single level when
 * the delimiter is "/". Entry names are relative to the container's folder in both cases.
 */
#include "platform/cloud/providers/FileSystemProvider.h"

#include "definitions/CloudConfig.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryFile>

namespace Platform::Cloud {

namespace {
const QString PathKey = QStringLiteral("Path");
const QString NameKey = QStringLiteral("Name");
const QString IsFolderKey = QStringLiteral("IsFolder");
const QString SizeKey = QStringLiteral("Size");

QJsonObject entryOf(const QString& name, const QFileInfo& file) {
    // Sizes are stored as double, the number type of JSON, which is exact for whole numbers up to
    // 2^53. Folders report 0.
    return QJsonObject{
        {NameKey, name}, {IsFolderKey, file.isDir()}, {SizeKey, file.isDir() ? 0.0 : double(file.size())}};
}
} // namespace

ProviderResult FileSystemProvider::check(const QMap<QString, QVariant>& config) {
    const QString path = config.value(PathKey).toString();
    ProviderResult result = checkFolder(path);
    if (result.isError())
        return result;
    const QString container = config.value(KOR::Cloud::OperationConfig::ContainerName).toString();
    // isDir() is false for a missing path and for a plain file alike, so both get this message.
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
    // Hidden folders count as containers; without NoDotAndDotDot the folder itself and its parent
    // would be listed too.
    const QStringList names =
        QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
        result.containers.append(QJsonObject{{NameKey, name}});
    return result;
}

ProviderResult FileSystemProvider::listing(const QMap<QString, QVariant>& config, const ListingQuery& query) {
    if (!query.delimiter.isEmpty() && query.delimiter != QLatin1String("/"))
        return ProviderResult::failure(
            QStringLiteral("A file system is listed by folders only; the delimiter %1 is not \"/\".")
                .arg(query.delimiter));
    QString root = config.value(PathKey).toString();
    const QString container = config.value(KOR::Cloud::OperationConfig::ContainerName).toString();
    if (!container.isEmpty())
        root = QDir(root).filePath(container);
    // Tested after the container is joined on. A relative path would be resolved against the
    // process's working directory.
    if (!QDir::isAbsolutePath(root))
        return ProviderResult::failure(QStringLiteral("The folder %1 is not an absolute path.").arg(root));
    const QDir top(root);
    // An empty query.folder leaves the top folder itself.
    const QString folder = QDir(top.filePath(query.folder)).absolutePath();
    if (!QFileInfo(folder).isDir())
        return ProviderResult::failure(QStringLiteral("The folder %1 does not exist.").arg(folder));

    ProviderResult result = ProviderResult::success();
    // A limit of 0 means no limit. The count covers accepted entries, so files dropped by the
    // prefix do not use it up.
    const auto full = [&result, &query] { return query.limit != 0 && result.entries.size() >= query.limit; };
    if (query.delimiter.isEmpty()) {
        QStringList files;
        QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            // The prefix is matched below the queried folder, but the name is stored relative to
            // the top: with folder "a" and prefix "b/", the file "a/b/x.txt" matches by "b/x.txt"
            // and is listed as "a/b/x.txt".
            if (QDir(folder).relativeFilePath(path).startsWith(query.prefix))
                files << top.relativeFilePath(path);
        }
        // QDirIterator promises no order, so all matches are gathered and sorted before the limit
        // applies; a limited listing then holds the first names and not arbitrary ones.
        files.sort();
        for (const QString& file : qAsConst(files)) {
            if (full())
                break;
            result.entries.append(entryOf(file, QFileInfo(top.filePath(file))));
        }
        return result;
    }
    const QFileInfoList found =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : found) {
        if (full())
            break;
        // On a single level the prefix is compared with the bare file or folder name.
        if (!file.fileName().startsWith(query.prefix))
            continue;
        const QString name = top.relativeFilePath(file.absoluteFilePath());
        // The trailing slash marks a folder in the name itself: the folder "sub" in "a" is listed
        // as "a/sub/".
        result.entries.append(entryOf(file.isDir() ? name + QLatin1Char('/') : name, file));
    }
    return result;
}

QString FileSystemProvider::backupFolder(const QString& folder, const QString& prefix) {
    // Whole path parts are compared, so "a/../b" is turned down while "a..b" passes. The empty
    // return stands for a refused prefix and has to be tested by the caller.
    if (prefix.startsWith(QLatin1Char('/')) || prefix.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QString();
    // Nothing is put between folder and "ZUN_": "/srv/" with prefix "p" gives "/srv/ZUN_p", but
    // "/srv" gives "/srvZUN_p".
    return folder + QStringLiteral("ZUN_") + prefix;
}

ProviderResult FileSystemProvider::checkFolder(const QString& path) {
    if (path.isEmpty())
        return ProviderResult::failure(QStringLiteral("No folder given."));
    // This comes before the disk is touched, so a relative path is never looked up in the working
    // directory.
    if (!QDir::isAbsolutePath(path))
        return ProviderResult::failure(QStringLiteral("The folder %1 is not an absolute path.").arg(path));
    const QFileInfo folder(path);
    if (!folder.exists())
        return ProviderResult::failure(QStringLiteral("The folder %1 does not exist.").arg(path));
    if (!folder.isDir())
        return ProviderResult::failure(QStringLiteral("%1 is not a folder.").arg(path));
    // Permission bits do not tell (root passes them all, mounts may be read-only): try for real.
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".zun-probe-XXXXXX")));
    // open() creates the file under a unique name in place of the X's, and the destructor removes
    // it when the function returns, so a successful check leaves no file behind.
    if (!probe.open())
        return ProviderResult::failure(
            QStringLiteral("The folder %1 cannot be written: %2").arg(path, probe.errorString()));
    return ProviderResult::success();
}

} // namespace Platform::Cloud
