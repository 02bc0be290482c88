#pragma once

#include "platform/service/PackedIndex.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

namespace Platform {

// What the reading requests take from the service's state (service/state.json): of each plan's
// record ("plans") the status, the last run with its figures, when and in which order the plan
// was made, and its profile; and the rest of the state (account synchronisations and the like),
// which stays small whatever the number of plans. Parsing the state of many plans costs far more
// than a list takes, so the digest is remembered in service/state-digest together with the stamp
// (inode, size, times) and checksum of the state file it came from; a state that changed in any of
// these is read again and the memory rewritten. The file is only a memory: when it is lost or
// unreadable it is rebuilt. A plan's figures are read from the digest's bytes only when asked for,
// so that a command about one plan of thousands reads only that plan's.
class StateDigest {
public:
    struct PlanFigures {
        int status = 0;
        int lastRunStatus = 0;
        // As the record holds it; the plan object reads it as it reads the record.
        QString lastRunTime;
        qint64 lastDuration = 0;
        qint64 lastFileCount = 0;
        qint64 lastFileSize = 0;
        qint64 lastUploadedCount = 0;
        qint64 lastFailedCount = 0;
        QString lastRunMessage;
        QString progressSteps;
        QString created;
        qint64 order = 0;
        QString profile;
        double lastUploadedSize = 0;
    };

    // The figures of the plan's record; those of a plan that never ran when the state holds none.
    PlanFigures figures(const QUuid& id) const;
    // Whether the record of any plan says it runs.
    bool anyRunning() const { return m_anyRunning; }
    // The state without its plan records.
    QJsonObject rest;

    // The digest of the current state. A state that cannot be read is refused (ServiceError with
    // the reason), as every request that reads the state refuses it.
    static StateDigest current();
    // What a plan's record holds, read as the plan lists read it.
    static PlanFigures figuresOf(const QJsonObject& record);

    // Within one run the digest is kept in memory as long as the state file stays the same; this
    // drops it, so the next digest is read as a new run reads it.
    static void forgetRun();

    static QString path();

private:
    // The digest's packed form, as its file holds it.
    struct Packed;

    mutable PackedIndex m_plans;
    // The figures read last: the next ones share the texts they repeat.
    mutable PlanFigures m_last;
    bool m_anyRunning = false;
};

} // namespace Platform
