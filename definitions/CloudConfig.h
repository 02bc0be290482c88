#pragma once

#include <QString>

// Keys of the configuration map that the cloud library's operations take (checking an account,
// listing its containers or folders). Secrets go into this map in plain. These are the library's
// spellings ("UseProxy", "Username"); the stored account parameters spell some of them differently,
// see ZUN::Info::StorageAccountConfigFormat.
namespace KOR::Cloud {

namespace Config {

// Type takes the storage type's name as KOR::Cloud::TypeName gives it.
inline const QString Type = QStringLiteral("CloudType");
inline const QString Id = QStringLiteral("CloudId");

namespace AmazonS3Like {
inline const QString AccessKey = QStringLiteral("AccessKey");
inline const QString SecretKey = QStringLiteral("SecretKey");
inline const QString Region = QStringLiteral("Region");
inline const QString SecurityToken = QStringLiteral("SecurityToken");
namespace Signature {
inline const QString Key = QStringLiteral("Signature");
namespace Value {
inline const QString V2 = QStringLiteral("V2");
inline const QString V4 = QStringLiteral("V4");
} // namespace Value
} // namespace Signature
} // namespace AmazonS3Like

namespace AzureBlob {
inline const QString Username = QStringLiteral("Username");
inline const QString Password = QStringLiteral("Password");
namespace AccountTypes {
inline const QString Key = QStringLiteral("Type");
namespace Value {
inline const QString Public = QStringLiteral("Public");
inline const QString Germany = QStringLiteral("Germany");
inline const QString China = QStringLiteral("China");
inline const QString Government = QStringLiteral("Government");
inline const QString AzureStack = QStringLiteral("AzureStack");
} // namespace Value
} // namespace AccountTypes
namespace StorageClass {
inline const QString Key = QStringLiteral("StorageClass");
namespace Value {
inline const QString Default = QStringLiteral("Default");
inline const QString Hot = QStringLiteral("Hot");
inline const QString Cool = QStringLiteral("Cool");
inline const QString Archive = QStringLiteral("Archive");
} // namespace Value
} // namespace StorageClass
} // namespace AzureBlob

// AuthType takes one of the three Key integers; the map holds only the keys of that way of
// signing in.
namespace GoogleStorage {
inline const QString AuthType = QStringLiteral("AuthType");
namespace Auth_AccessAndSecretKey {
inline constexpr int Key = 0;
inline const QString AccessKey = QStringLiteral("AccessKey");
inline const QString SecretKey = QStringLiteral("SecretKey");
} // namespace Auth_AccessAndSecretKey
namespace Auth_ServiceAccount {
inline constexpr int Key = 1;
inline const QString ServiceAccount = QStringLiteral("ServiceAccount");
inline const QString ProjectId = QStringLiteral("ProjectId");
inline const QString PrivateKey = QStringLiteral("PrivateKey");
} // namespace Auth_ServiceAccount
namespace Auth_InstalledApplication {
inline constexpr int Key = 2;
inline const QString ProjectId = QStringLiteral("ProjectId");
inline const QString InitCode = QStringLiteral("InitCode");
inline const QString RefreshToken = QStringLiteral("RefreshToken");
} // namespace Auth_InstalledApplication
} // namespace GoogleStorage

namespace BackBlaze {
inline const QString AccountId = QStringLiteral("AccountId");
inline const QString ApplicationKey = QStringLiteral("ApplicationKey");
inline const QString TestMode = QStringLiteral("TestMode");
} // namespace BackBlaze

// AuthType takes 1 (no Keystone: the storage's own version 1 sign-in), 2 or 3 (the Keystone
// version). A Keystone version 2 sign-in names a tenant by name or id, version 3 the user's domain
// and, with UseScope, a project; the name wins when both are given.
namespace OpenStack {
inline const QString Username = QStringLiteral("Username");
inline const QString ApiKey = QStringLiteral("ApiKey");
inline const QString UseInternalUrl = QStringLiteral("UseInternalUrl");
inline const QString AuthType = QStringLiteral("AuthType");
namespace Auth_Keystore_V2 {
inline const QString TenantName = QStringLiteral("TenantName");
inline const QString TenantId = QStringLiteral("TenantId");
inline const QString Region = QStringLiteral("Region");
} // namespace Auth_Keystore_V2
namespace Auth_Keystore_V3 {
inline const QString Region = QStringLiteral("Region");
inline const QString DomainName = QStringLiteral("DomainName");
inline const QString DomainId = QStringLiteral("DomainId");
namespace UseScope {
inline const QString Key = QStringLiteral("UseScope");
inline const QString ProjectName = QStringLiteral("ProjectName");
inline const QString ProjectId = QStringLiteral("ProjectId");
} // namespace UseScope
} // namespace Auth_Keystore_V3
} // namespace OpenStack

namespace Network {
inline const QString Address = QStringLiteral("Address");
inline const QString Port = QStringLiteral("Port");
inline const QString KeepAlive = QStringLiteral("KeepAlive");
inline const QString UseProxy = QStringLiteral("UseProxy");
namespace Sftp {
inline const QString Path = QStringLiteral("Path");
inline const QString User = QStringLiteral("User");
inline const QString Password = QStringLiteral("Password");
inline const QString PrivateKey = QStringLiteral("PrivateKey");
} // namespace Sftp
} // namespace Network

} // namespace Config

namespace OperationConfig {
inline const QString ContainerName = QStringLiteral("ContainerName");
inline const QString ChunkSize = QStringLiteral("ChunkSize");
} // namespace OperationConfig

namespace Api::Config::Http {
inline const QString UseSsl = QStringLiteral("UseSsl");
inline const QString Endpoint = QStringLiteral("Endpoint");
} // namespace Api::Config::Http

// Names by which the library's operations identify themselves (IOperation::type()).
namespace OperationType {
inline const QString CheckConfig = QStringLiteral("CheckConfig");
inline const QString Upload = QStringLiteral("Upload");
inline const QString UploadEmptyFolder = QStringLiteral("UploadEmptyFolder");
inline const QString UploadMultipart = QStringLiteral("UploadMultipart");
inline const QString UploadAuto = QStringLiteral("UploadAuto");
inline const QString Download2Stream = QStringLiteral("Download2Stream");
inline const QString DownloadBlob = QStringLiteral("DownloadBlob");
inline const QString DownloadBlob2Stream = QStringLiteral("DownloadBlob2Stream");
inline const QString DownloadAuto2Stream = QStringLiteral("DownloadAuto2Stream");
inline const QString ListContainers = QStringLiteral("ListContainers");
inline const QString Listing = QStringLiteral("Listing");
inline const QString CreateContainer = QStringLiteral("CreateContainer");
inline const QString DeleteOnce = QStringLiteral("DeleteOnce");
inline const QString MultipleDelete = QStringLiteral("MultipleDelete");
namespace Archive {
inline const QString PrepareForDownload = QStringLiteral("ArchivePrepareForDownload");
inline const QString CheckReadyForDownload = QStringLiteral("ArchiveCheckReadyForDownload");
inline const QString FinalizeDownloaded = QStringLiteral("ArchiveFinalizeDownloaded");
} // namespace Archive
inline const QString StreamTransformation = QStringLiteral("StreamTransformation");
namespace Amazon {
inline const QString LoadLifecyclePolicy = QStringLiteral("Amazon_LoadLifecyclePolicy");
inline const QString SaveLifecyclePolicy = QStringLiteral("Amazon_SaveLifecyclePolicy");
inline const QString DeleteLifecyclePolicy = QStringLiteral("Amazon_DeleteLifecyclePolicy");
} // namespace Amazon
inline const QString SignUrl = QStringLiteral("SignUrl");
} // namespace OperationType

} // namespace KOR::Cloud
