#pragma once

#include "definitions/TextConstant.h"

// Keys of the branding store (ZUN::Defines::Rebranding::value). A lock's Visible value false means
// the user may not change the option, which then takes its DefaultValue. Mind S3 acceleration:
// "S3Accelerate" is its Visible key and "showS3Accelerate" its DefaultValue, the other way round
// from SSE.
namespace ZUN::Defines::RebrandingKeys {

namespace General {
ZUN_TEXT(CompanyName, QStringLiteral("CompanyName"));
ZUN_TEXT(ProductName, QStringLiteral("ProductName"));
ZUN_TEXT(ContactEmail, QStringLiteral("ContactEmail"));
ZUN_TEXT(WebSite, QStringLiteral("WebSite"));
ZUN_TEXT(DefaultLanguage, QStringLiteral("DefaultLanguage"));
ZUN_TEXT(CopyrightText, QStringLiteral("CopyrightText"));
ZUN_TEXT(ResourcesUpdate, QStringLiteral("ResourcesUpdate"));
ZUN_TEXT(ResourcesHash, QStringLiteral("Hash"));
ZUN_TEXT(ResourcesHashUpdate, QStringLiteral("HashUpdate"));
} // namespace General

namespace GUI {
ZUN_TEXT(Enabled, QStringLiteral("AllowConsole"));
ZUN_TEXT(BackupPlanEditDenied, QStringLiteral("DenyBackupPlanEdit"));
ZUN_TEXT(RestoreWizardOpenDenied, QStringLiteral("DenyRestoreWizardOpening"));
ZUN_TEXT(StorageMenuItemDeleteDenied, QStringLiteral("DenyStorageMenuItemDelete"));
} // namespace GUI

namespace Compression {
ZUN_TEXT(Visible, QStringLiteral("AllowCompression"));
ZUN_TEXT(DefaultValue, QStringLiteral("DefaultUseCompression"));
} // namespace Compression

namespace Encryption {
ZUN_TEXT(Visible, QStringLiteral("AllowEncryption"));
} // namespace Encryption

namespace SSE {
ZUN_TEXT(Visible, QStringLiteral("showSSE"));
ZUN_TEXT(DefaultValue, QStringLiteral("SSE"));
} // namespace SSE

namespace FileSystemAccount {
ZUN_TEXT(Enabled, QStringLiteral("AllowFileSystemAccount"));
} // namespace FileSystemAccount

namespace RemoteConnection {
ZUN_TEXT(Enabled, QStringLiteral("AllowRemoteConnection"));
} // namespace RemoteConnection

namespace AmazonS3 {
namespace StorageClass {
ZUN_TEXT(Visible, QStringLiteral("showSIA"));
ZUN_TEXT(DefaultValue, QStringLiteral("S3StorageClass"));
} // namespace StorageClass
namespace S3Accelerate {
ZUN_TEXT(Visible, QStringLiteral("S3Accelerate"));
ZUN_TEXT(DefaultValue, QStringLiteral("showS3Accelerate"));
} // namespace S3Accelerate
} // namespace AmazonS3

ZUN_TEXT(AllowBlockLevel, QStringLiteral("AllowBlockLevel"));
ZUN_TEXT(DefaultUseBlockLevel, QStringLiteral("DefaultUseBlockLevel"));
ZUN_TEXT(AllowFilenameEncryption, QStringLiteral("AllowFilenameEncryption"));
ZUN_TEXT(AllowRestoreToAzure, QStringLiteral("AllowRestoreToAzure"));
ZUN_TEXT(AllowRestoreToEC2, QStringLiteral("AllowRestoreToEC2"));
ZUN_TEXT(AllowRAToBootable, QStringLiteral("AllowRAToBootable"));
ZUN_TEXT(AllowPrePostActions, QStringLiteral("AllowPrePostActions"));

namespace BuildInfo {
ZUN_TEXT(RebrandingArchiveUrl, QStringLiteral("RebrandingZipUrl"));
} // namespace BuildInfo

} // namespace ZUN::Defines::RebrandingKeys

// Keys of the network filter settings. The three "Enabled" keys are told apart only by the object
// that holds them.
namespace ZUN::Defines::NetworkFilterTags {
ZUN_TEXT(Enabled, QStringLiteral("Enabled"));
namespace WhiteList {
ZUN_TEXT(Name, QStringLiteral("Allowlist"));
ZUN_TEXT(Enabled, QStringLiteral("Enabled"));
ZUN_TEXT(Items, QStringLiteral("Items"));
} // namespace WhiteList
namespace BlackList {
ZUN_TEXT(Name, QStringLiteral("Blocklist"));
ZUN_TEXT(Enabled, QStringLiteral("Enabled"));
ZUN_TEXT(Items, QStringLiteral("Items"));
} // namespace BlackList
namespace TempList {
ZUN_TEXT(Name, QStringLiteral("Templist"));
ZUN_TEXT(Items, QStringLiteral("Items"));
} // namespace TempList
ZUN_TEXT(BackupOverWiFiOnly, QStringLiteral("BackupOverWiFiOnly"));
} // namespace ZUN::Defines::NetworkFilterTags

// Keys of the stored proxy record.
namespace ZUN::Proxy::JsonValues {
ZUN_TEXT(ProxyType, QStringLiteral("Type"));
ZUN_TEXT(ProxyAddress, QStringLiteral("Address"));
ZUN_TEXT(ProxyPort, QStringLiteral("Port"));
ZUN_TEXT(ProxyUser, QStringLiteral("User"));
ZUN_TEXT(ProxyPassword, QStringLiteral("Password"));
ZUN_TEXT(ProxyUseAuth, QStringLiteral("UseAuth"));
ZUN_TEXT(ProxyIsPasswordEncrypted, QStringLiteral("IsPasswordEncrypted"));
} // namespace ZUN::Proxy::JsonValues

namespace ZUN::Defines {
ZUN_TEXT(ConfigDirectoryName, QStringLiteral("Zun Vault"));
} // namespace ZUN::Defines

// Stored retention values that switch an option off: the largest time span (days.hh:mm:ss.fraction)
// for the age limit, and 2^31 - 1 for the number of versions kept.
namespace ZUN::Constants::RetentionPolicy {
ZUN_TEXT(SerializationSupportRT_Disabled, QStringLiteral("10675199.02:48:05.4775807"));
ZUN_TEXT(KeepNumberOfVersions_Disasbled, QStringLiteral("2147483647"));
} // namespace ZUN::Constants::RetentionPolicy
