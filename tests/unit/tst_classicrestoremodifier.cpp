/*
 * Runs single steps of RestorePlanModifier on a table of command lines and compares three things:
 * whether the step failed, what it printed and what the restore plan then holds. A row in
 * steps_data() names the step, says whether the plan starts from storedSettings(), and gives the
 * arguments and expectations. steps() hands the option registration, the stored settings,
 * runStep() and the describing function to ModifierStepRows::check(). Console text is shared
 * through m_console, which init() empties between rows so that one row's message is not taken for
 * another's.
 */
#include "ConsoleCapture.h"
#include "ModifierStepRows.h"
#include "RestoreSettings.h"
#include "TestHome.h"

#include "cli-classic/plan/RestorePlanModifier.h"
#include "platform/plan/RestoreFile.h"

#include <QtTest>

using ZUN::Info::Plan::Restore;
using ZUN::Info::Plan::RestoreFile;

namespace {
// A plan as a stored one may be: a one-time restore of a point in time to another folder.
void storedSettings(RestoreFile& plan) {
    // Rows that start from these settings expect them back wherever no argument replaces them:
    // both items, delete=1, type=1, original=no with /restore/here, and glacier=2. A change here
    // must be carried into those rows.
    plan.setRestoreItems({"/stored/a", "/stored/b"});
    plan.setDeletePlan(Restore::OnSucceeds);
    plan.setRestoreType(Restore::PointInTime);
    plan.setPointInTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4)));
    plan.setRestoreToOriginalLocation(false);
    plan.setDestination("/restore/here");
    plan.storageInfo().setType(Restore::StorageInfo::Standard);
}
} // namespace

// The restore plan's own steps: items with their share and volume roots, acceleration, the
// one-time kind, password, version, location, existing files and the Glacier retrieval type.
class ClassicRestoreModifierTest : public QObject {
    Q_OBJECT
private:
    ConsoleCapture m_console;

    // The rows cast these to int for the data column and runStep() casts them back. Add and Edit
    // are one modifier call with a different flag.
    enum Step { Items, Storage, Add, Edit, Glacier };

    // Static, so that steps() can pass it on as a plain function. There is no default branch: a
    // number outside Step would run nothing and leave the plan unchanged, so a new step needs its
    // own case here.
    static void runStep(RestorePlanModifier& modifier, int step) {
        switch (Step(step)) {
        case Items:
            modifier.initIncludeItems();
            break;
        case Storage:
            modifier.initStorageSpecific();
            break;
        case Add:
            // With false the plan is a new one: -ol is required and a missing -n makes the plan
            // one-time. With true, as in Edit, both settings stay as stored.
            modifier.initCommonRestore(false);
            break;
        case Edit:
            modifier.initCommonRestore(true);
            break;
        case Glacier:
            modifier.initGlacierRelative();
            break;
        }
    }

private slots:
    void initTestCase() { useTemporaryHome(); }
    // Qt Test calls this before each row, so the text a row is compared with is its own.
    void init() { m_console.take(); }

    void steps_data() {
        // The values after a row's name are, in order: the step, whether the plan starts as a
        // stored one, the arguments, whether the step fails, the console text, and the settings to
        // compare as key=value. The last list names just the settings the row is about.
        ModifierStepRows::addColumns();
        // Shared by -sta, -ol, -se and -on, which refuse a bad word with the same message.
        const QString yesNo = QStringLiteral("Wrong yes/no value specified: maybe\n");
        QTest::newRow("a relative -f lies on a share")
            << int(Items) << false << QStringList{"-f", "docs/report.txt"} << false << ""
            << QStringList{"items=/ZUN_SHARES/docs/report.txt"};
        QTest::newRow("one trailing slash goes") << int(Items) << false << QStringList{"-f", "/home/user/"}
                                                 << false << "" << QStringList{"items=/home/user"};
        QTest::newRow("a relative -vol lies on a volume")
            << int(Items) << false << QStringList{"-vol", "usb1/photos"} << false << ""
            << QStringList{"items=/ZUN_VOLUMES/usb1/photos"};
        // Here the trailing slash is the whole path; trimming it would leave an empty item.
        QTest::newRow("the root stays")
            << int(Items) << false << QStringList{"-f", "/"} << false << "" << QStringList{"items=/"};
        // Repeated -f options come out in reverse order, and volumes follow although -vol was
        // given first. -F counts as -f, and "/b//" loses one slash, giving "/b/".
        QTest::newRow("the last -f first, then the volumes")
            << int(Items) << false << QStringList{"-vol", "v", "-f", "a", "-F", "/b//"} << false << ""
            << QStringList{"items=/b/|/ZUN_SHARES/a|/ZUN_VOLUMES/v"};
        QTest::newRow("a new plan restores something")
            << int(Items) << false << QStringList() << true
            << "At least one file or directory for restore should be specified.\n"
            << QStringList{"items="};
        QTest::newRow("an edit keeps the stored items")
            << int(Items) << true << QStringList() << false << "" << QStringList{"items=/stored/a|/stored/b"};
        // One item option is enough to discard both stored items. The path is absolute, so no
        // volume root is put before it.
        QTest::newRow("an edit with -vol replaces them all")
            << int(Items) << true << QStringList{"-vol", "/mnt/x"} << false << ""
            << QStringList{"items=/mnt/x"};

        QTest::newRow("-sta no") << int(Storage) << false << QStringList{"-sta", "No"} << false << ""
                                 << QStringList{"accelerate=no"};
        QTest::newRow("-sta maybe: left as it was, and failed")
            << int(Storage) << false << QStringList{"-sta", "maybe"} << true << yesNo
            << QStringList{"accelerate=no"};

        QTest::newRow("a named plan stays") << int(Add) << false << QStringList{"-n", "R", "-ol", "yes"}
                                            << false << "" << QStringList{"delete=0"};
        QTest::newRow("a nameless plan is one-time")
            << int(Add) << false << QStringList{"-ol", "yes"} << false << "" << QStringList{"delete=1"};
        // Giving a name turns a new plan into a lasting one, but an edit with -n leaves the stored
        // delete=1 alone.
        QTest::newRow("an edit keeps the one-time kind")
            << int(Edit) << true << QStringList{"-n", "R"} << false << "" << QStringList{"delete=1"};
        QTest::newRow("a password switches decryption on")
            << int(Add) << false << QStringList{"-ep", "Se cret", "-ol", "yes"} << false << ""
            << QStringList{"encryption=yes", "password=Se cret"};
        QTest::newRow("an empty password changes nothing")
            << int(Add) << false << QStringList{"-ep", "", "-ol", "yes"} << false << ""
            << QStringList{"encryption=no", "password="};
        // The type is already set to 1 when the missing moment is noticed. The step stops there:
        // -ol is missing too, yet its message is not printed.
        QTest::newRow("point in time needs its moment")
            << int(Add) << false << QStringList{"-rt", "PointInTime"} << true
            << "Point in time must be specified\n"
            << QStringList{"type=1"};
        QTest::newRow("point in time")
            << int(Add) << false
            << QStringList{"-rt", "pointintime", "-pointintime", "16.02.2015 12:32", "-ol", "yes"} << false
            << "" << QStringList{"type=1", "moment=2015-02-16T12:32:00"};
        // Single digits are accepted for the time, so "7:5" is read as 07:05.
        QTest::newRow("short hours and minutes")
            << int(Add) << false
            << QStringList{"-rt", "pointintime", "-pointintime", "01.12.2015 7:5", "-ol", "yes"} << false
            << "" << QStringList{"moment=2015-12-01T07:05:00"};
        QTest::newRow("another date form")
            << int(Add) << false << QStringList{"-rt", "pointintime", "-pointintime", "2015-02-16 12:32"}
            << true << "Wrong point in time specified\n"
            << QStringList{};
        // An unknown word for -rt is no error: the step succeeds silently and the stored type 1
        // stays. The next row shows the word that does give type 0.
        QTest::newRow("LatestVersion is no word") << int(Edit) << true << QStringList{"-rt", "LatestVersion"}
                                                  << false << "" << QStringList{"type=1"};
        QTest::newRow("lastversion") << int(Edit) << true << QStringList{"-rt", "LastVersion"} << false << ""
                                     << QStringList{"type=0"};
        QTest::newRow("a new plan needs -ol")
            << int(Add) << false << QStringList{"-n", "R"} << true << "-ol must be specified\n"
            << QStringList{};
        QTest::newRow("an edit keeps the location")
            << int(Edit) << true << QStringList() << false << ""
            << QStringList{"original=no", "destination=/restore/here"};
        QTest::newRow("-ol maybe") << int(Add) << false << QStringList{"-ol", "maybe"} << true << yesNo
                                   << QStringList{};
        // The location is switched before the destination is looked for, so original=no holds even
        // though the step fails.
        QTest::newRow("elsewhere needs a destination") << int(Add) << false << QStringList{"-ol", "no"}
                                                       << true << "Restore destination must be specified\n"
                                                       << QStringList{"original=no"};
        QTest::newRow("elsewhere") << int(Add) << false << QStringList{"-ol", "false", "-de", "/tmp/out"}
                                   << false << "" << QStringList{"original=no", "destination=/tmp/out"};
        QTest::newRow("an edit may move the destination") << int(Edit) << true << QStringList{"-de", "/new"}
                                                          << false << "" << QStringList{"destination=/new"};
        QTest::newRow("existing and new files")
            << int(Add) << false << QStringList{"-ol", "yes", "-se", "no", "-on", "YES"} << false << ""
            << QStringList{"skip=no", "onlyNew=yes"};
        // The bad -se ends the step before -on is applied: "-on no" was given, yet onlyNew is
        // still yes.
        QTest::newRow("-se maybe: only the yes/no message")
            << int(Add) << false << QStringList{"-ol", "yes", "-se", "maybe", "-on", "no"} << true << yesNo
            << QStringList{"onlyNew=yes"};
        QTest::newRow("-on maybe") << int(Add) << false << QStringList{"-ol", "yes", "-on", "maybe"} << true
                                   << yesNo << QStringList{};

        QTest::newRow("-grt Bulk") << int(Glacier) << false << QStringList{"-grt", "Bulk"} << false << ""
                                   << QStringList{"glacier=3"};
        QTest::newRow("-grt no") << int(Glacier) << true << QStringList{"-grt", "no"} << false << ""
                                 << QStringList{"glacier=0"};
        // A refused word leaves the stored type 2 in place, whereas "no" in the row above resets
        // it to 0.
        QTest::newRow("-grt fast") << int(Glacier) << true << QStringList{"-grt", "fast"} << true
                                   << "Wrong glacier restore type specified\n"
                                   << QStringList{"glacier=2"};
        QTest::newRow("no -grt keeps the type")
            << int(Glacier) << true << QStringList() << false << "" << QStringList{"glacier=2"};
    }

    void steps() {
        // The braces fill the Steps members by position, so their order matters: option
        // registration, stored settings, step runner, then the function that turns the plan into
        // key=value lines.
        ModifierStepRows::check(
            ModifierStepRows::Steps<RestoreFile, RestorePlanModifier>{
                Options::registerRestorePlanOptions, storedSettings, runStep, RestoreSettings::describe},
            m_console);
    }
};

QTEST_GUILESS_MAIN(ClassicRestoreModifierTest)
#include "tst_classicrestoremodifier.moc"
