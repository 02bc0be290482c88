#pragma once

#include <QString>

// The service's listing of what an account's backups hold: the folders and files under a path, or
// the stored versions of one file.
namespace ZUN::Common::Communication::Commands::Format::Content {

inline const QString Name = QStringLiteral("GetAccountContent");

namespace Request {
inline const QString Id = QStringLiteral("ID");
inline const QString Path = QStringLiteral("path");
inline const QString Versions = QStringLiteral("versions");
} // namespace Request

namespace Reply {
inline const QString Key = QStringLiteral("content");
} // namespace Reply

// One element of the listing.
namespace DataType {
inline const QString Type = QStringLiteral("Type");
inline const QString Name = QStringLiteral("Name");
inline const QString Size = QStringLiteral("size");
inline const QString DateModifiedUtc = QStringLiteral("date_modified_utc");
inline const QString IsCompressed = QStringLiteral("is_compressed");
inline const QString IsEncrypted = QStringLiteral("is_encrypted");
// "date_modified_utc" is written in this pattern, in UTC.
inline const QString DatePattern = QStringLiteral("yyyyMMddhhmmss");
namespace TypeValue {
constexpr int File = 0;
constexpr int Version = 1;
constexpr int Folder = 2;
} // namespace TypeValue
} // namespace DataType

} // namespace ZUN::Common::Communication::Commands::Format::Content
