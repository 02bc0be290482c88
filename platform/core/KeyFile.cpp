/*
 * Reads one byte past MaxSize, so that an oversized key file is recognised.
 */
#include "platform/core/KeyFile.h"

namespace Platform {

bool KeyFile::read(QFile& file, QByteArray* key) {
    *key = file.read(MaxSize + 1);
    if (key->size() <= MaxSize)
        return true;
    key->clear();
    return false;
}

} // namespace Platform
