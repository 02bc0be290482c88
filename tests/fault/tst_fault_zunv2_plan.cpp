#include "FaultTestBase.h"

#include <QtTest>

// zunV2's plan commands that change the state, each with every mutating file-system call it makes
// failing in turn: create_backup, create_restore, edit_backup, edit_restore, delete, start, stop.
class TestFaultZunV2Plan : public FaultTestBase {
    Q_OBJECT

private slots:
    void reportAgreesWithState_data();
    void reportAgreesWithState() { sweepRow(); }
};

void TestFaultZunV2Plan::reportAgreesWithState_data() {
    addColumns();
    const QString v2 = QStringLiteral("zunV2");
    addRow(
        "create_backup", v2,
        {"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", fixture().sources(), "-n", "Made", "-c"});
    addRow("create_restore", v2,
           {"plan", "create_restore", "-a", "Local", "--bunch", "Docs set", "--latest-version", "-n", "R2",
            "-s", "/data", "-c"});
    addRow("edit_backup", v2, {"plan", "edit_backup", "-n", "Docs", "-c", "--compression", "true"});
    addRow("edit_restore", v2, {"plan", "edit_restore", "-n", "R1", "-c", "--subject", "Changed"});
    addRow("delete", v2, {"plan", "delete", "-n", "Docs", "-c"});
    addRow("start", v2, {"plan", "start", "-n", "Docs"});
    addRow("stop", v2, {"plan", "stop", "-n", "Busy"});
}

QTEST_GUILESS_MAIN(TestFaultZunV2Plan)
#include "tst_fault_zunv2_plan.moc"
