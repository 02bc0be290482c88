#pragma once

#include "CliRun.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QUuid>

// Plans stored in the state folder of a CliRun the way the service keeps them: the plan XML in
// plans/{id}.zun and the plan's record (state, last run) under "plans" in service/state.json.
// Write them before the run that should see them; each add keeps what the state already holds.
class PlanFixture {
public:
    // DiskImageBackup is a plan of another type than files, which the programs know only in part.
    enum Kind { CbfBackup, CbfBlockLevelBackup, NbfBackup, Restore, DiskImageBackup };

    struct Plan {
        QString name;
        Kind kind = NbfBackup;
        // A running plan's worker is stood in for by the CliRun, for as long as it lives.
        bool running = false;
        QUuid id; // a fresh one when null
        // A plan with a last run; the default never ran.
        int lastResult = 0;
        QDateTime lastRunTime;
        qint64 lastDuration = 0;
        qint64 lastFileCount = 0;
        qint64 lastFileSize = 0;
        qint64 lastUploadedCount = 0;
        qint64 lastFailedCount = 0;
        QString lastRunMessage;
        QString progressSteps;
    };

    explicit PlanFixture(CliRun& run)
        : m_run(run) {}

    // Returns the plan's id.
    QUuid add(const Plan& plan);
    QUuid add(const QString& name, Kind kind = NbfBackup, bool running = false, const QUuid& id = QUuid());

    // The XML the fixture stores for a plan of that kind.
    static QString xmlFor(const QUuid& id, const QString& name, Kind kind);
    // The braced lower-case form the service files plans under.
    static QString idText(const QUuid& id) { return id.toString(QUuid::WithBraces).toLower(); }

private:
    CliRun& m_run;
};

// Everything of the state folder a later command can see of the plans: each plan file and the
// state file by name, with their content. The lock files and the service's derived caches are left
// out.
QMap<QString, QByteArray> planState(const CliRun& run);
