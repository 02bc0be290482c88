/*
 * Compares, writes and reads the part that backup plans share on top of Base. writeFields() and
 * readFields() are overrides that Base calls for a whole plan; each runs Base's part first and
 * then hands a named group to each settings object. A field added to the class needs its place in
 * equals(), writeFields() and readFields(), or it is left out of comparison or lost on a round
 * trip.
 */
#include "platform/plan/Backup.h"

#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

namespace ZUN::Info::Plan {

namespace {
const QString UseDifferentialUpload = QStringLiteral("UseDifferentialUpload");
const QString UseCompression = QStringLiteral("UseCompression");
const QString SavePlanInCloud = QStringLiteral("SavePlanInCloud");
const QString StorageInfoKey = QStringLiteral("StorageInfo");
const QString EncryptionKey = QStringLiteral("Encryption");
const QString RetentionPolicyKey = QStringLiteral("RetentionPolicy");
const QString ActionsKey = QStringLiteral("Actions");
const QString ForceFullScheduleKey = QStringLiteral("ForceFullSchedule");
const QString DiffSizeCondition = QStringLiteral("ForceFullDiffSizeCondition");
const QString Enabled = QStringLiteral("Enabled");
const QString Percent = QStringLiteral("Percent");
} // namespace

Backup::Backup(int type, const QString& defaultName)
    : Base(type, BackupSubType, defaultName) {}

bool Backup::equals(const Base& other) const {
    // The cast gives null for a plan of another class, and the test of it must come first, because
    // the later operands read through it.
    const auto* backup = dynamic_cast<const Backup*>(&other);
    return backup && Base::equals(other) && m_useDifferentialUpload == backup->m_useDifferentialUpload &&
           m_useCompression == backup->m_useCompression && m_savePlanInCloud == backup->m_savePlanInCloud &&
           m_storageInfo == backup->m_storageInfo && m_encryption == backup->m_encryption &&
           m_retentionPolicy == backup->m_retentionPolicy && m_actions == backup->m_actions &&
           m_forceFullSchedule == backup->m_forceFullSchedule &&
           m_forceFullDiffSizeConditionEnable == backup->m_forceFullDiffSizeConditionEnable &&
           m_forceFullDiffSizeCondition == backup->m_forceFullDiffSizeCondition;
}

void Backup::writeFields(Platform::PlanWriter& writer) const {
    Base::writeFields(writer);
    writer.flag(UseDifferentialUpload, m_useDifferentialUpload);
    writer.flag(UseCompression, m_useCompression);
    writer.flag(SavePlanInCloud, m_savePlanInCloud);
    writer.beginGroup(StorageInfoKey);
    m_storageInfo.write(writer);
    writer.endGroup();
    writer.beginGroup(EncryptionKey);
    m_encryption.write(writer);
    writer.endGroup();
    writer.beginGroup(RetentionPolicyKey);
    m_retentionPolicy.write(writer);
    writer.endGroup();
    writer.beginGroup(ActionsKey);
    m_actions.write(writer);
    writer.endGroup();
    writer.beginGroup(ForceFullScheduleKey);
    m_forceFullSchedule.write(writer);
    writer.endGroup();
    // The switch is named Enabled, a name the encryption group uses as well, so the condition
    // needs a group to itself.
    writer.beginGroup(DiffSizeCondition);
    writer.flag(Enabled, m_forceFullDiffSizeConditionEnable);
    writer.number(Percent, m_forceFullDiffSizeCondition);
    writer.endGroup();
}

void Backup::readFields(const Platform::PlanXmlReader& reader) {
    Base::readFields(reader);
    // An absent element takes the missingKey default and not the member's present value, which in
    // a new object is the newPlan default.
    m_useDifferentialUpload = reader.flag(UseDifferentialUpload, Defaults::UseDifferentialUpload.missingKey);
    m_useCompression = reader.flag(UseCompression, Defaults::UseCompression.missingKey);
    m_savePlanInCloud = reader.flag(SavePlanInCloud, Defaults::SavePlanInCloud.missingKey);
    m_storageInfo.read(reader.group(StorageInfoKey));
    m_encryption.read(reader.group(EncryptionKey));
    m_retentionPolicy.read(reader.group(RetentionPolicyKey));
    m_actions.read(reader.group(ActionsKey));
    m_forceFullSchedule.read(reader.group(ForceFullScheduleKey));
    const Platform::PlanXmlReader condition = reader.group(DiffSizeCondition);
    m_forceFullDiffSizeConditionEnable = condition.flag(Enabled, m_forceFullDiffSizeConditionEnable);
    // Clamped as a 64-bit number before narrowing: 70000 becomes 65535 and -5 becomes 0, whereas a
    // bare cast would turn 65586 into 50.
    m_forceFullDiffSizeCondition =
        quint16(qBound<qint64>(0, condition.number(Percent, m_forceFullDiffSizeCondition), 0xFFFF));
}

} // namespace ZUN::Info::Plan
