/*
 * Runs the command line tool through CliRun and checks what the user sees and what the service was
 * asked. Each test builds its own CliRun, seeds accounts, a repository or stored plans, may script
 * replies, and then runs one or more commands. The requests land in a journal that grows over the
 * runs of one CliRun, and the helpers pull fields out of it by request name. Plans are judged by
 * parsing the XML found in those fields back into plan objects. Environment and seeded state have
 * to be in place before the run that depends on them.
 */
#include "CliRun.h"
#include "PlanFixture.h"
#include "TestHome.h"

#include "platform/plan/BackupFile.h"
#include "platform/plan/RestoreFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// plan create_restore, edit_backup and edit_restore against the stand-in service: the repository
// queries of a restore plan, restore points matched in a pinned time zone and locale, edits that
// keep every setting not named, and the faults they refuse.
namespace {

// The leading line break matters when a message comes first: the message's own line break plus
// this one leaves an empty line before "Success.".
const QString Success = QStringLiteral("\nSuccess.\n");
// Requests are matched by exact text in allFields and in the planRequestNames comparisons, so
// letter case and braces count. CommonPlanEdit is the one request here named by a plain word.
const QString GetConnection = QStringLiteral("{184E5047-7039-4684-BD6A-137970A5700F}");
const QString GetConnectionById = QStringLiteral("{DC0B508A-2837-4D08-A2E5-D684B5417680}");
const QString GetBunchList = QStringLiteral("{33DF6975-2C49-431B-98D0-0ED4F117090A}");
const QString GetRestorePoints = QStringLiteral("{92AD6C2A-EC6D-491C-8440-8BA1C5BDB210}");
const QString GetGenerations = QStringLiteral("{2F5C678D-9F4A-4783-BCD6-112497F4DC9B}");
const QString GetPaths = QStringLiteral("{A810D985-FFF8-40B2-9E66-F92FA4754B4A}");
const QString GetPlanList = QStringLiteral("{87848DEF-BE2F-4494-8EC6-939687DF9F97}");
const QString StartPlan = QStringLiteral("{E506ED03-15AD-42A0-8255-922C0901CC7A}");
const QString EditPlan = QStringLiteral("{F93542D7-FF31-4EF1-A17A-673A04333B7B}");
const QString CommonPlanEdit = QStringLiteral("CommonPlanEdit");
// These three ids are in lower case while the tool or the state file may use upper case.
// Comparisons therefore go through QUuid or convert the case first.
const QString AccountId = QStringLiteral("{5b1e7a90-3c2d-4e8f-9a1b-2c3d4e5f6a7b}");
const QString BunchId = QStringLiteral("{c0ffee00-1234-4abc-8def-0123456789ab}");
const QString GenerationId = QStringLiteral("{9e8d7c6b-5a49-4382-9170-fedcba987654}");

// Collects the fields of every request with this name in journal order, so a test can count
// repeated sends and compare them. An entry without fields gives an empty object.
QList<QJsonObject> allFields(const CliRun& run, const QString& name) {
    QList<QJsonObject> list;
    for (const QJsonValue& entry : run.journal()) {
        if (entry.toObject().value(QStringLiteral("name")).toString() == name)
            list.append(entry.toObject().value(QStringLiteral("fields")).toObject());
    }
    return list;
}

// The last request wins, which matters once a command has sent the same request twice. If it was
// never sent the result is an empty object, and values read from it come out as empty strings.
QJsonObject fieldsOf(const CliRun& run, const QString& name) {
    const QList<QJsonObject> list = allFields(run, name);
    return list.isEmpty() ? QJsonObject() : list.last();
}

// Copies each word into a QString, so the pointers need to live only for the call. This is why a
// caller may pass constData() of a temporary QByteArray: the temporary lasts until the end of the
// full expression.
QStringList words(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* word : list)
        out.append(QString::fromUtf8(word));
    return out;
}

QJsonObject entry(const char* path, bool folder = false) {
    return QJsonObject{
        {QStringLiteral("Path"), QString::fromLatin1(path)},
        {QStringLiteral("TypeName"), folder ? QStringLiteral("Folder") : QStringLiteral("File")}};
}

// A restore point over a fixed tree of two folders and two files, so a path such as /data/missing
// is in none of them. The start is UTC text with milliseconds, and it must belong to the one
// generation that addRepository writes.
QJsonObject point(const char* start, int type = 0, int deepSync = 0) {
    return QJsonObject{
        {QStringLiteral("StartDate"), QString::fromLatin1(start)},
        {QStringLiteral("GenerationId"), GenerationId},
        {QStringLiteral("Type"), type},
        {QStringLiteral("DeepSync"), deepSync},
        {QStringLiteral("Files"), QJsonArray{entry("/data", true), entry("/data/a.txt"),
                                             entry("/data/sub", true), entry("/data/sub/b.txt")}}};
}

// One account with one backup set of one generation and its restore points, in the state file's
// form that the service moves into its repository tables on first use.
void addRepository(CliRun& run, const QJsonArray& points, bool encrypted = false) {
    // The account gets a fixed id because the repository below is keyed by it; with another id the
    // two would not belong together.
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    const QJsonObject generation{{QStringLiteral("ID"), GenerationId},
                                 {QStringLiteral("IsEncrypted"), encrypted},
                                 {QStringLiteral("restorePoints"), points}};
    const QJsonObject bunch{{QStringLiteral("ID"), BunchId},
                            {QStringLiteral("DisplayName"), QStringLiteral("Docs set")},
                            {QStringLiteral("generations"), QJsonArray{generation}}};
    // The key is the account id with braces and in upper case. As the state is taken over on first
    // use, this has to be written before the first command of the test.
    run.writeJson(QStringLiteral("service/state.json"),
                  QJsonObject{{QStringLiteral("repositories"),
                               QJsonObject{{QUuid(AccountId).toString(QUuid::WithBraces).toUpper(),
                                            QJsonObject{{QStringLiteral("bunches"), QJsonArray{bunch}}}}}}});
}

// The older point is 14:07:12 in Berlin, which is at UTC+1 on that date. The newer one is what a
// latest version request should find, so a test that gets the older one proves that the typed time
// was matched. This constant must stay below GenerationId, which point() reads during static
// initialization.
const QJsonArray TwoPoints{point("2023-03-05T13:07:12.000Z"), point("2023-03-06T10:00:00.000Z")};

// Serves plans that were created: their XML travels in planXML of CommonPlanEdit. An edited plan
// travels in data of EditPlan instead, so the edit tests parse that themselves.
ZUN::Info::Plan::RestoreFile sentRestorePlan(const CliRun& run) {
    ZUN::Info::Plan::RestoreFile plan;
    plan.fromXml(fieldsOf(run, CommonPlanEdit).value(QStringLiteral("planXML")).toString());
    return plan;
}

} // namespace

// Qt Test calls the private slots in the order declared, with initTestCase once before them all. A
// slot ending in _data is not a test but supplies rows for the one it is named after. Since no
// CliRun is shared, the tests do not depend on each other's plans or journals.
class TestZunV2PlanEdit : public QObject {
    Q_OBJECT

private slots:
    // Plans read back here hold protected passwords: the reading needs a state folder of its own.
    void initTestCase() { useTemporaryHome(); }
    void restoreRoundTrip();
    void restorePointInTheLocaleShortForm();
    void restoreOfEncryptedSetNeedsPassword();
    void restoreStopsWhenTheBackupSetsCannotBeListed();
    void restoreRefusesSetThatNeedsDeepSync();
    void restoreOnceStartsThePlanFoundById();
    void restoreOnceStartsNothingWhenRefused();
    void editBackupKeepsEverySettingNotNamed();
    void editBackupResendsTheSamePlan();
    void editBackupRefusesOtherPlans_data();
    void editBackupRefusesOtherPlans();
    void editBackupUnderEncryptionLockKeepsEncryption();
    void editRestoreKeepsEverySettingNotNamed();
    void editRestoreRefusesBackupPlan();
    void editRestoreWithoutEditPlanAppliesAndAsksNothing();
};

// Follows one restore plan from typed options through the repository queries to the XML sent, and
// checks how each option ends up in the plan.
void TestZunV2PlanEdit::restoreRoundTrip() {
    CliRun run;
    // The typed 05.03.2023 14:07 is local time, so the zone decides the match: in Berlin it is
    // 13:07 UTC, the minute of the older point. Under another zone the same text would name
    // another moment.
    run.setEnv(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    addRepository(run, TwoPoints);
    run.setScript(QJsonObject());
    // One of the two sources is not in the restore point. The run is still expected to succeed
    // with the other one, after a line about the path that was left out.
    const CliRun::Result r = run.zunV2(words({"plan",
                                              "create_restore",
                                              "-a",
                                              "Local",
                                              "--bunch",
                                              "Docs set",
                                              "--restore-point",
                                              "05.03.2023 14:07",
                                              "-s",
                                              "/data/a.txt",
                                              "-s",
                                              "/data/missing",
                                              "-n",
                                              "R1",
                                              "-c",
                                              "--restore-location",
                                              "/tmp/out",
                                              "--overwrite-files",
                                              "true",
                                              "--restore-new-files",
                                              "true",
                                              "--restore-deleted-files",
                                              "false",
                                              "--notification",
                                              "on",
                                              "--decryption-password",
                                              "pw"}));
    compareOutput(r, QStringLiteral("/data/missing - nothing to restore.\n") + Success);
    QCOMPARE(r.status, 0);
    // The whole list is compared, so an additional query or a changed order fails too. The plan
    // goes out only after the set, its points, its generations and the paths have been asked for.
    QCOMPARE(run.planRequestNames(), (QStringList{GetConnection, GetBunchList, GetRestorePoints,
                                                  GetGenerations, GetPaths, CommonPlanEdit}));
    // The paths must be asked for with the stored start of the point, seconds included, and not
    // with the minute the user typed.
    const QJsonObject paths = fieldsOf(run, GetPaths);
    QCOMPARE(paths.value(QStringLiteral("restorePoint")).toString(),
             QStringLiteral("2023-03-05T13:07:12.000Z"));
    QCOMPARE(paths.value(QStringLiteral("generationId")).toString().toLower(), GenerationId);
    const ZUN::Info::Plan::RestoreFile plan = sentRestorePlan(run);
    QCOMPARE(plan.name(), QStringLiteral("R1"));
    QCOMPARE(plan.storage(), QUuid(AccountId));
    QVERIFY(plan.isArchive());
    QCOMPARE(plan.restoreType(), ZUN::Info::Plan::Restore::PointInTime);
    // The 12 seconds were never typed; they show that the plan took its time from the matched
    // point.
    QCOMPARE(plan.pointInTime(), QDateTime(QDate(2023, 3, 5), QTime(13, 7, 12), Qt::UTC));
    // This is compared as text, so the set id must be in upper case with braces:
    // ZUN_Archive\{C0FFEE00-1234-4ABC-8DEF-0123456789AB}\2023-03-05T13:07:12.000Z.
    QCOMPARE(plan.restorePoint(), QStringLiteral("ZUN_Archive\\") + QUuid(BunchId).toString().toUpper() +
                                      QStringLiteral("\\2023-03-05T13:07:12.000Z"));
    QCOMPARE(plan.restoreItems(), QStringList{QStringLiteral("/data/a.txt")});
    QVERIFY(!plan.restoreToOriginalLocation());
    QCOMPARE(plan.destination(), QStringLiteral("/tmp/out"));
    // The plan stores the opposite of the option: --overwrite-files true has to arrive as not
    // skipping existing files.
    QVERIFY(!plan.skipExistingFiles());
    QVERIFY(plan.onlyNewFiles());
    QVERIFY(!plan.restoreDeletedFiles());
    QCOMPARE(plan.notification().type(), ZUN::Info::Plan::Notification::On);
    // The seeded set is not encrypted here, so it is the given password alone that turns this on.
    QVERIFY(plan.useEncryption());
    // Without --restore-once the plan stays after it has run; restoreOnceStartsThePlanFoundById
    // checks the other value.
    QCOMPARE(plan.deletePlan(), ZUN::Info::Plan::Restore::Never);
}

// The same moment as in restoreRoundTrip, typed the way an American locale writes it. 3/5/23 must
// be read as 5 March, not 3 May, and 2:07 PM in Berlin as 13:07 UTC.
void TestZunV2PlanEdit::restorePointInTheLocaleShortForm() {
    CliRun run;
    run.setEnv(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    // LC_ALL takes precedence over LANG and the other LC_ variables, so the locale of the machine
    // running the test cannot change how the date is read.
    run.setEnv(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    addRepository(run, TwoPoints);
    run.setScript(QJsonObject());
    // The set is given by its id here, where restoreRoundTrip gives its display name; both have to
    // find it. No plan name is given either.
    const CliRun::Result r =
        run.zunV2(words({"plan", "create_restore", "-a", "Local", "--bunch", BunchId.toUtf8().constData(),
                         "--restore-point", "3/5/23 2:07 PM", "-s", "/data/a.txt", "-c"}));
    compareOutput(r, Success);
    QCOMPARE(sentRestorePlan(run).pointInTime(), QDateTime(QDate(2023, 3, 5), QTime(13, 7, 12), Qt::UTC));
}

// The password is required because the generation is marked as encrypted; the same kind of command
// without that mark needs none, as in restoreOnceStartsThePlanFoundById.
void TestZunV2PlanEdit::restoreOfEncryptedSetNeedsPassword() {
    CliRun run;
    addRepository(run, TwoPoints, true);
    run.setScript(QJsonObject());
    const CliRun::Result r = run.zunV2(words({"plan", "create_restore", "-a", "Local", "--bunch", "Docs set",
                                              "--latest-version", "-s", "/data", "-c"}));
    compareOutput(
        r, QStringLiteral("Could not create plan. Need value of the '--decryption-password' option.\n\n"));
    // Status 2 is expected where the command turns down its options or the kind of plan. Where the
    // service answers with an error or the set cannot be used, the tests expect 255.
    QCOMPARE(r.status, 2);
    // Queries made before the refusal are allowed; what matters is that no plan was sent.
    QVERIFY(!run.planRequestNames().contains(CommonPlanEdit));
}

void TestZunV2PlanEdit::restoreStopsWhenTheBackupSetsCannotBeListed() {
    CliRun run;
    addRepository(run, TwoPoints);
    // Replaces the answer to the listing with an error. Its message has to reach the user
    // unchanged, and the error has to end the command.
    run.script(GetBunchList,
               QJsonArray{QJsonObject{{QStringLiteral("status"), 3},
                                      {QStringLiteral("message"), QStringLiteral("Repository busy")}}});
    const CliRun::Result r =
        run.zunV2(words({"plan", "create_restore", "-a", "Local", "--latest-version", "-s", "/x", "-c"}));
    compareOutput(r, QStringLiteral("Repository busy\n\n"));
    QCOMPARE(r.status, 255);
    // Nothing may be asked after the failed listing. The source /x is in no restore point, but the
    // command must stop before paths matter.
    QCOMPARE(run.planRequestNames(), (QStringList{GetConnection, GetBunchList}));
}

// Only the newer point is marked with DeepSync 1, and --latest-version asks for just that one.
void TestZunV2PlanEdit::restoreRefusesSetThatNeedsDeepSync() {
    CliRun run;
    addRepository(run,
                  QJsonArray{point("2023-03-05T13:07:12.000Z"), point("2023-03-06T10:00:00.000Z", 0, 1)});
    run.setScript(QJsonObject());
    const CliRun::Result r = run.zunV2(words({"plan", "create_restore", "-a", "Local", "--bunch", "Docs set",
                                              "--latest-version", "-s", "/data", "-c"}));
    // Two messages are expected, the reason first and then the step that failed, each followed by
    // an empty line.
    compareOutput(r,
                  QStringLiteral("Restore plan can't be created. Need deep sync or deep sync in progress.\n\n"
                                 "Cannot get restore points for bunch.\n\n"));
    QCOMPARE(r.status, 255);
    QVERIFY(!run.planRequestNames().contains(CommonPlanEdit));
}

// The one-time plan is looked up by the id this command gave it, though another plan has its name.
void TestZunV2PlanEdit::restoreOnceStartsThePlanFoundById() {
    CliRun run;
    addRepository(run, TwoPoints);
    // This plan must exist before the command runs, so that the name Once fits two plans when the
    // new one is looked up.
    PlanFixture(run).add(QStringLiteral("Once"), PlanFixture::Restore);
    run.setScript(QJsonObject());
    const CliRun::Result r =
        run.zunV2(words({"plan", "create_restore", "-a", "Local", "--bunch", "Docs set", "--latest-version",
                         "-n", "Once", "--restore-once", "true", "-s", "/data", "-c"}));
    compareOutput(r, Success);
    QCOMPARE(r.status, 0);
    // The last two requests are the added work of --restore-once: the plan list is read after the
    // plan was accepted, and then the plan is started.
    QCOMPARE(run.planRequestNames(),
             (QStringList{GetConnection, GetBunchList, GetRestorePoints, GetGenerations, GetPaths,
                          CommonPlanEdit, GetPlanList, StartPlan}));
    const ZUN::Info::Plan::RestoreFile plan = sentRestorePlan(run);
    QCOMPARE(plan.deletePlan(), ZUN::Info::Plan::Restore::OnSucceeds);
    // The id sent in the XML is compared with the id started, through QUuid so that letter case
    // does not matter. Starting the older plan of that name would fail here.
    QCOMPARE(QUuid(fieldsOf(run, StartPlan).value(QStringLiteral("planId")).toString()), plan.id());
}

// A plan the service did not accept must not be looked up or started. No set is named either; the
// command still gets as far as sending the plan, as the account has just one set.
void TestZunV2PlanEdit::restoreOnceStartsNothingWhenRefused() {
    CliRun run;
    addRepository(run, TwoPoints);
    run.script(CommonPlanEdit,
               QJsonArray{QJsonObject{{QStringLiteral("status"), 3},
                                      {QStringLiteral("message"), QStringLiteral("No room")}}});
    const CliRun::Result r = run.zunV2(words({"plan", "create_restore", "-a", "Local", "--latest-version",
                                              "--restore-once", "true", "-s", "/data", "-c"}));
    compareOutput(r, QStringLiteral("No room\n"));
    QCOMPARE(r.status, 255);
    // With CommonPlanEdit as the last request, neither GetPlanList nor StartPlan can have followed
    // it.
    QCOMPARE(run.planRequestNames().constLast(), CommonPlanEdit);
}

namespace {
// A backup plan made by create_backup with many settings; its XML as the service keeps it.
ZUN::Info::Plan::BackupFile createdBackup(CliRun& run, const QString& name, const QStringList& extra = {}) {
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    // The options reach into many parts of the plan, among them retention, both schedules,
    // notification and encryption. An edit that resets one of these then shows up when whole plans
    // are compared.
    const CliRun::Result r =
        run.zunV2(QStringList{QStringLiteral("plan"), QStringLiteral("create_backup"), QStringLiteral("-a"),
                              QStringLiteral("Local"), QStringLiteral("-f"), QStringLiteral("cbf"),
                              QStringLiteral("-s"), QStringLiteral("/data"), QStringLiteral("-n"), name,
                              QStringLiteral("-c")} +
                  words({"--compression",
                         "true",
                         "--block-level",
                         "true",
                         "--file-mask-type",
                         "backup",
                         "--file-mask",
                         "*.doc",
                         "--retention-policy",
                         "Custom",
                         "--delete-version-older",
                         "true",
                         "--delete-version-older-age",
                         "3",
                         "--schedule",
                         "true",
                         "--frequency-value",
                         "Monthly",
                         "--monthly-type-value",
                         "2",
                         "--monthly-day",
                         "3",
                         "--full-schedule",
                         "true",
                         "--full-frequency-value",
                         "Weekly",
                         "--full-week-day-numbers",
                         "7",
                         "--notification",
                         "error-only",
                         "--subject",
                         "S",
                         "-e",
                         "true",
                         "--encryption-password",
                         "pw1"}) +
                  extra);
    ZUN::Info::Plan::BackupFile plan;
    // After a failed creation the caller gets a default plan, so callers check its id or its
    // encryption before they go on.
    if (r.status != 0)
        return plan;
    plan.fromXml(fieldsOf(run, CommonPlanEdit).value(QStringLiteral("planXML")).toString());
    return plan;
}
} // namespace

// Changes two settings and expects the sent plan to equal the created one in everything else.
void TestZunV2PlanEdit::editBackupKeepsEverySettingNotNamed() {
    CliRun run;
    run.setScript(QJsonObject());
    ZUN::Info::Plan::BackupFile before = createdBackup(run, QStringLiteral("Docs"));
    QVERIFY(!before.id().isNull());
    const CliRun::Result r = run.zunV2(
        words({"plan", "edit_backup", "-n", "Docs", "-c", "--compression", "false", "--hidden", "true"}));
    // Switching compression off brings the notice about a full backup. An edit of the subject
    // alone must not print it, as editBackupResendsTheSamePlan expects.
    compareOutput(r, QStringLiteral("This changes will force a Full backup.\n") + Success);
    QCOMPARE(r.status, 0);
    // The journal still holds the requests of create_backup, and mid(3) skips those three. A
    // change in what the creation asks for would shift this offset.
    QCOMPARE(run.planRequestNames().mid(3), (QStringList{GetPlanList, GetConnectionById, EditPlan}));
    const QJsonObject sent = fieldsOf(run, EditPlan);
    QCOMPARE(QUuid(sent.value(QStringLiteral("planId")).toString()), before.id());
    ZUN::Info::Plan::BackupFile after;
    QVERIFY(after.fromXml(sent.value(QStringLiteral("data")).toString()));
    // The expected plan is the created one with the same two changes made by hand. Here --hidden
    // true stands for excluding system and hidden files.
    before.setUseCompression(false);
    before.setExcludeSystemAndHidden(true);
    QVERIFY(after == before);
}

void TestZunV2PlanEdit::editBackupResendsTheSamePlan() {
    CliRun run;
    run.setScript(QJsonObject());
    QVERIFY(!createdBackup(run, QStringLiteral("Docs")).id().isNull());
    // One scripted reply covers the first EditPlan only. Status 5 must make the command send
    // again, and the second send goes through, so the user sees plain success.
    run.script(EditPlan, QJsonArray{QJsonObject{{QStringLiteral("status"), 5}}});
    const CliRun::Result r =
        run.zunV2(words({"plan", "edit_backup", "-n", "Docs", "-c", "--subject", "New"}));
    compareOutput(r, Success);
    const QList<QJsonObject> sends = allFields(run, EditPlan);
    QCOMPARE(sends.size(), 2);
    // Both sends must carry equal fields, plan id and XML alike. Anything generated anew for the
    // second send would show here.
    QCOMPARE(sends.at(0), sends.at(1));
    // An edit sent once asks for the connection once, as editBackupKeepsEverySettingNotNamed
    // lists, so two sends are expected to bring two lookups.
    QCOMPARE(run.planRequestNames().count(GetConnectionById), 2);
}

// The column names must match the QFETCH names in the test. The kind is stored as an int, a type
// the meta type system already knows, and is cast back on use.
void TestZunV2PlanEdit::editBackupRefusesOtherPlans_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a restore plan") << int(PlanFixture::Restore)
                                    << QStringLiteral(
                                           "The plan \"Other\" is not a file backup plan; nothing was "
                                           "changed.\n\n");
    // This plan is a backup too, so telling backups from restores is not enough: the command has
    // to recognize a file backup.
    QTest::newRow("a disk image plan")
        << int(PlanFixture::DiskImageBackup)
        << QStringLiteral("The plan \"Other\" is not a file backup plan; nothing "
                          "was changed.\n\n");
}

void TestZunV2PlanEdit::editBackupRefusesOtherPlans() {
    QFETCH(int, kind);
    QFETCH(QString, expected);
    CliRun run;
    run.setScript(QJsonObject());
    PlanFixture(run).add(QStringLiteral("Other"), PlanFixture::Kind(kind));
    const CliRun::Result r = run.zunV2(words({"plan", "edit_backup", "-n", "Other", "-c", "--subject", "x"}));
    compareOutput(r, expected);
    QCOMPARE(r.status, 2);
    // The kind is judged from the plan list alone. A refused edit asks for no connection and sends
    // no EditPlan.
    QCOMPARE(run.planRequestNames(), QStringList{GetPlanList});
}

// The provider's lock forbids changing encryption; it does not switch off a plan's encryption.
void TestZunV2PlanEdit::editBackupUnderEncryptionLockKeepsEncryption() {
    CliRun run;
    run.setScript(QJsonObject());
    ZUN::Info::Plan::BackupFile before = createdBackup(run, QStringLiteral("Docs"));
    // Without this check the test would prove nothing, since a plan that was never encrypted could
    // not lose its encryption.
    QVERIFY(before.encryption().isEnabled());
    // The lock is written only after the plan exists, because the creation itself asks for
    // encryption.
    run.writeJson(QStringLiteral("config/branding.json"),
                  QJsonObject{{QStringLiteral("AllowEncryption"), false}});
    const CliRun::Result r =
        run.zunV2(words({"plan", "edit_backup", "-n", "Docs", "-c", "--subject", "Locked"}));
    compareOutput(r, Success);
    ZUN::Info::Plan::BackupFile after;
    QVERIFY(after.fromXml(fieldsOf(run, EditPlan).value(QStringLiteral("data")).toString()));
    QVERIFY(after.encryption().isEnabled());
    // The second edit names encryption itself and must be refused as a whole, with status 2 and no
    // success line, while the edit of the subject above went through under the same lock.
    const CliRun::Result refused =
        run.zunV2(words({"plan", "edit_backup", "-n", "Docs", "-c", "--encryption", "false"}));
    compareOutput(refused,
                  QStringLiteral("Warning: Encryption cannot be changed, please contact your service "
                                 "provider\n"));
    QCOMPARE(refused.status, 2);
}

// The edit names neither the set nor the restore point, so both have to survive from the stored
// plan. The status 5 reply also covers sending again, as editBackupResendsTheSamePlan does for
// backups.
void TestZunV2PlanEdit::editRestoreKeepsEverySettingNotNamed() {
    CliRun run;
    run.setEnv(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    addRepository(run, TwoPoints);
    run.setScript(QJsonObject());
    QCOMPARE(
        run.zunV2(words({"plan", "create_restore", "-a", "Local", "--bunch", "Docs set", "--restore-point",
                         "05.03.2023 14:07", "-n", "R1", "-c", "--restore-location", "/tmp/out", "-s",
                         "/data/sub", "--overwrite-files", "true", "--notification", "on"}))
            .status,
        0);
    // Taken from the creation's request, this is the plan before the edit; the new subject is
    // added to it below to form the expected result.
    ZUN::Info::Plan::RestoreFile before = sentRestorePlan(run);
    run.script(EditPlan, QJsonArray{QJsonObject{{QStringLiteral("status"), 5}}});
    const CliRun::Result r =
        run.zunV2(words({"plan", "edit_restore", "-n", "R1", "-c", "--subject", "Changed"}));
    compareOutput(r, Success);
    const QList<QJsonObject> sends = allFields(run, EditPlan);
    QCOMPARE(sends.size(), 2);
    QCOMPARE(sends.at(0), sends.at(1));
    ZUN::Info::Plan::RestoreFile after;
    QVERIFY(after.fromXml(sends.at(1).value(QStringLiteral("data")).toString()));
    before.notification().setSubject(QStringLiteral("Changed"));
    QVERIFY(after == before);
}

// The counterpart of editBackupRefusesOtherPlans: a backup plan is turned down from the plan list
// alone, before anything is sent.
void TestZunV2PlanEdit::editRestoreRefusesBackupPlan() {
    CliRun run;
    run.setScript(QJsonObject());
    PlanFixture(run).add(QStringLiteral("Other"), PlanFixture::NbfBackup);
    const CliRun::Result r =
        run.zunV2(words({"plan", "edit_restore", "-n", "Other", "-c", "--subject", "x"}));
    compareOutput(r,
                  QStringLiteral("The plan \"Other\" is not a file restore plan; nothing was changed.\n\n"));
    QCOMPARE(r.status, 2);
    QCOMPARE(run.planRequestNames(), QStringList{GetPlanList});
}

// Without the EditPlan command the changed plan could not be sent: after the lookup nothing is
// applied and the service is asked nothing more, and the stored plan stays as it was.
void TestZunV2PlanEdit::editRestoreWithoutEditPlanAppliesAndAsksNothing() {
    CliRun run;
    run.setEnv(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    addRepository(run, TwoPoints);
    run.setScript(QJsonObject());
    QCOMPARE(run.zunV2(words({"plan", "create_restore", "-a", "Local", "--bunch", "Docs set",
                              "--restore-point", "05.03.2023 14:07", "-n", "R1", "-c", "-s", "/data/sub"}))
                 .status,
             0);
    // The number of requests so far is measured, so the later check sees only what the edit asked,
    // whatever the creation needed.
    const int before = run.planRequestNames().size();
    const QDir plans(run.path(QStringLiteral("plans")));
    const QStringList files = plans.entryList(QDir::Files);
    // Exactly one stored file is required, so that files.first() is surely the plan just created.
    QCOMPARE(files.size(), 1);
    const QByteArray stored = run.readFile(QStringLiteral("plans/") + files.first());
    // Set only now, after the creation, so the edit is the first command to meet a service that
    // does not know EditPlan.
    run.script(EditPlan, QJsonArray{QJsonObject{{QStringLiteral("notRegistered"), true}}});
    // The account and source options are here on purpose: applying them would need further
    // queries, so an edit that began its work too early would show up in the journal.
    const CliRun::Result r = run.zunV2(words(
        {"plan", "edit_restore", "-n", "R1", "-c", "-a", "Local", "--subject", "Changed", "-s", "/data"}));
    compareOutput(r, QStringLiteral("Communication command not registrated\n"));
    QCOMPARE(r.status, 255);
    QCOMPARE(run.planRequestNames().mid(before), QStringList{GetPlanList});
    // The file is compared byte by byte, so even rewriting the same plan in another form would
    // fail.
    QCOMPARE(run.readFile(QStringLiteral("plans/") + files.first()), stored);
}

// Supplies main() for the test program. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TestZunV2PlanEdit)
#include "tst_zunv2_plan_edit.moc"
