#pragma once

#include <QString>

// Keys of the branding store (ZUN::Defines::Rebranding::value). A lock's Visible value false means
// the user may not change the option, which then takes its DefaultValue. Mind S3 acceleration:
// "S3Accelerate" is its Visible key and "showS3Accelerate" its DefaultValue, the other way round
// from SSE.
namespace ZUN::Defines::RebrandingKeys {

namespace General {
inline const QString CompanyName = QStringLiteral("CompanyName");
inline const QString ProductName = QStringLiteral("ProductName");
inline const QString ContactEmail = QStringLiteral("ContactEmail");
inline const QString WebSite = QStringLiteral("WebSite");
inline const QString DefaultLanguage = QStringLiteral("DefaultLanguage");
inline const QString CopyrightText = QStringLiteral("CopyrightText");
inline const QString ResourcesUpdate = QStringLiteral("ResourcesUpdate");
inline const QString ResourcesHash = QStringLiteral("Hash");
inline const QString ResourcesHashUpdate = QStringLiteral("HashUpdate");
} // namespace General

namespace GUI {
inline const QString Enabled = QStringLiteral("AllowConsole");
inline const QString BackupPlanEditDenied = QStringLiteral("DenyBackupPlanEdit");
inline const QString RestoreWizardOpenDenied = QStringLiteral("DenyRestoreWizardOpening");
inline const QString StorageMenuItemDeleteDenied = QStringLiteral("DenyStorageMenuItemDelete");
} // namespace GUI

namespace Compression {
inline const QString Visible = QStringLiteral("AllowCompression");
inline const QString DefaultValue = QStringLiteral("DefaultUseCompression");
} // namespace Compression

namespace Encryption {
inline const QString Visible = QStringLiteral("AllowEncryption");
} // namespace Encryption

namespace SSE {
inline const QString Visible = QStringLiteral("showSSE");
inline const QString DefaultValue = QStringLiteral("SSE");
} // namespace SSE

namespace FileSystemAccount {
inline const QString Enabled = QStringLiteral("AllowFileSystemAccount");
} // namespace FileSystemAccount

namespace RemoteConnection {
inline const QString Enabled = QStringLiteral("AllowRemoteConnection");
} // namespace RemoteConnection

namespace AmazonS3 {
namespace StorageClass {
inline const QString Visible = QStringLiteral("showSIA");
inline const QString DefaultValue = QStringLiteral("S3StorageClass");
} // namespace StorageClass
namespace S3Accelerate {
inline const QString Visible = QStringLiteral("S3Accelerate");
inline const QString DefaultValue = QStringLiteral("showS3Accelerate");
} // namespace S3Accelerate
} // namespace AmazonS3

inline const QString AllowBlockLevel = QStringLiteral("AllowBlockLevel");
inline const QString DefaultUseBlockLevel = QStringLiteral("DefaultUseBlockLevel");
inline const QString AllowFilenameEncryption = QStringLiteral("AllowFilenameEncryption");
inline const QString AllowRestoreToAzure = QStringLiteral("AllowRestoreToAzure");
inline const QString AllowRestoreToEC2 = QStringLiteral("AllowRestoreToEC2");
inline const QString AllowRAToBootable = QStringLiteral("AllowRAToBootable");
inline const QString AllowPrePostActions = QStringLiteral("AllowPrePostActions");

namespace BuildInfo {
inline const QString RebrandingArchiveUrl = QStringLiteral("RebrandingZipUrl");
} // namespace BuildInfo

} // namespace ZUN::Defines::RebrandingKeys

// Keys of the network filter settings. The three "Enabled" keys are told apart only by the object
// that holds them.
namespace ZUN::Defines::NetworkFilterTags {
inline const QString Enabled = QStringLiteral("Enabled");
namespace WhiteList {
inline const QString Name = QStringLiteral("Allowlist");
inline const QString Enabled = QStringLiteral("Enabled");
inline const QString Items = QStringLiteral("Items");
} // namespace WhiteList
namespace BlackList {
inline const QString Name = QStringLiteral("Blocklist");
inline const QString Enabled = QStringLiteral("Enabled");
inline const QString Items = QStringLiteral("Items");
} // namespace BlackList
namespace TempList {
inline const QString Name = QStringLiteral("Templist");
inline const QString Items = QStringLiteral("Items");
} // namespace TempList
inline const QString BackupOverWiFiOnly = QStringLiteral("BackupOverWiFiOnly");
} // namespace ZUN::Defines::NetworkFilterTags

// Keys of the stored proxy record.
namespace ZUN::Proxy::JsonValues {
inline const QString ProxyType = QStringLiteral("Type");
inline const QString ProxyAddress = QStringLiteral("Address");
inline const QString ProxyPort = QStringLiteral("Port");
inline const QString ProxyUser = QStringLiteral("User");
inline const QString ProxyPassword = QStringLiteral("Password");
inline const QString ProxyUseAuth = QStringLiteral("UseAuth");
inline const QString ProxyIsPasswordEncrypted = QStringLiteral("IsPasswordEncrypted");
} // namespace ZUN::Proxy::JsonValues

namespace ZUN::Defines {
inline const QString ConfigDirectoryName = QStringLiteral("Zun Vault");
} // namespace ZUN::Defines

// Stored retention values that switch an option off: the largest time span (days.hh:mm:ss.fraction)
// for the age limit, and 2^31 - 1 for the number of versions kept.
namespace ZUN::Constants::RetentionPolicy {
inline const QString SerializationSupportRT_Disabled = QStringLiteral("10675199.02:48:05.4775807");
inline const QString KeepNumberOfVersions_Disasbled = QStringLiteral("2147483647");
} // namespace ZUN::Constants::RetentionPolicy
