#pragma once

#include <QString>

// Element names and values of a restore plan's XML form.
namespace ZUN::Info::XML::Restore {

inline const QString UseEncryption = QStringLiteral("UseEncryption");
inline const QString EncryptionPassword = QStringLiteral("EncryptionPassword");

namespace DeletePlan {
inline const QString Key = QStringLiteral("DeletePlan");
namespace Value {
inline const QString Never = QStringLiteral("Never");
inline const QString OnSucceeds = QStringLiteral("OnSucceeds");
} // namespace Value
} // namespace DeletePlan

inline const QString LimitRestore = QStringLiteral("LimitRestore");
inline const QString PeakRetrievalRateLimit = QStringLiteral("PeakRetrievalRateLimit");

namespace GlacierRestoreTier {
inline const QString Key = QStringLiteral("GlacierRestoreTier");
namespace Value {
inline const QString Expedited = QStringLiteral("Expedited");
inline const QString Standard = QStringLiteral("Standard");
inline const QString Bulk = QStringLiteral("Bulk");
} // namespace Value
} // namespace GlacierRestoreTier

// The value PointInTime and the key PointInTime share one text.
namespace RestoreType {
inline const QString Name = QStringLiteral("RestoreType");
namespace Value {
inline const QString LatestVersion = QStringLiteral("LatestVersion");
inline const QString PointInTime = QStringLiteral("PointInTime");
} // namespace Value
} // namespace RestoreType

inline const QString PointInTime = QStringLiteral("PointInTime");
inline const QString RestorePoint = QStringLiteral("RestorePoint");

} // namespace ZUN::Info::XML::Restore
