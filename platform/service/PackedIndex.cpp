/*
 * Reads and writes a table of fixed-size records in ascending id order, followed by one
 * variable-length body for each record. A record holds the id, the caller's own fields and, last,
 * the offset of its body from the start of the file. take() checks this layout once, and the
 * lookups then read by position without checking again, so a position must come from find() or lie
 * below the count.
 */
#include "platform/service/PackedIndex.h"

#include <QtEndian>

#include <cstring>

namespace Platform {

namespace {

// Big-endian fields let memcmp order the ids, and give the RFC 4122 form that id() reads back.
void idBytes(const QUuid& id, char* out) {
    qToBigEndian(id.data1, out);
    qToBigEndian(id.data2, out + 4);
    qToBigEndian(id.data3, out + 6);
    std::memcpy(out + 8, id.data4, 8);
}

// The end of a body laid out as `layout` that begins at `at`, or null when it runs past `end`.
const char* bodyEnd(const char* at, const char* end, const char* layout) {
    for (const char* field = layout; *field; ++field) {
        qint64 size = 0;
        switch (*field) {
        case 'b':
            size = 1;
            break;
        case 'n':
            size = 8;
            break;
        case 'u':
            size = 16;
            break;
        // Any other letter is a string: a 4-byte length, then two bytes per unit. A length of 3
        // takes 4 + 6 bytes; 0xffffffff is followed by none.
        default: {
            if (end - at < 4)
                return nullptr;
            const quint32 length = qFromLittleEndian<quint32>(at);
            at += 4;
            size = length == 0xffffffff ? 0 : qint64(length) * 2;
            break;
        }
        }
        if (end - at < size)
            return nullptr;
        at += size;
    }
    return at;
}

} // namespace

qint64 PackedIndex::number(const char* at) {
    return qFromLittleEndian<qint64>(at);
}

quint32 PackedIndex::offset(int position) const {
    return qFromLittleEndian<quint32>(record(position) + m_recordSize - OffsetSize);
}

bool PackedIndex::take(const PackedFile& file, qint64 at, quint32 count, int recordSize, const char* layout) {
    *this = PackedIndex();
    const QByteArray& bytes = file.bytes();
    // Keeps the whole table inside the bytes: with 100 bytes left and records of 24, a count of 4
    // passes and 5 fails.
    if (recordSize < IdSize + OffsetSize || at < 0 || at > bytes.size() ||
        qint64(count) > (bytes.size() - at) / recordSize)
        return false;
    // The checks work on a local table, so a failure leaves this object empty.
    PackedIndex table;
    table.m_file = file;
    table.m_table = table.m_file.bytes().constData() + at;
    table.m_count = int(count);
    table.m_recordSize = recordSize;
    const char* start = bytes.constData();
    const char* end = start + bytes.size();
    const char* next = table.m_table + qint64(count) * recordSize;
    for (int i = 0; i < table.m_count; ++i) {
        // Ids must rise strictly, which rules out duplicates; the binary search in find() depends
        // on it.
        if (i > 0 && std::memcmp(table.record(i - 1), table.record(i), IdSize) >= 0)
            return false;
        // Each body must begin where the one before ended, without gap or overlap, as rawBody()
        // takes the next offset for its end.
        if (table.offset(i) != quint32(next - start))
            return false;
        next = bodyEnd(next, end, layout);
        if (!next)
            return false;
    }
    // The last body must end the file, since rawBody() reads it up to there.
    if (next != end)
        return false;
    *this = table;
    return true;
}

int PackedIndex::find(const QUuid& id) {
    char key[IdSize];
    idBytes(id, key);
    // Tries the record after the last hit first, so ids asked for in table order cost one
    // comparison each.
    if (m_next < m_count && std::memcmp(record(m_next), key, IdSize) == 0)
        return m_next++;
    int low = 0, high = m_count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const int order = std::memcmp(record(middle), key, IdSize);
        if (order == 0) {
            m_next = middle + 1;
            return middle;
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return -1;
}

QUuid PackedIndex::id(int position) const {
    return QUuid::fromRfc4122(QByteArray::fromRawData(record(position), IdSize));
}

PackedReader PackedIndex::body(int position) const {
    return PackedReader(m_file.bytes(), offset(position));
}

QByteArray PackedIndex::rawBody(int position) const {
    const quint32 end = position + 1 < m_count ? offset(position + 1) : quint32(m_file.bytes().size());
    return m_file.bytes().mid(int(offset(position)), int(end - offset(position)));
}

// Nothing is sorted here: idAt must give rising ids, and record must add exactly the bytes that
// recordSize leaves between id and offset, or take() refuses the result.
void PackedIndex::write(PackedWriter& out, int count, int recordSize, const std::function<QUuid(int)>& idAt,
                        const std::function<void(PackedWriter&, int)>& record,
                        const std::function<void(PackedWriter&, int)>& body) {
    PackedWriter bodies;
    std::vector<quint32> offsets;
    offsets.reserve(size_t(count));
    // Offsets include what out already holds: after 8 bytes, 2 records of 24 put the first body at
    // 56. Bodies are built apart because their offsets are written before them.
    const quint32 start = quint32(out.bytes().size()) + quint32(count) * quint32(recordSize);
    for (int i = 0; i < count; ++i) {
        offsets.push_back(start + quint32(bodies.bytes().size()));
        body(bodies, i);
    }
    out.reserve(int(start) + bodies.bytes().size());
    for (int i = 0; i < count; ++i) {
        char key[IdSize];
        idBytes(idAt(i), key);
        out.addPacked(QByteArray::fromRawData(key, IdSize));
        record(out, i);
        out.add(offsets[size_t(i)]);
    }
    out.addPacked(bodies.bytes());
}

} // namespace Platform
