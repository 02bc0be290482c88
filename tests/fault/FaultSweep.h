#pragma once

#include "StateSnapshot.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class CliRun;

// Judges a run that ended with the failure status from everything it printed and the states
// before, after the clean run and after this run: one line for each way they disagree.
using FailureJudge = std::function<QStringList(const QString& output, const StateSnapshot& before,
                                               const StateSnapshot& clean, const StateSnapshot& after)>;

// One command of a program as the sweep runs it. "%OUT%" in an argument stands for a folder of
// the run outside its state folder (where an export goes). A command whose failure may leave a
// part of its change (an import, item by item) brings its own judge of a failed run.
struct FaultCommand {
    QString program; // "zunV2" or "zun"
    QStringList arguments;
    FailureJudge judgeFailure = {};
};

// Runs a command once without faults, counting the mutating file-system calls it makes in its
// state folder (tests/fault/FaultShim), then once for each of those calls with that call failing,
// each run on a fresh copy of the same fixture. A run agrees with its report when it ended with
// the program's success status and left the state the clean run left, or with its failure status
// and left the state as it was before (or as the command's own judge of a failure has it).
class FaultSweep {
public:
    using Prepare = std::function<void(CliRun&)>;

    struct Disagreement {
        int point = 0;
        QString call;
        int status = -1;
        QString message;
        QStringList differences;
    };
    struct Outcome {
        int points = 0;
        QString cleanRunFailure;
        QList<Disagreement> disagreements;
    };

    // `prepare` lays the fixture into a fresh run's state folder; `knownIds` are the fixture's ids;
    // `queries` are the reading commands whose answers belong to the state.
    FaultSweep(Prepare prepare, const QSet<QString>& knownIds, const QList<FaultCommand>& queries);

    Outcome sweep(const FaultCommand& command) const;
    static QString report(const QString& name, const Outcome& outcome);

private:
    struct Run {
        bool finished = false;
        int status = -1;
        QString message;
        QString output;
        QStringList points;
        StateSnapshot before;
        StateSnapshot after;
    };

    Run runOnce(const FaultCommand& command, int failAt) const;
    StateSnapshot snapshot(CliRun& run) const;
    StateSnapshot stateBefore() const;
    void waitForRunsToEnd(const CliRun& run) const;
    Disagreement judge(const FaultCommand& command, const Run& run, int point, const Run& clean) const;

    Prepare m_prepare;
    QSet<QString> m_knownIds;
    QList<FaultCommand> m_queries;
};
