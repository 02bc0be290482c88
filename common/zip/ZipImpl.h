#pragma once

#include <QString>

#include <minizip/zip.h>

#include "common/zip/Deflater.h"
#include "common/zip/ZipFile.h"

namespace QMiniZip {

// The state shared by the copies of a ZipFile.
class ZipImpl {
public:
    // Values of lastErrorCode(). A failing zipOpen64 leaves NoError in place: minizip gives no reason.
    enum ErrorCode {
        NoError = 0,
        RemoveError = 1,
        NameNotSet = 127,
        ModeNotImplemented = 128,
    };

    ZipImpl() = default;
    ~ZipImpl();
    ZipImpl(const ZipImpl&) = delete;
    ZipImpl& operator=(const ZipImpl&) = delete;

    bool open(ZipFile::Mode mode);
    bool close();
    int lastErrorCode() const { return m_lastError; }
    void resetErrorCode() { m_lastError = NoError; }
    static bool checkFileExists(const QString& path);

    QString zipName() const { return m_zipName; }
    void setZipName(const QString& name) { m_zipName = name; }
    int mode() const { return m_mode; }
    zipFile handler() const { return m_handle; }
    unsigned int compressLevel() const { return m_level; }
    void setCompressLevel(unsigned int level) { m_level = level; }
    Deflater& deflater() { return m_deflater; }

private:
    bool m_open = false;
    int m_mode = ZipFile::Create;
    QString m_zipName;
    zipFile m_handle = nullptr;
    int m_lastError = NoError;
    unsigned int m_level = ~0u;
    Deflater m_deflater;
};

} // namespace QMiniZip
