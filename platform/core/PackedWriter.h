#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

namespace Platform {

// Writes the compact binary form that PackedReader reads back: integers little-endian at their
// full width, texts as their UTF-16 length (all ones for a null text) and code units, ids as their
// 16 bytes. The caches of the service folder keep their entries so, because their readers take
// thousands of entries at every start of a command.
class PackedWriter {
public:
    void add(quint32 value);
    void add(qint64 value);
    void add(double value);
    void add(bool value);
    void add(const QString& text);
    void add(const QUuid& id);
    // Bytes another writer made, as they are.
    void addPacked(const QByteArray& packed) { m_bytes.append(packed); }
    void reserve(int size) { m_bytes.reserve(size); }

    const QByteArray& bytes() const { return m_bytes; }

private:
    void addRaw(const void* data, int size) { m_bytes.append(static_cast<const char*>(data), size); }

    QByteArray m_bytes;
};

} // namespace Platform
