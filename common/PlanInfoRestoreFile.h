#pragma once

#include "common/PlanInfo.h"

namespace ZUN::Info::Plan {
class RestoreFile;
} // namespace ZUN::Info::Plan

namespace ZUN::CLI {

// The detail text of a file restore plan: the common lines, then what it restores, which version,
// where to, how it treats existing files and when it runs. The decryption password is only said
// to be set or not, never shown.
class PlanInfoRestoreFile : public PlanInfo {
public:
    explicit PlanInfoRestoreFile(QSharedPointer<const ZUN::Info::Plan::RestoreFile> plan);

    QString summary() const override;

protected:
    const QSharedPointer<const ZUN::Info::Plan::RestoreFile> restorePlan;
};

} // namespace ZUN::CLI
