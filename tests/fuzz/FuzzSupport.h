#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a private state folder, a quiet Qt, and a stop that libFuzzer
// reports with the input that caused it.
namespace Fuzz {

// Points the platform at a private temporary state folder (and TMPDIR) for the rest of the
// process, silences Qt's messages and makes the QCoreApplication the platform needs. Call it from
// LLVMFuzzerInitialize, before anything reads a platform path.
QString prepare(int* argc, char*** argv, bool withApplication = true);

// Copies the fixture folder tests/fixtures/<name> into the state folder.
void copyFixture(const QString& name, const QString& home);

// The process leaves the machine's network: from here on only its own loopback interface exists,
// so no input can make it reach another host. Aborts when that cannot be done.
void isolateNetwork();

// The input as bytes.
inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

// Stops the run with the message; libFuzzer keeps the input that got here.
[[noreturn]] void fail(const char* what, const QByteArray& detail = QByteArray());

} // namespace Fuzz
