#pragma once

#include <QSharedPointer>
#include <QString>

#include <minizip/zip.h>

namespace QMiniZip {

class Deflater;
class ZipImpl;

// Handle of one zip archive being written. Copies share the archive; it is closed when the last
// copy goes, or earlier through close() when the caller needs to know that the archive is complete.
class ZipFile {
public:
    enum Mode {
        Create = 1, // a new archive; a file of that name is removed first
        Add = 2,    // add entries to an existing archive, or create it when there is none
    };

    ZipFile();
    explicit ZipFile(const QString& name);

    QString zipName() const;
    void setZipName(const QString& name);
    zipFile handler() const;
    int mode() const;
    // All bits set (the default) reaches zlib as -1, its default level; 0 stores entries uncompressed.
    unsigned int compressLevel() const;
    void setCompressLevel(unsigned int level);

    bool open(Mode mode);
    // False when the archive was not open or its central directory could not be written.
    bool close();
    int lastErrorCode() const;
    // The compressor that the entries of this archive share.
    Deflater& deflater();

private:
    QSharedPointer<ZipImpl> m_impl;
};

} // namespace QMiniZip
