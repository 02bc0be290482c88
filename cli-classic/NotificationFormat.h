#pragma once

#include <QUuid>

// The service notifications that the classic status command follows, by type.
namespace ZUN::Common::Communication::Notification::Format {

namespace Plan {
extern const QUuid Add;
extern const QUuid Update;
extern const QUuid Remove;
} // namespace Plan

namespace Worker {
extern const QUuid ReportProgress2;
} // namespace Worker

} // namespace ZUN::Common::Communication::Notification::Format
