/*
 * Turns each data row into one fault sweep and a pass or a failure. addColumns declares the row
 * layout and restarts the row count that addRow goes by, so it must run before a table's rows are
 * added. sweepRow then fetches one row, sweeps its command against the fixture that initTestCase
 * built, and adds to the totals that cleanupTestCase prints.
 */
#include "FaultTestBase.h"

#include "ImportJudge.h"
#include "TestShard.h"

#include <QtTest>

void FaultTestBase::initTestCase() {
    // QtTest runs no test function once initTestCase has failed, so sweepRow can use the fixture
    // without a check.
    m_fixture = std::make_unique<FaultFixture>();
    QVERIFY2(m_fixture->failure().isEmpty(), qPrintable(m_fixture->failure()));
}

void FaultTestBase::cleanupTestCase() {
    qInfo().noquote()
        << QStringLiteral("fault points: %1 tried, %2 disagreements").arg(m_tried).arg(m_disagreements);
}

namespace {

TestShard rowShard;
int rowsSeen = 0;

} // namespace

void FaultTestBase::addColumns() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("importFile");
    // The count is shared by the whole program, so each table starts again from 0.
    rowsSeen = 0;
    QVERIFY2(rowShard.read("ZUN_FAULT_SHARD"), "ZUN_FAULT_SHARD is not k/n with 0 <= k < n");
}

void FaultTestBase::addRow(const char* name, const QString& program, const QStringList& arguments,
                           const QString& importFile) {
    // A skipped row is counted too, or the shards would not divide the table: with 1/3, the rows
    // counted as 1, 4 and 7 are kept.
    if (rowShard.keeps(rowsSeen++))
        QTest::newRow(name) << program << arguments << importFile;
}

void FaultTestBase::sweepRow() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, importFile);
    FaultCommand command{program, arguments};
    if (!importFile.isEmpty()) {
        const ImportJudge judge(importFile);
        QVERIFY2(judge.failure().isEmpty(), qPrintable(judge.failure()));
        // The judge is captured by value, because the local one ends with this block while the
        // sweep calls the function later.
        command.judgeFailure = [judge](const QString& output, const StateSnapshot& before,
                                       const StateSnapshot& clean, const StateSnapshot& after) {
            return judge.differences(output, before, clean, after);
        };
    }
    // The accounts and plans as the programs list them (zun's plan list shows each plan's name,
    // kind, account and last result, and the import judge reads it plan by plan).
    const QList<FaultCommand> queries{
        {QStringLiteral("zunV2"), {QStringLiteral("account"), QStringLiteral("list")}},
        {QStringLiteral("zun"), {QStringLiteral("plan"), QStringLiteral("-l")}}};
    const FaultFixture& made = *m_fixture;
    const FaultSweep sweep([&made](CliRun& run) { made.prepare(run); }, made.knownIds(), queries);
    const FaultSweep::Outcome outcome = sweep.sweep(command);
    const QString name = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    // The report and the totals come before the checks, as a failing QVERIFY2 returns from here at
    // once.
    qInfo().noquote() << FaultSweep::report(name, outcome);
    m_tried += outcome.points;
    m_disagreements += outcome.disagreements.size();
    QVERIFY2(outcome.cleanRunFailure.isEmpty(), qPrintable(outcome.cleanRunFailure));
    QVERIFY2(outcome.disagreements.isEmpty(), qPrintable(QStringLiteral("%1 of %2 fault points disagree")
                                                             .arg(outcome.disagreements.size())
                                                             .arg(outcome.points)));
}
