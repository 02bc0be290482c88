#include "platform/core/WriteAll.h"

#include <cerrno>
#include <unistd.h>

namespace Platform {

namespace {

// Hands `write` what is left of `content` until every byte is taken; a write that takes nothing
// ends it. `write` answers the bytes it took, or a negative number when it failed.
template <typename Write> bool writeEvery(const QByteArray& content, Write write) {
    for (qint64 done = 0; done < content.size();) {
        const qint64 written = write(content.constData() + done, content.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

bool writeAll(QIODevice& device, const QByteArray& content) {
    return writeEvery(content, [&device](const char* data, qint64 size) { return device.write(data, size); });
}

bool writeAll(int fd, const QByteArray& content) {
    return writeEvery(content, [fd](const char* data, qint64 size) -> qint64 {
        for (;;) {
            const ssize_t written = ::write(fd, data, size_t(size));
            if (written < 0 && errno == EINTR)
                continue;
            // A write that takes nothing of a regular file has found no room for more.
            if (written == 0)
                errno = ENOSPC;
            return written;
        }
    });
}

} // namespace Platform
