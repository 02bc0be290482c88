/*
 * Calls two helpers of the plan edit commands directly: the search for a help word and the check
 * of a plan's subtype. A refusal shows in three places, the return value, the console text and the
 * run result shared by the process. For that reason init() empties the console capture and resets
 * the run result before each row.
 */
#include "ConsoleCapture.h"
#include "TestHome.h"

#include "cli-classic/RunResult.h"
#include "cli-classic/plan/PlanEditSteps.h"
#include "platform/plan/Base.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/RestoreFile.h"

#include <QtTest>

using ZUN::Info::Plan::Base;

// The checks the classic plan commands share: the help words and which stored plan an edit
// command takes as its own.
class ClassicPlanEditStepsTest : public QObject {
    Q_OBJECT
private:
    ConsoleCapture m_console;

private slots:
    void initTestCase() { useTemporaryHome(); }
    void init() {
        m_console.take();
        Cli::RunResult::reset();
    }

    void wantsHelp_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("help");
        // An empty command line counts as asking for help.
        QTest::newRow("no words") << QStringList() << true;
        // "-h" is the value of -subject here and still wins: the search looks at every word
        // without knowing which options take values.
        QTest::newRow("-h anywhere, also as a value") << QStringList{"-subject", "-h"} << true;
        QTest::newRow("--help") << QStringList{"-n", "x", "--help"} << true;
        // Help words are compared whole and in exact case, so "-H", "-help" and "-hx" do not
        // count.
        QTest::newRow("-H is no help word") << QStringList{"-H"} << false;
        QTest::newRow("-help is no help word") << QStringList{"-help"} << false;
        QTest::newRow("-h inside a word") << QStringList{"-n", "-hx"} << false;
    }
    void wantsHelp() {
        QFETCH(QStringList, args);
        QFETCH(bool, help);
        QCOMPARE(PlanEditSteps::wantsHelp(args), help);
    }

    // The plan model builds a file backup or restore plan into its own class; a plan of the right
    // subtype in another class is refused all the same, so an edit never reads a plan as what it
    // is not.
    void subtype_data() {
        QTest::addColumn<int>("planSubtype");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<bool>("ofClass");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("restore plan, restore edit")
            << int(Base::RestoreSubType) << int(Base::RestoreSubType) << true << true;
        QTest::newRow("backup plan, restore edit")
            << int(Base::BackupSubType) << int(Base::RestoreSubType) << false << false;
        QTest::newRow("restore plan, backup edit")
            << int(Base::RestoreSubType) << int(Base::BackupSubType) << false << false;
        QTest::newRow("synchronisation plan")
            << int(Base::SyncSubType) << int(Base::RestoreSubType) << false << false;
        QTest::newRow("purge plan") << int(Base::PurgeSubType) << int(Base::BackupSubType) << false << false;
        // The plan is a real restore plan here; only the false passed as class flag gets it
        // refused. The helper relies on its caller for that flag.
        QTest::newRow("right subtype, other class")
            << int(Base::RestoreSubType) << int(Base::RestoreSubType) << false << false;
    }
    void subtype() {
        QFETCH(int, planSubtype);
        QFETCH(int, wanted);
        QFETCH(bool, ofClass);
        QFETCH(bool, accepted);
        ZUN::Info::Plan::RestoreFile restore;
        ZUN::Info::Plan::BackupFile backup;
        Base other;
        // The casts give the branches one common type, so the result refers to one of the three
        // objects and makes no copy. The address test below depends on that.
        const Base& plan = planSubtype == Base::RestoreSubType  ? static_cast<const Base&>(restore)
                           : planSubtype == Base::BackupSubType ? static_cast<const Base&>(backup)
                                                                : other;
        // A plain base plan gets its subtype by reading a restore plan's XML with the number
        // swapped. If that XML no longer held a 2 there, nothing would be replaced and the next
        // comparison would fail.
        if (&plan == &other)
            QVERIFY(other.fromXml(ZUN::Info::Plan::RestoreFile().toXml().replace(
                "<SubType>2</SubType>", QStringLiteral("<SubType>%1</SubType>").arg(planSubtype))));
        QCOMPARE(plan.subtype(), planSubtype);
        QCOMPARE(PlanEditSteps::hasSubtype(plan, wanted, ofClass), accepted);
        // An accepted plan prints nothing and leaves the run result untouched; a refused one does
        // both.
        QCOMPARE(m_console.take(), accepted ? QString() : QString("Wrong plan subtype specified!\n"));
        QCOMPARE(Cli::RunResult::failed(), !accepted);
    }
};

QTEST_GUILESS_MAIN(ClassicPlanEditStepsTest)
#include "tst_classicplaneditsteps.moc"
