#pragma once

#include <QHashFunctions>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstddef>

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

// The storage families: the protocol a type is reached by and the provider group it belongs to.
// AmazonS3 is not part of S3Compatible; Managed is the product's own storage, which no provider of
// the cloud library serves.
enum class Family {
    FileSystem,
    AmazonS3,
    S3Compatible,
    AzureBlob,
    GoogleStorage,
    OpenStack,
    BackBlaze,
    Sftp,
    Managed
};

// A deprecated type is offered by the account commands only when the setting ShowAllAccounts is on.
enum class Status { Current, Deprecated };

// The server an account of an S3 family talks to: the provider's own, or one the account names
// (where zunV2 has an account command, a mandatory --endpoint whose scheme decides TLS when --ssl is
// not given), which may also choose the request signature version.
enum class S3Endpoint { Provider, Chosen, ChosenWithSignature };

// One row a storage type. The name tables of both programs, their account commands and lists of
// storage types, the provider groups and which account parameters are secret are all derived from
// it, and the cloud library picks the provider by the family: a new storage type of an existing
// family is a row here. Word lists end at their first null or their bound.
struct ProviderRow {
    Type type;
    // The cloud library's name (TypeName).
    const char* name;
    Family family;
    // Account parameters that carry the type's credentials. A parameter of such a name is secret in
    // every account, whatever its type: the service stores it only protected, its request journal
    // and the diagnostic archive show it masked.
    const char* secrets[3] = {};
    // The words zun's "-st" option takes for the type, in lower case.
    const char* optionNames[2] = {};
    Status status = Status::Current;
    // zunV2's account command word and the display name of its help and account list; null when
    // zunV2 has no account command for the type.
    const char* word = nullptr;
    const char* displayName = nullptr;
    // Parameters that are secret in accounts of this type only; in other types the name is plain.
    const char* ownSecrets[2] = {};
    S3Endpoint endpoint = S3Endpoint::Provider;
    // zun's list of storage types shows the rows that name option words, in the order of their
    // places, each under its zunName (its name when null).
    int zunPlace = 0;
    const char* zunName = nullptr;
};

// A provider table: the rows of Providers, or a copy with rows of its own.
class ProviderTable {
public:
    template <std::size_t N>
    constexpr ProviderTable(const ProviderRow (&rows)[N])
        : m_rows(rows)
        , m_count(N) {}
    constexpr ProviderTable(const ProviderRow* rows, std::size_t count)
        : m_rows(rows)
        , m_count(count) {}

    constexpr const ProviderRow* begin() const { return m_rows; }
    constexpr const ProviderRow* end() const { return m_rows + m_count; }

    // The row of a type; null for a number that names no type.
    const ProviderRow* find(Type type) const {
        for (const ProviderRow& row : *this) {
            if (row.type == type)
                return &row;
        }
        return nullptr;
    }

private:
    const ProviderRow* m_rows;
    std::size_t m_count;
};

inline constexpr ProviderRow ProviderRows[] = {
    {Type::FileSystem,
     "FileSystem",
     Family::FileSystem,
     {},
     {"filesystem"},
     Status::Current,
     "filesystem",
     "File System",
     {},
     S3Endpoint::Provider,
     21},
    {Type::AmazonS3,
     "AmazonS3",
     Family::AmazonS3,
     {"SecretKey"},
     {"amazons3"},
     Status::Current,
     "amazons3",
     "AmazonS3",
     {},
     S3Endpoint::Provider,
     1},
    {Type::AzureBlob,
     "AzureBlob",
     Family::AzureBlob,
     {"Password"},
     {"azure", "azureblob"},
     Status::Current,
     "azure",
     "Azure",
     {},
     S3Endpoint::Provider,
     12,
     "Azure"},
    {Type::OracleCloud,
     "OracleCloud",
     Family::OpenStack,
     {"ApiKey"},
     {"oraclecloud", "oracle"},
     Status::Deprecated,
     nullptr,
     nullptr,
     {},
     S3Endpoint::Provider,
     16},
    {Type::Rackspace,
     "Rackspace",
     Family::OpenStack,
     {"ApiKey"},
     {"rackspace"},
     Status::Deprecated,
     nullptr,
     nullptr,
     {},
     S3Endpoint::Provider,
     15},
    {Type::Openstack,
     "Openstack",
     Family::OpenStack,
     {"ApiKey"},
     {"openstack"},
     Status::Deprecated,
     nullptr,
     nullptr,
     {},
     S3Endpoint::Provider,
     13},
    {Type::GoogleStorage,
     "GoogleStorage",
     Family::GoogleStorage,
     {"SecretKey", "PrivateKey", "RefreshToken"},
     {"google"},
     Status::Current,
     "googlestorage",
     "Google Storage",
     {"ProjectId", "ServiceAccount"},
     S3Endpoint::Provider,
     18,
     "Google"},
    {Type::SoftLayer,
     "SoftLayer",
     Family::OpenStack,
     {"ApiKey"},
     {"softlayer"},
     Status::Deprecated,
     nullptr,
     nullptr,
     {},
     S3Endpoint::Provider,
     17},
    {Type::HPCloud,
     "HPCloud",
     Family::OpenStack,
     {"ApiKey"},
     {"hpcloud"},
     Status::Deprecated,
     nullptr,
     nullptr,
     {},
     S3Endpoint::Provider,
     14},
    {Type::HPHelion, "HPHelion", Family::OpenStack, {"ApiKey"}},
    {Type::AmazonS3Like,
     "S3Compatible",
     Family::S3Compatible,
     {"SecretKey"},
     {"s3compatible"},
     Status::Current,
     "s3compatible",
     "S3 Compatible",
     {},
     S3Endpoint::ChosenWithSignature,
     3},
    {Type::Scality,
     "Scality",
     Family::S3Compatible,
     {"SecretKey"},
     {"scality"},
     Status::Deprecated,
     nullptr,
     nullptr,
     {},
     S3Endpoint::Chosen,
     7},
    {Type::DreamObjects,
     "DreamObjects",
     Family::S3Compatible,
     {"SecretKey"},
     {"dreamobjects"},
     Status::Deprecated,
     nullptr,
     nullptr,
     {},
     S3Endpoint::Chosen,
     6},
    {Type::Cloudian,
     "Cloudian",
     Family::S3Compatible,
     {"SecretKey"},
     {"cloudian"},
     Status::Deprecated,
     nullptr,
     nullptr,
     {},
     S3Endpoint::Chosen,
     5},
    {Type::ThinkOn,
     "ThinkOn",
     Family::S3Compatible,
     {"SecretKey"},
     {"thinkon"},
     Status::Deprecated,
     nullptr,
     nullptr,
     {},
     S3Endpoint::Provider,
     8},
    {Type::Aruba, "Aruba", Family::S3Compatible, {"SecretKey"}},
    {Type::Tiscali, "Tiscali", Family::S3Compatible, {"SecretKey"}},
    {Type::Seeweb, "Seeweb", Family::S3Compatible, {"SecretKey"}},
    {Type::CenturyLink,
     "CenturyLink",
     Family::S3Compatible,
     {"SecretKey"},
     {"centurylink"},
     Status::Deprecated,
     nullptr,
     nullptr,
     {},
     S3Endpoint::Chosen,
     4},
    {Type::AmazonS3Chinese,
     "AmazonS3Chinese",
     Family::AmazonS3,
     {"SecretKey"},
     {"amazons3chinese"},
     Status::Deprecated,
     "amazons3chinese",
     "AmazonS3 / Glacier",
     {},
     S3Endpoint::Provider,
     2},
    {Type::Minio,
     "Minio",
     Family::S3Compatible,
     {"SecretKey"},
     {"minio"},
     Status::Current,
     "minio",
     "Minio",
     {},
     S3Endpoint::Chosen,
     10},
    {Type::Dunkel, "Dunkel", Family::S3Compatible, {"SecretKey"}},
    {Type::Connectria, "Connectria", Family::S3Compatible, {"SecretKey"}},
    {Type::HostEurope, "HostEurope", Family::S3Compatible, {"SecretKey"}},
    {Type::GreenQloud, "GreenQloud", Family::S3Compatible, {"SecretKey"}},
    {Type::Constant, "Constant", Family::S3Compatible, {"SecretKey"}},
    {Type::Webzilla, "Webzilla", Family::S3Compatible, {"SecretKey"}},
    {Type::Verizon,
     "Verizon",
     Family::S3Compatible,
     {"SecretKey"},
     {"verizon"},
     Status::Deprecated,
     nullptr,
     nullptr,
     {},
     S3Endpoint::Provider,
     9},
    {Type::Wasabi,
     "Wasabi",
     Family::S3Compatible,
     {"SecretKey"},
     {"wasabi"},
     Status::Current,
     "wasabi",
     "Wasabi",
     {},
     S3Endpoint::Provider,
     11},
    {Type::AlibabaCloud,
     "AlibabaCloud",
     Family::S3Compatible,
     {"SecretKey"},
     {"alibaba", "alibabacloud"},
     Status::Deprecated,
     "alibaba",
     "Alibaba",
     {},
     S3Endpoint::Provider,
     20},
    {Type::BackBlaze,
     "BackBlaze",
     Family::BackBlaze,
     {"ApplicationKey"},
     {"backblaze"},
     Status::Current,
     "backblaze",
     "Backblaze B2",
     {},
     S3Endpoint::Provider,
     19},
    {Type::Sftp,
     "Sftp",
     Family::Sftp,
     {"Password", "PrivateKey"},
     {"sftp"},
     Status::Deprecated,
     "sftp",
     "Sftp",
     {},
     S3Endpoint::Provider,
     22,
     "SFTP"},
    {Type::KorVqWasabi, "Wasabi (VQ)", Family::S3Compatible, {"SecretKey"}},
    {Type::KorVqWasabiStage, "Wasabi (VQ) Stage", Family::S3Compatible, {"SecretKey"}},
    {Type::WasabiStage, "Wasabi Stage", Family::S3Compatible, {"SecretKey"}},
    {Type::KorVqAmazonS3, "AmazonS3 (VQ)", Family::AmazonS3, {"SecretKey"}},
    {Type::TAV_CLOUD, "TAV_CLOUD", Family::Managed},
};

inline constexpr ProviderTable Providers{ProviderRows};

// The row of a type; null for a number that names no type.
inline const ProviderRow* providerOf(Type type) {
    return Providers.find(type);
}

// The words of one of a row's word lists.
template <std::size_t N> QStringList wordsOf(const char* const (&words)[N]) {
    QStringList list;
    for (const char* word : words) {
        if (word == nullptr)
            break;
        list.append(QString::fromLatin1(word));
    }
    return list;
}

// The types of the rows that `pick` accepts.
template <typename Pick> QSet<Type> typesWhere(Pick pick) {
    QSet<Type> types;
    for (const ProviderRow& row : Providers) {
        if (pick(row))
            types.insert(row.type);
    }
    return types;
}

// The name of each storage type, as the cloud library takes it. Names are compared exactly here;
// name2TypeCaseInsensitive() is the lenient look-up.
extern const QMap<Type, QString> TypeName;
#ifdef ZUN_TEXT_DEFINITIONS
const QMap<Type, QString> TypeName ZUN_DEFINED_EARLY = [] {
    QMap<Type, QString> names;
    for (const ProviderRow& row : Providers)
        names.insert(row.type, QString::fromLatin1(row.name));
    return names;
}();
#endif

// The secrets of all rows: the account parameters that are secret whatever the account's type.
extern const QSet<QString> SecretFields;
#ifdef ZUN_TEXT_DEFINITIONS
const QSet<QString> SecretFields ZUN_DEFINED_EARLY = [] {
    QSet<QString> fields;
    for (const ProviderRow& row : Providers) {
        for (const QString& field : wordsOf(row.secrets))
            fields.insert(field);
    }
    return fields;
}();
#endif

// Whether the account parameter `key` of an account of `type` is secret.
inline bool isSecretField(const QString& key, Type type) {
    if (SecretFields.contains(key))
        return true;
    const ProviderRow* row = providerOf(type);
    return row != nullptr && wordsOf(row->ownSecrets).contains(key);
}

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

// Provider groups, by the families of the table. AmazonS3 (2, 20, 37) is not part of S3Compatible;
// file system, Azure, Google, Backblaze and TAV_CLOUD belong to no group.
extern const QSet<Type> S3Compatible;
#ifdef ZUN_TEXT_DEFINITIONS
const QSet<Type> S3Compatible ZUN_DEFINED_EARLY =
    typesWhere([](const ProviderRow& row) { return row.family == Family::S3Compatible; });
#endif

extern const QSet<Type> AmazonS3;
#ifdef ZUN_TEXT_DEFINITIONS
const QSet<Type> AmazonS3 ZUN_DEFINED_EARLY =
    typesWhere([](const ProviderRow& row) { return row.family == Family::AmazonS3; });
#endif

extern const QSet<Type> OpenStack;
#ifdef ZUN_TEXT_DEFINITIONS
const QSet<Type> OpenStack ZUN_DEFINED_EARLY =
    typesWhere([](const ProviderRow& row) { return row.family == Family::OpenStack; });
#endif

extern const QSet<Type> NetworkConnection;
#ifdef ZUN_TEXT_DEFINITIONS
const QSet<Type> NetworkConnection ZUN_DEFINED_EARLY =
    typesWhere([](const ProviderRow& row) { return row.family == Family::Sftp; });
#endif

// Types offered by the account commands only when the setting ShowAllAccounts is on.
extern const QSet<Type> DepricatedTypes;
#ifdef ZUN_TEXT_DEFINITIONS
const QSet<Type> DepricatedTypes ZUN_DEFINED_EARLY =
    typesWhere([](const ProviderRow& row) { return row.status == Status::Deprecated; });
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
