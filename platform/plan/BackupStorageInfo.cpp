/*
 * Turns storage classes into words and Amazon S3 words into classes, and compares, writes and
 * reads the storage settings of a backup plan. The plan stores the classes as their enum numbers,
 * so changing a word here leaves saved plans as they are, but renumbering an enum value changes
 * what they mean.
 */
#include "platform/plan/BackupStorageInfo.h"

#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

#include <QMap>

namespace ZUN::Info::Plan {

namespace {
const QString UseSSE = QStringLiteral("UseSSE");
const QString AmazonS3Class = QStringLiteral("StorageClassAmazonS3");
const QString AzureBlobClass = QStringLiteral("StorageClassAzureBlob");
} // namespace

BackupStorageInfo::AmazonS3StorageClass
BackupStorageInfo::AmazonS3StorageClassFromString(const QString& name) {
    // Keys must be in lower case, because the lookup lowers the name first: " StandardIA " is
    // looked up as standardia and gives StandardIA.
    static const QMap<QString, AmazonS3StorageClass> classes{
        {QStringLiteral("standard"), Standard},       {QStringLiteral("glacier"), Glacier},
        {QStringLiteral("standardia"), StandardIA},   {QStringLiteral("onezoneia"), OneZoneIA},
        {QStringLiteral("intelligent"), Intelligent}, {QStringLiteral("deeparchive"), DeepArchive},
        {QStringLiteral("glacierir"), GlacierIR},
    };
    return classes.value(name.trimmed().toLower(), NoStorageClass);
}

// These names are not the words AmazonS3StorageClassFromString() takes: Glacier Flexible Retrieval
// given to it yields NoStorageClass.
QString BackupStorageInfo::AmazonS3StorageClass2String(AmazonS3StorageClass storageClass) {
    static const QMap<AmazonS3StorageClass, QString> names{
        {Standard, QStringLiteral("Standard")},
        {Glacier, QStringLiteral("Glacier Flexible Retrieval")},
        {StandardIA, QStringLiteral("Standard-IA")},
        {OneZoneIA, QStringLiteral("One Zone-IA")},
        {Intelligent, QStringLiteral("Intelligent-Tiering")},
        {DeepArchive, QStringLiteral("Glacier Deep Archive")},
        {GlacierIR, QStringLiteral("Glacier Instant Retrieval")},
    };
    // NoStorageClass has no entry and so comes out as Unknown, as does a number such as 2 that no
    // class uses.
    return names.value(storageClass, QStringLiteral("Unknown"));
}

QString BackupStorageInfo::AzureBlobStorageClass2String(AzureBlobStorageClass storageClass) {
    static const QMap<AzureBlobStorageClass, QString> names{
        {Hot, QStringLiteral("Hot")},
        {Cool, QStringLiteral("Cool")},
        {Archive, QStringLiteral("Archive")},
    };
    return names.value(storageClass, QStringLiteral("Unknown"));
}

bool BackupStorageInfo::operator==(const BackupStorageInfo& other) const {
    // The qualified name calls the base comparison; a bare operator== here would call this
    // function again.
    return StorageInfo::operator==(other) && m_useSSE == other.m_useSSE &&
           m_storageClassAmazonS3 == other.m_storageClassAmazonS3 &&
           m_storageClassAzureBlob == other.m_storageClassAzureBlob;
}

void BackupStorageInfo::write(Platform::PlanWriter& writer) const {
    StorageInfo::write(writer);
    writer.flag(UseSSE, m_useSSE);
    writer.number(AmazonS3Class, m_storageClassAmazonS3);
    writer.number(AzureBlobClass, m_storageClassAzureBlob);
}

void BackupStorageInfo::read(const Platform::PlanXmlReader& reader) {
    StorageInfo::read(reader);
    m_useSSE = reader.flag(UseSSE, m_useSSE);
    // A stored 4 becomes StandardIA; the present class is passed as the fallback.
    m_storageClassAmazonS3 = AmazonS3StorageClass(reader.number(AmazonS3Class, m_storageClassAmazonS3));
    m_storageClassAzureBlob = AzureBlobStorageClass(reader.number(AzureBlobClass, m_storageClassAzureBlob));
}

} // namespace ZUN::Info::Plan
