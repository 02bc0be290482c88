/*
 * Compares the defaults that help screens mark with what the programs do. For a create command, a
 * plan is made with few options, its XML is taken from the request in the journal, and a reading
 * function turns it into a map from option to the word the screen would use; that map is then held
 * against the marks read off the help text. The edit commands need no plan, as their marks are
 * compared with those of the create screen. The reading functions build on a common part for each
 * program, because zun and zunV2 name the same settings in different words.
 */
#include "ClassicPlanRun.h"
#include "CliRun.h"
#include "HelpMarks.h"
#include "TestHome.h"

#include "platform/plan/BackupFile.h"
#include "platform/plan/RestoreFile.h"

#include <QtTest>

#include <functional>

using ZUN::Info::Plan::BackupFile;
using ZUN::Info::Plan::Notification;
using ZUN::Info::Plan::RestoreFile;
using ZUN::Info::Plan::Schedule;

// Every help screen of the plan create commands of both programs names defaults with "(default)":
// a plan made without an option holds what its screen names, option by option, and a mark the
// test cannot read off a plan fails it, so a new mark needs a plan to show it. The edit screens
// name the same defaults as the create screens: an edit changes only the options it is given.
namespace {
const QString AccountId = QStringLiteral("{5b1e7a90-3c2d-4e8f-9a1b-2c3d4e5f6a7b}");
const QString CommonPlanEdit = QStringLiteral("CommonPlanEdit");

// The plan a create command sent, as the XML of its request.
QString planXmlSent(const CliRun& run) {
    // The first matching request wins, so a run should send one create before this is called. With
    // no match the result is empty, which the format test takes as proof that no plan was sent.
    for (const QJsonValue& entry : run.journal()) {
        const QJsonObject request = entry.toObject();
        if (request.value(QStringLiteral("name")).toString() == CommonPlanEdit)
            return request.value(QStringLiteral("fields"))
                .toObject()
                .value(QStringLiteral("planXML"))
                .toString();
    }
    return QString();
}

QString trueFalse(bool on) {
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QString yesNo(bool on) {
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

// A schedule's choice between a run on one date and recurring runs, as a switch each.
bool runsOnce(const Schedule& schedule) {
    // The type alone is not enough: a disabled schedule still has a type, and both switches must
    // then read false.
    return schedule.isEnable() && schedule.type() == Schedule::Once;
}

bool recurs(const Schedule& schedule) {
    return schedule.isEnable() && schedule.type() == Schedule::Recurring;
}

QString gen2Notification(const Notification& notification) {
    static const QMap<int, QString> words{
        {Notification::Off, "off"}, {Notification::On, "on"}, {Notification::ErrorOnly, "error-only"}};
    // A disabled notification reads as off whatever its type. A type missing from the table gives
    // an empty string, which fails against any marked word.
    return notification.isEnabled() ? words.value(notification.type()) : QStringLiteral("off");
}

QString zunNotification(const Notification& notification) {
    static const QMap<int, QString> words{
        {Notification::Off, "off"}, {Notification::On, "on"}, {Notification::ErrorOnly, "errorOnly"}};
    return notification.isEnabled() ? words.value(notification.type()) : QStringLiteral("off");
}

// What zunV2's plan screens name for every plan, in their words.
QMap<QString, QString> gen2Common(const ZUN::Info::Plan::Base& plan) {
    // One schedule answers several options. An enabled recurring schedule gives --schedule true,
    // --specific-date-option false and --use-recurring-option true; a disabled one gives false for
    // all three.
    return {{"--sync", plan.syncBeforeRun() ? QStringLiteral("on") : QStringLiteral("off")},
            {"--run-missed-option", trueFalse(plan.runMuissedPlan())},
            {"--schedule", trueFalse(plan.schedule().isEnable())},
            {"--specific-date-option", trueFalse(runsOnce(plan.schedule()))},
            {"--stop-auto-option", trueFalse(plan.schedule().isStopAfterEnabled())},
            {"--use-recurring-option", trueFalse(recurs(plan.schedule()))},
            {"--notification", gen2Notification(plan.notification())}};
}

QMap<QString, QString> gen2Backup(const QString& xml) {
    BackupFile plan;
    // A failed parse gives an empty map, which the test refuses before it compares anything, so
    // bad XML cannot pass as a plan without settings.
    if (!plan.fromXml(xml))
        return {};
    static const QMap<int, QString> algorithms{{BackupFile::Encyption::Aes128, "aes-128"},
                                               {BackupFile::Encyption::Aes192, "aes-192"},
                                               {BackupFile::Encyption::Aes256, "aes-256"}};
    static const QMap<int, QString> masks{{BackupFile::All, "all"},
                                          {BackupFile::UseIncludeMask, "backup"},
                                          {BackupFile::UseExcludeMask, "skip"}};
    const BackupFile::RetentionPolicy& policy = plan.retentionPolicy();
    QMap<QString, QString> held = gen2Common(plan);
    // The keys must be spelled exactly as the help parser returns them. The two retention options
    // read the same policy type differently: DefaultPolicy gives Default and false, CustomPolicy
    // gives Custom and true, and any other type would give Custom and false.
    held.insert(
        {{"-t", trueFalse(plan.storageInfo().useS3Accelerated())},
         {"--consistency-check", trueFalse(plan.useConsistencyCheck())},
         {"--sse", trueFalse(plan.storageInfo().useSSE())},
         {"--saveconfig", trueFalse(plan.savePlanInCloud())},
         {"--block-level", trueFalse(plan.useDifferentialUpload())},
         {"--compression", trueFalse(plan.useCompression())},
         {"-e", trueFalse(plan.encryption().isEnabled())},
         {"--encryption-algorithm", algorithms.value(plan.encryption().encryptionType())},
         {"--empty", trueFalse(plan.backupEmptyFolders())},
         {"--retention-policy", policy.type() == BackupFile::RetentionPolicy::DefaultPolicy
                                    ? QStringLiteral("Default")
                                    : QStringLiteral("Custom")},
         {"--nbf-retention-policy", trueFalse(policy.type() == BackupFile::RetentionPolicy::CustomPolicy)},
         {"--delete-locally", trueFalse(policy.useDeleteLocaly())},
         {"--delete-date-type",
          policy.useBackupDate() ? QStringLiteral("backup-date") : QStringLiteral("modified-date")},
         {"--file-mask-type", masks.value(plan.filterType())},
         {"--full-stop-auto-option", trueFalse(plan.forceFullSchedule().isStopAfterEnabled())},
         {"--detailed-report", trueFalse(plan.notification().generateDetailedReport())},
         {"--hidden", trueFalse(plan.excludeSystemAndHidden())},
         {"--skip-in-use", trueFalse(plan.skipInUseFiles())},
         {"--pre-action-enabled", trueFalse(plan.actions().pre().isEnabled())},
         {"--post-action-enabled", trueFalse(plan.actions().post().isEnabled())}});
    return held;
}

QMap<QString, QString> gen2Restore(const QString& xml) {
    RestoreFile plan;
    if (!plan.fromXml(xml))
        return {};
    QMap<QString, QString> held = gen2Common(plan);
    held.insert({{"-t", trueFalse(plan.storageInfo().useS3Accelerated())},
                 {"--restore-once", trueFalse(plan.deletePlan() == RestoreFile::OnSucceeds)},
                 {"--restore-deleted-files", trueFalse(plan.restoreDeletedFiles())}});
    return held;
}

// A schedule's force stop in the words of zun's screens.
QString zunForceStop(const Schedule& schedule) {
    if (!schedule.isStopAfterEnabled())
        return QStringLiteral("no");
    // Both parts are padded to two digits, so 1 hour and 5 minutes give 01:05. An enabled stop of
    // 0 hours and 0 minutes gives 00:00, which is not the same as no.
    return QStringLiteral("%1:%2")
        .arg(schedule.stopAfterHours(), 2, 10, QLatin1Char('0'))
        .arg(schedule.stopAfterMinutes(), 2, 10, QLatin1Char('0'));
}

QMap<QString, QString> zunCommon(const ZUN::Info::Plan::Base& plan) {
    // Mostly the settings that gen2Common reads, but in yes and no and with the force stop as a
    // time. The choice between one date and recurring runs has no entry here, so a zun create
    // screen that marked a default for it would fail the test.
    return {{"-sy", yesNo(plan.syncBeforeRun())},
            {"-en", yesNo(plan.schedule().isEnable())},
            {"-forceStop", zunForceStop(plan.schedule())},
            {"-runMissed", yesNo(plan.runMuissedPlan())},
            {"-notification", zunNotification(plan.notification())}};
}

QMap<QString, QString> zunBackup(const QString& xml) {
    BackupFile plan;
    if (!plan.fromXml(xml))
        return {};
    using Storage = BackupFile::StorageInfo;
    // Amazon and Azure classes are looked up in separate tables, as the plan is asked for one of
    // each. A value outside its table gives an empty word and so a mismatch.
    static const QMap<int, QString> classes{
        {Storage::Standard, "standard"},       {Storage::StandardIA, "standardIA"},
        {Storage::OneZoneIA, "oneZoneIA"},     {Storage::Glacier, "glacier"},
        {Storage::Intelligent, "intelligent"}, {Storage::DeepArchive, "deepArchive"},
        {Storage::GlacierIR, "glacierir"}};
    static const QMap<int, QString> tiers{
        {Storage::Hot, "hot"}, {Storage::Cool, "cool"}, {Storage::Archive, "archive"}};
    const BackupFile::RetentionPolicy& policy = plan.retentionPolicy();
    QMap<QString, QString> held = zunCommon(plan);
    // -keep is a count only when the policy limits versions: a limit of 3 reads 3, no limit reads
    // all. -enFull and -forceStopFull come from the schedule of forced full backups, not from the
    // plan's main schedule.
    held.insert(
        {{"-amazonStorageClass", classes.value(plan.storageInfo().storageClassAmazonS3())},
         {"-sse", yesNo(plan.storageInfo().useSSE())},
         {"-sta", yesNo(plan.storageInfo().useS3Accelerated())},
         {"-azureBlobTier", tiers.value(plan.storageInfo().storageClassAzureBlob())},
         {"-es", yesNo(plan.excludeSystemAndHidden())},
         {"-sp", yesNo(plan.savePlanInCloud())},
         {"-useBlockLevelBackup", yesNo(plan.useDifferentialUpload())},
         {"-bef", yesNo(plan.backupEmptyFolders())},
         {"-c", yesNo(plan.useCompression())},
         {"-purgeBy", policy.useBackupDate() ? QStringLiteral("backupDate") : QStringLiteral("modifiedDate")},
         {"-keep", policy.useKeepVersion() ? QString::number(policy.keepVersion()) : QStringLiteral("all")},
         {"-detailedReport", yesNo(plan.notification().generateDetailedReport())},
         {"-enFull", yesNo(plan.forceFullSchedule().isEnable())},
         {"-forceStopFull", zunForceStop(plan.forceFullSchedule())},
         {"-preAction", yesNo(plan.actions().pre().isEnabled())},
         {"-preActionExitOnFail", yesNo(plan.actions().pre().terminateOnFailure())},
         {"-postAction", yesNo(plan.actions().post().isEnabled())},
         {"-postActionRunOnFail", yesNo(plan.actions().post().runOnBackupFailure())}});
    return held;
}

QMap<QString, QString> zunRestore(const QString& xml) {
    RestoreFile plan;
    if (!plan.fromXml(xml))
        return {};
    static const QMap<int, QString> glacier{{RestoreFile::StorageInfo::Skip, "Skip"},
                                            {RestoreFile::StorageInfo::Expedited, "Expedited"},
                                            {RestoreFile::StorageInfo::Standard, "Standard"},
                                            {RestoreFile::StorageInfo::Bulk, "Bulk"}};
    QMap<QString, QString> held = zunCommon(plan);
    // Whatever is not LatestVersion reads as PointInTime, so a further restore type would show up
    // under that word.
    held.insert({{"-rt", plan.restoreType() == RestoreFile::LatestVersion ? QStringLiteral("LastVersion")
                                                                          : QStringLiteral("PointInTime")},
                 {"-sta", yesNo(plan.storageInfo().useS3Accelerated())},
                 {"-grt", glacier.value(plan.storageInfo().type())},
                 {"-se", yesNo(plan.skipExistingFiles())},
                 {"-on", yesNo(plan.onlyNewFiles())}});
    return held;
}

using Reading = std::function<QMap<QString, QString>(const QString&)>;

CliRun::Result runProgram(CliRun& run, const QString& program, const QStringList& words) {
    return program == QLatin1String("zunV2") ? run.zunV2(words) : run.zun(words);
}
} // namespace

// QTest keeps column values as metatypes, so the type has to be declared before addColumn uses it.
// The macro specializes a template of Qt's and therefore has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Reading)

class TestHelpDefaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTemporaryHome(); }
    void planMadeWithoutAnOptionHoldsItsMarkedDefault_data();
    void planMadeWithoutAnOptionHoldsItsMarkedDefault();
    void editScreenNamesTheCreateScreensDefaults_data();
    void editScreenNamesTheCreateScreensDefaults();
    void zunV2FormatMarkNamesNoPlanMadeWithoutIt();
};

// Each row pairs a help screen with a create command and with the function that reads the
// resulting plan. An option passed in the command cannot show its default, so the commands should
// stay as short as the programs allow.
void TestHelpDefaults::planMadeWithoutAnOptionHoldsItsMarkedDefault_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("help");
    QTest::addColumn<QStringList>("create");
    QTest::addColumn<Reading>("reading");
    // Marks this row leaves to another: an nbf option on a cbf plan, a mandatory option.
    QTest::addColumn<QStringList>("elsewhere");
    // The marks this row alone checks; empty for all the others.
    QTest::addColumn<QStringList>("only");
    // One screen serves both backup formats, so the two rows below share it and split its marks
    // between them.
    const QStringList help{"plan", "create_backup", "-h"};
    // -f is mandatory, so no plan can be made without it and its mark is left to the format test.
    // --nbf-retention-policy is left to the nbf row.
    QTest::newRow("zunV2 create_backup, cbf")
        << "zunV2" << help
        << QStringList{"plan", "create_backup", "-a", "Local", "-f", "cbf", "-s", "/data", "-c"}
        << Reading(gen2Backup) << QStringList{"-f", "--nbf-retention-policy"} << QStringList();
    QTest::newRow("zunV2 create_backup, nbf")
        << "zunV2" << help
        << QStringList{"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "/data", "-c"}
        << Reading(gen2Backup) << QStringList() << QStringList{"--nbf-retention-policy"};
    QTest::newRow("zunV2 create_restore")
        << "zunV2" << QStringList{"plan", "create_restore", "-h"}
        << QStringList{"plan", "create_restore", "-a", "Local", "--latest-version", "-s", "/", "-c"}
        << Reading(gen2Restore) << QStringList() << QStringList();
    QTest::newRow("zun addbackupplan")
        << "zun" << QStringList{"addbackupplan", "-h"}
        << QStringList{"addbackupplan", "-n", "Docs", "-a", "files", "-f", "/data"} << Reading(zunBackup)
        << QStringList() << QStringList();
    QTest::newRow("zun addrestoreplan")
        << "zun" << QStringList{"addrestoreplan", "-h"}
        << QStringList{"addrestoreplan", "-n", "Rest", "-a", "files", "-f", "/data", "-ol", "yes"}
        << Reading(zunRestore) << QStringList() << QStringList();
}

void TestHelpDefaults::planMadeWithoutAnOptionHoldsItsMarkedDefault() {
    QFETCH(QString, program);
    QFETCH(QStringList, help);
    QFETCH(QStringList, create);
    QFETCH(Reading, reading);
    QFETCH(QStringList, elsewhere);
    QFETCH(QStringList, only);
    CliRun run;
    run.setScript(QJsonObject());
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    run.addAccount(QStringLiteral("files"));
    const QMap<QString, QString> marks = helpDefaults(runProgram(run, program, help).stdoutText());
    // Without marks the loop below would run zero times and pass, so an empty map has to fail
    // here.
    QVERIFY(!marks.isEmpty());
    const CliRun::Result made = runProgram(run, program, create);
    QVERIFY2(made.status == 0, qPrintable(made.stdoutText()));
    // The plan is read from the journal and not from the command's output, so the check covers
    // what was sent.
    const QMap<QString, QString> held = reading(planXmlSent(run));
    QVERIFY2(!held.isEmpty(), qPrintable(made.stdoutText()));
    // If an option named in only were absent from the screen, every mark would be skipped below
    // and the row would pass with nothing checked.
    for (const QString& option : only)
        QVERIFY2(marks.contains(option), qPrintable(option));
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        // A mark is skipped if another row covers it, or if this row has its own short list and
        // the mark is not on it. With only holding --nbf-retention-policy, -t is passed over and
        // that one option goes on to the comparison.
        if (elsewhere.contains(it.key()) || (!only.isEmpty() && !only.contains(it.key())))
            continue;
        // A missing entry and a wrong value fail separately. If the zun screen marks -c with no
        // and the plan has compression on, held gives yes and the message names both words; a
        // marked option without an entry in held fails first, and the cure is a new entry in the
        // reading function.
        QVERIFY2(held.contains(it.key()), qPrintable("no plan setting shows the mark of " + it.key()));
        QVERIFY2(held.value(it.key()) == it.value(), qPrintable(it.key() + ": the help names " + it.value() +
                                                                ", the plan holds " + held.value(it.key())));
    }
}

void TestHelpDefaults::editScreenNamesTheCreateScreensDefaults_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("create");
    QTest::addColumn<QStringList>("edit");
    // Marks of the edit screen alone, with no create counterpart.
    QTest::addColumn<QStringList>("editOnly");
    QTest::newRow("zunV2 edit_backup") << "zunV2" << QStringList{"plan", "create_backup", "-h"}
                                       << QStringList{"plan", "edit_backup", "-h"} << QStringList();
    QTest::newRow("zunV2 edit_restore") << "zunV2" << QStringList{"plan", "create_restore", "-h"}
                                        << QStringList{"plan", "edit_restore", "-h"} << QStringList();
    // -rd switches an existing plan back to the default retention policy; a new plan has no
    // other policy to leave, so the add screen has no -rd.
    QTest::newRow("zun editbackupplan") << "zun" << QStringList{"addbackupplan", "-h"}
                                        << QStringList{"editbackupplan", "-h"} << QStringList{"-rd"};
    QTest::newRow("zun editrestoreplan") << "zun" << QStringList{"addrestoreplan", "-h"}
                                         << QStringList{"editrestoreplan", "-h"} << QStringList();
}

void TestHelpDefaults::editScreenNamesTheCreateScreensDefaults() {
    QFETCH(QString, program);
    QFETCH(QStringList, create);
    QFETCH(QStringList, edit);
    QFETCH(QStringList, editOnly);
    CliRun run;
    const QMap<QString, QString> created = helpDefaults(runProgram(run, program, create).stdoutText());
    const QMap<QString, QString> edited = helpDefaults(runProgram(run, program, edit).stdoutText());
    QVERIFY(!edited.isEmpty());
    // The check runs one way: each mark on the edit screen must stand on the create screen with
    // the same word, while a create mark that the edit screen lacks is not compared.
    for (auto it = edited.cbegin(); it != edited.cend(); ++it) {
        if (editOnly.contains(it.key()))
            continue;
        // Tested before the values, because looking up a missing key gives an empty string; this
        // way the message names the option.
        QVERIFY2(created.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(it.value(), created.value(it.key()));
    }
}

void TestHelpDefaults::zunV2FormatMarkNamesNoPlanMadeWithoutIt() {
    CliRun run;
    run.setScript(QJsonObject());
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    // -f is the exception to what the other tests check: the screen marks cbf, yet leaving the
    // option out makes no plan.
    QCOMPARE(helpDefaults(run.zunV2({"plan", "create_backup", "-h"}).stdoutText()).value("-f"),
             QStringLiteral("cbf"));
    // This is the cbf row's command without its -f cbf, so the missing format is the only cause
    // left for the refusal.
    const CliRun::Result r = run.zunV2({"plan", "create_backup", "-a", "Local", "-s", "/data", "-c"});
    compareOutput(r, QStringLiteral("Options [ f,format ] is mandatory (Possible: cbf/nbf)\n"));
    QCOMPARE(r.status, 2);
    // The exit status alone would not rule out a plan sent before the refusal, so the journal is
    // checked too.
    QVERIFY(planXmlSent(run).isEmpty());
}

QTEST_GUILESS_MAIN(TestHelpDefaults)
#include "tst_help_defaults.moc"
