/*
 * Adds to Base the settings that backup plans share and the code to compare, write and read them.
 * Switches and numbers are changed through setters, while the larger settings are objects reached
 * by reference and changed in place. The constructor is protected, so the class serves only as a
 * base, as it does for BackupFile.
 */
#pragma once

#include "platform/plan/PlanDefaults.h"
#include "platform/plan/Actions.h"
#include "platform/plan/BackupEncyption.h"
#include "platform/plan/BackupStorageInfo.h"
#include "platform/plan/Base.h"
#include "platform/plan/RetentionPolicy.h"

namespace ZUN::Info::Plan {

// What every backup plan has: transfer settings, storage settings, encryption, retention, the
// programs around a run, and the schedule and size condition of forced full backups.
class Backup : public Base {
public:
    using StorageInfo = BackupStorageInfo;
    using Encyption = BackupEncyption;
    using RetentionPolicy = ZUN::Info::Plan::RetentionPolicy;

    // Block-level backup.
    bool useDifferentialUpload() const { return m_useDifferentialUpload; }
    void setUseDifferentialUpload(bool use) { m_useDifferentialUpload = use; }

    bool useCompression() const { return m_useCompression; }
    void setUseCompression(bool use) { m_useCompression = use; }

    bool savePlanInCloud() const { return m_savePlanInCloud; }
    void setSavePlanInCloud(bool save) { m_savePlanInCloud = save; }

    // Through the non-const overload callers edit the plan's own settings; the const one lets a
    // const plan be read without a copy. The pairs below work alike.
    StorageInfo& storageInfo() { return m_storageInfo; }
    const StorageInfo& storageInfo() const { return m_storageInfo; }

    Encyption& encryption() { return m_encryption; }
    const Encyption& encryption() const { return m_encryption; }

    RetentionPolicy& retentionPolicy() { return m_retentionPolicy; }
    const RetentionPolicy& retentionPolicy() const { return m_retentionPolicy; }

    Actions& actions() { return m_actions; }
    const Actions& actions() const { return m_actions; }

    Schedule& forceFullSchedule() { return m_forceFullSchedule; }
    const Schedule& forceFullSchedule() const { return m_forceFullSchedule; }

    // A full backup is forced once the changes since the last one reach this share, in percent.
    bool forceFullDiffSizeConditionEnable() const { return m_forceFullDiffSizeConditionEnable; }
    void setForceFullDiffSizeConditionEnable(bool enable) { m_forceFullDiffSizeConditionEnable = enable; }
    quint16 forceFullDiffSizeCondition() const { return m_forceFullDiffSizeCondition; }
    void setForceFullDiffSizeCondition(quint16 percent) { m_forceFullDiffSizeCondition = percent; }

    // True only if the other plan is a Backup too, Base::equals() agrees and each member below
    // matches.
    bool equals(const Base& other) const override;

protected:
    // The subtype is not a parameter: it is BackupSubType for each derived plan.
    Backup(int type, const QString& defaultName);

    void writeFields(Platform::PlanWriter& writer) const override;
    void readFields(const Platform::PlanXmlReader& reader) override;

private:
    // newPlan is what a freshly made plan starts with; readFields() uses missingKey from the same
    // default when the element is absent.
    bool m_useDifferentialUpload = Defaults::UseDifferentialUpload.newPlan;
    bool m_useCompression = Defaults::UseCompression.newPlan;
    bool m_savePlanInCloud = Defaults::SavePlanInCloud.newPlan;
    StorageInfo m_storageInfo;
    Encyption m_encryption;
    RetentionPolicy m_retentionPolicy;
    Actions m_actions;
    Schedule m_forceFullSchedule{Schedule::ForceFullSchedule};
    bool m_forceFullDiffSizeConditionEnable = false;
    // Has 16 bits, the range readFields() clamps to. While the switch above is off, the number is
    // still stored and compared.
    quint16 m_forceFullDiffSizeCondition = 50;
};

} // namespace ZUN::Info::Plan
