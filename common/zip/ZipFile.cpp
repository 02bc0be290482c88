/*
 * Forwards each call to one ZipImpl, which copies of the handle share, so a name, level or open
 * archive set through one copy shows in the others. The name has to be set before open(), which
 * fails without one.
 */
#include "common/zip/ZipFile.h"

#include "common/zip/ZipImpl.h"

namespace QMiniZip {

ZipFile::ZipFile()
    : m_impl(new ZipImpl) {}

ZipFile::ZipFile(const QString& name)
    : m_impl(new ZipImpl) {
    m_impl->setZipName(name);
}

QString ZipFile::zipName() const {
    return m_impl->zipName();
}

void ZipFile::setZipName(const QString& name) {
    m_impl->setZipName(name);
}

zipFile ZipFile::handler() const {
    return m_impl->handler();
}

int ZipFile::mode() const {
    return m_impl->mode();
}

unsigned int ZipFile::compressLevel() const {
    return m_impl->compressLevel();
}

void ZipFile::setCompressLevel(unsigned int level) {
    m_impl->setCompressLevel(level);
}

bool ZipFile::open(Mode mode) {
    return m_impl->open(mode);
}

bool ZipFile::close() {
    return m_impl->close();
}

// Reports on the latest open(); a failed close() does not change it.
int ZipFile::lastErrorCode() const {
    return m_impl->lastErrorCode();
}

Deflater& ZipFile::deflater() {
    return m_impl->deflater();
}

} // namespace QMiniZip
