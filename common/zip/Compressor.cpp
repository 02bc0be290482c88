#include "common/zip/Compressor.h"

#include "common/zip/Deflater.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <zlib.h>

namespace QMiniZip {

namespace {

constexpr qint64 CopyBufferSize = 16384;

// "Version made by" Unix (3) and spec 2.0, so that unpackers read the high half of the external
// attributes as a Unix mode.
constexpr uLong VersionMadeByUnix = (3u << 8) | 20u;
// General purpose flag bit 11: the entry name is UTF-8.
constexpr uLong NameIsUtf8 = 1u << 11;
constexpr uLong DosDirectoryAttribute = 0x10;

// The DOS date of an entry covers 1980 to 2107; a time outside that range is held at its ends.
tm_zip dosTime(const QDateTime& dateTime) {
    static const QDateTime first(QDate(1980, 1, 1), QTime(0, 0, 0));
    static const QDateTime last(QDate(2107, 12, 31), QTime(23, 59, 59));
    const QDateTime local = qBound(first, dateTime.toLocalTime(), last);
    tm_zip result;
    result.tm_sec = uInt(local.time().second());
    result.tm_min = uInt(local.time().minute());
    result.tm_hour = uInt(local.time().hour());
    result.tm_mday = uInt(local.date().day());
    result.tm_mon = uInt(local.date().month() - 1);
    result.tm_year = uInt(local.date().year());
    return result;
}

uLong unixMode(QFileDevice::Permissions permissions) {
    const uint flags = uint(permissions);
    return ((flags >> 12) & 07) << 6 | ((flags >> 4) & 07) << 3 | (flags & 07);
}

zip_fileinfo entryRecord(const NewFileInfo& file) {
    zip_fileinfo record;
    record.tmz_date = dosTime(file.dateTime());
    record.dosDate = 0;
    record.internal_fa = 0;
    const uLong type = file.isDir() ? S_IFDIR : S_IFREG;
    record.external_fa = (type | unixMode(file.permissions())) << 16;
    if (file.isDir())
        record.external_fa |= DosDirectoryAttribute;
    return record;
}

bool isOutside(const QString& relative) {
    return relative.isEmpty() || relative == QLatin1String(".") || relative == QLatin1String("..") ||
           relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative);
}

// Empty when the file may not be stored under baseDir.
QString entryName(const NewFileInfo& file, const QString& baseDir) {
    QString name;
    if (baseDir.isEmpty()) {
        name = file.fileName();
        while (name.startsWith(QLatin1Char('/')))
            name.remove(0, 1);
    } else {
        name = QDir(baseDir).relativeFilePath(file.fileName());
        if (isOutside(name))
            return QString();
    }
    if (file.isDir() && !name.isEmpty())
        name += QLatin1Char('/');
    return name;
}

void readWarning(const QFile& source) {
    qWarning().nospace() << "Error in reading " << source.fileName() << ": "
                         << qPrintable(source.errorString());
}

void writeWarning(const ZipFile& zip) {
    qWarning() << "Error in writing" << zip.zipName() << "in the zipfile";
}

// Streams the file into the entry, which was opened raw: the data is compressed here, and its
// checksum and size are counted here for the entry's close.
bool copyData(QFile& source, ZipFile& zip, bool deflating, uLong* crc, quint64* size) {
    if (deflating) {
        switch (zip.deflater().compressFile(source, zip.handler(), crc, size)) {
        case Deflater::Done:
            return true;
        case Deflater::ReadFailed:
            readWarning(source);
            return false;
        case Deflater::WriteFailed:
            writeWarning(zip);
            return false;
        }
    }
    char buffer[CopyBufferSize];
    for (;;) {
        const qint64 count = source.read(buffer, CopyBufferSize);
        if (count < 0) {
            readWarning(source);
            return false;
        }
        if (count == 0)
            return true;
        *crc = crc32_z(*crc, reinterpret_cast<const Bytef*>(buffer), size_t(count));
        *size += quint64(count);
        if (zipWriteInFileInZip(zip.handler(), buffer, unsigned(count)) != ZIP_OK) {
            writeWarning(zip);
            return false;
        }
    }
}

} // namespace

bool Compressor::compressFile(ZipFile& zip, const NewFileInfo& file, const QString& baseDir) {
    const QString name = entryName(file, baseDir);
    if (name.isEmpty()) {
        qWarning() << "Refusing to store" << file.fileName() << "outside" << baseDir;
        return false;
    }
    // The source is opened first, so that a file that cannot be read leaves no entry behind.
    QFile source(file.fileName());
    if (!file.isDir() && !source.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        qWarning() << "Error in opening" << file.fileName() << "for reading";
        return false;
    }
    const zip_fileinfo record = entryRecord(file);
    const int level = int(zip.compressLevel());
    const bool deflating = level != 0 && !file.isDir();
    if (deflating && !zip.deflater().start(level)) {
        qWarning() << "Error in opening" << zip.zipName() << "in zipfile, code:" << Z_STREAM_ERROR;
        return false;
    }
    const int zip64 = source.isOpen() && source.size() >= 0xffffffffLL ? 1 : 0;
    int result =
        zipOpenNewFileInZip4_64(zip.handler(), name.toUtf8().constData(), &record, nullptr, 0, nullptr, 0,
                                nullptr, deflating ? Z_DEFLATED : 0, level, 1, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, VersionMadeByUnix, NameIsUtf8, zip64);
    if (result != ZIP_OK) {
        qWarning() << "Error in opening" << zip.zipName() << "in zipfile, code:" << result;
        return false;
    }
    uLong crc = crc32(0, nullptr, 0);
    quint64 size = 0;
    const bool copied = file.isDir() || copyData(source, zip, deflating, &crc, &size);
    result = zipCloseFileInZipRaw64(zip.handler(), size, crc);
    if (result != ZIP_OK) {
        qWarning() << "Error in closing" << zip.zipName() << "in the zipfile, code:" << result;
        return false;
    }
    return copied;
}

} // namespace QMiniZip
