#pragma once

#include "platform/plan/PlanRecord.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <vector>

namespace Platform {

class StateStore;

// What the reading requests take from the service's state (service/state.json): of each plan's
// record ("plans") the figures its declaration names (PlanRecord), and the rest of the state
// (account synchronisations and the like), which stays small whatever the number of plans. Parsing
// the state of many plans costs far more than a list takes, so the digest is remembered in the
// cache database (CacheDatabase) together with the stamp (inode, size, times) and checksum of the
// state file it came from; a state that changed in any of these is read again and the memory
// rewritten. A plan's figures are read from the memory only when asked for, so that a command about
// one plan of thousands reads only that plan's.
class StateDigest {
public:
    using PlanFigures = ZUN::Info::Plan::PlanFigures;

    // The figures of the plan's record; those of a plan that never ran when the state holds none.
    PlanFigures figures(const QUuid& id) const;
    // The figures of each of the plans `ids`, given in the order of CacheDatabase::planBefore().
    std::vector<PlanFigures> figures(const std::vector<QUuid>& ids) const;
    // Whether the record of any plan says it runs.
    bool anyRunning() const { return m_anyRunning; }
    // The state without its plan records.
    QJsonObject rest;

    // The digest of the current state of `records`, which it reads again when a plan's figures
    // are asked for and the memory has moved on: the store outlives the digest. A state that
    // cannot be read is refused (ServiceError with the reason), as every request that reads the
    // state refuses it.
    static StateDigest current(const StateStore& records);

    // Within one run the digest is kept in memory as long as the state file stays the same, and
    // the cache database stays open; this drops both, so the next digest is read as a new run
    // reads it.
    static void forgetRun();

private:
    struct Plans;

    // Where the figures are: the plans read from the state, or the memory they were written to.
    std::shared_ptr<Plans> m_plans;
    // The store the digest was read from.
    const StateStore* m_records = nullptr;
    bool m_anyRunning = false;
};

} // namespace Platform
