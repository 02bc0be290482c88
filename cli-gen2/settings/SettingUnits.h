#pragma once

#include <QString>

namespace ZUN::CLI::SettingUnits {

constexpr quint64 BytesPerMegabyte = 1048576;

// Reads an unsigned decimal number of megabytes and gives its bytes; false when the text is no
// such number or its bytes do not fit in 64 bits.
inline bool megabytesToBytes(const QString& text, quint64* bytes) {
    bool ok = false;
    const quint64 megabytes = text.toULongLong(&ok);
    if (!ok || megabytes > ~quint64(0) / BytesPerMegabyte)
        return false;
    *bytes = megabytes * BytesPerMegabyte;
    return true;
}

} // namespace ZUN::CLI::SettingUnits
