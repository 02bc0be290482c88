#include "ConsoleCapture.h"

#include "platform/core/KorDebug.h"

#include <QFile>

#include <cstdio>

namespace {
// The console's own device goes when the stream is pointed elsewhere. This one lives as long as the
// process, past the stream, which may still flush into it when it goes.
QFile s_standardOutput;
} // namespace

ConsoleCapture::ConsoleCapture() {
    m_buffer.open(QIODevice::ReadWrite);
    KOR::KorDebug::console().flush();
    KOR::KorDebug::console().setDevice(&m_buffer);
}

ConsoleCapture::~ConsoleCapture() {
    KOR::KorDebug::console().flush();
    if (!s_standardOutput.isOpen())
        s_standardOutput.open(stdout, QIODevice::WriteOnly);
    KOR::KorDebug::console().setDevice(&s_standardOutput);
}

QString ConsoleCapture::take() {
    KOR::KorDebug::console().flush();
    const QString text = QString::fromUtf8(m_buffer.data());
    m_buffer.buffer().clear();
    m_buffer.seek(0);
    return text;
}
