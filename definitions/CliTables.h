#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QString>

#include "definitions/CloudConfig.h"
#include "definitions/CloudInfo.h"
#include "definitions/CloudTypes.h"

// The words zunV2 accepts for enumerated option values and the numbers its requests and account
// configurations carry. Name tables go from number to word, Value tables from word to number;
// words match exactly (letter case and spaces count), so a caller that must refuse other words
// checks membership before it looks a word up.
namespace ZUN::CLI {

enum class VersionType : int { ModificationDate = 0, BackupDate = 1 };

enum class AgeType : int { Day = 0, Week = 1, Month = 2 };

// Azure account type.
enum class Types : int { Public = 0, Germany = 1, China = 2, Government = 3, AzureStack = 4 };

// Storage types of the account commands; the command groups create one account command per word,
// in key order.
inline const QMap<QString, KOR::Cloud::Type> NameToType{
    {QStringLiteral("alibaba"), KOR::Cloud::Type::AlibabaCloud},
    {QStringLiteral("amazons3"), KOR::Cloud::Type::AmazonS3},
    {QStringLiteral("amazons3chinese"), KOR::Cloud::Type::AmazonS3Chinese},
    {QStringLiteral("azure"), KOR::Cloud::Type::AzureBlob},
    {QStringLiteral("backblaze"), KOR::Cloud::Type::BackBlaze},
    {QStringLiteral("filesystem"), KOR::Cloud::Type::FileSystem},
    {QStringLiteral("googlestorage"), KOR::Cloud::Type::GoogleStorage},
    {QStringLiteral("minio"), KOR::Cloud::Type::Minio},
    {QStringLiteral("s3compatible"), KOR::Cloud::Type::AmazonS3Like},
    {QStringLiteral("sftp"), KOR::Cloud::Type::Sftp},
    {QStringLiteral("wasabi"), KOR::Cloud::Type::Wasabi},
};

inline const QMap<KOR::Cloud::Type, QString> TypeToName{
    {KOR::Cloud::Type::FileSystem, QStringLiteral("filesystem")},
    {KOR::Cloud::Type::AmazonS3, QStringLiteral("amazons3")},
    {KOR::Cloud::Type::AzureBlob, QStringLiteral("azure")},
    {KOR::Cloud::Type::GoogleStorage, QStringLiteral("googlestorage")},
    {KOR::Cloud::Type::AmazonS3Like, QStringLiteral("s3compatible")},
    {KOR::Cloud::Type::AmazonS3Chinese, QStringLiteral("amazons3chinese")},
    {KOR::Cloud::Type::Minio, QStringLiteral("minio")},
    {KOR::Cloud::Type::Wasabi, QStringLiteral("wasabi")},
    {KOR::Cloud::Type::AlibabaCloud, QStringLiteral("alibaba")},
    {KOR::Cloud::Type::BackBlaze, QStringLiteral("backblaze")},
    {KOR::Cloud::Type::Sftp, QStringLiteral("sftp")},
};

inline const QMap<QString, QString> NameToExtendedName{
    {QStringLiteral("alibaba"), QStringLiteral("Alibaba")},
    {QStringLiteral("amazons3"), QStringLiteral("AmazonS3")},
    {QStringLiteral("amazons3chinese"), QStringLiteral("AmazonS3 / Glacier")},
    {QStringLiteral("azure"), QStringLiteral("Azure")},
    {QStringLiteral("backblaze"), QStringLiteral("Backblaze B2")},
    {QStringLiteral("filesystem"), QStringLiteral("File System")},
    {QStringLiteral("googlestorage"), QStringLiteral("Google Storage")},
    {QStringLiteral("minio"), QStringLiteral("Minio")},
    {QStringLiteral("s3compatible"), QStringLiteral("S3 Compatible")},
    {QStringLiteral("sftp"), QStringLiteral("Sftp")},
    {QStringLiteral("wasabi"), QStringLiteral("Wasabi")},
};

inline const QMap<KOR::Cloud::Type, QString> TypeToExtendedName{
    {KOR::Cloud::Type::FileSystem, QStringLiteral("File System")},
    {KOR::Cloud::Type::AmazonS3, QStringLiteral("AmazonS3")},
    {KOR::Cloud::Type::AzureBlob, QStringLiteral("Azure")},
    {KOR::Cloud::Type::GoogleStorage, QStringLiteral("Google Storage")},
    {KOR::Cloud::Type::AmazonS3Like, QStringLiteral("S3 Compatible")},
    {KOR::Cloud::Type::AmazonS3Chinese, QStringLiteral("AmazonS3 / Glacier")},
    {KOR::Cloud::Type::Minio, QStringLiteral("Minio")},
    {KOR::Cloud::Type::Wasabi, QStringLiteral("Wasabi")},
    {KOR::Cloud::Type::AlibabaCloud, QStringLiteral("Alibaba")},
    {KOR::Cloud::Type::BackBlaze, QStringLiteral("Backblaze B2")},
    {KOR::Cloud::Type::Sftp, QStringLiteral("Sftp")},
};

inline const QMap<bool, QString> SwitchModeName{
    {false, QCoreApplication::translate("ZUN::CLI", "false")},
    {true, QCoreApplication::translate("ZUN::CLI", "true")},
};

inline const QMap<QString, bool> SwitchModeValue{
    {QCoreApplication::translate("ZUN::CLI", "false"), false},
    {QCoreApplication::translate("ZUN::CLI", "true"), true},
};

inline const QMap<VersionType, QString> VersionTypeName{
    {VersionType::ModificationDate, QCoreApplication::translate("ZUN::CLI", "modification-date")},
    {VersionType::BackupDate, QCoreApplication::translate("ZUN::CLI", "backup-date")},
};

// A word that is not a key looks up as 0, the modification-date base.
inline const QMap<QString, VersionType> VersionTypeValue{
    {QCoreApplication::translate("ZUN::CLI", "modification-date"), VersionType::ModificationDate},
    {QCoreApplication::translate("ZUN::CLI", "backup-date"), VersionType::BackupDate},
};

inline const QMap<AgeType, QString> AgeTypeName{
    {AgeType::Day, QCoreApplication::translate("ZUN::CLI", "Day")},
    {AgeType::Week, QCoreApplication::translate("ZUN::CLI", "Week")},
    {AgeType::Month, QCoreApplication::translate("ZUN::CLI", "Month")},
};

inline const QMap<QString, AgeType> AgeTypeValue{
    {QCoreApplication::translate("ZUN::CLI", "Day"), AgeType::Day},
    {QCoreApplication::translate("ZUN::CLI", "Week"), AgeType::Week},
    {QCoreApplication::translate("ZUN::CLI", "Month"), AgeType::Month},
};

inline const QMap<KOR::Cloud::Info::AmazonS3Like::Signature, QString> SignatureVersionName{
    {KOR::Cloud::Info::AmazonS3Like::Signature::V2, QCoreApplication::translate("ZUN::CLI", "AWS2")},
    {KOR::Cloud::Info::AmazonS3Like::Signature::V4, QCoreApplication::translate("ZUN::CLI", "AWS4")},
};

inline const QMap<QString, KOR::Cloud::Info::AmazonS3Like::Signature> SignatureVersionValue{
    {QCoreApplication::translate("ZUN::CLI", "AWS2"), KOR::Cloud::Info::AmazonS3Like::Signature::V2},
    {QCoreApplication::translate("ZUN::CLI", "AWS4"), KOR::Cloud::Info::AmazonS3Like::Signature::V4},
};

// Google sign-in kinds, keyed by the cloud configuration's Auth_*::Key integers.
inline const QMap<int, QString> AuthTypeName{
    {KOR::Cloud::Config::GoogleStorage::Auth_AccessAndSecretKey::Key,
     QCoreApplication::translate("ZUN::CLI", "AccessKey")},
    {KOR::Cloud::Config::GoogleStorage::Auth_ServiceAccount::Key,
     QCoreApplication::translate("ZUN::CLI", "ServiceAcc")},
    {KOR::Cloud::Config::GoogleStorage::Auth_InstalledApplication::Key,
     QCoreApplication::translate("ZUN::CLI", "InstallApp")},
};

inline const QMap<QString, int> AuthTypeValue{
    {QCoreApplication::translate("ZUN::CLI", "AccessKey"),
     KOR::Cloud::Config::GoogleStorage::Auth_AccessAndSecretKey::Key},
    {QCoreApplication::translate("ZUN::CLI", "ServiceAcc"),
     KOR::Cloud::Config::GoogleStorage::Auth_ServiceAccount::Key},
    {QCoreApplication::translate("ZUN::CLI", "InstallApp"),
     KOR::Cloud::Config::GoogleStorage::Auth_InstalledApplication::Key},
};

// Copies the cloud configuration's Azure account-type texts, which CloudConfig.h defines first.
inline const QMap<QString, Types> TypesValue{
    {KOR::Cloud::Config::AzureBlob::AccountTypes::Value::Public, Types::Public},
    {KOR::Cloud::Config::AzureBlob::AccountTypes::Value::Germany, Types::Germany},
    {KOR::Cloud::Config::AzureBlob::AccountTypes::Value::China, Types::China},
    {KOR::Cloud::Config::AzureBlob::AccountTypes::Value::Government, Types::Government},
    {KOR::Cloud::Config::AzureBlob::AccountTypes::Value::AzureStack, Types::AzureStack},
};

inline const QString ZUN_ARCHIVE = QStringLiteral("ZUN_Archive");

} // namespace ZUN::CLI
