#pragma once

#include <QString>

#include "common/zip/NewFileInfo.h"
#include "common/zip/ZipFile.h"

namespace QMiniZip {

namespace Compressor {

// Adds one entry to an open archive, streaming the file's data through a small buffer. The entry is
// named by the path relative to baseDir (a file outside baseDir is refused), or, with no baseDir, by
// the absolute path without its leading "/". False, with a warning, when the file cannot be opened
// or read, or the archive cannot be written; the entry is then closed with the data it got so far.
bool compressFile(ZipFile& zip, const NewFileInfo& file, const QString& baseDir);

} // namespace Compressor

} // namespace QMiniZip
