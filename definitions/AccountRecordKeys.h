#pragma once

#include "definitions/TextConstant.h"

// The keys of a storage account's record, as the service stores it (accounts/{id}.json) and lists
// it to the account commands. What each field holds (its kind, whether a record must have it and
// which of its members are secret) is declared with the record, in platform/plan/AccountRecord.h.
namespace ZUN::AccountRecordKey {
ZUN_TEXT(Id, QStringLiteral("ID"));
ZUN_TEXT(DisplayName, QStringLiteral("DisplayName"));
// The number of the account's storage type (KOR::Cloud::Type).
ZUN_TEXT(Type, QStringLiteral("Type"));
ZUN_TEXT(Prefix, QStringLiteral("Prefix"));
ZUN_TEXT(Profile, QStringLiteral("Profile"));
// The account's own parameters (ZUN::Info::StorageAccountConfigFormat).
ZUN_TEXT(DetailParams, QStringLiteral("DetailParams"));
// When the account was stored first and last; the account lists are in the order of Created.
ZUN_TEXT(Created, QStringLiteral("Created"));
ZUN_TEXT(Modified, QStringLiteral("Modified"));
} // namespace ZUN::AccountRecordKey
