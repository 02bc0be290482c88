/*
 * Reads the file's modification time and permissions once, at construction; the setters can then
 * replace them, and another init() discards such changes.
 */
#include "common/zip/NewFileInfo.h"

namespace QMiniZip {

NewFileInfo::NewFileInfo(const QString& path)
    : m_info(path) {
    init();
}

void NewFileInfo::init() {
    m_dateTime = m_info.lastModified().toLocalTime();
    m_permissions = m_info.permissions();
}

QString NewFileInfo::fileName() const {
    return m_info.absoluteFilePath();
}

bool NewFileInfo::isDir() const {
    return m_info.isDir();
}

} // namespace QMiniZip
