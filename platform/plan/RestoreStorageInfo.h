#pragma once

#include "platform/plan/StorageInfo.h"

#include <QtGlobal>

namespace ZUN::Info::Plan {

// Storage settings of a restore plan (Restore::StorageInfo): how objects in a long-term storage
// class are retrieved, and an optional limit of the peak retrieval rate.
class RestoreStorageInfo : public StorageInfo {
public:
    enum Type : int { Skip = 0, Expedited = 1, Standard = 2, Bulk = 3 };

    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }

    bool limitRestore() const { return m_limitRestore; }
    void setLimitRestore(bool limit) { m_limitRestore = limit; }

    // Bytes a second while the limit is on.
    quint64 peakRetrievalRateLimit() const { return m_peakRetrievalRateLimit; }
    void setPeakRetrievalRateLimit(quint64 bytesPerSecond) { m_peakRetrievalRateLimit = bytesPerSecond; }

    bool operator==(const RestoreStorageInfo& other) const;
    bool operator!=(const RestoreStorageInfo& other) const { return !(*this == other); }

    void write(Platform::PlanWriter& writer) const;
    void read(const Platform::PlanXmlReader& reader);

private:
    Type m_type = Skip;
    bool m_limitRestore = false;
    quint64 m_peakRetrievalRateLimit = 0;
};

} // namespace ZUN::Info::Plan
