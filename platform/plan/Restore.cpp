/*
 * Compares, writes and reads the fields that restore plans share, on top of those of Base. A
 * derived plan calls these methods first and then handles its own fields. The two enums are stored
 * as words, and one map for each serves both directions: value() gives the word to write, key()
 * finds the enumerator for a word read.
 */
#include "platform/plan/Restore.h"

#include "definitions/RestoreXmlKeys.h"
#include "platform/plan/PlanValues.h"
#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

#include <QMap>

namespace ZUN::Info::Plan {

namespace Keys = ZUN::Info::XML::Restore;
using Platform::PlanValues;

namespace {

const QString StorageInfoKey = QStringLiteral("StorageInfo");

// Built on the first call and shared afterwards. A new enumerator needs an entry here, or it is
// written as an empty text and read back as Never.
const QMap<Restore::DeleteType, QString>& deleteWords() {
    static const QMap<Restore::DeleteType, QString> words{
        {Restore::Never, Keys::DeletePlan::Value::Never},
        {Restore::OnSucceeds, Keys::DeletePlan::Value::OnSucceeds},
    };
    return words;
}

const QMap<Restore::RestoreType, QString>& restoreTypeWords() {
    static const QMap<Restore::RestoreType, QString> words{
        {Restore::LatestVersion, Keys::RestoreType::Value::LatestVersion},
        {Restore::PointInTime, Keys::RestoreType::Value::PointInTime},
    };
    return words;
}

} // namespace

Restore::Restore(int type, const QString& defaultName)
    : Base(type, RestoreSubType, defaultName) {}

QString Restore::RestoretTypeString(RestoreType type) {
    // Names for display, kept apart from the words of the XML, so a change here leaves stored
    // plans readable.
    static const QMap<RestoreType, QString> names{
        {LatestVersion, QStringLiteral("Latest version")},
        {PointInTime, QStringLiteral("Point in time")},
    };
    return names.value(type, QStringLiteral("Unknown"));
}

bool Restore::equals(const Base& other) const {
    // The cast gives null for a plan of another class, and the comparison is then false before a
    // member is touched.
    const auto* restore = dynamic_cast<const Restore*>(&other);
    return restore && Base::equals(other) && m_useEncryption == restore->m_useEncryption &&
           m_encryptionPassword == restore->m_encryptionPassword && m_storageInfo == restore->m_storageInfo &&
           m_deletePlan == restore->m_deletePlan && m_restoreType == restore->m_restoreType &&
           PlanValues::sameDateTime(m_pointInTime, restore->m_pointInTime) &&
           m_restorePoint == restore->m_restorePoint;
}

void Restore::writeFields(Platform::PlanWriter& writer) const {
    Base::writeFields(writer);
    writer.flag(Keys::UseEncryption, m_useEncryption);
    // Goes through secret(), not text(), so that the XML writer encrypts it.
    writer.secret(Keys::EncryptionPassword, m_encryptionPassword);
    // The storage fields get a group of their own, and readFields() must open the same one to find
    // them.
    writer.beginGroup(StorageInfoKey);
    m_storageInfo.write(writer);
    writer.endGroup();
    writer.text(Keys::DeletePlan::Key, deleteWords().value(m_deletePlan));
    writer.text(Keys::RestoreType::Name, restoreTypeWords().value(m_restoreType));
    writer.text(Keys::PointInTime, PlanValues::fromDateTime(m_pointInTime));
    writer.text(Keys::RestorePoint, m_restorePoint);
}

void Restore::readFields(const Platform::PlanXmlReader& reader) {
    Base::readFields(reader);
    m_useEncryption = reader.flag(Keys::UseEncryption, m_useEncryption);
    m_encryptionPassword = reader.secret(Keys::EncryptionPassword, m_encryptionPassword);
    m_storageInfo.read(reader.group(StorageInfoKey));
    // The fallback is the word of the current value, so a missing field maps back to what is held:
    // OnSucceeds stays OnSucceeds. A word the map lacks gives Never, which keeps the plan from
    // removing itself.
    m_deletePlan = deleteWords().key(
        reader.text(Keys::DeletePlan::Key, deleteWords().value(m_deletePlan)).trimmed(), Never);
    // Works the same way, with LatestVersion for an unknown word.
    m_restoreType = restoreTypeWords().key(
        reader.text(Keys::RestoreType::Name, restoreTypeWords().value(m_restoreType)).trimmed(),
        LatestVersion);
    // Without has(), a missing field would be converted from an empty text and replace the moment
    // held now.
    if (reader.has(Keys::PointInTime))
        m_pointInTime = PlanValues::toDateTime(reader.text(Keys::PointInTime, QString()));
    m_restorePoint = reader.text(Keys::RestorePoint, m_restorePoint);
}

} // namespace ZUN::Info::Plan
