#pragma once

#include "definitions/TextConstant.h"

// Keys of the configuration map that the cloud library's operations take (checking an account,
// listing its containers or folders). Secrets go into this map in plain. These are the library's
// spellings ("UseProxy", "Username"); the stored account parameters spell some of them differently,
// see ZUN::Info::StorageAccountConfigFormat.
namespace KOR::Cloud {

namespace Config {

// Type takes the storage type's name as KOR::Cloud::TypeName gives it.
ZUN_TEXT(Type, QStringLiteral("CloudType"));
ZUN_TEXT(Id, QStringLiteral("CloudId"));

namespace AmazonS3Like {
ZUN_TEXT(AccessKey, QStringLiteral("AccessKey"));
ZUN_TEXT(SecretKey, QStringLiteral("SecretKey"));
ZUN_TEXT(Region, QStringLiteral("Region"));
ZUN_TEXT(SecurityToken, QStringLiteral("SecurityToken"));
namespace Signature {
ZUN_TEXT(Key, QStringLiteral("Signature"));
namespace Value {
ZUN_TEXT(V2, QStringLiteral("V2"));
ZUN_TEXT(V4, QStringLiteral("V4"));
} // namespace Value
} // namespace Signature
} // namespace AmazonS3Like

namespace AzureBlob {
ZUN_TEXT(Username, QStringLiteral("Username"));
ZUN_TEXT(Password, QStringLiteral("Password"));
namespace AccountTypes {
ZUN_TEXT(Key, QStringLiteral("Type"));
namespace Value {
ZUN_TEXT(Public, QStringLiteral("Public"));
ZUN_TEXT(Germany, QStringLiteral("Germany"));
ZUN_TEXT(China, QStringLiteral("China"));
ZUN_TEXT(Government, QStringLiteral("Government"));
ZUN_TEXT(AzureStack, QStringLiteral("AzureStack"));
} // namespace Value
} // namespace AccountTypes
namespace StorageClass {
ZUN_TEXT(Key, QStringLiteral("StorageClass"));
namespace Value {
ZUN_TEXT(Default, QStringLiteral("Default"));
ZUN_TEXT(Hot, QStringLiteral("Hot"));
ZUN_TEXT(Cool, QStringLiteral("Cool"));
ZUN_TEXT(Archive, QStringLiteral("Archive"));
} // namespace Value
} // namespace StorageClass
} // namespace AzureBlob

// AuthType takes one of the three Key integers; the map holds only the keys of that way of
// signing in.
namespace GoogleStorage {
ZUN_TEXT(AuthType, QStringLiteral("AuthType"));
namespace Auth_AccessAndSecretKey {
inline constexpr int Key = 0;
ZUN_TEXT(AccessKey, QStringLiteral("AccessKey"));
ZUN_TEXT(SecretKey, QStringLiteral("SecretKey"));
} // namespace Auth_AccessAndSecretKey
namespace Auth_ServiceAccount {
inline constexpr int Key = 1;
ZUN_TEXT(ServiceAccount, QStringLiteral("ServiceAccount"));
ZUN_TEXT(ProjectId, QStringLiteral("ProjectId"));
ZUN_TEXT(PrivateKey, QStringLiteral("PrivateKey"));
} // namespace Auth_ServiceAccount
namespace Auth_InstalledApplication {
inline constexpr int Key = 2;
ZUN_TEXT(ProjectId, QStringLiteral("ProjectId"));
ZUN_TEXT(InitCode, QStringLiteral("InitCode"));
ZUN_TEXT(RefreshToken, QStringLiteral("RefreshToken"));
} // namespace Auth_InstalledApplication
} // namespace GoogleStorage

namespace BackBlaze {
ZUN_TEXT(AccountId, QStringLiteral("AccountId"));
ZUN_TEXT(ApplicationKey, QStringLiteral("ApplicationKey"));
ZUN_TEXT(TestMode, QStringLiteral("TestMode"));
} // namespace BackBlaze

// AuthType takes 1 (no Keystone: the storage's own version 1 sign-in), 2 or 3 (the Keystone
// version). A Keystone version 2 sign-in names a tenant by name or id, version 3 the user's domain
// and, with UseScope, a project; the name wins when both are given.
namespace OpenStack {
ZUN_TEXT(Username, QStringLiteral("Username"));
ZUN_TEXT(ApiKey, QStringLiteral("ApiKey"));
ZUN_TEXT(UseInternalUrl, QStringLiteral("UseInternalUrl"));
ZUN_TEXT(AuthType, QStringLiteral("AuthType"));
namespace Auth_Keystore_V2 {
ZUN_TEXT(TenantName, QStringLiteral("TenantName"));
ZUN_TEXT(TenantId, QStringLiteral("TenantId"));
ZUN_TEXT(Region, QStringLiteral("Region"));
} // namespace Auth_Keystore_V2
namespace Auth_Keystore_V3 {
ZUN_TEXT(Region, QStringLiteral("Region"));
ZUN_TEXT(DomainName, QStringLiteral("DomainName"));
ZUN_TEXT(DomainId, QStringLiteral("DomainId"));
namespace UseScope {
ZUN_TEXT(Key, QStringLiteral("UseScope"));
ZUN_TEXT(ProjectName, QStringLiteral("ProjectName"));
ZUN_TEXT(ProjectId, QStringLiteral("ProjectId"));
} // namespace UseScope
} // namespace Auth_Keystore_V3
} // namespace OpenStack

namespace Network {
ZUN_TEXT(Address, QStringLiteral("Address"));
ZUN_TEXT(Port, QStringLiteral("Port"));
ZUN_TEXT(KeepAlive, QStringLiteral("KeepAlive"));
ZUN_TEXT(UseProxy, QStringLiteral("UseProxy"));
namespace Sftp {
ZUN_TEXT(Path, QStringLiteral("Path"));
ZUN_TEXT(User, QStringLiteral("User"));
ZUN_TEXT(Password, QStringLiteral("Password"));
ZUN_TEXT(PrivateKey, QStringLiteral("PrivateKey"));
} // namespace Sftp
} // namespace Network

} // namespace Config

namespace OperationConfig {
ZUN_TEXT(ContainerName, QStringLiteral("ContainerName"));
ZUN_TEXT(ChunkSize, QStringLiteral("ChunkSize"));
} // namespace OperationConfig

namespace Api::Config::Http {
ZUN_TEXT(UseSsl, QStringLiteral("UseSsl"));
ZUN_TEXT(Endpoint, QStringLiteral("Endpoint"));
} // namespace Api::Config::Http

// Names by which the library's operations identify themselves (IOperation::type()).
namespace OperationType {
ZUN_TEXT(CheckConfig, QStringLiteral("CheckConfig"));
ZUN_TEXT(Upload, QStringLiteral("Upload"));
ZUN_TEXT(UploadEmptyFolder, QStringLiteral("UploadEmptyFolder"));
ZUN_TEXT(UploadMultipart, QStringLiteral("UploadMultipart"));
ZUN_TEXT(UploadAuto, QStringLiteral("UploadAuto"));
ZUN_TEXT(Download2Stream, QStringLiteral("Download2Stream"));
ZUN_TEXT(DownloadBlob, QStringLiteral("DownloadBlob"));
ZUN_TEXT(DownloadBlob2Stream, QStringLiteral("DownloadBlob2Stream"));
ZUN_TEXT(DownloadAuto2Stream, QStringLiteral("DownloadAuto2Stream"));
ZUN_TEXT(ListContainers, QStringLiteral("ListContainers"));
ZUN_TEXT(Listing, QStringLiteral("Listing"));
ZUN_TEXT(CreateContainer, QStringLiteral("CreateContainer"));
ZUN_TEXT(DeleteOnce, QStringLiteral("DeleteOnce"));
ZUN_TEXT(MultipleDelete, QStringLiteral("MultipleDelete"));
namespace Archive {
ZUN_TEXT(PrepareForDownload, QStringLiteral("ArchivePrepareForDownload"));
ZUN_TEXT(CheckReadyForDownload, QStringLiteral("ArchiveCheckReadyForDownload"));
ZUN_TEXT(FinalizeDownloaded, QStringLiteral("ArchiveFinalizeDownloaded"));
} // namespace Archive
ZUN_TEXT(StreamTransformation, QStringLiteral("StreamTransformation"));
namespace Amazon {
ZUN_TEXT(LoadLifecyclePolicy, QStringLiteral("Amazon_LoadLifecyclePolicy"));
ZUN_TEXT(SaveLifecyclePolicy, QStringLiteral("Amazon_SaveLifecyclePolicy"));
ZUN_TEXT(DeleteLifecyclePolicy, QStringLiteral("Amazon_DeleteLifecyclePolicy"));
} // namespace Amazon
ZUN_TEXT(SignUrl, QStringLiteral("SignUrl"));
} // namespace OperationType

} // namespace KOR::Cloud
