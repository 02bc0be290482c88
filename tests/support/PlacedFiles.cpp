/*
 * Counts the create and move-in events of a folder by file name; they wait in the inotify queue
 * until placed() adds them to the running totals.
 */
#include "PlacedFiles.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

PlacedFiles::PlacedFiles(const QString& folder)
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    m_watching = m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                                  IN_CREATE | IN_MOVED_TO) >= 0;
}

PlacedFiles::~PlacedFiles() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QMap<QString, int> PlacedFiles::placed() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        // The descriptor does not block, so an empty queue ends the loop.
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0)
                ++m_placed[QFile::decodeName(event->name)];
            // len includes the padding after the name.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return m_placed;
}
