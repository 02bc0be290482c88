#pragma once

#include <QByteArray>
#include <QFile>

namespace Platform {

// A private key is read from a file the user names; the name may as well be a device that never
// ends (/dev/zero) or a file of gigabytes. Keys are a few KiB: at most MaxSize bytes are read.
class KeyFile {
public:
    static constexpr qint64 MaxSize = 1024 * 1024;

    // The content of an open file; false, and *key left empty, when it holds more than MaxSize bytes.
    static bool read(QFile& file, QByteArray* key);
};

} // namespace Platform
