/*
 * Routes the classic program's text by output mode. Ordinary text goes to the console or into a
 * sink, while error text goes to the console piece by piece or gathers in a string that the
 * collector's destructor adds to the JSON result.
 */
#include "cli-classic/Output.h"

#include "cli-classic/OutputObject.h"
#include "cli-classic/RunResult.h"
#include "cli-classic/Settings.h"
#include "platform/core/KorDebug.h"

#include <QIODevice>

namespace Cli::Output {

namespace {
// Takes every write and keeps nothing: the print stream of JSON mode.
class Discard : public QIODevice {
public:
    Discard() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override { return size; }
};
} // namespace

QTextStream* print() {
    static Discard sink;
    static QTextStream discard(&sink);
    static QTextStream* const chosen =
        Settings::outputType() == Settings::JsonOutput ? &discard : &KOR::KorDebug::console();
    return chosen;
}

Stream::Stream()
    : m_stream(new QTextStream(&m_buffer, QIODevice::ReadWrite)) {}

// A QTextStream keeps the address of its string, so the stream itself cannot be handed over: the
// new object opens one on its own buffer. The null left in the other object keeps its destructor
// from reporting the same error twice.
Stream::Stream(Stream&& other) noexcept
    : m_stream(nullptr) {
    if (other.m_stream)
        other.m_stream->flush();
    m_buffer = other.m_buffer;
    m_stream = new QTextStream(&m_buffer, QIODevice::ReadWrite);
    m_stream->seek(m_buffer.size());
    delete other.m_stream;
    other.m_stream = nullptr;
}

Stream::~Stream() {
    if (!m_stream)
        return;
    RunResult::markFailed();
    if (Settings::outputType() == Settings::JsonOutput) {
        m_stream->flush();
        Json::OutputObject::instance()->appendError(m_buffer);
    }
    delete m_stream;
}

Stream& Stream::operator<<(const QString& text) {
    if (Settings::outputType() == Settings::JsonOutput)
        *m_stream << text;
    else
        KOR::KorDebug::console() << text;
    return *this;
}

Stream& Stream::operator<<(const char* text) {
    return *this << QString::fromUtf8(text);
}

Stream printError() {
    return Stream();
}

} // namespace Cli::Output
