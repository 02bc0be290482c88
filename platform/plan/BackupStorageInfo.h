#pragma once

#include "platform/plan/StorageInfo.h"

#include <QString>

namespace ZUN::Info::Plan {

// Storage settings of a backup plan (Backup::StorageInfo): server-side encryption and the storage
// class new objects get on Amazon S3 or Azure Blob.
class BackupStorageInfo : public StorageInfo {
public:
    enum AmazonS3StorageClass : int {
        NoStorageClass = 0,
        Standard = 1,
        Glacier = 3,
        StandardIA = 4,
        OneZoneIA = 5,
        Intelligent = 6,
        DeepArchive = 7,
        GlacierIR = 8,
    };
    enum AzureBlobStorageClass : int { Hot = 0, Cool = 1, Archive = 2 };

    bool useSSE() const { return m_useSSE; }
    void setUseSSE(bool use) { m_useSSE = use; }

    AmazonS3StorageClass storageClassAmazonS3() const { return m_storageClassAmazonS3; }
    void setStorageClassAmazonS3(AmazonS3StorageClass storageClass) { m_storageClassAmazonS3 = storageClass; }

    AzureBlobStorageClass storageClassAzureBlob() const { return m_storageClassAzureBlob; }
    void setStorageClassAzureBlob(AzureBlobStorageClass storageClass) {
        m_storageClassAzureBlob = storageClass;
    }

    // The word of a class as settings and help texts name it (standard, glacier, standardIA,
    // oneZoneIA, intelligent, deepArchive, glacierir; any letter case). Any other word gives
    // NoStorageClass.
    static AmazonS3StorageClass AmazonS3StorageClassFromString(const QString& name);
    static QString AmazonS3StorageClass2String(AmazonS3StorageClass storageClass);
    static QString AzureBlobStorageClass2String(AzureBlobStorageClass storageClass);

    bool operator==(const BackupStorageInfo& other) const;
    bool operator!=(const BackupStorageInfo& other) const { return !(*this == other); }

    void write(Platform::PlanWriter& writer) const;
    void read(const Platform::PlanXmlReader& reader);

private:
    bool m_useSSE = false;
    AmazonS3StorageClass m_storageClassAmazonS3 = Standard;
    AzureBlobStorageClass m_storageClassAzureBlob = Hot;
};

} // namespace ZUN::Info::Plan
