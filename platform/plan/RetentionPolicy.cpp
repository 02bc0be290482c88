/*
 * Compares a retention policy and moves it to and from a plan's fields. Writing stores the whole
 * policy, including numbers whose switch is off, so a count or an age survives while it is not in
 * use. Reading takes the current member as the fallback for each field, so a new object keeps its
 * defaults where the document is silent.
 */
#include "platform/plan/RetentionPolicy.h"

#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

#include <QString>

namespace ZUN::Info::Plan {

namespace {
// Element names of the stored format, spelling included: saved plans are found by exactly these
// texts.
const QString TypeKey = QStringLiteral("Type");
const QString UseDeleteOlder = QStringLiteral("UseDeleteOlder");
const QString DeleteFileAge = QStringLiteral("DeleteFileAge");
const QString Count = QStringLiteral("Count");
const QString Unit = QStringLiteral("Unit");
const QString UseBackupDate = QStringLiteral("UseBackupDate");
const QString UseKeepLastVersion = QStringLiteral("UseKeepLastVersion");
const QString UseKeepVersion = QStringLiteral("UseKeepVersion");
const QString KeepVersion = QStringLiteral("KeepVersion");
const QString UseDeleteLocaly = QStringLiteral("UseDeleteLocaly");
const QString DeleteLocalyAfter = QStringLiteral("DeleteLocalyAfter");
} // namespace

bool RetentionPolicy::operator==(const RetentionPolicy& other) const {
    // Ages compare by count and unit without conversion, so 7 days and 1 week are different
    // policies.
    return m_type == other.m_type && m_useDeleteOlder == other.m_useDeleteOlder &&
           m_deleteFileAge == other.m_deleteFileAge && m_useBackupDate == other.m_useBackupDate &&
           m_useKeepLastVersion == other.m_useKeepLastVersion && m_useKeepVersion == other.m_useKeepVersion &&
           m_keepVersion == other.m_keepVersion && m_useDeleteLocaly == other.m_useDeleteLocaly &&
           m_deleteLocalyAfter == other.m_deleteLocalyAfter;
}

void RetentionPolicy::write(Platform::PlanWriter& writer) const {
    // The type is stored as its number, so the values of existing enumerators must stay as they
    // are.
    writer.number(TypeKey, m_type);
    writer.flag(UseDeleteOlder, m_useDeleteOlder);
    // Count and Unit are nested because the pair forms one age; read() looks for them only inside
    // this group.
    writer.beginGroup(DeleteFileAge);
    writer.number(Count, m_deleteFileAge.count);
    writer.number(Unit, m_deleteFileAge.unit);
    writer.endGroup();
    writer.flag(UseBackupDate, m_useBackupDate);
    writer.flag(UseKeepLastVersion, m_useKeepLastVersion);
    writer.flag(UseKeepVersion, m_useKeepVersion);
    writer.number(KeepVersion, m_keepVersion);
    writer.flag(UseDeleteLocaly, m_useDeleteLocaly);
    writer.number(DeleteLocalyAfter, m_deleteLocalyAfter);
}

void RetentionPolicy::read(const Platform::PlanXmlReader& reader) {
    // DefaultPolicy reads from 0 and CustomPolicy from 1.
    m_type = Type(reader.number(TypeKey, m_type));
    m_useDeleteOlder = reader.flag(UseDeleteOlder, m_useDeleteOlder);
    const Platform::PlanXmlReader age = reader.group(DeleteFileAge);
    // Count and unit fall back separately. On a new policy, which holds 1 Month, a group with only
    // Unit 1 gives 1 Week, and one with only Count 6 gives 6 months.
    m_deleteFileAge.count = int(age.number(Count, m_deleteFileAge.count));
    m_deleteFileAge.unit = AgeType(age.number(Unit, m_deleteFileAge.unit));
    m_useBackupDate = reader.flag(UseBackupDate, m_useBackupDate);
    m_useKeepLastVersion = reader.flag(UseKeepLastVersion, m_useKeepLastVersion);
    m_useKeepVersion = reader.flag(UseKeepVersion, m_useKeepVersion);
    // Numbers arrive as qint64 and are narrowed to the int the policy holds.
    m_keepVersion = int(reader.number(KeepVersion, m_keepVersion));
    m_useDeleteLocaly = reader.flag(UseDeleteLocaly, m_useDeleteLocaly);
    m_deleteLocalyAfter = int(reader.number(DeleteLocalyAfter, m_deleteLocalyAfter));
}

} // namespace ZUN::Info::Plan
