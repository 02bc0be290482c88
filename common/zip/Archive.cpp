/*
 * Packs a folder into a zip file and unpacks one, leaving the work on the entries to Compressor
 * and Extractor. Packing opens the archive, walks the folder and adds one file at a time until the
 * walk ends or an addition fails; unpacking is a single Extractor run.
 */
#include "common/zip/Archive.h"

#include <QDebug>
#include <QDirIterator>
#include <QFileInfo>

#include "common/zip/Compressor.h"
#include "common/zip/Extractor.h"
#include "common/zip/NewFileInfo.h"
#include "common/zip/ZipFile.h"

namespace QMiniZip {

bool Archive::compressDir(const QString& zipName, QString dir, bool recursive) {
    ZipFile zip(zipName);
    // Has to come before the canonical path is taken: canonicalFilePath() is empty for a file that
    // does not exist, and the comparison in the loop would then miss the archive.
    if (!zip.open(ZipFile::Create))
        return false;
    // An archive written inside the folder it packs must not swallow itself.
    const QString archivePath = QFileInfo(zipName).canonicalFilePath();

    const QDir::Filters filters =
        QDir::Dirs | QDir::Files | QDir::Drives | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QDirIterator::IteratorFlags flags =
        recursive ? QDirIterator::Subdirectories | QDirIterator::FollowSymlinks
                  : QDirIterator::FollowSymlinks;
    QDirIterator it(dir, filters, flags);
    bool added = true;
    while (added && it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (!entry.isFile() || entry.canonicalFilePath() == archivePath)
            continue;
        added = Compressor::compressFile(zip, NewFileInfo(entry.filePath()), dir);
    }
    // Kept apart from the return, where && would skip the close after a failed addition.
    const bool closed = zip.close();
    return added && closed;
}

bool Archive::extractDir(const QString& zipName, QString dir) {
    Extractor extractor(zipName, dir, QString());
    if (extractor.extract())
        return true;
    qWarning().nospace() << "Can't unzip file " << zipName << "; error: " << int(extractor.error());
    return false;
}

} // namespace QMiniZip
