/*
 * Opens and closes a minizip archive and keeps the state between the two. open() checks mode and
 * name before it touches the disk, then picks the append status; the handle is stored for the
 * callers that write entries until close() or the destructor ends the archive.
 */
#include "common/zip/ZipImpl.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace QMiniZip {

ZipImpl::~ZipImpl() {
    // Without this test, close() would log a warning for an archive never opened or already
    // closed.
    if (m_open)
        close();
}

bool ZipImpl::checkFileExists(const QString& path) {
    return QFileInfo::exists(path);
}

bool ZipImpl::open(ZipFile::Mode mode) {
    m_lastError = NoError;
    int append = APPEND_STATUS_CREATE;
    switch (mode) {
    case ZipFile::Create:
        append = APPEND_STATUS_CREATE;
        break;
    case ZipFile::Add:
        append = APPEND_STATUS_ADDINZIP;
        break;
    default:
        qWarning().nospace() << "Mode " << int(mode) << " not implemented";
        m_lastError = ModeNotImplemented;
        return false;
    }
    if (m_zipName.isEmpty()) {
        qWarning() << "Zip name not set";
        m_lastError = NameNotSet;
        return false;
    }
    // minizip can only add to an archive that exists; adding to a missing one starts a new one.
    if (mode == ZipFile::Add && !checkFileExists(m_zipName))
        append = APPEND_STATUS_CREATE;
    if (mode == ZipFile::Create && checkFileExists(m_zipName) && !QFile::remove(m_zipName)) {
        qWarning() << "Can not delete the file" << m_zipName;
        m_lastError = RemoveError;
        return false;
    }
    // The temporary UTF-8 buffer lives until the call returns, so the pointer stays valid for it.
    m_handle = zipOpen64(m_zipName.toUtf8().constData(), append);
    if (!m_handle) {
        qWarning() << "Error opening file" << m_zipName;
        return false;
    }
    m_mode = mode;
    m_open = true;
    return true;
}

bool ZipImpl::close() {
    if (!m_open) {
        qWarning() << "Zip" << m_zipName << "not open";
        return false;
    }
    // zipClose releases the handle and the file whatever it returns.
    const int result = zipClose(m_handle, nullptr);
    // Cleared before the result is looked at, so that after a failed close the destructor does not
    // pass the released handle to zipClose again.
    m_handle = nullptr;
    m_open = false;
    if (result != ZIP_OK) {
        qWarning() << "Error in closing" << m_zipName << "code:" << result;
        return false;
    }
    return true;
}

} // namespace QMiniZip
