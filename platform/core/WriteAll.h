#pragma once

#include <QByteArray>
#include <QIODevice>

namespace Platform {

// Writes until the device has taken every byte. A write cut short (a full disk, a file size limit)
// reports no error of its own; the next one fails and says why, so the device's errorString()
// names the reason when this returns false.
bool writeAll(QIODevice& device, const QByteArray& content);
// The same for an open file descriptor; when this returns false, errno names the reason.
bool writeAll(int fd, const QByteArray& content);

} // namespace Platform
