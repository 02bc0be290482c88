/*
 * Runs a command once without faults to count its fault points, then once for each point with that
 * point failing, and compares the state left behind. A run that reports success must leave what
 * the clean run left; one that reports failure must leave the state from before, unless the
 * command brings its own judge. Every run works in its own CliRun, so sweep() can spread the
 * points over several threads, which share just the finished clean run, a counter and a vector
 * with one slot per point.
 */
#include "FaultSweep.h"

#include "CliRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A run that takes longer is taken for a hang.
constexpr int RunLimitMs = 20000;
constexpr int Parallel = 4;
constexpr int Success = 0;

// The one status that counts as an orderly failure for this program; judge() reports any other
// non-zero status as a disagreement.
int failureStatus(const FaultCommand& command) {
    return command.program == QLatin1String("zun") ? 1 : 255;
}

// "3D4E5F6A-....lock" becomes "3d4e5f6a-...", the lower-case form the known ids have. A name
// without a dot stays whole, since left(-1) returns the full string.
QString idKey(const QString& name) {
    return name.left(name.lastIndexOf(QLatin1Char('.'))).toLower();
}

// True when no process holds the lock file.
bool isFree(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // A lock file that is gone by now counts as free, as its run may have ended since the folder
    // was listed.
    if (fd < 0)
        return true;
    // LOCK_NB makes this a probe that never waits; if the lock is obtained, the close below
    // releases it again.
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return taken;
}

// What the run printed last: the line that says how it ended.
QString lastLine(const CliRun::Result& result) {
    QStringList lines = QString::fromUtf8(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        lines = QString::fromUtf8(result.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace

// prepare is called from several threads at once and has to allow that. knownIds must include the
// tokens of locks the test holds, or every wait for them lasts the full RunLimitMs.
FaultSweep::FaultSweep(Prepare prepare, const QSet<QString>& knownIds, const QList<FaultCommand>& queries)
    : m_prepare(std::move(prepare))
    , m_knownIds(knownIds)
    , m_queries(queries) {}

// The runs a command started end with their worker; the state is the one after that end. The
// fixture's own runs are held by the test as long as it lives and are not waited for.
void FaultSweep::waitForRunsToEnd(const CliRun& run) const {
    const QDir runs(run.path(QStringLiteral("service/runs")));
    QElapsedTimer waited;
    waited.start();
    // A missing folder gives an empty list and ends the wait at once. After RunLimitMs the wait
    // ends anyway, and the caller takes its snapshot of whatever is there.
    while (waited.elapsed() < RunLimitMs) {
        const QStringList locks = runs.entryList({QStringLiteral("*.lock")}, QDir::Files);
        const bool busy = std::any_of(locks.begin(), locks.end(), [&](const QString& name) {
            return !m_knownIds.contains(idKey(name)) && !isFree(runs.filePath(name));
        });
        if (!busy)
            return;
        QThread::msleep(10);
    }
}

// The folders are read before the queries run, because a query may itself write into the state
// folder.
StateSnapshot FaultSweep::snapshot(CliRun& run) const {
    StateSnapshot state(m_knownIds);
    state.addFolder(run.home(), QString());
    state.addFolder(run.tmp() + QStringLiteral("/out"), QStringLiteral("out/"));
    for (const FaultCommand& query : m_queries) {
        const CliRun::Result answer = run.run(programPath(query.program), query.arguments, {}, RunLimitMs);
        state.addAnswer(query.program + QLatin1Char(' ') + query.arguments.join(QLatin1Char(' ')),
                        answer.status, answer.out);
    }
    return state;
}

// Taken on a copy of its own: the reading commands may leave behind what they derive (the plan
// summary cache), which the command's own runs must not find.
StateSnapshot FaultSweep::stateBefore() const {
    CliRun cli;
    m_prepare(cli);
    QDir().mkpath(cli.tmp() + QStringLiteral("/out"));
    return snapshot(cli);
}

// With failAt 0 the points are logged but none fails, which is how the clean run is made.
FaultSweep::Run FaultSweep::runOnce(const FaultCommand& command, int failAt) const {
    CliRun cli;
    m_prepare(cli);
    QDir().mkpath(cli.tmp() + QStringLiteral("/out"));
    Run run;
    const QString points = cli.tmp() + QStringLiteral("/fault-points");
    cli.setEnv(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZUN_FAULT_SHIM));
    cli.setEnv(QStringLiteral("ZUN_FAULT_LOG"), points);
    if (failAt > 0)
        cli.setEnv(QStringLiteral("ZUN_FAULT_AT"), QString::number(failAt));
    QStringList arguments = command.arguments;
    // Each run gets its own output folder, so parallel runs do not write over each other's files.
    arguments.replaceInStrings(QStringLiteral("%OUT%"), cli.tmp() + QStringLiteral("/out"));
    const CliRun::Result result = cli.run(programPath(command.program), arguments, {}, RunLimitMs);
    // The fault variables go before the queries in snapshot(), which use the same CliRun and would
    // otherwise be counted and faulted too.
    cli.unsetEnv(QStringLiteral("LD_PRELOAD"));
    cli.unsetEnv(QStringLiteral("ZUN_FAULT_LOG"));
    cli.unsetEnv(QStringLiteral("ZUN_FAULT_AT"));
    run.finished = result.finished;
    run.status = result.status;
    run.message = lastLine(result);
    run.output = QString::fromUtf8(result.out + result.err);
    QFile log(points);
    if (log.open(QIODevice::ReadOnly))
        run.points = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Has to come before the snapshot, as a worker still running could change the state while it
    // is read.
    waitForRunsToEnd(cli);
    run.after = snapshot(cli);
    return run;
}

FaultSweep::Disagreement FaultSweep::judge(const FaultCommand& command, const Run& run, int point,
                                           const Run& clean) const {
    Disagreement found;
    found.point = point;
    found.status = run.status;
    found.message = run.message;
    // Points count from 1 and the list from 0. A line "3 rename <path> FAILED" yields "rename
    // <path>"; a run that reached fewer points than the clean one leaves the call empty.
    const QString failed = point <= run.points.size() ? run.points.at(point - 1) : QString();
    found.call = failed.section(QLatin1Char(' '), 1).remove(QStringLiteral(" FAILED"));
    if (!run.finished)
        found.differences.append(QStringLiteral("the run did not end within %1 ms").arg(RunLimitMs));
    else if (run.status == Success)
        found.differences = run.after.differences(clean.after);
    else if (run.status == failureStatus(command) && command.judgeFailure)
        found.differences = command.judgeFailure(run.output, clean.before, clean.after, run.after);
    else if (run.status == failureStatus(command))
        found.differences = run.after.differences(clean.before);
    else
        found.differences.append(
            QStringLiteral("ended with status %1, neither success nor failure").arg(run.status));
    return found;
}

FaultSweep::Outcome FaultSweep::sweep(const FaultCommand& command) const {
    Outcome outcome;
    Run clean = runOnce(command, 0);
    // Set before the threads start; from then on they only read clean.
    clean.before = stateBefore();
    if (!clean.finished || clean.status != Success) {
        outcome.cleanRunFailure = QStringLiteral("the run without faults ended with status %1: %2")
                                      .arg(clean.status)
                                      .arg(clean.message);
        return outcome;
    }
    outcome.points = clean.points.size();
    std::vector<Disagreement> found(size_t(outcome.points));
    // Starts at 1 because 0 means no fault. With 6 points the four threads first take 1 to 4, then
    // 5 and 6, and each stops at the first number above 6. Every number is handed out once, so no
    // two threads write the same slot of found and no lock is needed.
    std::atomic<int> next{1};
    std::vector<std::thread> workers;
    for (int i = 0; i < Parallel; ++i) {
        workers.emplace_back([&] {
            for (int point = next++; point <= outcome.points; point = next++)
                found[size_t(point - 1)] = judge(command, runOnce(command, point), point, clean);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    // Going through the slots in order lists the disagreements by point, whichever thread finished
    // first.
    for (const Disagreement& disagreement : found) {
        if (!disagreement.differences.isEmpty())
            outcome.disagreements.append(disagreement);
    }
    return outcome;
}

QString FaultSweep::report(const QString& name, const Outcome& outcome) {
    QString text = QStringLiteral("%1: %2 fault points tried, %3 disagreements\n")
                       .arg(name)
                       .arg(outcome.points)
                       .arg(outcome.disagreements.size());
    if (!outcome.cleanRunFailure.isEmpty())
        text += QStringLiteral("  ") + outcome.cleanRunFailure + QLatin1Char('\n');
    for (const Disagreement& d : outcome.disagreements) {
        // The message is filled in last, so a "%1" inside it is not taken for a placeholder.
        text += QStringLiteral("  point %1 (%2 failed): status %3, \"%4\"\n")
                    .arg(d.point)
                    .arg(d.call)
                    .arg(d.status)
                    .arg(d.message);
        for (const QString& difference : d.differences)
            text += QStringLiteral("    ") + difference + QLatin1Char('\n');
    }
    return text;
}
