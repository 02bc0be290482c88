#pragma once

#include <QHashFunctions>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstddef>

#include "definitions/RowTable.h"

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
class ProviderTable : public ZUN::RowTable<ProviderRow> {
public:
    using RowTable::RowTable;

    // The row of a type; null for a number that names no type.
    const ProviderRow* find(Type type) const;
};

// The storage types, one row each; their rows are data of one source file, so that a change of a
// row rebuilds that file alone.
extern const ProviderTable Providers;

// The row of a type; null for a number that names no type.
const ProviderRow* providerOf(Type type);

// The words of a word list of a row, up to its first null or its bound.
QStringList wordsOf(const char* const* words, std::size_t bound);
template <std::size_t N> QStringList wordsOf(const char* const (&words)[N]) {
    return wordsOf(words, N);
}

// The name of each storage type, as the cloud library takes it. Names are compared exactly here;
// name2TypeCaseInsensitive() is the lenient look-up.
extern const QMap<Type, QString> TypeName;

// The secrets of all rows: the account parameters that are secret whatever the account's type.
extern const QSet<QString> SecretFields;

// Whether the account parameter `key` of an account of `type` is secret.
bool isSecretField(const QString& key, Type type);

// One text per type, its name in TypeName.
namespace Name {
extern const QString FileSystem, AmazonS3, AzureBlob, OracleCloud, Rackspace, Openstack, GoogleStorage,
    SoftLayer, HPCloud, HPHelion, AmazonS3Like, Scality, DreamObjects, Cloudian, ThinkOn, Aruba, Tiscali,
    Seeweb, CenturyLink, AmazonS3Chinese, Minio, Dunkel, Connectria, HostEurope, GreenQloud, Constant,
    Webzilla, Verizon, Wasabi, AlibabaCloud, BackBlaze, Sftp, KorVqWasabi, KorVqWasabiStage, WasabiStage,
    KorVqAmazonS3, TAV_CLOUD;
} // namespace Name

// Provider groups, by the families of the table. AmazonS3 (2, 20, 37) is not part of S3Compatible;
// file system, Azure, Google, Backblaze and TAV_CLOUD belong to no group.
extern const QSet<Type> S3Compatible;
extern const QSet<Type> AmazonS3;
extern const QSet<Type> OpenStack;
extern const QSet<Type> NetworkConnection;

// Types offered by the account commands only when the setting ShowAllAccounts is on.
extern const QSet<Type> DepricatedTypes;

// The number of the first type, in ascending order, whose name equals `name` in any letter case;
// -1 when no type has that name.
int name2TypeCaseInsensitive(const QString& name);

} // namespace KOR::Cloud
