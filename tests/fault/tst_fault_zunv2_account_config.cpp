#include "FaultTestBase.h"

#include <QtTest>

// zunV2's account and config commands that change the state, each with every mutating
// file-system call it makes failing in turn: account add (file system), edit, delete, sync; config
// set of one setting and of several values, import, export.
class TestFaultZunV2AccountConfig : public FaultTestBase {
    Q_OBJECT

private slots:
    void reportAgreesWithState_data();
    void reportAgreesWithState() { sweepRow(); }
};

void TestFaultZunV2AccountConfig::reportAgreesWithState_data() {
    addColumns();
    const QString v2 = QStringLiteral("zunV2");
    addRow("account add", v2, {"account", "add", "filesystem", "-n", "New", "-f", fixture().spareFolder()});
    addRow("account edit", v2, {"account", "edit", "-n", "Spare", "-p", "new"});
    addRow("account delete", v2, {"account", "delete", "-n", "Spare", "-c"});
    addRow("account sync", v2, {"account", "sync", "-n", "Local", "-c"});
    addRow("config set one", v2, {"config", "set", "threadcount", "-v", "8"});
    addRow("config set several", v2,
           {"config", "set", "connection", "--retry-count", "4", "--retry-interval", "900"});
    addRow("config import", v2, {"config", "import", "-p", fixture().exported()}, fixture().exported());
    addRow("config export", v2, {"config", "export", "-p", "%OUT%/conf.zunconfiguration"});
}

QTEST_GUILESS_MAIN(TestFaultZunV2AccountConfig)
#include "tst_fault_zunv2_account_config.moc"
