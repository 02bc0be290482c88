/*
 * Gives the declared notification types their ids, parsed from text during static initialisation,
 * so a static object in another source file cannot rely on them being set yet.
 */
#include "cli-classic/NotificationFormat.h"

namespace ZUN::Common::Communication::Notification::Format {

namespace Plan {
const QUuid Add(QStringLiteral("{ca927cb1-de60-46c1-a978-cda7a44bbf01}"));
const QUuid Update(QStringLiteral("{fbfaf8e1-ec81-4499-8e0f-da8f7446e5ac}"));
const QUuid Remove(QStringLiteral("{162e1dd2-3f83-4b43-83fe-26cf3e643660}"));
} // namespace Plan

namespace Worker {
const QUuid ReportProgress2(QStringLiteral("{08e30daa-82eb-4da9-aff9-aa3d88199386}"));
} // namespace Worker

} // namespace ZUN::Common::Communication::Notification::Format
