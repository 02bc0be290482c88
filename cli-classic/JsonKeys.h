#pragma once

#include <QString>

// Keys of the classic program's JSON output.
namespace Cli::Commands::Json {

namespace BaseObject {
inline const QString Errors = QStringLiteral("Errors");
inline const QString Result = QStringLiteral("Result");
namespace ResultValue {
inline const QString Success = QStringLiteral("Success");
inline const QString Fail = QStringLiteral("Fail");
} // namespace ResultValue
} // namespace BaseObject

namespace ListObject {
inline const QString Account = QStringLiteral("Account");
inline const QString Name = QStringLiteral("Name");
inline const QString ID = QStringLiteral("ID");
inline const QString Connection = QStringLiteral("Connection");
inline const QString Directories = QStringLiteral("Directories");
inline const QString FileVersions = QStringLiteral("FileVersions");
inline const QString Path = QStringLiteral("Path");
inline const QString Folders = QStringLiteral("Folders");
inline const QString Files = QStringLiteral("Files");
inline const QString Versions = QStringLiteral("Versions");
inline const QString Info = QStringLiteral("Info");
inline const QString Size = QStringLiteral("Size");
inline const QString Date = QStringLiteral("Date");
inline const QString IsCompressed = QStringLiteral("IsCompressed");
inline const QString IsEncrypted = QStringLiteral("IsEncrypted");
} // namespace ListObject

} // namespace Cli::Commands::Json
