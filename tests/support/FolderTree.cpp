#include "FolderTree.h"

#include <QDir>
#include <QDirIterator>

QStringList foldersBelow(const QString& top) {
    QStringList found;
    QDirIterator walk(top, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext())
        found.append(QDir(top).relativeFilePath(walk.next()));
    found.sort();
    return found;
}
