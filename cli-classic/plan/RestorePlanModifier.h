#pragma once

#include "cli-classic/plan/PlanModifier.h"

namespace ZUN::Info::Plan {
class RestoreFile;
}

// The steps of the restore-plan commands beyond the common ones: what to restore, S3 Transfer
// Acceleration, the decryption password, which version, where to, how to treat files that exist,
// and the Glacier retrieval type. A setting whose option is not given keeps the plan's value.
class RestorePlanModifier : public PlanModifier {
public:
    RestorePlanModifier(ZUN::Info::Plan::RestoreFile& plan, Options::ValueTable& values);

    // The -f and -vol items: a relative -f path lies on a network share, a relative -vol path on
    // a volume. A plan must restore something; an edit without items keeps the stored ones.
    void initIncludeItems();
    void initStorageSpecific();
    // A new plan without a name is a one-time restore, removed after a successful run; an edit
    // keeps the plan's kind.
    void initCommonRestore(bool editing);
    void initGlacierRelative();

private:
    ZUN::Info::Plan::RestoreFile& m_restorePlan;
};
