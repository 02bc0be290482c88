#pragma once

namespace Platform {
class PlanWriter;
class PlanXmlReader;
} // namespace Platform

namespace ZUN::Info::Plan {

// What a plan asks of its storage beyond the account itself; here, Amazon S3 transfer
// acceleration. Backup and restore plans each add their own settings.
class StorageInfo {
public:
    bool useS3Accelerated() const { return m_useS3Accelerated; }
    void setUseS3Accelerated(bool use) { m_useS3Accelerated = use; }

    bool operator==(const StorageInfo& other) const { return m_useS3Accelerated == other.m_useS3Accelerated; }
    bool operator!=(const StorageInfo& other) const { return !(*this == other); }

    void write(Platform::PlanWriter& writer) const;
    void read(const Platform::PlanXmlReader& reader);

private:
    bool m_useS3Accelerated = false;
};

} // namespace ZUN::Info::Plan
