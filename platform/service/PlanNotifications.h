#pragma once

#include "definitions/UuidText.h"

#include <QString>
#include <QUuid>

// The notifications the service posts about plans: the programs that follow them (the classic
// status command) know them by these types. Plan messages carry the plan's braced id under "id";
// a progress message carries it under "PlanID" together with the figures of the run.
namespace Platform::PlanNotification {

inline constexpr QUuid Add = Platform::uuidFromText("{ca927cb1-de60-46c1-a978-cda7a44bbf01}");
inline constexpr QUuid Update = Platform::uuidFromText("{fbfaf8e1-ec81-4499-8e0f-da8f7446e5ac}");
inline constexpr QUuid Remove = Platform::uuidFromText("{162e1dd2-3f83-4b43-83fe-26cf3e643660}");
inline constexpr QUuid ReportProgress2 = Platform::uuidFromText("{08e30daa-82eb-4da9-aff9-aa3d88199386}");

inline const QString Id = QStringLiteral("id");
inline const QString PlanId = QStringLiteral("PlanID");

} // namespace Platform::PlanNotification
