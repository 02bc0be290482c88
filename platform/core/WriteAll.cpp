#include "platform/core/WriteAll.h"

namespace Platform {

bool writeAll(QIODevice& device, const QByteArray& content) {
    for (qint64 done = 0; done < content.size();) {
        const qint64 written = device.write(content.constData() + done, content.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace Platform
