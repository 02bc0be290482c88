#pragma once

#include "definitions/TextConstant.h"

// The service's listing of what an account's backups hold: the folders and files under a path, or
// the stored versions of one file.
namespace ZUN::Common::Communication::Commands::Format::Content {

ZUN_TEXT(Name, QStringLiteral("GetAccountContent"));

namespace Request {
ZUN_TEXT(Id, QStringLiteral("ID"));
ZUN_TEXT(Path, QStringLiteral("path"));
ZUN_TEXT(Versions, QStringLiteral("versions"));
} // namespace Request

namespace Reply {
ZUN_TEXT(Key, QStringLiteral("content"));
} // namespace Reply

// One element of the listing.
namespace DataType {
ZUN_TEXT(Type, QStringLiteral("Type"));
ZUN_TEXT(Name, QStringLiteral("Name"));
ZUN_TEXT(Size, QStringLiteral("size"));
ZUN_TEXT(DateModifiedUtc, QStringLiteral("date_modified_utc"));
ZUN_TEXT(IsCompressed, QStringLiteral("is_compressed"));
ZUN_TEXT(IsEncrypted, QStringLiteral("is_encrypted"));
// "date_modified_utc" is written in this pattern, in UTC.
ZUN_TEXT(DatePattern, QStringLiteral("yyyyMMddhhmmss"));
namespace TypeValue {
constexpr int File = 0;
constexpr int Version = 1;
constexpr int Folder = 2;
} // namespace TypeValue
} // namespace DataType

} // namespace ZUN::Common::Communication::Commands::Format::Content
