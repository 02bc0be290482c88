#pragma once

#include "definitions/TextConstant.h"

// Keys of the classic program's JSON output.
namespace Cli::Commands::Json {

namespace BaseObject {
ZUN_TEXT(Errors, QStringLiteral("Errors"));
ZUN_TEXT(Result, QStringLiteral("Result"));
namespace ResultValue {
ZUN_TEXT(Success, QStringLiteral("Success"));
ZUN_TEXT(Fail, QStringLiteral("Fail"));
} // namespace ResultValue
} // namespace BaseObject

namespace ListObject {
ZUN_TEXT(Account, QStringLiteral("Account"));
ZUN_TEXT(Name, QStringLiteral("Name"));
ZUN_TEXT(ID, QStringLiteral("ID"));
ZUN_TEXT(Connection, QStringLiteral("Connection"));
ZUN_TEXT(Directories, QStringLiteral("Directories"));
ZUN_TEXT(FileVersions, QStringLiteral("FileVersions"));
ZUN_TEXT(Path, QStringLiteral("Path"));
ZUN_TEXT(Folders, QStringLiteral("Folders"));
ZUN_TEXT(Files, QStringLiteral("Files"));
ZUN_TEXT(Versions, QStringLiteral("Versions"));
ZUN_TEXT(Info, QStringLiteral("Info"));
ZUN_TEXT(Size, QStringLiteral("Size"));
ZUN_TEXT(Date, QStringLiteral("Date"));
ZUN_TEXT(IsCompressed, QStringLiteral("IsCompressed"));
ZUN_TEXT(IsEncrypted, QStringLiteral("IsEncrypted"));
} // namespace ListObject

} // namespace Cli::Commands::Json
