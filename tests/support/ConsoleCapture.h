#pragma once

#include <QBuffer>
#include <QString>

// Points the console stream of the programs at a buffer while it lives, so that a test reads what
// a command printed there; afterwards the console writes on standard output again.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // What the console took since the capture began or since the last call, which it forgets.
    QString take();

private:
    QBuffer m_buffer;
};
