/*
 * Appends each value to one growing byte array, with nothing between values. Numbers are turned
 * little-endian first, so the bytes are the same on every machine; a reader must ask for the same
 * types in the same order.
 */
#include "platform/core/PackedWriter.h"

#include <QtEndian>

#include <cstring>

namespace Platform {

void PackedWriter::add(quint32 value) {
    const quint32 little = qToLittleEndian(value);
    addRaw(&little, sizeof little);
}

void PackedWriter::add(qint64 value) {
    const qint64 little = qToLittleEndian(value);
    addRaw(&little, sizeof little);
}

void PackedWriter::add(double value) {
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    add(qint64(bits));
}

void PackedWriter::add(bool value) {
    const char byte = value ? 1 : 0;
    addRaw(&byte, 1);
}

void PackedWriter::add(const QString& text) {
    // Null and empty stay distinct: null writes only the mark, empty a length of 0, and "ab" 4 + 4
    // = 8 bytes.
    if (text.isNull()) {
        add(quint32(0xffffffff));
        return;
    }
    add(quint32(text.size()));
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        addRaw(text.utf16(), text.size() * 2);
        return;
    }
    for (const QChar c : text) {
        const quint16 little = qToLittleEndian(c.unicode());
        addRaw(&little, sizeof little);
    }
}

void PackedWriter::add(const QUuid& id) {
    addRaw(id.toRfc4122().constData(), 16);
}

} // namespace Platform
