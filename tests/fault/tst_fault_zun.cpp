#include "FaultTestBase.h"

#include <QtTest>

// zun's commands that change the state, each with every mutating file-system call it makes
// failing in turn: addbackupplan, editbackupplan, addrestoreplan, editrestoreplan, deleteplan,
// changeplanstate, plan -r (start) and -s (stop), addaccount (file system), editaccount,
// deleteaccount, account -sync, option -set of one value and of several, exportconfig and
// importconfig.
class TestFaultZun : public FaultTestBase {
    Q_OBJECT

private slots:
    void reportAgreesWithState_data();
    void reportAgreesWithState() { sweepRow(); }
};

void TestFaultZun::reportAgreesWithState_data() {
    addColumns();
    const QString zun = QStringLiteral("zun");
    addRow("addbackupplan", zun, {"addbackupplan", "-n", "Made", "-a", "Local", "-f", fixture().sources()});
    addRow("editbackupplan", zun, {"editbackupplan", "-n", "Docs", "-nn", "Renamed"});
    addRow("addrestoreplan", zun, {"addrestoreplan", "-n", "R3", "-a", "Local", "-f", "/data", "-ol", "yes"});
    addRow("editrestoreplan", zun, {"editrestoreplan", "-n", "R1", "-de", "/x"});
    addRow("deleteplan", zun, {"deleteplan", "-n", "Docs"});
    addRow("changeplanstate", zun, {"changeplanstate", "-n", "Docs", "-s", "off"});
    addRow("plan start", zun, {"plan", "-r", "Docs"});
    addRow("plan stop", zun, {"plan", "-s", "Busy"});
    addRow("addaccount", zun,
           {"addaccount", "-st", "filesystem", "-d", "New", "-c", fixture().spareFolder(), "-bp", "p"});
    addRow("editaccount", zun, {"editaccount", "-d", "Spare", "-n", "Renamed", "-bp", "host2"});
    addRow("deleteaccount", zun, {"deleteaccount", "-d", "Spare"});
    addRow("account sync", zun, {"account", "-sync", "Local"});
    addRow("option set one", zun, {"option", "-set", "bw", "-b", "100"});
    addRow("option set several", zun, {"option", "-set", "c", "-retryCount", "4", "-retryInterval", "900"});
    addRow("exportconfig", zun, {"exportconfig", "-f", "%OUT%/conf"});
    addRow("importconfig", zun, {"importconfig", "-f", fixture().exported()}, fixture().exported());
}

QTEST_GUILESS_MAIN(TestFaultZun)
#include "tst_fault_zun.moc"
