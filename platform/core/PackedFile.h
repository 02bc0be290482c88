#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace Platform {

// The bytes of a packed cache file of the service folder, mapped read-only into memory rather
// than read into it: a command that needs a few entries of a file of thousands touches only the
// pages that hold them, and nothing is copied. Every write of such a file puts a new file in
// its place, so the bytes stay those of the version that was opened; they are never written to.
// Bytes made in memory (a file just written) are held the same way.
class PackedFile {
public:
    PackedFile() = default;
    explicit PackedFile(const QByteArray& bytes)
        : m_bytes(bytes) {}

    // The file's bytes; none when it cannot be read.
    static PackedFile map(const QString& path);

    // Valid as long as this or a copy of it lives.
    const QByteArray& bytes() const { return m_bytes; }

private:
    std::shared_ptr<const void> m_mapping;
    QByteArray m_bytes;
};

} // namespace Platform
