/*
 * Maps a regular file read-only into memory and offers its bytes without copying them. A failure
 * gives an object without a mapping.
 */
#include "platform/core/PackedFile.h"

#include <QFile>

#include <limits>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

PackedFile PackedFile::map(const QString& path) {
    PackedFile file;
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return file;
    // The size must fit an int, as the byte array takes it below; a 3 GiB file is refused.
    struct stat status {};
    // An empty file maps to nothing, and holds nothing either.
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        status.st_size > std::numeric_limits<int>::max()) {
        ::close(handle);
        return file;
    }
    const size_t size = size_t(status.st_size);
    void* start = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, handle, 0);
    // The mapping keeps the file's bytes without its descriptor.
    ::close(handle);
    if (start == MAP_FAILED)
        return file;
    // munmap() needs the length, so the deleter carries it; the last copy of the pointer unmaps.
    file.m_mapping =
        std::shared_ptr<const void>(start, [size](const void* at) { ::munmap(const_cast<void*>(at), size); });
    // The array only points into the mapping and must not be read after that is gone.
    file.m_bytes = QByteArray::fromRawData(static_cast<const char*>(start), int(size));
    return file;
}

} // namespace Platform
