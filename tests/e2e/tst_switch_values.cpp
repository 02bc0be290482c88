/*
 * Runs both command-line programs end to end through CliRun and checks how their two-valued
 * options behave. The refusal tests are table driven: a data slot builds complete command lines,
 * each with one bad word at its end, and the paired test runs each against a fresh CliRun holding
 * an account and stored plans. It then checks the printed refusal and looks through the journal
 * for a plan edit. The default tests take the opposite path: they parse the help screen into
 * marks, create a plan without the options under test, and load the XML that was sent. The loaded
 * values must agree with the marks, so help text and behaviour cannot drift apart unnoticed.
 */
#include "ClassicPlanRun.h"
#include "CliRun.h"
#include "HelpMarks.h"
#include "PlanFixture.h"
#include "TestHome.h"

#include "platform/plan/BackupFile.h"
#include "platform/plan/RestoreFile.h"

#include <QtTest>

using ClassicPlanRun::planEdits;

// The true/false options of both programs: a word that is neither is refused with the program's
// one refusal and nothing reaches the service; and a plan made without an option holds what the
// command's help screen names as that option's default.
namespace {
const QString AccountId = QStringLiteral("{5b1e7a90-3c2d-4e8f-9a1b-2c3d4e5f6a7b}");
const QString CommonPlanEdit = QStringLiteral("CommonPlanEdit");
const QString UnknownCommand = QStringLiteral("\nUnknown command.\n\n");
const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n");

// A complete create command, to which a row appends the option under test and its word. The base
// has to be acceptable on its own, or a row could be refused for some reason other than the bad
// word.
QStringList gen2Backup() {
    return {"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "/data", "-c"};
}

// The restore counterpart of gen2Backup(), used in the same way: rows append one option and one
// word to it.
QStringList gen2Restore() {
    return {"plan", "create_restore", "-a", "Local", "--latest-version", "-s", "/", "-c"};
}

// Serves two purposes: the refusal rows append a bad word to it, and the defaults test runs it
// unchanged and expects "Success". An option added here would therefore no longer be tested at its
// default.
QStringList zunBackup() {
    return {"addbackupplan", "-n", "Docs", "-a", "files", "-f", "/data"};
}

// Returns the fields of the first CommonPlanEdit entry in the journal, or an empty object if there
// is none. The refusal test relies on the empty result to show that no plan was sent, while the
// defaults test reads "planXML" from the same object.
QJsonObject planSent(const CliRun& run) {
    for (const QJsonValue& entry : run.journal()) {
        if (entry.toObject().value(QStringLiteral("name")).toString() == CommonPlanEdit)
            return entry.toObject().value(QStringLiteral("fields")).toObject();
    }
    return QJsonObject();
}
} // namespace

// Qt Test runs a slot ending in _data before the slot of the same name without that ending, then
// calls the latter once per row. Renaming one of a pair without the other breaks that link.
class TestSwitchValues : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the temporary home is in place before any
    // program is started.
    void initTestCase() { useTemporaryHome(); }
    void zunV2WordThatIsNotASwitchStoresNothing_data();
    void zunV2WordThatIsNotASwitchStoresNothing();
    void zunWordThatIsNotYesOrNoStoresNothing_data();
    void zunWordThatIsNotYesOrNoStoresNothing();
    void zunV2PlanWithoutOptionsHoldsTheHelpDefaults();
    void zunPlanWithoutOptionsHoldsTheHelpDefaults();
};

// "names" is the option as the refusal prints it and "after" is the text that follows that
// sentence. The bad word is "yes", which the other program accepts but this one must refuse, since
// it takes only true and false.
void TestSwitchValues::zunV2WordThatIsNotASwitchStoresNothing_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("after");
    // These switches are refused with the "Unknown command." ending, both when creating and when
    // editing. The 20 names give 40 rows; a new switch of this kind needs only its name added
    // here.
    const char* backupSwitches[] = {"sse",
                                    "sync",
                                    "hidden",
                                    "skip-in-use",
                                    "saveconfig",
                                    "block-level",
                                    "empty",
                                    "run-missed-option",
                                    "detailed-report",
                                    "consistency-check",
                                    "pre-action-enabled",
                                    "post-action-enabled",
                                    "compression",
                                    "pre-action-exitonfail",
                                    "post-action-runonfail",
                                    "delete-locally",
                                    "keep-last-version",
                                    "keep-version",
                                    "delete-version-older",
                                    "nbf-retention-policy"};
    for (const char* name : backupSwitches) {
        const QString option = QString::fromLatin1(name);
        // The + binds tighter than <<, so the option and its word are joined to the command before
        // the list enters the row as a single "words" value. For "sync" the command ends in -c
        // --sync yes.
        QTest::newRow(qPrintable("create_backup --" + option))
            << gen2Backup() + QStringList{"--" + option, "yes"} << option << UnknownCommand;
        // The edit names "Docs", which the test stores before it runs the command.
        QTest::newRow(qPrintable("edit_backup --" + option))
            << QStringList{"plan", "edit_backup", "-n", "Docs", "-c", "--" + option, "yes"} << option
            << UnknownCommand;
    }
    // An option that has both a short and a long form is reported with both, so the expected name
    // is "e,encryption" although the command line says --encryption. That is why it cannot join
    // the loop above, where the typed name and the reported name are the same.
    QTest::newRow("create_backup --encryption")
        << gen2Backup() + QStringList{QStringLiteral("--encryption"), "yes"} << QStringLiteral("e,encryption")
        << UnknownCommand;
    // The schedule's switches are read while the plan is built, after the option checks.
    QTest::newRow("create_backup --schedule") << gen2Backup() + QStringList{"--schedule", "yes"}
                                              << QStringLiteral("schedule") << QStringLiteral("\n");
    QTest::newRow("edit_backup --schedule")
        << QStringList{"plan", "edit_backup", "-n", "Docs", "-c", "--schedule", "yes"}
        << QStringLiteral("schedule") << QStringLiteral("\n");
    // Further options of the schedule group, so they expect a bare newline after the refusal
    // instead of the "Unknown command." text. Moving a name between this list and backupSwitches
    // changes the output that is expected for it.
    for (const char* name : {"specific-date-option", "stop-auto-option", "use-recurring-option",
                             "occurs-at-option", "occurs-every-option", "full-schedule",
                             "full-stop-auto-option", "full-occurs-at-option", "full-occurs-every-option"}) {
        const QString option = QString::fromLatin1(name);
        QTest::newRow(qPrintable("create_backup --" + option))
            << gen2Backup() + QStringList{"--" + option, "yes"} << option << QStringLiteral("\n");
        QTest::newRow(qPrintable("edit_backup --" + option))
            << QStringList{"plan", "edit_backup", "-n", "Docs", "-c", "--" + option, "yes"} << option
            << QStringLiteral("\n");
    }
    // Here the short form is typed, and the refusal still gives both forms, as it does for
    // encryption.
    QTest::newRow("create_backup -t") << gen2Backup() + QStringList{QStringLiteral("-t"), "yes"}
                                      << QStringLiteral("t,transfer-acceleration") << UnknownCommand;
    QTest::newRow("create_restore -t") << gen2Restore() + QStringList{QStringLiteral("-t"), "yes"}
                                       << QStringLiteral("t,transfer-acceleration") << UnknownCommand;
    // These two names also appear among the backup switches; here they are checked on the restore
    // commands, with the same ending.
    for (const char* name : {"sync", "run-missed-option"}) {
        const QString option = QString::fromLatin1(name);
        QTest::newRow(qPrintable("create_restore --" + option))
            << gen2Restore() + QStringList{"--" + option, "yes"} << option << UnknownCommand;
        // "Rest" is the restore plan that the test stores beforehand, as "Docs" is for the backup
        // edits.
        QTest::newRow(qPrintable("edit_restore --" + option))
            << QStringList{"plan", "edit_restore", "-n", "Rest", "-c", "--" + option, "yes"} << option
            << UnknownCommand;
    }
    // The restore commands are checked with the same schedule options as the backup ones, except
    // for the four whose names begin with "full-". The ending is again a bare newline.
    for (const char* name : {"schedule", "specific-date-option", "stop-auto-option", "use-recurring-option",
                             "occurs-at-option", "occurs-every-option"}) {
        const QString option = QString::fromLatin1(name);
        QTest::newRow(qPrintable("create_restore --" + option))
            << gen2Restore() + QStringList{"--" + option, "yes"} << option << QStringLiteral("\n");
        QTest::newRow(qPrintable("edit_restore --" + option))
            << QStringList{"plan", "edit_restore", "-n", "Rest", "-c", "--" + option, "yes"} << option
            << QStringLiteral("\n");
    }
    // Options checked on the restore commands alone. They are not part of the schedule group, so
    // the longer ending applies.
    for (const char* name :
         {"overwrite-files", "restore-new-files", "restore-once", "restore-deleted-files"}) {
        const QString option = QString::fromLatin1(name);
        QTest::newRow(qPrintable("create_restore --" + option))
            << gen2Restore() + QStringList{"--" + option, "yes"} << option << UnknownCommand;
        QTest::newRow(qPrintable("edit_restore --" + option))
            << QStringList{"plan", "edit_restore", "-n", "Rest", "-c", "--" + option, "yes"} << option
            << UnknownCommand;
    }
}

// Runs one row and requires the exact output, exit status 2 and no plan edit in the journal. The
// QFETCH names and types must match the columns declared in the data slot.
void TestSwitchValues::zunV2WordThatIsNotASwitchStoresNothing() {
    QFETCH(QStringList, words);
    QFETCH(QString, names);
    QFETCH(QString, after);
    CliRun run;
    run.setScript(QJsonObject());
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    // Both plans are stored for every row, although a create row needs neither, so that one body
    // can serve the create and edit commands alike.
    PlanFixture plans(run);
    plans.add(QStringLiteral("Docs"), PlanFixture::NbfBackup);
    plans.add(QStringLiteral("Rest"), PlanFixture::Restore);
    const CliRun::Result r = run.zunV2(words);
    // For the --sync rows the whole expected text is "Options [ sync ] must be 'true' or 'false'."
    // and a newline, followed by a blank line, "Unknown command." and another blank line.
    compareOutput(r, "Options [ " + names + " ] must be 'true' or 'false'.\n" + after);
    QCOMPARE(r.status, 2);
    // The text and status alone would not show that the plan stayed unsent, so the journal is
    // checked as well.
    QVERIFY(planSent(run).isEmpty());
}

// The bad word is "maybe" because "yes" is a valid value for this program. The refusal repeats the
// word but does not name the option, which lets all the rows share one expected text.
void TestSwitchValues::zunWordThatIsNotYesOrNoStoresNothing_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("refusal");
    // Every yes/no option gives the one refusal, whatever the option.
    const QString yesNo = QStringLiteral("Wrong yes/no value specified: maybe\n");
    // "Mine" must match the backup plan stored by the test, so that the edit has a plan to work
    // on.
    const QStringList editBackup{"editbackupplan", "-n", "Mine", "-a", "files", "-f", "/data"};
    for (const char* name : {"-es", "-bef", "-sp", "-useBlockLevelBackup", "-c", "-sse", "-sta",
                             "-preActionExitOnFail", "-postActionRunOnFail", "-sy", "-en", "-runMissed",
                             "-detailedReport", "-onezoneia", "-dl", "-keeplastversion", "-dlv", "-enFull"}) {
        const QString option = QString::fromLatin1(name);
        QTest::newRow(qPrintable("addbackupplan " + option))
            << zunBackup() + QStringList{option, "maybe"} << yesNo;
        QTest::newRow(qPrintable("editbackupplan " + option))
            << editBackup + QStringList{option, "maybe"} << yesNo;
    }
    // An action switch is given together with its path, as in -preActionPath /bin/true -preAction
    // maybe, so the wrong word is the only thing left to refuse.
    for (const char* name : {"-preAction", "-postAction"}) {
        const QString option = QString::fromLatin1(name);
        QTest::newRow(qPrintable("addbackupplan " + option))
            << zunBackup() + QStringList{option + "Path", "/bin/true", option, "maybe"} << yesNo;
    }
    // Checked on the edit command only, so it stays out of the loop that builds add and edit rows
    // together.
    QTest::newRow("editbackupplan -rd") << editBackup + QStringList{QStringLiteral("-rd"), "maybe"} << yesNo;
    const QStringList addRestore{"addrestoreplan", "-n", "Back", "-a", "files", "-f", "/data"};
    const QStringList editRestore{"editrestoreplan", "-n", "Rest", "-a", "files", "-f", "/data"};
    for (const char* name : {"-sy", "-sta", "-se", "-on", "-en", "-runMissed"}) {
        const QString option = QString::fromLatin1(name);
        // These rows put "-ol yes" before the option under test. That value is valid, so the
        // refusal has to come from "maybe"; -ol itself gets a bad word in its own rows further
        // down.
        QTest::newRow(qPrintable("addrestoreplan " + option))
            << addRestore + QStringList{"-ol", "yes", option, "maybe"} << yesNo;
    }
    // The edit has no schedule switch and no run-missed switch of its own.
    for (const char* name : {"-sy", "-sta", "-se", "-on"}) {
        const QString option = QString::fromLatin1(name);
        QTest::newRow(qPrintable("editrestoreplan " + option))
            << editRestore + QStringList{option, "maybe"} << yesNo;
    }
    QTest::newRow("addrestoreplan -ol") << addRestore + QStringList{QStringLiteral("-ol"), "maybe"} << yesNo;
    QTest::newRow("editrestoreplan -ol")
        << editRestore + QStringList{QStringLiteral("-ol"), "maybe"} << yesNo;
}

// Unlike the other program's test, this one checks only how the output begins, so text after the
// refusal is tolerated as long as it does not contain "Success". The exit status is not compared.
void TestSwitchValues::zunWordThatIsNotYesOrNoStoresNothing() {
    QFETCH(QStringList, words);
    QFETCH(QString, refusal);
    CliRun run;
    run.setScript(QJsonObject());
    run.addAccount("files");
    PlanFixture plans(run);
    plans.add(QStringLiteral("Mine"), PlanFixture::CbfBackup);
    plans.add(QStringLiteral("Rest"), PlanFixture::Restore);
    const CliRun::Result r = run.zun(words);
    QVERIFY(r.finished);
    QVERIFY2(r.stdoutText().startsWith(Welcome + refusal), qPrintable(r.stdoutText()));
    QVERIFY(!r.stdoutText().contains(QStringLiteral("Success")));
    // Checks the journal for plan edits, so a refusal that was printed but followed by a store
    // would still fail here.
    QVERIFY(planEdits(run).isEmpty());
}

// Works in two steps. A few help defaults are pinned to literal values, then the plan that was
// sent is compared with whatever the help says. If --sse changed in both the help and the plan,
// this would still pass; if --hidden did, the literal check would fail.
void TestSwitchValues::zunV2PlanWithoutOptionsHoldsTheHelpDefaults() {
    CliRun run;
    const QMap<QString, QString> marks =
        helpDefaults(run.zunV2({"plan", "create_backup", "-h"}).stdoutText());
    QCOMPARE(marks.value("--compression"), QStringLiteral("true"));
    QCOMPARE(marks.value("--consistency-check"), QStringLiteral("true"));
    QCOMPARE(marks.value("--saveconfig"), QStringLiteral("true"));
    QCOMPARE(marks.value("--notification"), QStringLiteral("error-only"));
    QCOMPARE(marks.value("--hidden"), QStringLiteral("true"));
    run.setScript(QJsonObject());
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    // Names only the account, format, source and -c, so each switch in the table below is left at
    // its default. Adding one of them to this command would make its comparison meaningless.
    const CliRun::Result r =
        run.zunV2({"plan", "create_backup", "-a", "Local", "-f", "cbf", "-s", "/data", "-c"});
    QCOMPARE(r.status, 0);
    ZUN::Info::Plan::BackupFile plan;
    QVERIFY(plan.fromXml(planSent(run).value(QStringLiteral("planXML")).toString()));
    // Pairs each option, spelled as it must appear among the help marks, with the value read back
    // from the plan. Where the short form is the key, as with -t and -e, the long form would not
    // be found.
    const QMap<QString, bool> held{
        {QStringLiteral("--compression"), plan.useCompression()},
        {QStringLiteral("--consistency-check"), plan.useConsistencyCheck()},
        {QStringLiteral("--saveconfig"), plan.savePlanInCloud()},
        {QStringLiteral("--hidden"), plan.excludeSystemAndHidden()},
        {QStringLiteral("--sse"), plan.storageInfo().useSSE()},
        {QStringLiteral("-t"), plan.storageInfo().useS3Accelerated()},
        {QStringLiteral("--block-level"), plan.useDifferentialUpload()},
        {QStringLiteral("--empty"), plan.backupEmptyFolders()},
        {QStringLiteral("--skip-in-use"), plan.skipInUseFiles()},
        {QStringLiteral("--detailed-report"), plan.notification().generateDetailedReport()},
        {QStringLiteral("--pre-action-enabled"), plan.actions().pre().isEnabled()},
        {QStringLiteral("--post-action-enabled"), plan.actions().post().isEnabled()},
        {QStringLiteral("--run-missed-option"), plan.runMuissedPlan()},
        {QStringLiteral("--schedule"), plan.schedule().isEnable()},
        {QStringLiteral("-e"), plan.encryption().isEnabled()}};
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        // Checked before the comparison because value() returns an empty string for a missing key.
        // The comparison would then fail without saying which option was absent, while this
        // message names it.
        QVERIFY2(marks.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(marks.value(it.key()), it.value() ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // The notification option has words such as "error-only" instead of true and false, so it
    // cannot go through the table and is compared by type.
    QCOMPARE(plan.notification().type(), ZUN::Info::Plan::Notification::ErrorOnly);
    QVERIFY(plan.notification().isEnabled());
}

// The same two steps for the other program, whose marks read "yes" and "no". The help is read
// first and the plan is created afterwards with the same CliRun.
void TestSwitchValues::zunPlanWithoutOptionsHoldsTheHelpDefaults() {
    CliRun run;
    run.setScript(QJsonObject());
    run.addAccount("files");
    const QMap<QString, QString> marks = helpDefaults(run.zun({"addbackupplan", "-h"}).stdoutText());
    QCOMPARE(marks.value("-es"), QStringLiteral("yes"));
    QCOMPARE(marks.value("-sp"), QStringLiteral("yes"));
    QCOMPARE(marks.value("-c"), QStringLiteral("yes"));
    QCOMPARE(marks.value("-notification"), QStringLiteral("errorOnly"));
    const CliRun::Result r = run.zun(zunBackup());
    QVERIFY(r.stdoutText().contains(QStringLiteral("Success")));
    const QList<QJsonObject> edits = planEdits(run);
    // Exactly one edit is required before first() is called, since first() must not be used on an
    // empty list. QCOMPARE leaves the function when it fails, so the lines below can rely on the
    // entry.
    QCOMPARE(edits.size(), 1);
    ZUN::Info::Plan::BackupFile plan;
    QVERIFY(plan.fromXml(edits.first().value(QStringLiteral("planXML")).toString()));
    // As above, a new yes/no option is covered by adding its help spelling and the matching plan
    // getter; the loop needs no change.
    const QMap<QString, bool> held{
        {QStringLiteral("-es"), plan.excludeSystemAndHidden()},
        {QStringLiteral("-sp"), plan.savePlanInCloud()},
        {QStringLiteral("-c"), plan.useCompression()},
        {QStringLiteral("-useBlockLevelBackup"), plan.useDifferentialUpload()},
        {QStringLiteral("-bef"), plan.backupEmptyFolders()},
        {QStringLiteral("-sy"), plan.syncBeforeRun()},
        {QStringLiteral("-en"), plan.schedule().isEnable()},
        {QStringLiteral("-runMissed"), plan.runMuissedPlan()},
        {QStringLiteral("-detailedReport"), plan.notification().generateDetailedReport()},
        {QStringLiteral("-preAction"), plan.actions().pre().isEnabled()},
        {QStringLiteral("-preActionExitOnFail"), plan.actions().pre().terminateOnFailure()},
        {QStringLiteral("-postAction"), plan.actions().post().isEnabled()},
        {QStringLiteral("-postActionRunOnFail"), plan.actions().post().runOnBackupFailure()}};
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        QVERIFY2(marks.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(marks.value(it.key()), it.value() ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    QCOMPARE(plan.notification().type(), ZUN::Info::Plan::Notification::ErrorOnly);
}

// The guiless main creates a QCoreApplication, so the test needs no display. The .moc include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSwitchValues)
#include "tst_switch_values.moc"
