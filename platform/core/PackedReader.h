#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

namespace Platform {

// Reads what PackedWriter wrote, straight from memory. Every read checks what is left: one that
// runs past the end, or a text longer than the bytes that remain, fails, and so does every read
// after it, so a reader checks ok() once after taking an entry. The reader shares the bytes it was
// given, so they live as long as it does.
class PackedReader {
public:
    explicit PackedReader(const QByteArray& bytes);
    // Reads from `from` on, as an entry of a table that points into the bytes.
    PackedReader(const QByteArray& bytes, qint64 from);

    bool read(quint32* value);
    bool read(qint64* value);
    bool read(int* value);
    bool read(double* value);
    bool read(bool* value);
    bool read(QString* text);
    bool read(QUuid* id);
    // As read(QString*), but a text equal to `shared` is taken as a copy of it: entries of a
    // table repeat many texts, and so each costs no memory of its own.
    bool read(QString* text, QString* shared);

    qint64 position() const { return m_position - m_bytes.constData(); }

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_position == m_end; }

private:
    // The next `size` bytes, or null (and the reader failed) when fewer are left.
    const char* take(qint64 size);

    const QByteArray m_bytes;
    const char* m_position;
    const char* m_end;
    bool m_ok = true;
};

} // namespace Platform
