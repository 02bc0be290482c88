/*
 * Two enums with fixed integer values, each with a constant map from its enumerators to their
 * names as text. The maps are inline, so the whole program shares one copy of each.
 */
#pragma once

#include <QMap>
#include <QString>

// Kinds of backup and damage states of the archive library's backups, with their texts.
namespace KOR::Archive {

enum class BackupType : int { Full = 0, SyntheticFull = 1, Incremental = 2, Unknown = 1000 };

// The numbers have gaps: an int such as 5 can be cast to this type but has no entry in the map,
// where value() then gives an empty string.
enum class BrokenType : int { NotBroken = 0, ToPurge = 3, ToPurgeAfterSync = 10, ToPurgeRemoved = 11 };

inline const QMap<BackupType, QString> BackupTypeToString{
    {BackupType::Full, QStringLiteral("Full")},
    {BackupType::SyntheticFull, QStringLiteral("SyntheticFull")},
    {BackupType::Incremental, QStringLiteral("Incremental")},
    {BackupType::Unknown, QStringLiteral("Unknown")},
};

inline const QMap<BrokenType, QString> BrokenTypeToString{
    {BrokenType::NotBroken, QStringLiteral("NotBroken")},
    {BrokenType::ToPurge, QStringLiteral("ToPurge")},
    {BrokenType::ToPurgeAfterSync, QStringLiteral("ToPurgeAfterSync")},
    {BrokenType::ToPurgeRemoved, QStringLiteral("ToPurgeRemoved")},
};

} // namespace KOR::Archive
