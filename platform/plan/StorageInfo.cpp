#include "platform/plan/StorageInfo.h"

#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

namespace ZUN::Info::Plan {

namespace {
const QString UseS3Accelerated = QStringLiteral("UseS3Accelerated");
}

void StorageInfo::write(Platform::PlanWriter& writer) const {
    writer.flag(UseS3Accelerated, m_useS3Accelerated);
}

void StorageInfo::read(const Platform::PlanXmlReader& reader) {
    m_useS3Accelerated = reader.flag(UseS3Accelerated, m_useS3Accelerated);
}

} // namespace ZUN::Info::Plan
