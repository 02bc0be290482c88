/*
 * Translates between the words of command-line options and the numbers or storage types behind
 * them, through maps filled once at start-up. Each map is declared extern for its readers and
 * defined next to that declaration under ZUN_TEXT_DEFINITIONS, so a source that includes the
 * header without the macro gets the declarations alone. The storage-type maps form a chain:
 * NameToType filters the provider rows, and the three maps after it are filled by walking
 * NameToType, so they have to stay below it. The other maps are written out by hand, mostly in
 * opposite pairs, where a new value needs an entry in both.
 */
#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QString>

#include "definitions/CloudConfig.h"
#include "definitions/CloudInfo.h"
#include "definitions/CloudTypes.h"
#include "definitions/TextConstant.h"

// The words zunV2 accepts for enumerated option values and the numbers its requests and account
// configurations carry. Name tables go from number to word, Value tables from word to number;
// words match exactly (letter case and spaces count), so a caller that must refuse other words
// checks membership before it looks a word up.
namespace ZUN::CLI {

enum class VersionType : int { ModificationDate = 0, BackupDate = 1 };

// The unit numbered 0 is also what AgeTypeValue gives for an unknown word, so renumbering changes
// that fallback too.
enum class AgeType : int { Day = 0, Week = 1, Month = 2 };

// Azure account type.
enum class Types : int { Public = 0, Germany = 1, China = 2, Government = 3, AzureStack = 4 };

// The storage types that have an account command, from the rows of KOR::Cloud::Providers that name
// a word. The command groups create one account command per word, in key order.
extern const QMap<QString, KOR::Cloud::Type> NameToType;
#ifdef ZUN_TEXT_DEFINITIONS
// The row's status plays no part: Sftp is marked Deprecated and still has its word here, while
// Openstack, whose word is nullptr, is left out. If two rows shared a word, the later row would
// win, because insert replaces.
const QMap<QString, KOR::Cloud::Type> NameToType ZUN_DEFINED_EARLY = [] {
    QMap<QString, KOR::Cloud::Type> types;
    for (const KOR::Cloud::ProviderRow& row : KOR::Cloud::Providers) {
        // Tested before the conversion because fromLatin1 makes an empty string of nullptr, which
        // would enter the wordless rows under one empty key.
        if (row.word != nullptr)
            types.insert(QString::fromLatin1(row.word), row.type);
    }
    return types;
}();
#endif

extern const QMap<KOR::Cloud::Type, QString> TypeToName;
#ifdef ZUN_TEXT_DEFINITIONS
// The reverse of NameToType, so a type without a word has no entry: value(Type::Openstack) gives
// an empty string.
const QMap<KOR::Cloud::Type, QString> TypeToName ZUN_DEFINED_EARLY = [] {
    QMap<KOR::Cloud::Type, QString> names;
    for (auto it = NameToType.cbegin(); it != NameToType.cend(); ++it)
        names.insert(it.value(), it.key());
    return names;
}();
#endif

extern const QMap<QString, QString> NameToExtendedName;
#ifdef ZUN_TEXT_DEFINITIONS
const QMap<QString, QString> NameToExtendedName ZUN_DEFINED_EARLY = [] {
    QMap<QString, QString> names;
    // The result of providerOf is used without a null check. That holds because each type in
    // NameToType was read from a provider row, so the search finds it again; a type added to
    // NameToType by other means would break it.
    for (auto it = NameToType.cbegin(); it != NameToType.cend(); ++it)
        names.insert(it.key(), QString::fromLatin1(KOR::Cloud::providerOf(it.value())->displayName));
    return names;
}();
#endif

extern const QMap<KOR::Cloud::Type, QString> TypeToExtendedName;
#ifdef ZUN_TEXT_DEFINITIONS
// Has the same keys as TypeToName but gives the text to display: Type::AmazonS3Chinese yields
// "AmazonS3 / Glacier" here and "amazons3chinese" there.
const QMap<KOR::Cloud::Type, QString> TypeToExtendedName ZUN_DEFINED_EARLY = [] {
    QMap<KOR::Cloud::Type, QString> names;
    for (auto it = NameToType.cbegin(); it != NameToType.cend(); ++it)
        names.insert(it.value(), QString::fromLatin1(KOR::Cloud::providerOf(it.value())->displayName));
    return names;
}();
#endif

extern const QMap<bool, QString> SwitchModeName;
#ifdef ZUN_TEXT_DEFINITIONS
// The translate calls run while the map is made at start-up, before a translator can be installed,
// so the words stay the English source texts.
const QMap<bool, QString> SwitchModeName ZUN_DEFINED_EARLY{
    {false, QCoreApplication::translate("ZUN::CLI", "false")},
    {true, QCoreApplication::translate("ZUN::CLI", "true")},
};
#endif

extern const QMap<QString, bool> SwitchModeValue;
#ifdef ZUN_TEXT_DEFINITIONS
// An unknown word such as "TRUE" looks up as false, just as "false" itself does, so the result
// alone can't reveal a mistyped value.
const QMap<QString, bool> SwitchModeValue ZUN_DEFINED_EARLY{
    {QCoreApplication::translate("ZUN::CLI", "false"), false},
    {QCoreApplication::translate("ZUN::CLI", "true"), true},
};
#endif

extern const QMap<VersionType, QString> VersionTypeName;
#ifdef ZUN_TEXT_DEFINITIONS
const QMap<VersionType, QString> VersionTypeName ZUN_DEFINED_EARLY{
    {VersionType::ModificationDate, QCoreApplication::translate("ZUN::CLI", "modification-date")},
    {VersionType::BackupDate, QCoreApplication::translate("ZUN::CLI", "backup-date")},
};
#endif

// A word that is not a key looks up as 0, the modification-date base.
extern const QMap<QString, VersionType> VersionTypeValue;
#ifdef ZUN_TEXT_DEFINITIONS
const QMap<QString, VersionType> VersionTypeValue ZUN_DEFINED_EARLY{
    {QCoreApplication::translate("ZUN::CLI", "modification-date"), VersionType::ModificationDate},
    {QCoreApplication::translate("ZUN::CLI", "backup-date"), VersionType::BackupDate},
};
#endif

extern const QMap<AgeType, QString> AgeTypeName;
#ifdef ZUN_TEXT_DEFINITIONS
const QMap<AgeType, QString> AgeTypeName ZUN_DEFINED_EARLY{
    {AgeType::Day, QCoreApplication::translate("ZUN::CLI", "Day")},
    {AgeType::Week, QCoreApplication::translate("ZUN::CLI", "Week")},
    {AgeType::Month, QCoreApplication::translate("ZUN::CLI", "Month")},
};
#endif

extern const QMap<QString, AgeType> AgeTypeValue;
#ifdef ZUN_TEXT_DEFINITIONS
// "Week" gives 1, but "week" is no key and gives 0, which is Day.
const QMap<QString, AgeType> AgeTypeValue ZUN_DEFINED_EARLY{
    {QCoreApplication::translate("ZUN::CLI", "Day"), AgeType::Day},
    {QCoreApplication::translate("ZUN::CLI", "Week"), AgeType::Week},
    {QCoreApplication::translate("ZUN::CLI", "Month"), AgeType::Month},
};
#endif

extern const QMap<KOR::Cloud::Info::AmazonS3Like::Signature, QString> SignatureVersionName;
#ifdef ZUN_TEXT_DEFINITIONS
// These words differ from the "V2" and "V4" texts of the cloud configuration's Signature key, so
// one can't be passed where the other is expected.
const QMap<KOR::Cloud::Info::AmazonS3Like::Signature, QString> SignatureVersionName ZUN_DEFINED_EARLY{
    {KOR::Cloud::Info::AmazonS3Like::Signature::V2, QCoreApplication::translate("ZUN::CLI", "AWS2")},
    {KOR::Cloud::Info::AmazonS3Like::Signature::V4, QCoreApplication::translate("ZUN::CLI", "AWS4")},
};
#endif

extern const QMap<QString, KOR::Cloud::Info::AmazonS3Like::Signature> SignatureVersionValue;
#ifdef ZUN_TEXT_DEFINITIONS
// An unknown word looks up as 0, which is Signature::V2.
const QMap<QString, KOR::Cloud::Info::AmazonS3Like::Signature> SignatureVersionValue ZUN_DEFINED_EARLY{
    {QCoreApplication::translate("ZUN::CLI", "AWS2"), KOR::Cloud::Info::AmazonS3Like::Signature::V2},
    {QCoreApplication::translate("ZUN::CLI", "AWS4"), KOR::Cloud::Info::AmazonS3Like::Signature::V4},
};
#endif

// Google sign-in kinds, keyed by the cloud configuration's Auth_*::Key integers.
extern const QMap<int, QString> AuthTypeName;
#ifdef ZUN_TEXT_DEFINITIONS
const QMap<int, QString> AuthTypeName ZUN_DEFINED_EARLY{
    {KOR::Cloud::Config::GoogleStorage::Auth_AccessAndSecretKey::Key,
     QCoreApplication::translate("ZUN::CLI", "AccessKey")},
    {KOR::Cloud::Config::GoogleStorage::Auth_ServiceAccount::Key,
     QCoreApplication::translate("ZUN::CLI", "ServiceAcc")},
    {KOR::Cloud::Config::GoogleStorage::Auth_InstalledApplication::Key,
     QCoreApplication::translate("ZUN::CLI", "InstallApp")},
};
#endif

extern const QMap<QString, int> AuthTypeValue;
#ifdef ZUN_TEXT_DEFINITIONS
// Must mirror AuthTypeName. "InstallApp" gives 2; an unknown word gives 0, the same number as
// "AccessKey".
const QMap<QString, int> AuthTypeValue ZUN_DEFINED_EARLY{
    {QCoreApplication::translate("ZUN::CLI", "AccessKey"),
     KOR::Cloud::Config::GoogleStorage::Auth_AccessAndSecretKey::Key},
    {QCoreApplication::translate("ZUN::CLI", "ServiceAcc"),
     KOR::Cloud::Config::GoogleStorage::Auth_ServiceAccount::Key},
    {QCoreApplication::translate("ZUN::CLI", "InstallApp"),
     KOR::Cloud::Config::GoogleStorage::Auth_InstalledApplication::Key},
};
#endif

// Copies the cloud configuration's Azure account-type texts, which CloudConfig.h defines first.
extern const QMap<QString, Types> TypesValue;
#ifdef ZUN_TEXT_DEFINITIONS
// An unknown word, "government" in small letters for instance, looks up as Types::Public.
const QMap<QString, Types> TypesValue ZUN_DEFINED_EARLY{
    {KOR::Cloud::Config::AzureBlob::AccountTypes::Value::Public, Types::Public},
    {KOR::Cloud::Config::AzureBlob::AccountTypes::Value::Germany, Types::Germany},
    {KOR::Cloud::Config::AzureBlob::AccountTypes::Value::China, Types::China},
    {KOR::Cloud::Config::AzureBlob::AccountTypes::Value::Government, Types::Government},
    {KOR::Cloud::Config::AzureBlob::AccountTypes::Value::AzureStack, Types::AzureStack},
};
#endif

ZUN_TEXT(ZUN_ARCHIVE, QStringLiteral("ZUN_Archive"));

} // namespace ZUN::CLI
