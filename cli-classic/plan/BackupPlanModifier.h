#pragma once

#include "cli-classic/plan/PlanModifier.h"

#include "platform/plan/BackupEncyption.h"

#include <QString>

namespace ZUN::Info::Plan {
class Action;
class BackupFile;
} // namespace ZUN::Info::Plan

// The steps of the backup-plan commands beyond the common ones: storage settings, the items,
// transfer and encryption settings, retention, the full-backup schedule and the programs run
// around a backup. Settings the provider locks take the provider's value on every run.
class BackupPlanModifier : public PlanModifier {
public:
    BackupPlanModifier(ZUN::Info::Plan::BackupFile& plan, Options::ValueTable& values);

    // Server-side encryption, S3 Transfer Acceleration, the Amazon S3 class, the Azure Blob tier.
    void initStorageSpecific();
    // What to back up and what to leave out; a plan must back something up.
    void initIncludeExcludeItems();
    // Empty folders, system files, saving the plan on the storage, block-level backup, then
    // compression and encryption, then file masks and skipped folders.
    void initCommonBackup();
    // The -c word, where the provider lets compression be chosen; false when the word is refused.
    bool initCompression();
    // False when it refused a value (and said why).
    bool initEncryption();
    void initRetentionPolicy();
    // The size condition and the schedule of forced full backups.
    void initScheduleFull();
    // The program run before the backup, then the one run after it.
    void initActions();
    void initPreAction();
    void initPostAction();

private:
    // The program and the switch of one action, in that order; false after the message of an
    // action that would run without a program.
    bool applyAction(ZUN::Info::Plan::Action& action, int pathKey, int enableKey,
                     const QString& emptyMessage);
    // -dlv and -keeplastversion: false after the message of a refused word or of a last version
    // that may not go.
    bool setKeepLastVersion(int key, bool wordKeeps, const QString& refusal);

    ZUN::Info::Plan::BackupFile& m_backupPlan;
};

// The algorithm an -ea word names ("aes_256", "3des_168", "des", ...); false, with the message
// printed, for any other word.
bool getEncryptionType(const QString& word, ZUN::Info::Plan::BackupEncyption::Type* type);
