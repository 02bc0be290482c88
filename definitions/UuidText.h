#pragma once

#include <QUuid>

namespace Platform {

namespace UuidText {

constexpr uint hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return uint(c - '0');
    if (c >= 'a' && c <= 'f')
        return uint(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return uint(c - 'A' + 10);
    throw "UUID text holds a character that is not a hexadecimal digit";
}

constexpr uint hexValue(const char* text, int from, int count) {
    uint value = 0;
    for (int i = from; i < from + count; ++i)
        value = value * 16 + hexDigit(text[i]);
    return value;
}

} // namespace UuidText

// Makes a UUID from its braced text "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (either letter case).
// Used in a constexpr definition, the identifier is constant-initialised, so it exists before any
// static constructor of any translation unit runs, and a malformed text fails to compile.
constexpr QUuid uuidFromText(const char (&text)[39]) {
    if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' ||
        text[37] != '}')
        throw "UUID text is not in the braced form";
    using UuidText::hexValue;
    return QUuid(hexValue(text, 1, 8), ushort(hexValue(text, 10, 4)), ushort(hexValue(text, 15, 4)),
                 uchar(hexValue(text, 20, 2)), uchar(hexValue(text, 22, 2)), uchar(hexValue(text, 25, 2)),
                 uchar(hexValue(text, 27, 2)), uchar(hexValue(text, 29, 2)), uchar(hexValue(text, 31, 2)),
                 uchar(hexValue(text, 33, 2)), uchar(hexValue(text, 35, 2)));
}

} // namespace Platform
