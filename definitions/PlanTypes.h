#pragma once

#include <QMap>
#include <QString>

#include "definitions/TextConstant.h"

// Kinds of plan as the service numbers them in a plan-information object ("Type" and "SubType").
namespace ZUN::Info::Plan {

enum class Type : int { File = 0, DiskImage = 1, SystemFullFile = 2, Unknown = 3 };

enum class SubType : int { Backup = 1, Restore = 2, Sync = 3, Purge = 4 };

// A number without an entry (for example SubType 0) yields the caller's fallback.
extern const QMap<Type, QString> typeToStr;
#ifdef ZUN_TEXT_DEFINITIONS
const QMap<Type, QString> typeToStr ZUN_DEFINED_EARLY{
    {Type::File, QStringLiteral("File")},
    {Type::DiskImage, QStringLiteral("Disk Image")},
    {Type::SystemFullFile, QStringLiteral("System Full File")},
    {Type::Unknown, QStringLiteral("Unknown")},
};
#endif

extern const QMap<SubType, QString> subtypeToStr;
#ifdef ZUN_TEXT_DEFINITIONS
const QMap<SubType, QString> subtypeToStr ZUN_DEFINED_EARLY{
    {SubType::Backup, QStringLiteral("Backup")},
    {SubType::Restore, QStringLiteral("Restore")},
    {SubType::Sync, QStringLiteral("Sync")},
    {SubType::Purge, QStringLiteral("Purge")},
};
#endif

} // namespace ZUN::Info::Plan
