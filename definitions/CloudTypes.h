#pragma once

#include <QHashFunctions>
#include <QMap>
#include <QSet>
#include <QString>

#include "definitions/TextConstant.h"

namespace KOR::Cloud {

// Storage type of an account, as accounts carry it ("Type") and the service and the cloud library
// exchange it. There is no type 0 and no type 32.
enum class Type : int {
    FileSystem = 1,
    AmazonS3 = 2,
    AzureBlob = 3,
    OracleCloud = 4,
    Rackspace = 5,
    Openstack = 6,
    GoogleStorage = 7,
    SoftLayer = 8,
    HPCloud = 9,
    HPHelion = 10,
    AmazonS3Like = 11,
    Scality = 12,
    DreamObjects = 13,
    Cloudian = 14,
    ThinkOn = 15,
    Aruba = 16,
    Tiscali = 17,
    Seeweb = 18,
    CenturyLink = 19,
    AmazonS3Chinese = 20,
    Minio = 21,
    Dunkel = 22,
    Connectria = 23,
    HostEurope = 24,
    GreenQloud = 25,
    Constant = 26,
    Webzilla = 27,
    Verizon = 28,
    Wasabi = 29,
    AlibabaCloud = 30,
    BackBlaze = 31,
    Sftp = 33,
    KorVqWasabi = 34,
    KorVqWasabiStage = 35,
    WasabiStage = 36,
    KorVqAmazonS3 = 37,
    TAV_CLOUD = 38,
};

inline uint qHash(Type type, uint seed = 0) noexcept {
    return QT_PREPEND_NAMESPACE(qHash)(static_cast<int>(type), seed);
}

// The name of each storage type, as the cloud library takes it. Names are compared exactly here;
// name2TypeCaseInsensitive() is the lenient look-up.
extern const QMap<Type, QString> TypeName;
#ifdef ZUN_TEXT_DEFINITIONS
const QMap<Type, QString> TypeName ZUN_DEFINED_EARLY{
    {Type::FileSystem, QStringLiteral("FileSystem")},
    {Type::AmazonS3, QStringLiteral("AmazonS3")},
    {Type::AzureBlob, QStringLiteral("AzureBlob")},
    {Type::OracleCloud, QStringLiteral("OracleCloud")},
    {Type::Rackspace, QStringLiteral("Rackspace")},
    {Type::Openstack, QStringLiteral("Openstack")},
    {Type::GoogleStorage, QStringLiteral("GoogleStorage")},
    {Type::SoftLayer, QStringLiteral("SoftLayer")},
    {Type::HPCloud, QStringLiteral("HPCloud")},
    {Type::HPHelion, QStringLiteral("HPHelion")},
    {Type::AmazonS3Like, QStringLiteral("S3Compatible")},
    {Type::Scality, QStringLiteral("Scality")},
    {Type::DreamObjects, QStringLiteral("DreamObjects")},
    {Type::Cloudian, QStringLiteral("Cloudian")},
    {Type::ThinkOn, QStringLiteral("ThinkOn")},
    {Type::Aruba, QStringLiteral("Aruba")},
    {Type::Tiscali, QStringLiteral("Tiscali")},
    {Type::Seeweb, QStringLiteral("Seeweb")},
    {Type::CenturyLink, QStringLiteral("CenturyLink")},
    {Type::AmazonS3Chinese, QStringLiteral("AmazonS3Chinese")},
    {Type::Minio, QStringLiteral("Minio")},
    {Type::Dunkel, QStringLiteral("Dunkel")},
    {Type::Connectria, QStringLiteral("Connectria")},
    {Type::HostEurope, QStringLiteral("HostEurope")},
    {Type::GreenQloud, QStringLiteral("GreenQloud")},
    {Type::Constant, QStringLiteral("Constant")},
    {Type::Webzilla, QStringLiteral("Webzilla")},
    {Type::Verizon, QStringLiteral("Verizon")},
    {Type::Wasabi, QStringLiteral("Wasabi")},
    {Type::AlibabaCloud, QStringLiteral("AlibabaCloud")},
    {Type::BackBlaze, QStringLiteral("BackBlaze")},
    {Type::Sftp, QStringLiteral("Sftp")},
    {Type::KorVqWasabi, QStringLiteral("Wasabi (VQ)")},
    {Type::KorVqWasabiStage, QStringLiteral("Wasabi (VQ) Stage")},
    {Type::WasabiStage, QStringLiteral("Wasabi Stage")},
    {Type::KorVqAmazonS3, QStringLiteral("AmazonS3 (VQ)")},
    {Type::TAV_CLOUD, QStringLiteral("TAV_CLOUD")},
};
#endif

// One text per type, taken from TypeName; defined after it so that TypeName is complete first.
namespace Name {
ZUN_TEXT(FileSystem, TypeName.value(Type::FileSystem));
ZUN_TEXT(AmazonS3, TypeName.value(Type::AmazonS3));
ZUN_TEXT(AzureBlob, TypeName.value(Type::AzureBlob));
ZUN_TEXT(OracleCloud, TypeName.value(Type::OracleCloud));
ZUN_TEXT(Rackspace, TypeName.value(Type::Rackspace));
ZUN_TEXT(Openstack, TypeName.value(Type::Openstack));
ZUN_TEXT(GoogleStorage, TypeName.value(Type::GoogleStorage));
ZUN_TEXT(SoftLayer, TypeName.value(Type::SoftLayer));
ZUN_TEXT(HPCloud, TypeName.value(Type::HPCloud));
ZUN_TEXT(HPHelion, TypeName.value(Type::HPHelion));
ZUN_TEXT(AmazonS3Like, TypeName.value(Type::AmazonS3Like));
ZUN_TEXT(Scality, TypeName.value(Type::Scality));
ZUN_TEXT(DreamObjects, TypeName.value(Type::DreamObjects));
ZUN_TEXT(Cloudian, TypeName.value(Type::Cloudian));
ZUN_TEXT(ThinkOn, TypeName.value(Type::ThinkOn));
ZUN_TEXT(Aruba, TypeName.value(Type::Aruba));
ZUN_TEXT(Tiscali, TypeName.value(Type::Tiscali));
ZUN_TEXT(Seeweb, TypeName.value(Type::Seeweb));
ZUN_TEXT(CenturyLink, TypeName.value(Type::CenturyLink));
ZUN_TEXT(AmazonS3Chinese, TypeName.value(Type::AmazonS3Chinese));
ZUN_TEXT(Minio, TypeName.value(Type::Minio));
ZUN_TEXT(Dunkel, TypeName.value(Type::Dunkel));
ZUN_TEXT(Connectria, TypeName.value(Type::Connectria));
ZUN_TEXT(HostEurope, TypeName.value(Type::HostEurope));
ZUN_TEXT(GreenQloud, TypeName.value(Type::GreenQloud));
ZUN_TEXT(Constant, TypeName.value(Type::Constant));
ZUN_TEXT(Webzilla, TypeName.value(Type::Webzilla));
ZUN_TEXT(Verizon, TypeName.value(Type::Verizon));
ZUN_TEXT(Wasabi, TypeName.value(Type::Wasabi));
ZUN_TEXT(AlibabaCloud, TypeName.value(Type::AlibabaCloud));
ZUN_TEXT(BackBlaze, TypeName.value(Type::BackBlaze));
ZUN_TEXT(Sftp, TypeName.value(Type::Sftp));
ZUN_TEXT(KorVqWasabi, TypeName.value(Type::KorVqWasabi));
ZUN_TEXT(KorVqWasabiStage, TypeName.value(Type::KorVqWasabiStage));
ZUN_TEXT(WasabiStage, TypeName.value(Type::WasabiStage));
ZUN_TEXT(KorVqAmazonS3, TypeName.value(Type::KorVqAmazonS3));
ZUN_TEXT(TAV_CLOUD, TypeName.value(Type::TAV_CLOUD));
} // namespace Name

// Provider groups. AmazonS3 (2, 20, 37) is not part of S3Compatible; file system, Azure, Google,
// Backblaze and TAV_CLOUD belong to no group.
extern const QSet<Type> S3Compatible;
#ifdef ZUN_TEXT_DEFINITIONS
const QSet<Type> S3Compatible ZUN_DEFINED_EARLY{
    Type::AmazonS3Like,     Type::Scality,     Type::DreamObjects, Type::Cloudian,
    Type::ThinkOn,          Type::Aruba,       Type::Tiscali,      Type::Seeweb,
    Type::CenturyLink,      Type::Minio,       Type::Dunkel,       Type::Connectria,
    Type::HostEurope,       Type::GreenQloud,  Type::Constant,     Type::Webzilla,
    Type::Verizon,          Type::Wasabi,      Type::AlibabaCloud, Type::KorVqWasabi,
    Type::KorVqWasabiStage, Type::WasabiStage,
};
#endif

extern const QSet<Type> AmazonS3;
#ifdef ZUN_TEXT_DEFINITIONS
const QSet<Type> AmazonS3 ZUN_DEFINED_EARLY{Type::AmazonS3, Type::AmazonS3Chinese, Type::KorVqAmazonS3};
#endif

extern const QSet<Type> OpenStack;
#ifdef ZUN_TEXT_DEFINITIONS
const QSet<Type> OpenStack ZUN_DEFINED_EARLY{Type::OracleCloud, Type::Rackspace, Type::Openstack,
                                             Type::SoftLayer,   Type::HPCloud,   Type::HPHelion};
#endif

extern const QSet<Type> NetworkConnection;
#ifdef ZUN_TEXT_DEFINITIONS
const QSet<Type> NetworkConnection ZUN_DEFINED_EARLY{Type::Sftp};
#endif

// Types offered by the account commands only when the setting ShowAllAccounts is on.
extern const QSet<Type> DepricatedTypes;
#ifdef ZUN_TEXT_DEFINITIONS
const QSet<Type> DepricatedTypes ZUN_DEFINED_EARLY{
    Type::OracleCloud,     Type::Rackspace,    Type::Openstack,    Type::SoftLayer, Type::HPCloud,
    Type::Scality,         Type::DreamObjects, Type::Cloudian,     Type::ThinkOn,   Type::CenturyLink,
    Type::AmazonS3Chinese, Type::Verizon,      Type::AlibabaCloud, Type::Sftp,
};
#endif

// The number of the first type, in ascending order, whose name equals `name` in any letter case;
// -1 when no type has that name.
inline int name2TypeCaseInsensitive(const QString& name) {
    const QString wanted = name.toLower();
    for (auto it = TypeName.cbegin(); it != TypeName.cend(); ++it) {
        if (it.value().toLower() == wanted)
            return static_cast<int>(it.key());
    }
    return -1;
}

} // namespace KOR::Cloud
