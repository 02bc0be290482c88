#pragma once

#include "common/PlanInfo.h"

namespace ZUN::Info::Plan {
class BackupFile;
} // namespace ZUN::Info::Plan

namespace ZUN::CLI {

// The detail text of a file backup plan: the common lines, then what it backs up, how it stores
// it, when it runs, the programs around a run and how long versions are kept.
class PlanInfoBackupFile : public PlanInfo {
public:
    explicit PlanInfoBackupFile(QSharedPointer<const ZUN::Info::Plan::BackupFile> plan);

    QString summary() const override;
    QString retentionPolicy() const;

protected:
    const QSharedPointer<const ZUN::Info::Plan::BackupFile> backupPlan;
};

} // namespace ZUN::CLI
