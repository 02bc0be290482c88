/*
 * Points the standard output descriptor at a temporary file and later back again, so output
 * written past stdio is collected too.
 */
#include "StdoutCapture.h"

#include "platform/core/KorDebug.h"

#include <cstdio>
#include <unistd.h>

StdoutCapture::StdoutCapture() {
    KOR::KorDebug::console().flush();
    std::fflush(stdout);
    if (!m_file.open())
        return;
    m_saved = ::dup(STDOUT_FILENO);
    ::dup2(m_file.handle(), STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture() {
    restore();
}

void StdoutCapture::restore() {
    if (m_saved < 0)
        return;
    // Text still buffered belongs to the capture and must reach the file before the descriptor is
    // switched back.
    KOR::KorDebug::console().flush();
    std::fflush(stdout);
    ::dup2(m_saved, STDOUT_FILENO);
    ::close(m_saved);
    m_saved = -1;
    m_file.seek(0);
    m_text = m_file.readAll();
}

QByteArray StdoutCapture::text() {
    restore();
    return m_text;
}
