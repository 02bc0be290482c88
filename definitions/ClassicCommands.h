#pragma once

#include "definitions/AccountRecordKeys.h"
#include "definitions/PlanRecordKeys.h"
#include "definitions/TextConstant.h"

// Vocabulary of the classic, named protocol with the backup service. A command's Name is what the
// command factory takes; Request keys go inside the request's "params" object, Reply keys inside
// the reply's "data" object. Letter case is part of each key: commands do not agree on "id"/"ID".
namespace ZUN::Common::Communication::Commands::Format {

// Envelope of every classic request and reply. Programs use Params and Data; the communication
// manager owns the rest.
namespace Header {
ZUN_TEXT(Command, QStringLiteral("command"));
ZUN_TEXT(Id, QStringLiteral("id"));
ZUN_TEXT(SessionId, QStringLiteral("session_id"));
namespace ConnectionType {
ZUN_TEXT(key, QStringLiteral("connection_type"));
} // namespace ConnectionType
ZUN_TEXT(AgentType, QStringLiteral("agent_type"));
namespace Type {
ZUN_TEXT(Key, QStringLiteral("type"));
ZUN_TEXT(Request, QStringLiteral("request"));
ZUN_TEXT(Reply, QStringLiteral("reply"));
} // namespace Type
ZUN_TEXT(Params, QStringLiteral("params"));
ZUN_TEXT(Data, QStringLiteral("data"));
namespace Status {
ZUN_TEXT(Key, QStringLiteral("status"));
namespace Value {
ZUN_TEXT(Success, QStringLiteral("success"));
ZUN_TEXT(Error, QStringLiteral("error"));
} // namespace Value
ZUN_TEXT(ErrorString, QStringLiteral("error_string"));
} // namespace Status
} // namespace Header

// Storage accounts and their repositories.
namespace Storage {

namespace GetConnection {
ZUN_TEXT(Name, QStringLiteral("StorageGetConnection"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profile"));
} // namespace Request
// Reply::Key holds the account objects; the other Reply keys are the fields of one account object,
// the account's record with what the service adds to it.
namespace Reply {
ZUN_TEXT(Key, QStringLiteral("storageConnection"));
ZUN_TEXT(DisplayName, AccountRecordKey::DisplayName);
ZUN_TEXT(ID, AccountRecordKey::Id);
ZUN_TEXT(Type, AccountRecordKey::Type);
ZUN_TEXT(Prefix, AccountRecordKey::Prefix);
ZUN_TEXT(SpaceUsed, QStringLiteral("SpaceUsed"));
ZUN_TEXT(DetailParams, AccountRecordKey::DetailParams);
ZUN_TEXT(SyncStatus, QStringLiteral("SyncStatus"));
ZUN_TEXT(Path, QStringLiteral("Path"));
namespace PrefixArray {
ZUN_TEXT(Key, QStringLiteral("PrefixArray"));
} // namespace PrefixArray
ZUN_TEXT(SpaceLimit, QStringLiteral("SpaceLimit"));
namespace Details {
ZUN_TEXT(Path, QStringLiteral("Path"));
} // namespace Details
ZUN_TEXT(NeedRetry, QStringLiteral("NeedRetry"));
} // namespace Reply
} // namespace GetConnection

namespace GetConnectionById {
ZUN_TEXT(Name, QStringLiteral("StorageGetConnectionById"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profile"));
ZUN_TEXT(ID, QStringLiteral("ID"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Key, QStringLiteral("storageConnection"));
ZUN_TEXT(NeedRetry, QStringLiteral("NeedRetry"));
} // namespace Reply
} // namespace GetConnectionById

// The account's own settings travel under Request::Params, a "params" inside the request's "params".
namespace SaveStorage {
ZUN_TEXT(Name, QStringLiteral("SaveStorage"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profile"));
ZUN_TEXT(ID, QStringLiteral("ID"));
ZUN_TEXT(DisplayName, QStringLiteral("displayName"));
ZUN_TEXT(Prefix, QStringLiteral("prefix"));
ZUN_TEXT(Params, QStringLiteral("params"));
ZUN_TEXT(Type, QStringLiteral("type"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Key, QStringLiteral("SaveStorage"));
namespace Value {
ZUN_TEXT(Success, QStringLiteral("success"));
ZUN_TEXT(Error, QStringLiteral("error"));
} // namespace Value
} // namespace Reply
} // namespace SaveStorage

namespace DeleteFileSystem {
ZUN_TEXT(Name, QStringLiteral("StorageDeleteFileSystem"));
namespace Request {
ZUN_TEXT(ID, QStringLiteral("ID"));
ZUN_TEXT(Profile, QStringLiteral("profile"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Key, QStringLiteral("storageDeleteFileSystem"));
namespace Value {
ZUN_TEXT(Success, QStringLiteral("success"));
ZUN_TEXT(Error, QStringLiteral("error"));
} // namespace Value
} // namespace Reply
} // namespace DeleteFileSystem

namespace SynchronizeRepository {
ZUN_TEXT(Name, QStringLiteral("SynchronizeRepository"));
namespace Request {
ZUN_TEXT(Id, QStringLiteral("id"));
} // namespace Request
} // namespace SynchronizeRepository

namespace GetDestinationInfo {
ZUN_TEXT(Name, QStringLiteral("GetStorageDestinationInfo"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profile"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Key, QStringLiteral("storageGetDestinationInfo"));
ZUN_TEXT(BackupPrefix, QStringLiteral("BackupPrefix"));
ZUN_TEXT(UseSSL, QStringLiteral("UseSSL"));
ZUN_TEXT(Id, QStringLiteral("DestinationId"));
} // namespace Reply
} // namespace GetDestinationInfo

namespace EditAccount {
ZUN_TEXT(Name, QStringLiteral("StorageEditAccount"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profiles"));
ZUN_TEXT(DestinationList, QStringLiteral("destinationList"));
ZUN_TEXT(Login, QStringLiteral("login"));
ZUN_TEXT(Pass, QStringLiteral("pass"));
ZUN_TEXT(UpdateAdvancedSettings, QStringLiteral("updateAdvancedSettings"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Key, QStringLiteral("storageEditAccount"));
} // namespace Reply
} // namespace EditAccount

namespace GetTavDestinationPrefixes {
ZUN_TEXT(Name, QStringLiteral("GetTavDestinationPrefixes"));
namespace Request {
ZUN_TEXT(Id, QStringLiteral("id"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Prefixes, QStringLiteral("prefixes"));
} // namespace Reply
} // namespace GetTavDestinationPrefixes

namespace SynchronizeRepositoryCancel {
ZUN_TEXT(Name, QStringLiteral("SynchronizeRepositoryCancel"));
namespace Request {
ZUN_TEXT(Id, QStringLiteral("id"));
} // namespace Request
} // namespace SynchronizeRepositoryCancel

namespace GetSynchronizeRepositoryList {
ZUN_TEXT(Name, QStringLiteral("GetSynchronizeRepositoryList"));
namespace Reply {
ZUN_TEXT(Key, QStringLiteral("Key"));
} // namespace Reply
} // namespace GetSynchronizeRepositoryList

namespace RemoveFiles {
ZUN_TEXT(Name, QStringLiteral("RemoveFiles"));
namespace Request {
ZUN_TEXT(StorageId, QStringLiteral("StorageId"));
ZUN_TEXT(CommandId, QStringLiteral("CommandId"));
ZUN_TEXT(Items, QStringLiteral("Items"));
} // namespace Request
} // namespace RemoveFiles

namespace RemoveFilesCancel {
ZUN_TEXT(Name, QStringLiteral("RemoveFilesCancel"));
namespace Request {
ZUN_TEXT(StorageId, QStringLiteral("StorageId"));
ZUN_TEXT(CommandId, QStringLiteral("CommandId"));
} // namespace Request
} // namespace RemoveFilesCancel

namespace TavDataDeletingInfo {
ZUN_TEXT(Name, QStringLiteral("TavDataDeletingInfo"));
namespace Request {
ZUN_TEXT(PlanId, QStringLiteral("PlanId"));
} // namespace Request
namespace Reply {
namespace Status {
ZUN_TEXT(Key, QStringLiteral("status"));
namespace Value {
ZUN_TEXT(Success, QStringLiteral("Success"));
ZUN_TEXT(CheckLater, QStringLiteral("CheckLater"));
} // namespace Value
} // namespace Status
ZUN_TEXT(Started, QStringLiteral("Started"));
ZUN_TEXT(Finished, QStringLiteral("Finished"));
} // namespace Reply
} // namespace TavDataDeletingInfo

namespace DataType {
namespace BackupDestination {
ZUN_TEXT(AccountId, QStringLiteral("AccountId"));
ZUN_TEXT(BackupPrefix, QStringLiteral("BackupPrefix"));
ZUN_TEXT(Bucket, QStringLiteral("Bucket"));
ZUN_TEXT(Id, QStringLiteral("DestinationId"));
ZUN_TEXT(UseSsl, QStringLiteral("UseSsl"));
} // namespace BackupDestination
} // namespace DataType

} // namespace Storage

// Backup and restore plans.
namespace Plan {

namespace GetList {
ZUN_TEXT(Name, QStringLiteral("PlanGetList"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profile"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Key, QStringLiteral("planList"));
} // namespace Reply
} // namespace GetList

namespace Update {
ZUN_TEXT(Name, QStringLiteral("CommonPlanEdit"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profile"));
ZUN_TEXT(XML, QStringLiteral("planXML"));
ZUN_TEXT(ID, QStringLiteral("ID"));
} // namespace Request
namespace Reply {
namespace Value {
ZUN_TEXT(Success, QStringLiteral("success"));
ZUN_TEXT(Error, QStringLiteral("error"));
} // namespace Value
} // namespace Reply
} // namespace Update

namespace ExecuteStart {
ZUN_TEXT(Name, QStringLiteral("PlanExecuteStart"));
namespace Request {
ZUN_TEXT(ID, QStringLiteral("ID"));
ZUN_TEXT(Profile, QStringLiteral("profile"));
ZUN_TEXT(ForceFull, QStringLiteral("force_full"));
} // namespace Request
namespace Reply {
namespace Value {
ZUN_TEXT(Success, QStringLiteral("success"));
ZUN_TEXT(Error, QStringLiteral("error"));
} // namespace Value
} // namespace Reply
} // namespace ExecuteStart

namespace ExecuteStop {
ZUN_TEXT(Name, QStringLiteral("PlanExecuteStop"));
namespace Request {
ZUN_TEXT(ID, QStringLiteral("ID"));
ZUN_TEXT(Profile, QStringLiteral("profile"));
} // namespace Request
namespace Reply {
namespace Value {
ZUN_TEXT(Success, QStringLiteral("success"));
ZUN_TEXT(Error, QStringLiteral("error"));
} // namespace Value
} // namespace Reply
} // namespace ExecuteStop

namespace Remove {
ZUN_TEXT(Name, QStringLiteral("PlanRemove"));
namespace Request {
ZUN_TEXT(ID, QStringLiteral("ID"));
ZUN_TEXT(Profile, QStringLiteral("profile"));
} // namespace Request
namespace Reply {
namespace Value {
ZUN_TEXT(Success, QStringLiteral("success"));
ZUN_TEXT(Error, QStringLiteral("error"));
} // namespace Value
} // namespace Reply
} // namespace Remove

// Reply::List holds objects with a text entry "share" each.
namespace GetUsedShare {
ZUN_TEXT(Name, QStringLiteral("GetUsedShare"));
namespace Reply {
ZUN_TEXT(List, QStringLiteral("list"));
} // namespace Reply
} // namespace GetUsedShare

namespace GetXML {
ZUN_TEXT(Name, QStringLiteral("PlanGetXML"));
namespace Request {
ZUN_TEXT(ID, QStringLiteral("ID"));
ZUN_TEXT(Profile, QStringLiteral("profile"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Key, QStringLiteral("planXML"));
} // namespace Reply
} // namespace GetXML

namespace GetPlansXML {
ZUN_TEXT(Name, QStringLiteral("GetPlansXML"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profile"));
} // namespace Request
} // namespace GetPlansXML

namespace GetInfo {
ZUN_TEXT(Name, QStringLiteral("PlanGetInfo"));
namespace Request {
ZUN_TEXT(Id, QStringLiteral("id"));
ZUN_TEXT(Profile, QStringLiteral("profile"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Key, QStringLiteral("planInfo"));
} // namespace Reply
} // namespace GetInfo

namespace DataType {
// Fields of one plan-information object.
namespace Info {
ZUN_TEXT(ID, PlanRecordKey::Id);
ZUN_TEXT(Name, QStringLiteral("Name"));
ZUN_TEXT(Type, QStringLiteral("Type"));
ZUN_TEXT(SubType, QStringLiteral("SubType"));
ZUN_TEXT(Status, PlanRecordKey::Status);
ZUN_TEXT(LastRunStatus, PlanRecordKey::LastRunStatus);
ZUN_TEXT(LastRunTime, PlanRecordKey::LastRunTime);
ZUN_TEXT(StorageId, QStringLiteral("StorageId"));
ZUN_TEXT(Schedule, QStringLiteral("Schedule"));
ZUN_TEXT(LastRunMessage, PlanRecordKey::LastRunMessage);
ZUN_TEXT(NextRun, QStringLiteral("NextRun"));
ZUN_TEXT(NextRunFull, QStringLiteral("NextRunFull"));
ZUN_TEXT(NextRunReal, QStringLiteral("NextRunReal"));
ZUN_TEXT(LastUploadedCount, PlanRecordKey::LastUploadedCount);
ZUN_TEXT(LastDuration, PlanRecordKey::LastDuration);
ZUN_TEXT(LastFailedCount, PlanRecordKey::LastFailedCount);
ZUN_TEXT(LastUploadedSize, PlanRecordKey::LastUploadedSize);
ZUN_TEXT(LastFileCount, PlanRecordKey::LastFileCount);
ZUN_TEXT(LastFileSize, PlanRecordKey::LastFileSize);
ZUN_TEXT(ForceFullSupported, QStringLiteral("ForceFullSupported"));
ZUN_TEXT(FullSchedule, QStringLiteral("FullSchedule"));
ZUN_TEXT(ProgressSteps, PlanRecordKey::ProgressSteps);
} // namespace Info
} // namespace DataType

} // namespace Plan

// Configuration, the trusted-certificate store and service-wide requests.
namespace System {

// An empty Reply::Error text means the export succeeded.
namespace ExportConfiguration {
ZUN_TEXT(Name, QStringLiteral("ExportConfiguration"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profile"));
ZUN_TEXT(Path, QStringLiteral("path"));
ZUN_TEXT(RemovePasswords, QStringLiteral("removePasswords"));
ZUN_TEXT(ExcludedPlans, QStringLiteral("excludedPlans"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Error, QStringLiteral("error"));
ZUN_TEXT(File, QStringLiteral("file"));
} // namespace Reply
} // namespace ExportConfiguration

// Reply::Result::Key is 0 (failed, Message says why), 1 (counters valid, Message is an error) or
// 2 (counters valid, succeeded).
namespace ImportConfiguration {
ZUN_TEXT(Name, QStringLiteral("ImportConfiguration"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profile"));
ZUN_TEXT(FilePath, QStringLiteral("filePath"));
ZUN_TEXT(ReplaceBackupPrefix, QStringLiteral("replaceBackupPrefix"));
} // namespace Request
namespace Reply {
namespace Result {
ZUN_TEXT(Key, QStringLiteral("result"));
ZUN_TEXT(Message, QStringLiteral("message"));
} // namespace Result
ZUN_TEXT(SettingsSize, QStringLiteral("settingsSize"));
ZUN_TEXT(SettingsFailed, QStringLiteral("settingsFailed"));
ZUN_TEXT(StorageSize, QStringLiteral("storageSize"));
ZUN_TEXT(StorageFailed, QStringLiteral("storageFailed"));
ZUN_TEXT(PlanSize, QStringLiteral("planSize"));
ZUN_TEXT(PlanFailed, QStringLiteral("planFailed"));
ZUN_TEXT(SettingsError, QStringLiteral("settingsError"));
ZUN_TEXT(StorageError, QStringLiteral("storageError"));
ZUN_TEXT(PlanError, QStringLiteral("planError"));
} // namespace Reply
} // namespace ImportConfiguration

namespace ReadFromSslStorage {
ZUN_TEXT(Name, QStringLiteral("ReadFromSslStorage"));
namespace Reply {
ZUN_TEXT(Certificates, QStringLiteral("certificates"));
// The pinned server certificates, PEM texts as well (PinSslCertificate).
ZUN_TEXT(Pinned, QStringLiteral("pinned"));
} // namespace Reply
} // namespace ReadFromSslStorage

// Trusts one server certificate for itself alone: a peer that presents it is accepted, nothing it
// signs is.
namespace PinSslCertificate {
ZUN_TEXT(Name, QStringLiteral("PinSslCertificate"));
namespace Request {
ZUN_TEXT(Pem, QStringLiteral("pem"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Success, QStringLiteral("success"));
} // namespace Reply
} // namespace PinSslCertificate

namespace AppendToSslStorage {
ZUN_TEXT(Name, QStringLiteral("AppendToSslStorage"));
namespace Request {
ZUN_TEXT(Pem, QStringLiteral("pem"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Success, QStringLiteral("success"));
} // namespace Reply
} // namespace AppendToSslStorage

namespace GetPeerSslCertificate {
ZUN_TEXT(Name, QStringLiteral("GetPeerSslCertificate"));
namespace Request {
ZUN_TEXT(EndPoint, QStringLiteral("endpoint"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Pem, QStringLiteral("pem"));
ZUN_TEXT(Success, QStringLiteral("success"));
} // namespace Reply
} // namespace GetPeerSslCertificate

namespace UninstallNotification {
ZUN_TEXT(Name, QStringLiteral("UninstallNotification"));
} // namespace UninstallNotification

namespace ChangeCommonMode {
ZUN_TEXT(Name, QStringLiteral("ChangeCommonMode"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profile"));
ZUN_TEXT(CommonMode, QStringLiteral("commonMode"));
} // namespace Request
} // namespace ChangeCommonMode

namespace ForceUpdate {
ZUN_TEXT(Name, QStringLiteral("ForceUpdate"));
namespace Request {
ZUN_TEXT(NewBuildUrl, QStringLiteral("newBuildUrl"));
} // namespace Request
} // namespace ForceUpdate

namespace UninstallClient {
ZUN_TEXT(Name, QStringLiteral("UninstallClient"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profile"));
} // namespace Request
} // namespace UninstallClient

namespace SendDiagnosticLog {
ZUN_TEXT(Name, QStringLiteral("SendDiagnosticLog"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profile"));
ZUN_TEXT(Email, QStringLiteral("email"));
ZUN_TEXT(Message, QStringLiteral("message"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Error, QStringLiteral("error"));
} // namespace Reply
} // namespace SendDiagnosticLog

namespace GetAndApplyBackupConfiguration {
ZUN_TEXT(Name, QStringLiteral("GetAndApplyBackupConfiguration"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profile"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Error, QStringLiteral("error"));
} // namespace Reply
} // namespace GetAndApplyBackupConfiguration

namespace GetAndApplyRemoteDeployConfigurations {
ZUN_TEXT(Name, QStringLiteral("GetAndApplyRemoteDeployConfigurations"));
namespace Request {
ZUN_TEXT(Profile, QStringLiteral("profile"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Success, QStringLiteral("success"));
ZUN_TEXT(Message, QStringLiteral("message"));
} // namespace Reply
} // namespace GetAndApplyRemoteDeployConfigurations

namespace WriteToSslStorage {
ZUN_TEXT(Name, QStringLiteral("WriteToSslStorage"));
namespace Request {
ZUN_TEXT(Certificates, QStringLiteral("pem"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Success, QStringLiteral("success"));
} // namespace Reply
} // namespace WriteToSslStorage

namespace RemoveFromSslStorage {
ZUN_TEXT(Name, QStringLiteral("RemoveFromSslStorage"));
namespace Request {
ZUN_TEXT(Pems, QStringLiteral("pem"));
} // namespace Request
namespace Reply {
ZUN_TEXT(Success, QStringLiteral("success"));
} // namespace Reply
} // namespace RemoveFromSslStorage

} // namespace System

} // namespace ZUN::Common::Communication::Commands::Format
