#pragma once

#include <QMap>
#include <QString>

// Kinds of plan as the service numbers them in a plan-information object ("Type" and "SubType").
namespace ZUN::Info::Plan {

enum class Type : int { File = 0, DiskImage = 1, SystemFullFile = 2, Unknown = 3 };

enum class SubType : int { Backup = 1, Restore = 2, Sync = 3, Purge = 4 };

// A number without an entry (for example SubType 0) yields the caller's fallback.
inline const QMap<Type, QString> typeToStr{
    {Type::File, QStringLiteral("File")},
    {Type::DiskImage, QStringLiteral("Disk Image")},
    {Type::SystemFullFile, QStringLiteral("System Full File")},
    {Type::Unknown, QStringLiteral("Unknown")},
};

inline const QMap<SubType, QString> subtypeToStr{
    {SubType::Backup, QStringLiteral("Backup")},
    {SubType::Restore, QStringLiteral("Restore")},
    {SubType::Sync, QStringLiteral("Sync")},
    {SubType::Purge, QStringLiteral("Purge")},
};

} // namespace ZUN::Info::Plan
