#pragma once

#include <QUuid>

#include "definitions/TextConstant.h"
#include "definitions/UuidText.h"

// System notifications between the backup service and the programs. A notification's Type is its
// identifier; the other constants are keys of its message object.
namespace ZUN::Common::Communication::Notification::Format::System {

namespace Connect {
inline constexpr QUuid Type = Platform::uuidFromText("{47f131a6-328f-462d-b1f8-ff12095a31b0}");
ZUN_TEXT(Info, QStringLiteral("info"));
namespace Application {
ZUN_TEXT(Key, QStringLiteral("application"));
} // namespace Application
} // namespace Connect

// The two keys below are copies of Connect::Application::Key and are defined after it, so they are
// initialised after it.
namespace Disconnect {
inline constexpr QUuid Type = Platform::uuidFromText("{d192f62b-08a0-4c27-8829-e2303d288a87}");
ZUN_TEXT(Application, Connect::Application::Key);
} // namespace Disconnect

namespace CheckLive {
inline constexpr QUuid Type = Platform::uuidFromText("{dc172643-a5ca-4208-aabf-0d54e38e17e9}");
ZUN_TEXT(Application, Connect::Application::Key);
} // namespace CheckLive

namespace CloseAll {
inline constexpr QUuid Type = Platform::uuidFromText("{23d7ef70-3337-4dc9-babc-d122daf685ad}");
} // namespace CloseAll

namespace Update {
inline constexpr QUuid Type = Platform::uuidFromText("{9ca3a0dc-8a9f-4a9e-9055-31fef75f8a36}");
ZUN_TEXT(BuildUrl, QStringLiteral("BuildUrl"));
} // namespace Update

namespace UpdateStart {
inline constexpr QUuid Type = Platform::uuidFromText("{24B13160-716F-41B7-AD5F-A15D496A1AF8}");
} // namespace UpdateStart

namespace UpdateProgress {
inline constexpr QUuid Type = Platform::uuidFromText("{6DBBCBE8-84BA-4EEC-83D9-8BA1698846F5}");
ZUN_TEXT(Error, QStringLiteral("Error"));
ZUN_TEXT(Size, QStringLiteral("size"));
ZUN_TEXT(Count, QStringLiteral("count"));
ZUN_TEXT(Message, QStringLiteral("message"));
} // namespace UpdateProgress

// DefaultSettingsChanged and RebrandingOptionsChanged share one identifier: the type alone does not
// tell them apart.
namespace DefaultSettingsChanged {
inline constexpr QUuid Type = Platform::uuidFromText("{41ec1d83-7bf1-444f-a249-e7e66a83e995}");
ZUN_TEXT(Property, QStringLiteral("PropertyName"));
} // namespace DefaultSettingsChanged

namespace RebrandingOptionsChanged {
inline constexpr QUuid Type = Platform::uuidFromText("{41ec1d83-7bf1-444f-a249-e7e66a83e995}");
} // namespace RebrandingOptionsChanged

namespace SslStorageChange {
inline constexpr QUuid Type = Platform::uuidFromText("{852b0208-414c-11e8-91aa-309c2320a33e}");
ZUN_TEXT(Pem, QStringLiteral("pem"));
} // namespace SslStorageChange

} // namespace ZUN::Common::Communication::Notification::Format::System
