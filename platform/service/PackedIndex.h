#pragma once

#include "platform/core/PackedFile.h"
#include "platform/core/PackedReader.h"
#include "platform/core/PackedWriter.h"

#include <QByteArray>
#include <QUuid>

#include <cstring>
#include <functional>
#include <vector>

namespace Platform {

// The table of a packed cache file of the service folder that finds one plan's entry without
// reading the others: records of a fixed size in ascending order of the plans' ids (their 16
// bytes), each the id, the record's own fields and last the 32-bit offset of the entry's body;
// the bodies follow the table in the same order up to the end of the file, each ending where the
// next begins. A command that needs a few entries of thousands reads only those.
class PackedIndex {
public:
    static constexpr int IdSize = 16;
    static constexpr int OffsetSize = 4;

    // Takes the table of `count` records of `recordSize` bytes at `at`, whose bodies are laid out
    // as `layout` says, a letter a field: 'b' a flag, 'n' a number, 'u' an id, 't' a text. False
    // when it does not read: cut short, ids out of order, or a body that does not end where the
    // next begins.
    bool take(const PackedFile& file, qint64 at, quint32 count, int recordSize, const char* layout);

    int count() const { return m_count; }
    // The position of the id's record, or -1. A walk in the order of the ids finds each record
    // right after the one before, without a search.
    int find(const QUuid& id);
    QUuid id(int position) const;
    // The record's own fields, after its id.
    const char* fields(int position) const { return record(position) + IdSize; }
    PackedReader body(int position) const;
    // The bytes of the file at `position`.
    const char* at(qint64 position) const { return m_file.bytes().constData() + position; }
    // The body's bytes as they are, to be written again unchanged.
    QByteArray rawBody(int position) const;

    // The order of the records: that of the ids' 16 bytes, and of their texts.
    static bool before(const QUuid& a, const QUuid& b) {
        if (a.data1 != b.data1)
            return a.data1 < b.data1;
        if (a.data2 != b.data2)
            return a.data2 < b.data2;
        if (a.data3 != b.data3)
            return a.data3 < b.data3;
        return std::memcmp(a.data4, b.data4, sizeof a.data4) < 0;
    }
    static qint64 number(const char* at);

    // Writes the table and bodies of entries given in the order of their ids: `record` adds an
    // entry's own fields (the record's size less the id and offset), `body` its body.
    static void write(PackedWriter& out, int count, int recordSize, const std::function<QUuid(int)>& idAt,
                      const std::function<void(PackedWriter&, int)>& record,
                      const std::function<void(PackedWriter&, int)>& body);

private:
    const char* record(int position) const { return m_table + qint64(position) * m_recordSize; }
    quint32 offset(int position) const;

    PackedFile m_file;
    const char* m_table = nullptr;
    int m_count = 0;
    int m_recordSize = 0;
    int m_next = 0;
};

} // namespace Platform
