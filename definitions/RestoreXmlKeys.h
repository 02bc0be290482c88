#pragma once

#include "definitions/TextConstant.h"

// Element names and values of a restore plan's XML form.
namespace ZUN::Info::XML::Restore {

ZUN_TEXT(UseEncryption, QStringLiteral("UseEncryption"));
ZUN_TEXT(EncryptionPassword, QStringLiteral("EncryptionPassword"));

namespace DeletePlan {
ZUN_TEXT(Key, QStringLiteral("DeletePlan"));
namespace Value {
ZUN_TEXT(Never, QStringLiteral("Never"));
ZUN_TEXT(OnSucceeds, QStringLiteral("OnSucceeds"));
} // namespace Value
} // namespace DeletePlan

ZUN_TEXT(LimitRestore, QStringLiteral("LimitRestore"));
ZUN_TEXT(PeakRetrievalRateLimit, QStringLiteral("PeakRetrievalRateLimit"));

namespace GlacierRestoreTier {
ZUN_TEXT(Key, QStringLiteral("GlacierRestoreTier"));
namespace Value {
ZUN_TEXT(Expedited, QStringLiteral("Expedited"));
ZUN_TEXT(Standard, QStringLiteral("Standard"));
ZUN_TEXT(Bulk, QStringLiteral("Bulk"));
} // namespace Value
} // namespace GlacierRestoreTier

// The value PointInTime and the key PointInTime share one text.
namespace RestoreType {
ZUN_TEXT(Name, QStringLiteral("RestoreType"));
namespace Value {
ZUN_TEXT(LatestVersion, QStringLiteral("LatestVersion"));
ZUN_TEXT(PointInTime, QStringLiteral("PointInTime"));
} // namespace Value
} // namespace RestoreType

ZUN_TEXT(PointInTime, QStringLiteral("PointInTime"));
ZUN_TEXT(RestorePoint, QStringLiteral("RestorePoint"));

} // namespace ZUN::Info::XML::Restore
