// The rows of the provider table and the tables derived from them.
#include "definitions/CloudTypes.h"

#include "definitions/TextConstant.h"

namespace KOR::Cloud {

namespace {

// One row per storage type, from which the lookups and tables below are derived. Values are
// matched to the members of ProviderRow by position, so a new member in the middle shifts every
// value after it. A row may stop early, as HPHelion does after its secrets, and the members left
// out take their defaults. Keep types unique: find returns the first match, while TypeName would
// keep the name from the last.
constexpr ProviderRow Rows[] = {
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

// The types of the rows that `pick` accepts.
template <typename Pick> QSet<Type> typesWhere(Pick pick) {
    // Works for a table defined further down because Providers is declared in the header and is
    // constant data, already filled when the sets below call this at start-up. With the test for
    // Family::AmazonS3 the result is AmazonS3, AmazonS3Chinese and KorVqAmazonS3. A test that no
    // row passes gives an empty set.
    QSet<Type> types;
    for (const ProviderRow& row : Providers) {
        if (pick(row))
            types.insert(row.type);
    }
    return types;
}

} // namespace

// Constant data: ready before any table below or of another source file is made from it.
const ProviderTable Providers{Rows};

// Searches from the first row and returns a pointer into the table itself, not a copy. The table
// lives as long as the program, so callers may keep the pointer but must not delete it.
const ProviderRow* ProviderTable::find(Type type) const {
    // The loop variable has to stay a reference: the address of a copy would be invalid once the
    // function returns.
    for (const ProviderRow& row : *this) {
        if (row.type == type)
            return &row;
    }
    // A type without a row is an ordinary result, not an error, so callers test for nullptr unless
    // they know that the type came from a row.
    return nullptr;
}

// Looks in the one shared table and passes on the nullptr of find for a type that has no row.
const ProviderRow* providerOf(Type type) {
    return Providers.find(type);
}

// Turns a fixed-size array of C strings into a list, in array order. The words end at the first
// nullptr or at the bound, whichever comes first, so an array filled to its last slot needs no
// terminator. An array written as {} gives an empty list, and a nullptr between two words would
// hide the second.
QStringList wordsOf(const char* const* words, std::size_t bound) {
    QStringList list;
    // The bound is tested before the slot is read; the other way round, a full array would be read
    // one element past its end.
    for (std::size_t i = 0; i < bound && words[i] != nullptr; ++i)
        list.append(QString::fromLatin1(words[i]));
    return list;
}

// Made before every other object of the programs, in this order (see TextConstant.h).
const QMap<Type, QString> TypeName ZUN_DEFINED_EARLY = [] {
    QMap<Type, QString> names;
    // Rows without a command word are entered too, so this map covers more types than the
    // command-line tables do. The name need not match the enumerator: Type::AmazonS3Like is called
    // "S3Compatible".
    for (const ProviderRow& row : Providers)
        names.insert(row.type, QString::fromLatin1(row.name));
    return names;
}();

// The union of the secrets of all rows. Repeats collapse, so "SecretKey" is held once although
// many rows list it. The ownSecrets of a row stay out, because a name in this set counts as secret
// for every type.
const QSet<QString> SecretFields ZUN_DEFINED_EARLY = [] {
    QSet<QString> fields;
    for (const ProviderRow& row : Providers) {
        for (const QString& field : wordsOf(row.secrets))
            fields.insert(field);
    }
    return fields;
}();

// Asks the shared set first and the type's own list second. "Password" is therefore secret even
// for Type::AmazonS3, whose row doesn't list it, while "ProjectId" is secret for
// Type::GoogleStorage but not for Type::Openstack. Case counts: "secretkey" is not recognised.
bool isSecretField(const QString& key, Type type) {
    if (SecretFields.contains(key))
        return true;
    const ProviderRow* row = providerOf(type);
    // The null test must come first. For a type without a row the answer is false, as the shared
    // set has already been asked.
    return row != nullptr && wordsOf(row->ownSecrets).contains(key);
}

namespace Name {
// These constants copy their text out of TypeName, so they must be made after it. A type missing
// from the table would give an empty string here without any error. The enclosing namespace keeps
// them apart from the sets below: Name::AmazonS3 is a text, AmazonS3 a set of types.
const QString FileSystem ZUN_DEFINED_EARLY = TypeName.value(Type::FileSystem);
const QString AmazonS3 ZUN_DEFINED_EARLY = TypeName.value(Type::AmazonS3);
const QString AzureBlob ZUN_DEFINED_EARLY = TypeName.value(Type::AzureBlob);
const QString OracleCloud ZUN_DEFINED_EARLY = TypeName.value(Type::OracleCloud);
const QString Rackspace ZUN_DEFINED_EARLY = TypeName.value(Type::Rackspace);
const QString Openstack ZUN_DEFINED_EARLY = TypeName.value(Type::Openstack);
const QString GoogleStorage ZUN_DEFINED_EARLY = TypeName.value(Type::GoogleStorage);
const QString SoftLayer ZUN_DEFINED_EARLY = TypeName.value(Type::SoftLayer);
const QString HPCloud ZUN_DEFINED_EARLY = TypeName.value(Type::HPCloud);
const QString HPHelion ZUN_DEFINED_EARLY = TypeName.value(Type::HPHelion);
// Holds "S3Compatible", the name in the row, and not the spelling of the constant.
const QString AmazonS3Like ZUN_DEFINED_EARLY = TypeName.value(Type::AmazonS3Like);
const QString Scality ZUN_DEFINED_EARLY = TypeName.value(Type::Scality);
const QString DreamObjects ZUN_DEFINED_EARLY = TypeName.value(Type::DreamObjects);
const QString Cloudian ZUN_DEFINED_EARLY = TypeName.value(Type::Cloudian);
const QString ThinkOn ZUN_DEFINED_EARLY = TypeName.value(Type::ThinkOn);
const QString Aruba ZUN_DEFINED_EARLY = TypeName.value(Type::Aruba);
const QString Tiscali ZUN_DEFINED_EARLY = TypeName.value(Type::Tiscali);
const QString Seeweb ZUN_DEFINED_EARLY = TypeName.value(Type::Seeweb);
const QString CenturyLink ZUN_DEFINED_EARLY = TypeName.value(Type::CenturyLink);
const QString AmazonS3Chinese ZUN_DEFINED_EARLY = TypeName.value(Type::AmazonS3Chinese);
const QString Minio ZUN_DEFINED_EARLY = TypeName.value(Type::Minio);
const QString Dunkel ZUN_DEFINED_EARLY = TypeName.value(Type::Dunkel);
const QString Connectria ZUN_DEFINED_EARLY = TypeName.value(Type::Connectria);
const QString HostEurope ZUN_DEFINED_EARLY = TypeName.value(Type::HostEurope);
const QString GreenQloud ZUN_DEFINED_EARLY = TypeName.value(Type::GreenQloud);
const QString Constant ZUN_DEFINED_EARLY = TypeName.value(Type::Constant);
const QString Webzilla ZUN_DEFINED_EARLY = TypeName.value(Type::Webzilla);
const QString Verizon ZUN_DEFINED_EARLY = TypeName.value(Type::Verizon);
const QString Wasabi ZUN_DEFINED_EARLY = TypeName.value(Type::Wasabi);
const QString AlibabaCloud ZUN_DEFINED_EARLY = TypeName.value(Type::AlibabaCloud);
const QString BackBlaze ZUN_DEFINED_EARLY = TypeName.value(Type::BackBlaze);
const QString Sftp ZUN_DEFINED_EARLY = TypeName.value(Type::Sftp);
// Holds "Wasabi (VQ)"; the space and brackets are part of the name and count in comparisons.
const QString KorVqWasabi ZUN_DEFINED_EARLY = TypeName.value(Type::KorVqWasabi);
const QString KorVqWasabiStage ZUN_DEFINED_EARLY = TypeName.value(Type::KorVqWasabiStage);
const QString WasabiStage ZUN_DEFINED_EARLY = TypeName.value(Type::WasabiStage);
const QString KorVqAmazonS3 ZUN_DEFINED_EARLY = TypeName.value(Type::KorVqAmazonS3);
const QString TAV_CLOUD ZUN_DEFINED_EARLY = TypeName.value(Type::TAV_CLOUD);
} // namespace Name

// Membership follows the row's family, so a new row joins its set without a change here. Amazon's
// own types are not in this set, since a row has just one family and theirs is AmazonS3.
const QSet<Type> S3Compatible ZUN_DEFINED_EARLY =
    typesWhere([](const ProviderRow& row) { return row.family == Family::S3Compatible; });
const QSet<Type> AmazonS3 ZUN_DEFINED_EARLY =
    typesWhere([](const ProviderRow& row) { return row.family == Family::AmazonS3; });
// Includes HPHelion, whose short row still names the family.
const QSet<Type> OpenStack ZUN_DEFINED_EARLY =
    typesWhere([](const ProviderRow& row) { return row.family == Family::OpenStack; });
// Holds Type::Sftp alone, the one row of that family.
const QSet<Type> NetworkConnection ZUN_DEFINED_EARLY =
    typesWhere([](const ProviderRow& row) { return row.family == Family::Sftp; });
// Chosen by status and not by family, so it overlaps the sets above: Type::AlibabaCloud is in this
// one and in S3Compatible. Being here doesn't mean that a type has no command word; AlibabaCloud
// has one.
const QSet<Type> DepricatedTypes ZUN_DEFINED_EARLY =
    typesWhere([](const ProviderRow& row) { return row.status == Status::Deprecated; });

// Compares with the names in TypeName, not with the command words: "azureblob" finds
// Type::AzureBlob, but "azure" gives -1. The map is keyed by type, so its values are searched one
// by one in ascending type order; if two names differed in case alone, the lower type would win.
int name2TypeCaseInsensitive(const QString& name) {
    // Lowered once before the loop, as each name is lowered for its comparison. Spaces are kept,
    // so " wasabi" doesn't match.
    const QString wanted = name.toLower();
    for (auto it = TypeName.cbegin(); it != TypeName.cend(); ++it) {
        if (it.value().toLower() == wanted)
            return static_cast<int>(it.key());
    }
    // No row has an empty name, so empty input ends here as well. Callers have to compare with -1
    // before they cast the number back to Type.
    return -1;
}

} // namespace KOR::Cloud
