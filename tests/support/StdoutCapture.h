#pragma once

#include <QByteArray>
#include <QTemporaryFile>

// Collects what the process writes on standard output (the console stream of the programs
// included) between construction and text(); QtTest's own lines written meanwhile land there too,
// so keep the captured span free of test macros.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Ends the capture (once) and returns everything written.
    QByteArray text();

private:
    void restore();

    QTemporaryFile m_file;
    int m_saved = -1;
    QByteArray m_text;
};
