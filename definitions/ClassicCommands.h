#pragma once

#include <QString>

// Vocabulary of the classic, named protocol with the backup service. A command's Name is what the
// command factory takes; Request keys go inside the request's "params" object, Reply keys inside
// the reply's "data" object. Letter case is part of each key: commands do not agree on "id"/"ID".
namespace ZUN::Common::Communication::Commands::Format {

// Envelope of every classic request and reply. Programs use Params and Data; the communication
// manager owns the rest.
namespace Header {
inline const QString Command = QStringLiteral("command");
inline const QString Id = QStringLiteral("id");
inline const QString SessionId = QStringLiteral("session_id");
namespace ConnectionType {
inline const QString key = QStringLiteral("connection_type");
} // namespace ConnectionType
inline const QString AgentType = QStringLiteral("agent_type");
namespace Type {
inline const QString Key = QStringLiteral("type");
inline const QString Request = QStringLiteral("request");
inline const QString Reply = QStringLiteral("reply");
} // namespace Type
inline const QString Params = QStringLiteral("params");
inline const QString Data = QStringLiteral("data");
namespace Status {
inline const QString Key = QStringLiteral("status");
namespace Value {
inline const QString Success = QStringLiteral("success");
inline const QString Error = QStringLiteral("error");
} // namespace Value
inline const QString ErrorString = QStringLiteral("error_string");
} // namespace Status
} // namespace Header

// Storage accounts and their repositories.
namespace Storage {

namespace GetConnection {
inline const QString Name = QStringLiteral("StorageGetConnection");
namespace Request {
inline const QString Profile = QStringLiteral("profile");
} // namespace Request
// Reply::Key holds the account objects; the other Reply keys are the fields of one account object.
namespace Reply {
inline const QString Key = QStringLiteral("storageConnection");
inline const QString DisplayName = QStringLiteral("DisplayName");
inline const QString ID = QStringLiteral("ID");
inline const QString Type = QStringLiteral("Type");
inline const QString Prefix = QStringLiteral("Prefix");
inline const QString SpaceUsed = QStringLiteral("SpaceUsed");
inline const QString DetailParams = QStringLiteral("DetailParams");
inline const QString SyncStatus = QStringLiteral("SyncStatus");
inline const QString Path = QStringLiteral("Path");
namespace PrefixArray {
inline const QString Key = QStringLiteral("PrefixArray");
} // namespace PrefixArray
inline const QString SpaceLimit = QStringLiteral("SpaceLimit");
namespace Details {
inline const QString Path = QStringLiteral("Path");
} // namespace Details
inline const QString NeedRetry = QStringLiteral("NeedRetry");
} // namespace Reply
} // namespace GetConnection

namespace GetConnectionById {
inline const QString Name = QStringLiteral("StorageGetConnectionById");
namespace Request {
inline const QString Profile = QStringLiteral("profile");
inline const QString ID = QStringLiteral("ID");
} // namespace Request
namespace Reply {
inline const QString Key = QStringLiteral("storageConnection");
inline const QString NeedRetry = QStringLiteral("NeedRetry");
} // namespace Reply
} // namespace GetConnectionById

// The account's own settings travel under Request::Params, a "params" inside the request's "params".
namespace SaveStorage {
inline const QString Name = QStringLiteral("SaveStorage");
namespace Request {
inline const QString Profile = QStringLiteral("profile");
inline const QString ID = QStringLiteral("ID");
inline const QString DisplayName = QStringLiteral("displayName");
inline const QString Prefix = QStringLiteral("prefix");
inline const QString Params = QStringLiteral("params");
inline const QString Type = QStringLiteral("type");
} // namespace Request
namespace Reply {
inline const QString Key = QStringLiteral("SaveStorage");
namespace Value {
inline const QString Success = QStringLiteral("success");
inline const QString Error = QStringLiteral("error");
} // namespace Value
} // namespace Reply
} // namespace SaveStorage

namespace DeleteFileSystem {
inline const QString Name = QStringLiteral("StorageDeleteFileSystem");
namespace Request {
inline const QString ID = QStringLiteral("ID");
inline const QString Profile = QStringLiteral("profile");
} // namespace Request
namespace Reply {
inline const QString Key = QStringLiteral("storageDeleteFileSystem");
namespace Value {
inline const QString Success = QStringLiteral("success");
inline const QString Error = QStringLiteral("error");
} // namespace Value
} // namespace Reply
} // namespace DeleteFileSystem

namespace SynchronizeRepository {
inline const QString Name = QStringLiteral("SynchronizeRepository");
namespace Request {
inline const QString Id = QStringLiteral("id");
} // namespace Request
} // namespace SynchronizeRepository

namespace GetDestinationInfo {
inline const QString Name = QStringLiteral("GetStorageDestinationInfo");
namespace Request {
inline const QString Profile = QStringLiteral("profile");
} // namespace Request
namespace Reply {
inline const QString Key = QStringLiteral("storageGetDestinationInfo");
inline const QString BackupPrefix = QStringLiteral("BackupPrefix");
inline const QString UseSSL = QStringLiteral("UseSSL");
inline const QString Id = QStringLiteral("DestinationId");
} // namespace Reply
} // namespace GetDestinationInfo

namespace EditAccount {
inline const QString Name = QStringLiteral("StorageEditAccount");
namespace Request {
inline const QString Profile = QStringLiteral("profiles");
inline const QString DestinationList = QStringLiteral("destinationList");
inline const QString Login = QStringLiteral("login");
inline const QString Pass = QStringLiteral("pass");
inline const QString UpdateAdvancedSettings = QStringLiteral("updateAdvancedSettings");
} // namespace Request
namespace Reply {
inline const QString Key = QStringLiteral("storageEditAccount");
} // namespace Reply
} // namespace EditAccount

namespace GetTavDestinationPrefixes {
inline const QString Name = QStringLiteral("GetTavDestinationPrefixes");
namespace Request {
inline const QString Id = QStringLiteral("id");
} // namespace Request
namespace Reply {
inline const QString Prefixes = QStringLiteral("prefixes");
} // namespace Reply
} // namespace GetTavDestinationPrefixes

namespace SynchronizeRepositoryCancel {
inline const QString Name = QStringLiteral("SynchronizeRepositoryCancel");
namespace Request {
inline const QString Id = QStringLiteral("id");
} // namespace Request
} // namespace SynchronizeRepositoryCancel

namespace GetSynchronizeRepositoryList {
inline const QString Name = QStringLiteral("GetSynchronizeRepositoryList");
namespace Reply {
inline const QString Key = QStringLiteral("Key");
} // namespace Reply
} // namespace GetSynchronizeRepositoryList

namespace RemoveFiles {
inline const QString Name = QStringLiteral("RemoveFiles");
namespace Request {
inline const QString StorageId = QStringLiteral("StorageId");
inline const QString CommandId = QStringLiteral("CommandId");
inline const QString Items = QStringLiteral("Items");
} // namespace Request
} // namespace RemoveFiles

namespace RemoveFilesCancel {
inline const QString Name = QStringLiteral("RemoveFilesCancel");
namespace Request {
inline const QString StorageId = QStringLiteral("StorageId");
inline const QString CommandId = QStringLiteral("CommandId");
} // namespace Request
} // namespace RemoveFilesCancel

namespace TavDataDeletingInfo {
inline const QString Name = QStringLiteral("TavDataDeletingInfo");
namespace Request {
inline const QString PlanId = QStringLiteral("PlanId");
} // namespace Request
namespace Reply {
namespace Status {
inline const QString Key = QStringLiteral("status");
namespace Value {
inline const QString Success = QStringLiteral("Success");
inline const QString CheckLater = QStringLiteral("CheckLater");
} // namespace Value
} // namespace Status
inline const QString Started = QStringLiteral("Started");
inline const QString Finished = QStringLiteral("Finished");
} // namespace Reply
} // namespace TavDataDeletingInfo

namespace DataType {
namespace BackupDestination {
inline const QString AccountId = QStringLiteral("AccountId");
inline const QString BackupPrefix = QStringLiteral("BackupPrefix");
inline const QString Bucket = QStringLiteral("Bucket");
inline const QString Id = QStringLiteral("DestinationId");
inline const QString UseSsl = QStringLiteral("UseSsl");
} // namespace BackupDestination
} // namespace DataType

} // namespace Storage

// Backup and restore plans.
namespace Plan {

namespace GetList {
inline const QString Name = QStringLiteral("PlanGetList");
namespace Request {
inline const QString Profile = QStringLiteral("profile");
} // namespace Request
namespace Reply {
inline const QString Key = QStringLiteral("planList");
} // namespace Reply
} // namespace GetList

namespace Update {
inline const QString Name = QStringLiteral("CommonPlanEdit");
namespace Request {
inline const QString Profile = QStringLiteral("profile");
inline const QString XML = QStringLiteral("planXML");
inline const QString ID = QStringLiteral("ID");
} // namespace Request
namespace Reply {
namespace Value {
inline const QString Success = QStringLiteral("success");
inline const QString Error = QStringLiteral("error");
} // namespace Value
} // namespace Reply
} // namespace Update

namespace ExecuteStart {
inline const QString Name = QStringLiteral("PlanExecuteStart");
namespace Request {
inline const QString ID = QStringLiteral("ID");
inline const QString Profile = QStringLiteral("profile");
inline const QString ForceFull = QStringLiteral("force_full");
} // namespace Request
namespace Reply {
namespace Value {
inline const QString Success = QStringLiteral("success");
inline const QString Error = QStringLiteral("error");
} // namespace Value
} // namespace Reply
} // namespace ExecuteStart

namespace ExecuteStop {
inline const QString Name = QStringLiteral("PlanExecuteStop");
namespace Request {
inline const QString ID = QStringLiteral("ID");
inline const QString Profile = QStringLiteral("profile");
} // namespace Request
namespace Reply {
namespace Value {
inline const QString Success = QStringLiteral("success");
inline const QString Error = QStringLiteral("error");
} // namespace Value
} // namespace Reply
} // namespace ExecuteStop

namespace Remove {
inline const QString Name = QStringLiteral("PlanRemove");
namespace Request {
inline const QString ID = QStringLiteral("ID");
inline const QString Profile = QStringLiteral("profile");
} // namespace Request
namespace Reply {
namespace Value {
inline const QString Success = QStringLiteral("success");
inline const QString Error = QStringLiteral("error");
} // namespace Value
} // namespace Reply
} // namespace Remove

// Reply::List holds objects with a text entry "share" each.
namespace GetUsedShare {
inline const QString Name = QStringLiteral("GetUsedShare");
namespace Reply {
inline const QString List = QStringLiteral("list");
} // namespace Reply
} // namespace GetUsedShare

namespace GetXML {
inline const QString Name = QStringLiteral("PlanGetXML");
namespace Request {
inline const QString ID = QStringLiteral("ID");
inline const QString Profile = QStringLiteral("profile");
} // namespace Request
namespace Reply {
inline const QString Key = QStringLiteral("planXML");
} // namespace Reply
} // namespace GetXML

namespace GetPlansXML {
inline const QString Name = QStringLiteral("GetPlansXML");
namespace Request {
inline const QString Profile = QStringLiteral("profile");
} // namespace Request
} // namespace GetPlansXML

namespace GetInfo {
inline const QString Name = QStringLiteral("PlanGetInfo");
namespace Request {
inline const QString Id = QStringLiteral("id");
inline const QString Profile = QStringLiteral("profile");
} // namespace Request
namespace Reply {
inline const QString Key = QStringLiteral("planInfo");
} // namespace Reply
} // namespace GetInfo

namespace DataType {
// Fields of one plan-information object.
namespace Info {
inline const QString ID = QStringLiteral("ID");
inline const QString Name = QStringLiteral("Name");
inline const QString Type = QStringLiteral("Type");
inline const QString SubType = QStringLiteral("SubType");
inline const QString Status = QStringLiteral("Status");
inline const QString LastRunStatus = QStringLiteral("LastRunStatus");
inline const QString LastRunTime = QStringLiteral("LastRunTime");
inline const QString StorageId = QStringLiteral("StorageId");
inline const QString Schedule = QStringLiteral("Schedule");
inline const QString LastRunMessage = QStringLiteral("LastRunMessage");
inline const QString NextRun = QStringLiteral("NextRun");
inline const QString NextRunFull = QStringLiteral("NextRunFull");
inline const QString NextRunReal = QStringLiteral("NextRunReal");
inline const QString LastUploadedCount = QStringLiteral("LastUploadedCount");
inline const QString LastDuration = QStringLiteral("LastDuration");
inline const QString LastFailedCount = QStringLiteral("LastFailedCount");
inline const QString LastUploadedSize = QStringLiteral("LastUploadedSize");
inline const QString LastFileCount = QStringLiteral("LastFileCount");
inline const QString LastFileSize = QStringLiteral("LastFileSize");
inline const QString ForceFullSupported = QStringLiteral("ForceFullSupported");
inline const QString FullSchedule = QStringLiteral("FullSchedule");
inline const QString ProgressSteps = QStringLiteral("ProgressSteps");
} // namespace Info
} // namespace DataType

} // namespace Plan

// Configuration, the trusted-certificate store and service-wide requests.
namespace System {

// An empty Reply::Error text means the export succeeded.
namespace ExportConfiguration {
inline const QString Name = QStringLiteral("ExportConfiguration");
namespace Request {
inline const QString Profile = QStringLiteral("profile");
inline const QString Path = QStringLiteral("path");
inline const QString RemovePasswords = QStringLiteral("removePasswords");
inline const QString ExcludedPlans = QStringLiteral("excludedPlans");
} // namespace Request
namespace Reply {
inline const QString Error = QStringLiteral("error");
inline const QString File = QStringLiteral("file");
} // namespace Reply
} // namespace ExportConfiguration

// Reply::Result::Key is 0 (failed, Message says why), 1 (counters valid, Message is an error) or
// 2 (counters valid, succeeded).
namespace ImportConfiguration {
inline const QString Name = QStringLiteral("ImportConfiguration");
namespace Request {
inline const QString Profile = QStringLiteral("profile");
inline const QString FilePath = QStringLiteral("filePath");
inline const QString ReplaceBackupPrefix = QStringLiteral("replaceBackupPrefix");
} // namespace Request
namespace Reply {
namespace Result {
inline const QString Key = QStringLiteral("result");
inline const QString Message = QStringLiteral("message");
} // namespace Result
inline const QString SettingsSize = QStringLiteral("settingsSize");
inline const QString SettingsFailed = QStringLiteral("settingsFailed");
inline const QString StorageSize = QStringLiteral("storageSize");
inline const QString StorageFailed = QStringLiteral("storageFailed");
inline const QString PlanSize = QStringLiteral("planSize");
inline const QString PlanFailed = QStringLiteral("planFailed");
inline const QString SettingsError = QStringLiteral("settingsError");
inline const QString StorageError = QStringLiteral("storageError");
inline const QString PlanError = QStringLiteral("planError");
} // namespace Reply
} // namespace ImportConfiguration

namespace ReadFromSslStorage {
inline const QString Name = QStringLiteral("ReadFromSslStorage");
namespace Reply {
inline const QString Certificates = QStringLiteral("certificates");
} // namespace Reply
} // namespace ReadFromSslStorage

namespace AppendToSslStorage {
inline const QString Name = QStringLiteral("AppendToSslStorage");
namespace Request {
inline const QString Pem = QStringLiteral("pem");
} // namespace Request
namespace Reply {
inline const QString Success = QStringLiteral("success");
} // namespace Reply
} // namespace AppendToSslStorage

namespace GetPeerSslCertificate {
inline const QString Name = QStringLiteral("GetPeerSslCertificate");
namespace Request {
inline const QString EndPoint = QStringLiteral("endpoint");
} // namespace Request
namespace Reply {
inline const QString Pem = QStringLiteral("pem");
inline const QString Success = QStringLiteral("success");
} // namespace Reply
} // namespace GetPeerSslCertificate

namespace UninstallNotification {
inline const QString Name = QStringLiteral("UninstallNotification");
} // namespace UninstallNotification

namespace ChangeCommonMode {
inline const QString Name = QStringLiteral("ChangeCommonMode");
namespace Request {
inline const QString Profile = QStringLiteral("profile");
inline const QString CommonMode = QStringLiteral("commonMode");
} // namespace Request
} // namespace ChangeCommonMode

namespace ForceUpdate {
inline const QString Name = QStringLiteral("ForceUpdate");
namespace Request {
inline const QString NewBuildUrl = QStringLiteral("newBuildUrl");
} // namespace Request
} // namespace ForceUpdate

namespace UninstallClient {
inline const QString Name = QStringLiteral("UninstallClient");
namespace Request {
inline const QString Profile = QStringLiteral("profile");
} // namespace Request
} // namespace UninstallClient

namespace SendDiagnosticLog {
inline const QString Name = QStringLiteral("SendDiagnosticLog");
namespace Request {
inline const QString Profile = QStringLiteral("profile");
inline const QString Email = QStringLiteral("email");
inline const QString Message = QStringLiteral("message");
} // namespace Request
namespace Reply {
inline const QString Error = QStringLiteral("error");
} // namespace Reply
} // namespace SendDiagnosticLog

namespace GetAndApplyBackupConfiguration {
inline const QString Name = QStringLiteral("GetAndApplyBackupConfiguration");
namespace Request {
inline const QString Profile = QStringLiteral("profile");
} // namespace Request
namespace Reply {
inline const QString Error = QStringLiteral("error");
} // namespace Reply
} // namespace GetAndApplyBackupConfiguration

namespace GetAndApplyRemoteDeployConfigurations {
inline const QString Name = QStringLiteral("GetAndApplyRemoteDeployConfigurations");
namespace Request {
inline const QString Profile = QStringLiteral("profile");
} // namespace Request
namespace Reply {
inline const QString Success = QStringLiteral("success");
inline const QString Message = QStringLiteral("message");
} // namespace Reply
} // namespace GetAndApplyRemoteDeployConfigurations

namespace WriteToSslStorage {
inline const QString Name = QStringLiteral("WriteToSslStorage");
namespace Request {
inline const QString Certificates = QStringLiteral("pem");
} // namespace Request
namespace Reply {
inline const QString Success = QStringLiteral("success");
} // namespace Reply
} // namespace WriteToSslStorage

namespace RemoveFromSslStorage {
inline const QString Name = QStringLiteral("RemoveFromSslStorage");
namespace Request {
inline const QString Pems = QStringLiteral("pem");
} // namespace Request
namespace Reply {
inline const QString Success = QStringLiteral("success");
} // namespace Reply
} // namespace RemoveFromSslStorage

} // namespace System

} // namespace ZUN::Common::Communication::Commands::Format
