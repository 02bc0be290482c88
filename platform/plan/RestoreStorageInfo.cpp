/*
 * Stores how a restore retrieves objects, in the same group as the StorageInfo fields it extends.
 * The tier travels as a word and the rate limit as a signed number, so reading has to map both
 * back into the range of their members.
 */
#include "platform/plan/RestoreStorageInfo.h"

#include "definitions/RestoreXmlKeys.h"
#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

#include <QMap>

namespace ZUN::Info::Plan {

namespace Keys = ZUN::Info::XML::Restore;

namespace {

// Skip has no word of its own: the tier is then left empty.
const QMap<RestoreStorageInfo::Type, QString>& tierWords() {
    static const QMap<RestoreStorageInfo::Type, QString> words{
        {RestoreStorageInfo::Expedited, Keys::GlacierRestoreTier::Value::Expedited},
        {RestoreStorageInfo::Standard, Keys::GlacierRestoreTier::Value::Standard},
        {RestoreStorageInfo::Bulk, Keys::GlacierRestoreTier::Value::Bulk},
    };
    return words;
}

} // namespace

bool RestoreStorageInfo::operator==(const RestoreStorageInfo& other) const {
    // The rate limit counts even while m_limitRestore is off, so two settings that differ only in
    // an unused limit are unequal.
    return StorageInfo::operator==(other) && m_type == other.m_type &&
           m_limitRestore == other.m_limitRestore &&
           m_peakRetrievalRateLimit == other.m_peakRetrievalRateLimit;
}

void RestoreStorageInfo::write(Platform::PlanWriter& writer) const {
    StorageInfo::write(writer);
    // For Skip the map has no entry and value() gives an empty text, which read() turns back into
    // Skip.
    writer.text(Keys::GlacierRestoreTier::Key, tierWords().value(m_type));
    writer.flag(Keys::LimitRestore, m_limitRestore);
    writer.number(Keys::PeakRetrievalRateLimit, static_cast<qint64>(m_peakRetrievalRateLimit));
}

void RestoreStorageInfo::read(const Platform::PlanXmlReader& reader) {
    StorageInfo::read(reader);
    // A missing field and an empty one differ here: the first keeps the current type, the second
    // means Skip. An unknown word also gives Skip.
    if (reader.has(Keys::GlacierRestoreTier::Key))
        m_type = tierWords().key(reader.text(Keys::GlacierRestoreTier::Key, QString()).trimmed(), Skip);
    m_limitRestore = reader.flag(Keys::LimitRestore, m_limitRestore);
    const qint64 limit =
        reader.number(Keys::PeakRetrievalRateLimit, static_cast<qint64>(m_peakRetrievalRateLimit));
    // The member is unsigned: cast directly, -1 would become 18446744073709551615, so a negative
    // number is stored as 0.
    m_peakRetrievalRateLimit = limit < 0 ? 0 : quint64(limit);
}

} // namespace ZUN::Info::Plan
