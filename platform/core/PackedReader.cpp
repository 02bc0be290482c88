/*
 * Decodes values from a byte array through one cursor that every typed read advances by way of
 * take(), the only place where the space left is checked. A failed take() clears m_ok, and since
 * take() tests that flag first, later reads fail too. Callers must read values in the order and
 * with the types they were written, as the bytes carry no type marks.
 */
#include "platform/core/PackedReader.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace Platform {

PackedReader::PackedReader(const QByteArray& bytes)
    : m_bytes(bytes)
    , m_position(m_bytes.constData())
    , m_end(m_bytes.constData() + m_bytes.size()) {}

PackedReader::PackedReader(const QByteArray& bytes, qint64 from)
    : PackedReader(bytes) {
    // A negative offset, or one past the end, leaves the reader failed from the start; an offset
    // equal to the size is accepted and gives a reader at its end.
    take(from);
}

const char* PackedReader::take(qint64 size) {
    // The size is compared with the bytes left before the pointer moves, so a huge size never
    // forms a pointer outside the buffer. With 4 bytes left, a request for 8 fails and the cursor
    // stays.
    if (!m_ok || size < 0 || size > m_end - m_position) {
        m_ok = false;
        return nullptr;
    }
    const char* data = m_position;
    m_position += size;
    return data;
}

bool PackedReader::read(quint32* value) {
    const char* data = take(sizeof *value);
    if (data)
        *value = qFromLittleEndian<quint32>(data);
    return data;
}

bool PackedReader::read(qint64* value) {
    const char* data = take(sizeof *value);
    if (data)
        *value = qFromLittleEndian<qint64>(data);
    return data;
}

// An int is written as 64 bits; one that does not fit fails the read.
bool PackedReader::read(int* value) {
    qint64 wide = 0;
    if (!read(&wide))
        return false;
    // 2147483648 fails here although its 8 bytes were taken, and the whole reader counts as
    // failed.
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        m_ok = false;
        return false;
    }
    *value = int(wide);
    return true;
}

bool PackedReader::read(double* value) {
    qint64 bits = 0;
    if (!read(&bits))
        return false;
    std::memcpy(value, &bits, sizeof *value);
    return true;
}

bool PackedReader::read(bool* value) {
    const char* data = take(1);
    if (data)
        *value = *data != 0;
    return data;
}

bool PackedReader::read(QString* text) {
    quint32 length = 0;
    if (!read(&length))
        return false;
    // The null mark is tested before the length is used, as no units follow it.
    if (length == 0xffffffff) {
        *text = QString();
        return true;
    }
    // Widened before doubling: 0x80000000 units would wrap to 0 bytes in 32 bits.
    const char* data = take(qint64(length) * 2);
    if (!data)
        return false;
    // Empty texts are common in the stored records; the shared empty text costs no allocation.
    if (length == 0) {
        *text = QStringLiteral("");
        return true;
    }
    QString result(int(length), Qt::Uninitialized);
    std::memcpy(result.data(), data, size_t(length) * 2);
    if (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (QChar& c : result)
            c = QChar(qFromLittleEndian(c.unicode()));
    }
    *text = result;
    return true;
}

bool PackedReader::read(QString* text, QString* shared) {
    const char* start = m_position;
    quint32 length = 0;
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && read(&length) && length != 0xffffffff && !shared->isNull() &&
        length == quint32(shared->size()) && qint64(length) * 2 <= m_end - m_position &&
        std::memcmp(m_position, shared->utf16(), size_t(length) * 2) == 0) {
        take(qint64(length) * 2);
        *text = *shared;
        return true;
    }
    if (!m_ok)
        return false;
    // No match, so the cursor goes back to the length, which the plain read takes again.
    m_position = start;
    if (!read(text))
        return false;
    *shared = *text;
    return true;
}

bool PackedReader::read(QUuid* id) {
    const char* data = take(16);
    if (data)
        *id = QUuid::fromRfc4122(QByteArray::fromRawData(data, 16));
    return data;
}

} // namespace Platform
