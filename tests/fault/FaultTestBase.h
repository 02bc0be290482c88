#pragma once

#include "FaultFixture.h"
#include "FaultSweep.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// The shared part of the fault sweep's test programs: the fixture made once, the data columns of
// the commands and the sweep of one row. Each program lists the commands of its rows.
class FaultTestBase : public QObject {
    Q_OBJECT

protected:
    // Adds the columns: program, arguments, importFile. With ZUN_FAULT_SHARD="k/n" in the
    // environment, the rows added after it are every n-th from the k-th (TestShard).
    static void addColumns();
    // `importFile` is the file of an import row: a failed run of it is judged item by item.
    static void addRow(const char* name, const QString& program, const QStringList& arguments,
                       const QString& importFile = QString());
    // Sweeps the row's command: fails on a disagreement, printing every one.
    void sweepRow();
    const FaultFixture& fixture() const { return *m_fixture; }

protected slots:
    void initTestCase();
    void cleanupTestCase();

private:
    std::unique_ptr<FaultFixture> m_fixture;
    int m_tried = 0;
    int m_disagreements = 0;
};
