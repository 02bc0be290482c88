#include "FolderTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

QStringList foldersBelow(const QString& top) {
    QStringList found;
    QDirIterator walk(top, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext())
        found.append(QDir(top).relativeFilePath(walk.next()));
    found.sort();
    return found;
}

int modeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}
