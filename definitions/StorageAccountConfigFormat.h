#pragma once

#include <QString>

// Members of a storage account's stored parameter object: what the account commands of both
// programs write, the service keeps and returns under "DetailParams", and the account files hold.
// Values marked protected are stored only in the form SHARED::cryptNS gives them. These spellings
// are the stored format and differ from the cloud library's configuration keys in places
// ("UseProy", "UserName"); see KOR::Cloud::Config for those.
namespace ZUN::Info::StorageAccountConfigFormat {

inline const QString StorageId = QStringLiteral("StorageId");
inline const QString AccountType = QStringLiteral("AccountType");
inline const QString BackupPrefix = QStringLiteral("BackupPrefix");
inline const QString DisplayName = QStringLiteral("DisplayName");
inline const QString UsedSpace = QStringLiteral("UsedSpace");
inline const QString UsedSpaceFromLocalDb = QStringLiteral("UsedSpaceFromLocalDb");

namespace Cloud {

inline const QString UseSsl = QStringLiteral("UseSsl");
inline const QString ContainerName = QStringLiteral("ContainerName");
inline const QString Endpoint = QStringLiteral("Endpoint");

// Signature is stored as the integer 2 or 4; any stored value but 2 reads as version 4.
namespace AmazonS3Like {
inline const QString AccessKey = QStringLiteral("AccessKey");
inline const QString SecretKey = QStringLiteral("SecretKey"); // protected
inline const QString Signature = QStringLiteral("Signature");
inline const QString Region = QStringLiteral("Region");
namespace SignatureValue {
inline constexpr int V2 = 2;
inline constexpr int V4 = 4;
} // namespace SignatureValue
} // namespace AmazonS3Like

namespace AmazonS3 {
inline const QString Archive2Glacier = QStringLiteral("Archive2Glacier");
} // namespace AmazonS3

// The account type is stored under "Type" as one of the texts of
// KOR::Cloud::Config::AzureBlob::AccountTypes::Value.
namespace AzureBlob {
inline const QString UserName = QStringLiteral("UserName");
inline const QString Password = QStringLiteral("Password"); // protected
inline const QString AccountType = QStringLiteral("Type");
} // namespace AzureBlob

// AuthType (0, 1 or 2) tells which of the nested groups' members an account holds.
namespace GoogleStorage {
inline const QString AuthType = QStringLiteral("AuthType");
namespace ASkey {
inline constexpr int AuthTypeValue = 0;
inline const QString AccessKey = QStringLiteral("AccessKey");
inline const QString SecretKey = QStringLiteral("SecretKey"); // protected
} // namespace ASkey
namespace SAccount {
inline constexpr int AuthTypeValue = 1;
inline const QString ProjectId = QStringLiteral("ProjectId");           // protected
inline const QString ServiceAccount = QStringLiteral("ServiceAccount"); // protected
inline const QString PrivateKey = QStringLiteral("PrivateKey");         // Base64, then protected
} // namespace SAccount
namespace InstallApp {
inline constexpr int AuthTypeValue = 2;
inline const QString ProjectId = QStringLiteral("ProjectId");       // protected
inline const QString RefreshToken = QStringLiteral("RefreshToken"); // protected
} // namespace InstallApp
} // namespace GoogleStorage

namespace BackBlaze {
inline const QString AccountId = QStringLiteral("AccountId");
inline const QString ApplicationKey = QStringLiteral("ApplicationKey"); // protected
inline const QString ContainerId = QStringLiteral("ContainerId");
} // namespace BackBlaze

namespace OpenStack {
inline const QString UserName = QStringLiteral("UserName");
inline const QString ApiKey = QStringLiteral("ApiKey"); // protected
inline const QString AuthType = QStringLiteral("AuthType");
inline constexpr int AuthTypeV1Value = 1;
inline const QString UseInternalUrl = QStringLiteral("UseInternalUrl");
namespace Keystore {
inline const QString Region = QStringLiteral("Region");
namespace V2 {
inline constexpr int AuthValue = 2;
inline const QString TenantName = QStringLiteral("TenantName");
inline const QString TenantId = QStringLiteral("TenantId");
} // namespace V2
namespace V3 {
inline constexpr int AuthValue = 3;
inline const QString DomainName = QStringLiteral("DomainName");
inline const QString DomainId = QStringLiteral("DomainId");
namespace UseScope {
inline const QString Key = QStringLiteral("UseScope");
inline const QString ProjectName = QStringLiteral("ProjectName");
inline const QString ProjectId = QStringLiteral("ProjectId");
} // namespace UseScope
} // namespace V3
} // namespace Keystore
} // namespace OpenStack

} // namespace Cloud

namespace FileSystem {
inline const QString Path = QStringLiteral("Path");
} // namespace FileSystem

// SFTP servers. The proxy flag is stored as "UseProy"; "UseProxy" is the cloud library's spelling.
namespace Network {
inline const QString Address = QStringLiteral("Address");
inline const QString Port = QStringLiteral("Port");
inline const QString KeepAlive = QStringLiteral("KeepAlive");
inline const QString UseProxy = QStringLiteral("UseProy");
namespace Ftp {
inline const QString Path = QStringLiteral("Path");
inline const QString User = QStringLiteral("User");
inline const QString Password = QStringLiteral("Password"); // protected
namespace Sftp {
inline const QString PrivateKey = QStringLiteral("PrivateKey"); // protected
} // namespace Sftp
} // namespace Ftp
} // namespace Network

// Records of the managed service; the programs read only FolderPath.
namespace Tav {
inline const QString AccountId = QStringLiteral("AccountId");
inline const QString SpaceLimit = QStringLiteral("SpaceLimit");
inline const QString FolderPath = QStringLiteral("FolderPath");
inline const QString EndpointHttp = QStringLiteral("EndpointHttp");
inline const QString EndpointHttps = QStringLiteral("EndpointHttps");
namespace AmazonS3::GlacierRestoreType {
inline const QString Key = QStringLiteral("GlacierRestoreType");
namespace Value {
inline constexpr int NoRestore = 0;
inline constexpr int Expedited = 1;
inline constexpr int Standard = 2;
inline constexpr int Bulk = 3;
} // namespace Value
} // namespace AmazonS3::GlacierRestoreType
namespace AmazonS3Like {
inline const QString Signature = QStringLiteral("Signature");
namespace SignatureValue {
inline constexpr int V2 = 2;
inline constexpr int V4 = 4;
} // namespace SignatureValue
} // namespace AmazonS3Like
namespace BackBlaze {
inline const QString ContainerId = QStringLiteral("ContainerId");
} // namespace BackBlaze
namespace AdditionalSettings {
inline const QString Key = QStringLiteral("AdditionalSettings");
inline const QString IgnoreCertificate = QStringLiteral("IgnoreCertificate");
namespace AzureBlob {
inline const QString AccountType = QStringLiteral("AzureAccountType");
} // namespace AzureBlob
namespace LimitType {
inline const QString Key = QStringLiteral("LimitType");
namespace Value {
inline const QString Destination = QStringLiteral("Destination");
inline const QString Company = QStringLiteral("Company");
} // namespace Value
} // namespace LimitType
} // namespace AdditionalSettings
// A copy of Network::KeepAlive, defined after it so that it is initialised after it.
namespace Ftp {
inline const QString KeepAlive = Network::KeepAlive;
} // namespace Ftp
} // namespace Tav

} // namespace ZUN::Info::StorageAccountConfigFormat
