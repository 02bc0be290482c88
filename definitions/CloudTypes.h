#pragma once

#include <QHashFunctions>
#include <QMap>
#include <QSet>
#include <QString>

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
inline const QMap<Type, QString> TypeName{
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

// One text per type, taken from TypeName; defined after it so that TypeName is complete first.
namespace Name {
inline const QString FileSystem = TypeName.value(Type::FileSystem);
inline const QString AmazonS3 = TypeName.value(Type::AmazonS3);
inline const QString AzureBlob = TypeName.value(Type::AzureBlob);
inline const QString OracleCloud = TypeName.value(Type::OracleCloud);
inline const QString Rackspace = TypeName.value(Type::Rackspace);
inline const QString Openstack = TypeName.value(Type::Openstack);
inline const QString GoogleStorage = TypeName.value(Type::GoogleStorage);
inline const QString SoftLayer = TypeName.value(Type::SoftLayer);
inline const QString HPCloud = TypeName.value(Type::HPCloud);
inline const QString HPHelion = TypeName.value(Type::HPHelion);
inline const QString AmazonS3Like = TypeName.value(Type::AmazonS3Like);
inline const QString Scality = TypeName.value(Type::Scality);
inline const QString DreamObjects = TypeName.value(Type::DreamObjects);
inline const QString Cloudian = TypeName.value(Type::Cloudian);
inline const QString ThinkOn = TypeName.value(Type::ThinkOn);
inline const QString Aruba = TypeName.value(Type::Aruba);
inline const QString Tiscali = TypeName.value(Type::Tiscali);
inline const QString Seeweb = TypeName.value(Type::Seeweb);
inline const QString CenturyLink = TypeName.value(Type::CenturyLink);
inline const QString AmazonS3Chinese = TypeName.value(Type::AmazonS3Chinese);
inline const QString Minio = TypeName.value(Type::Minio);
inline const QString Dunkel = TypeName.value(Type::Dunkel);
inline const QString Connectria = TypeName.value(Type::Connectria);
inline const QString HostEurope = TypeName.value(Type::HostEurope);
inline const QString GreenQloud = TypeName.value(Type::GreenQloud);
inline const QString Constant = TypeName.value(Type::Constant);
inline const QString Webzilla = TypeName.value(Type::Webzilla);
inline const QString Verizon = TypeName.value(Type::Verizon);
inline const QString Wasabi = TypeName.value(Type::Wasabi);
inline const QString AlibabaCloud = TypeName.value(Type::AlibabaCloud);
inline const QString BackBlaze = TypeName.value(Type::BackBlaze);
inline const QString Sftp = TypeName.value(Type::Sftp);
inline const QString KorVqWasabi = TypeName.value(Type::KorVqWasabi);
inline const QString KorVqWasabiStage = TypeName.value(Type::KorVqWasabiStage);
inline const QString WasabiStage = TypeName.value(Type::WasabiStage);
inline const QString KorVqAmazonS3 = TypeName.value(Type::KorVqAmazonS3);
inline const QString TAV_CLOUD = TypeName.value(Type::TAV_CLOUD);
} // namespace Name

// Provider groups. AmazonS3 (2, 20, 37) is not part of S3Compatible; file system, Azure, Google,
// Backblaze and TAV_CLOUD belong to no group.
inline const QSet<Type> S3Compatible{
    Type::AmazonS3Like,     Type::Scality,     Type::DreamObjects, Type::Cloudian,
    Type::ThinkOn,          Type::Aruba,       Type::Tiscali,      Type::Seeweb,
    Type::CenturyLink,      Type::Minio,       Type::Dunkel,       Type::Connectria,
    Type::HostEurope,       Type::GreenQloud,  Type::Constant,     Type::Webzilla,
    Type::Verizon,          Type::Wasabi,      Type::AlibabaCloud, Type::KorVqWasabi,
    Type::KorVqWasabiStage, Type::WasabiStage,
};

inline const QSet<Type> AmazonS3{Type::AmazonS3, Type::AmazonS3Chinese, Type::KorVqAmazonS3};

inline const QSet<Type> OpenStack{Type::OracleCloud, Type::Rackspace, Type::Openstack,
                                  Type::SoftLayer,   Type::HPCloud,   Type::HPHelion};

inline const QSet<Type> NetworkConnection{Type::Sftp};

// Types offered by the account commands only when the setting ShowAllAccounts is on.
inline const QSet<Type> DepricatedTypes{
    Type::OracleCloud,     Type::Rackspace,    Type::Openstack,    Type::SoftLayer, Type::HPCloud,
    Type::Scality,         Type::DreamObjects, Type::Cloudian,     Type::ThinkOn,   Type::CenturyLink,
    Type::AmazonS3Chinese, Type::Verizon,      Type::AlibabaCloud, Type::Sftp,
};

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
