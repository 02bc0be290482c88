#pragma once

#include <QString>
#include <QTextStream>

// The print and error streams of the classic program. Text written to the console stream itself
// (KOR::KorDebug with the empty category) bypasses both and shows in either mode.
namespace Cli::Output {

// Ordinary text: the console in text mode; in JSON mode a stream without a device that drops
// everything. Chosen at the first call from the mode at that moment, then kept for the process.
QTextStream* print();

// Collects one error text. In text mode each piece goes straight to the console; in JSON mode the
// whole text becomes one element of the result's "Errors" when the collector goes away. Either
// way the run counts as failed.
class Stream {
public:
    Stream();
    Stream(Stream&& other) noexcept;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    Stream& operator=(Stream&&) = delete;
    ~Stream();

    Stream& operator<<(const QString& text);
    Stream& operator<<(const char* text);

private:
    QString m_buffer;
    QTextStream* m_stream;
};

Stream printError();

} // namespace Cli::Output
