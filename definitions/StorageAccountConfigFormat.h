#pragma once

#include "definitions/TextConstant.h"

// Members of a storage account's stored parameter object: what the account commands of both
// programs write, the service keeps and returns under "DetailParams", and the account files hold.
// Values marked protected are stored only in the form SHARED::cryptNS gives them. These spellings
// are the stored format and differ from the cloud library's configuration keys in places
// ("UseProy", "UserName"); see KOR::Cloud::Config for those.
namespace ZUN::Info::StorageAccountConfigFormat {

ZUN_TEXT(StorageId, QStringLiteral("StorageId"));
ZUN_TEXT(AccountType, QStringLiteral("AccountType"));
ZUN_TEXT(BackupPrefix, QStringLiteral("BackupPrefix"));
ZUN_TEXT(DisplayName, QStringLiteral("DisplayName"));
ZUN_TEXT(UsedSpace, QStringLiteral("UsedSpace"));
ZUN_TEXT(UsedSpaceFromLocalDb, QStringLiteral("UsedSpaceFromLocalDb"));

namespace Cloud {

ZUN_TEXT(UseSsl, QStringLiteral("UseSsl"));
ZUN_TEXT(ContainerName, QStringLiteral("ContainerName"));
ZUN_TEXT(Endpoint, QStringLiteral("Endpoint"));

// Signature is stored as the integer 2 or 4; any stored value but 2 reads as version 4.
namespace AmazonS3Like {
ZUN_TEXT(AccessKey, QStringLiteral("AccessKey"));
ZUN_TEXT(SecretKey, QStringLiteral("SecretKey")); // protected
ZUN_TEXT(Signature, QStringLiteral("Signature"));
ZUN_TEXT(Region, QStringLiteral("Region"));
namespace SignatureValue {
inline constexpr int V2 = 2;
inline constexpr int V4 = 4;
} // namespace SignatureValue
} // namespace AmazonS3Like

namespace AmazonS3 {
ZUN_TEXT(Archive2Glacier, QStringLiteral("Archive2Glacier"));
} // namespace AmazonS3

// The account type is stored under "Type" as one of the texts of
// KOR::Cloud::Config::AzureBlob::AccountTypes::Value.
namespace AzureBlob {
ZUN_TEXT(UserName, QStringLiteral("UserName"));
ZUN_TEXT(Password, QStringLiteral("Password")); // protected
ZUN_TEXT(AccountType, QStringLiteral("Type"));
} // namespace AzureBlob

// AuthType (0, 1 or 2) tells which of the nested groups' members an account holds.
namespace GoogleStorage {
ZUN_TEXT(AuthType, QStringLiteral("AuthType"));
namespace ASkey {
inline constexpr int AuthTypeValue = 0;
ZUN_TEXT(AccessKey, QStringLiteral("AccessKey"));
ZUN_TEXT(SecretKey, QStringLiteral("SecretKey")); // protected
} // namespace ASkey
namespace SAccount {
inline constexpr int AuthTypeValue = 1;
ZUN_TEXT(ProjectId, QStringLiteral("ProjectId"));           // protected
ZUN_TEXT(ServiceAccount, QStringLiteral("ServiceAccount")); // protected
ZUN_TEXT(PrivateKey, QStringLiteral("PrivateKey"));         // Base64, then protected
} // namespace SAccount
namespace InstallApp {
inline constexpr int AuthTypeValue = 2;
ZUN_TEXT(ProjectId, QStringLiteral("ProjectId"));       // protected
ZUN_TEXT(RefreshToken, QStringLiteral("RefreshToken")); // protected
} // namespace InstallApp
} // namespace GoogleStorage

namespace BackBlaze {
ZUN_TEXT(AccountId, QStringLiteral("AccountId"));
ZUN_TEXT(ApplicationKey, QStringLiteral("ApplicationKey")); // protected
ZUN_TEXT(ContainerId, QStringLiteral("ContainerId"));
} // namespace BackBlaze

namespace OpenStack {
ZUN_TEXT(UserName, QStringLiteral("UserName"));
ZUN_TEXT(ApiKey, QStringLiteral("ApiKey")); // protected
ZUN_TEXT(AuthType, QStringLiteral("AuthType"));
inline constexpr int AuthTypeV1Value = 1;
ZUN_TEXT(UseInternalUrl, QStringLiteral("UseInternalUrl"));
namespace Keystore {
ZUN_TEXT(Region, QStringLiteral("Region"));
namespace V2 {
inline constexpr int AuthValue = 2;
ZUN_TEXT(TenantName, QStringLiteral("TenantName"));
ZUN_TEXT(TenantId, QStringLiteral("TenantId"));
} // namespace V2
namespace V3 {
inline constexpr int AuthValue = 3;
ZUN_TEXT(DomainName, QStringLiteral("DomainName"));
ZUN_TEXT(DomainId, QStringLiteral("DomainId"));
namespace UseScope {
ZUN_TEXT(Key, QStringLiteral("UseScope"));
ZUN_TEXT(ProjectName, QStringLiteral("ProjectName"));
ZUN_TEXT(ProjectId, QStringLiteral("ProjectId"));
} // namespace UseScope
} // namespace V3
} // namespace Keystore
} // namespace OpenStack

} // namespace Cloud

namespace FileSystem {
ZUN_TEXT(Path, QStringLiteral("Path"));
} // namespace FileSystem

// SFTP servers. The proxy flag is stored as "UseProy"; "UseProxy" is the cloud library's spelling.
namespace Network {
ZUN_TEXT(Address, QStringLiteral("Address"));
ZUN_TEXT(Port, QStringLiteral("Port"));
ZUN_TEXT(KeepAlive, QStringLiteral("KeepAlive"));
ZUN_TEXT(UseProxy, QStringLiteral("UseProy"));
namespace Ftp {
ZUN_TEXT(Path, QStringLiteral("Path"));
ZUN_TEXT(User, QStringLiteral("User"));
ZUN_TEXT(Password, QStringLiteral("Password")); // protected
namespace Sftp {
ZUN_TEXT(PrivateKey, QStringLiteral("PrivateKey")); // protected
} // namespace Sftp
} // namespace Ftp
} // namespace Network

// Records of the managed service; the programs read only FolderPath.
namespace Tav {
ZUN_TEXT(AccountId, QStringLiteral("AccountId"));
ZUN_TEXT(SpaceLimit, QStringLiteral("SpaceLimit"));
ZUN_TEXT(FolderPath, QStringLiteral("FolderPath"));
ZUN_TEXT(EndpointHttp, QStringLiteral("EndpointHttp"));
ZUN_TEXT(EndpointHttps, QStringLiteral("EndpointHttps"));
namespace AmazonS3::GlacierRestoreType {
ZUN_TEXT(Key, QStringLiteral("GlacierRestoreType"));
namespace Value {
inline constexpr int NoRestore = 0;
inline constexpr int Expedited = 1;
inline constexpr int Standard = 2;
inline constexpr int Bulk = 3;
} // namespace Value
} // namespace AmazonS3::GlacierRestoreType
namespace AmazonS3Like {
ZUN_TEXT(Signature, QStringLiteral("Signature"));
namespace SignatureValue {
inline constexpr int V2 = 2;
inline constexpr int V4 = 4;
} // namespace SignatureValue
} // namespace AmazonS3Like
namespace BackBlaze {
ZUN_TEXT(ContainerId, QStringLiteral("ContainerId"));
} // namespace BackBlaze
namespace AdditionalSettings {
ZUN_TEXT(Key, QStringLiteral("AdditionalSettings"));
ZUN_TEXT(IgnoreCertificate, QStringLiteral("IgnoreCertificate"));
namespace AzureBlob {
ZUN_TEXT(AccountType, QStringLiteral("AzureAccountType"));
} // namespace AzureBlob
namespace LimitType {
ZUN_TEXT(Key, QStringLiteral("LimitType"));
namespace Value {
ZUN_TEXT(Destination, QStringLiteral("Destination"));
ZUN_TEXT(Company, QStringLiteral("Company"));
} // namespace Value
} // namespace LimitType
} // namespace AdditionalSettings
// A copy of Network::KeepAlive, defined after it so that it is initialised after it.
namespace Ftp {
ZUN_TEXT(KeepAlive, Network::KeepAlive);
} // namespace Ftp
} // namespace Tav

} // namespace ZUN::Info::StorageAccountConfigFormat
