#pragma once

#include <QString>

namespace QMiniZip {

namespace Archive {

// Writes a new archive at zipName with every file under dir (symbolic links followed, hidden files
// included, folders not stored as entries), named relative to dir. Stops at the first file that
// cannot be added. True only when every file was added and the archive was completed; the archive is
// closed in every case and keeps the entries added before a failure.
bool compressDir(const QString& zipName, QString dir, bool recursive);

// Unpacks zipName into dir without a password; a failure is logged with its Extractor error.
bool extractDir(const QString& zipName, QString dir);

} // namespace Archive

} // namespace QMiniZip
