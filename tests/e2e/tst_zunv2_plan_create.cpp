#include "CliRun.h"
#include "PlanFixture.h"

#include "platform/plan/BackupFile.h"
#include "platform/plan/Factory.h"
#include "platform/plan/RestoreFile.h"
#include "platform/product/UserProfiles.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// plan create_backup against the stand-in service: options in, the requests the service received,
// and the plan XML it was sent, read back with the plan library.
namespace {

// The leading newline is part of the expected text, since compareOutput is given the whole output
// and not a fragment.
const QString Success = QStringLiteral("\nSuccess.\n");
// The next strings are the names under which requests appear in the journal; three are GUIDs and
// one is a plain word. They are compared as text, so braces and upper case matter.
const QString GetConnection = QStringLiteral("{184E5047-7039-4684-BD6A-137970A5700F}");
const QString GetConnectionById = QStringLiteral("{DC0B508A-2837-4D08-A2E5-D684B5417680}");
const QString CommonPlanEdit = QStringLiteral("CommonPlanEdit");
const QString GetPlanList = QStringLiteral("{87848DEF-BE2F-4494-8EC6-939687DF9F97}");
// Fixed so that a test can tell which account was looked up and which one ended up in the plan. It
// is in lower case because the round trip lowers the id it reads from the journal before
// comparing.
const QString AccountId = QStringLiteral("{5b1e7a90-3c2d-4e8f-9a1b-2c3d4e5f6a7b}");
// Tail that follows several refusals of options. It begins with a newline, so it ends the
// message's own line; a message that already ends in one, as for --overwrite-files, is therefore
// followed by an empty line.
const QString UnknownCommand = QStringLiteral("\nUnknown command.\n\n");

// Walks the whole journal without stopping at a match, so the last request of that name wins. When
// there is none the result is an empty object, whose values read as empty strings; callers then
// fail on their own comparison and not here.
QJsonObject fieldsOf(const CliRun& run, const QString& name) {
    QJsonObject fields;
    for (const QJsonValue& entry : run.journal()) {
        if (entry.toObject().value(QStringLiteral("name")).toString() == name)
            fields = entry.toObject().value(QStringLiteral("fields")).toObject();
    }
    return fields;
}

// Lets a command line be written as plain literals. Bytes are read as UTF-8, so this cannot carry
// malformed words; those tests pass QByteArray lists to zunV2Bytes instead.
QStringList words(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* word : list)
        out.append(QString::fromUtf8(word));
    return out;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase before the
// others. Apart from the round trip, each test builds its own CliRun, so accounts and plans made
// in one do not show up in another.
class TestZunV2PlanCreate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void backupRoundTrip();
    void backupKeepsTheLibraryName();
    // Qt Test pairs this slot with the one of the same name without _data: it fills the table, and
    // the partner then runs once for each row. Renaming one without the other breaks the pair.
    void backupWaitsForTheServiceVerdict_data();
    void backupWaitsForTheServiceVerdict();
    void backupStopsWhenTheStorageTypeIsUnknown();
    void backupNeedsConfirmation();
    void backupSecretsAreNotLogged();
    void backupPlanListsStartsAndDeletes();
    // The partner reads its columns by name and type through QFETCH, so a column changed here has
    // to be changed there too.
    void refusals_data();
    void refusals();
    void wordsThatAreNotTextAreRefused_data();
    void wordsThatAreNotTextAreRefused();
    void commandLineIsLoggedAsGiven();

private:
    // The run whose plan XML the test reads back: its state folder is the test's own, so the
    // plan library can read the protected password.
    CliRun m_own;
};

// Sets the variable in the test process itself, because fromXml() and password() run here and not
// in the command. It has to happen before the first plan is read; m_own is a member, so its folder
// exists by now and outlasts all the tests.
void TestZunV2PlanCreate::initTestCase() {
    qputenv("ZUN_HOME", m_own.home().toUtf8());
}

// Gives nearly every backup option a value, then reads each one back from the XML in the
// CommonPlanEdit request, and last compares that plan with the file the service stored. A new
// option belongs in both halves: in the arguments and in the checks after them.
void TestZunV2PlanCreate::backupRoundTrip() {
    CliRun& run = m_own;
    run.setScript(QJsonObject());
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    const QString source = run.path(QStringLiteral("data"));
    const QString other = run.path(QStringLiteral("more"));
    // Both folders are created before the run, so the command is given sources that exist.
    QDir().mkpath(source);
    QDir().mkpath(other);
    // The first part needs QString because the source paths are known only at run time; the rest
    // are literals. Some values are untidy on purpose to pin down parsing: spaces around " Docs ",
    // a space after the semicolon in the file mask and one after the comma in the day list.
    const QStringList args = QStringList{QStringLiteral("plan"),      QStringLiteral("create_backup"),
                                         QStringLiteral("-a"),        QStringLiteral("Local"),
                                         QStringLiteral("-f"),        QStringLiteral("cbf"),
                                         QStringLiteral("-s"),        source,
                                         QStringLiteral("-s"),        other,
                                         QStringLiteral("--exclude"), source + QStringLiteral("/tmp"),
                                         QStringLiteral("-n"),        QStringLiteral(" Docs "),
                                         QStringLiteral("-c")} +
                             words({"--compression",
                                    "true",
                                    "--hidden",
                                    "false",
                                    "--skip-in-use",
                                    "true",
                                    "--saveconfig",
                                    "true",
                                    "--block-level",
                                    "true",
                                    "--sync",
                                    "true",
                                    "--empty",
                                    "true",
                                    "--file-mask-type",
                                    "skip",
                                    "--file-mask",
                                    "*.bak; *.tmp",
                                    "--skip-folders",
                                    "abc*;xyz*",
                                    "--retention-policy",
                                    "Custom",
                                    "--delete-version-older",
                                    "true",
                                    "--delete-version-older-age",
                                    "2",
                                    "--delete-version-older-type",
                                    "Week",
                                    "--keep-version",
                                    "true",
                                    "--keep-version-number",
                                    "4",
                                    "--delete-locally",
                                    "true",
                                    "--delete-locally-delay",
                                    "7",
                                    "--delete-date-type",
                                    "backup-date",
                                    "--run-missed-option",
                                    "true",
                                    "--schedule",
                                    "true",
                                    "--frequency-value",
                                    "Weekly",
                                    "--week-day-numbers",
                                    "1, 3",
                                    "--occurs-at-value",
                                    "22:15",
                                    "--stop-auto-option",
                                    "true",
                                    "--stop-auto-hours-value",
                                    "2",
                                    "--stop-auto-minutes-value",
                                    "5",
                                    "--full-schedule",
                                    "true",
                                    "--full-frequency-value",
                                    "Daily",
                                    "--full-occurs-at-value",
                                    "01:30",
                                    "--notification",
                                    "error-only",
                                    "--detailed-report",
                                    "true",
                                    "--subject",
                                    "Report %PLAN_NAME%",
                                    "-e",
                                    "true",
                                    "--encryption-algorithm",
                                    "aes-192",
                                    "--encryption-password",
                                    "Secret9",
                                    "--encryption-hint",
                                    "my hint",
                                    "--pre-action-command",
                                    "\"/bin/true\" a b",
                                    "--pre-action-exitonfail",
                                    "true",
                                    "--post-action-command",
                                    "\"/bin/echo\" done",
                                    "--post-action-enabled",
                                    "false",
                                    "--post-action-runonfail",
                                    "true"});
    const CliRun::Result r = run.zunV2(args);
    compareOutput(r, Success);
    QCOMPARE(r.status, 0);
    // The order matters: the account is found by name, then asked for again by the id that was
    // found, and only then is the plan sent. An additional request, a missing one or a swapped
    // pair fails here.
    QCOMPARE(run.planRequestNames(), (QStringList{GetConnection, GetConnectionById, CommonPlanEdit}));
    // Shows that the second lookup uses the id behind "Local". Letter case is levelled first,
    // since the same GUID may be written in either case.
    QCOMPARE(fieldsOf(run, GetConnectionById).value(QStringLiteral("connectionId")).toString().toLower(),
             AccountId);

    const QJsonObject sent = fieldsOf(run, CommonPlanEdit);
    // The plan is sent under the profile of the user running the test, as the library in this
    // process names it.
    QCOMPARE(sent.value(QStringLiteral("profile")).toString(), ZUN::INFO::UserProfiles::currentName());
    ZUN::Info::Plan::BackupFile plan;
    QVERIFY(plan.fromXml(sent.value(QStringLiteral("planXML")).toString()));
    // The id travels twice, as a field of the request and inside the XML, and the two must agree.
    QCOMPARE(sent.value(QStringLiteral("ID")).toString(), plan.id().toString());
    // The name is trimmed: " Docs " becomes "Docs".
    QCOMPARE(plan.name(), QStringLiteral("Docs"));
    // storage() is where the account given with -a ends up. accountId() is a separate value, for
    // which it is enough here that it is set and is not the plan's own id.
    QCOMPARE(plan.storage(), QUuid(AccountId));
    QVERIFY(!plan.accountId().isNull());
    QVERIFY(plan.accountId() != plan.id());
    // The format decides this flag: cbf gives false here, while nbf gives true in
    // backupKeepsTheLibraryName.
    QVERIFY(!plan.isArchive());
    QCOMPARE(plan.items(), (QStringList{source, other}));
    QCOMPARE(plan.excludeItems(), QStringList{source + QStringLiteral("/tmp")});
    QVERIFY(plan.useCompression());
    // "--hidden false" arrives as false, without being turned round, although the getter speaks of
    // excluding.
    QVERIFY(!plan.excludeSystemAndHidden());
    QVERIFY(plan.skipInUseFiles());
    QVERIFY(plan.savePlanInCloud());
    QVERIFY(plan.useDifferentialUpload());
    QVERIFY(plan.syncBeforeRun());
    QVERIFY(plan.backupEmptyFolders());
    // "skip" selects the excluding filter, so the masks name files to leave out.
    QCOMPARE(plan.filterType(), ZUN::Info::Plan::BackupFile::UseExcludeMask);
    // The mask is split at the semicolon only and the pieces are not trimmed, so the second keeps
    // its leading space. This differs from the name, and trimming here would change what the plan
    // stores.
    QCOMPARE(plan.filter(), (QStringList{QStringLiteral("*.bak"), QStringLiteral(" *.tmp")}));
    QCOMPARE(plan.excludeFolderList(), (QStringList{QStringLiteral("abc*"), QStringLiteral("xyz*")}));
    const auto& policy = plan.retentionPolicy();
    QCOMPARE(policy.type(), ZUN::Info::Plan::RetentionPolicy::CustomPolicy);
    QVERIFY(policy.useDeleteOlder());
    // Number and unit come from two options, 2 and "Week", and are stored as one age.
    QCOMPARE(policy.deleteFileAge(),
             ZUN::Info::Plan::RetentionPolicy::FileAge(2, ZUN::Info::Plan::RetentionPolicy::Week));
    QVERIFY(policy.useKeepVersion());
    QCOMPARE(policy.keepVersion(), 4);
    QVERIFY(policy.useDeleteLocaly());
    QCOMPARE(policy.deleteLocalyAfter(), 7);
    QVERIFY(policy.useBackupDate());
    QVERIFY(plan.runMuissedPlan());
    const auto& schedule = plan.schedule();
    QVERIFY(schedule.isEnable());
    QCOMPARE(schedule.frequencyType(), ZUN::Info::Plan::Schedule::Weekly);
    // Days count from 1 on the command line and from 0 in the bit array: "1, 3" sets bits 0 and 2.
    // The count of 2 proves that no other day was set, and the space after the comma does no harm.
    QCOMPARE(schedule.weeklyFrequency().count(true), 2);
    QVERIFY(schedule.weeklyFrequency().testBit(0));
    QVERIFY(schedule.weeklyFrequency().testBit(2));
    QCOMPARE(schedule.occursAt(), QTime(22, 15));
    // One fixed time was given, 22:15, so the plan must not also repeat within the day.
    QVERIFY(!schedule.dailyRecurrence());
    // Hours and minutes are joined into seconds: 2 * 3600 + 5 * 60 = 7500.
    QCOMPARE(schedule.stopAfter(), quint64(2 * 3600 + 5 * 60));
    // The full backup has a schedule of its own. Daily at 01:30 here against Weekly at 22:15 above
    // shows that the two sets of options do not overwrite each other.
    const auto& full = plan.forceFullSchedule();
    QVERIFY(full.isEnable());
    QCOMPARE(full.frequencyType(), ZUN::Info::Plan::Schedule::Daily);
    QCOMPARE(full.occursAt(), QTime(1, 30));
    QCOMPARE(plan.notification().type(), ZUN::Info::Plan::Notification::ErrorOnly);
    QVERIFY(plan.notification().generateDetailedReport());
    QCOMPARE(plan.notification().subject(), QStringLiteral("Report %PLAN_NAME%"));
    QVERIFY(plan.encryption().isEnabled());
    QCOMPARE(plan.encryption().encryptionType(), ZUN::Info::Plan::Backup::Encyption::Aes192);
    // The password comes back in clear only because initTestCase pointed the library at the home
    // folder the command used.
    QCOMPARE(plan.encryption().password(), QStringLiteral("Secret9"));
    // The hint is held as the Base64 of its text, so the getter does not return the words that
    // were typed.
    QCOMPARE(plan.encryption().hint(), QByteArray("my hint").toBase64());
    // The command is kept as one string, with the quotes round the program and the arguments after
    // it, and is not split up.
    QCOMPARE(plan.actions().pre().program(), QStringLiteral("\"/bin/true\" a b"));
    // No option enables the pre action here, so giving its command is enough to switch it on.
    QVERIFY(plan.actions().pre().isEnabled());
    QVERIFY(plan.actions().pre().terminateOnFailure());
    QCOMPARE(plan.actions().post().program(), QStringLiteral("\"/bin/echo\" done"));
    // Switching the post action off explicitly must not lose its other settings: its program and
    // the run-on-failure flag are still there.
    QVERIFY(!plan.actions().post().isEnabled());
    QVERIFY(plan.actions().post().runOnBackupFailure());

    // The service keeps what it was sent.
    QFile stored(
        run.path(QStringLiteral("plans/") + PlanFixture::idText(plan.id()) + QStringLiteral(".zun")));
    // Opening the file is itself a check, since its name is built from the id of the plan that was
    // sent.
    QVERIFY(stored.open(QIODevice::ReadOnly));
    ZUN::Info::Plan::BackupFile kept;
    QVERIFY(kept.fromXml(QString::fromUtf8(stored.readAll())));
    QVERIFY(kept == plan);
}

// Without -n the plan still gets a name, and the test fixes only how it begins. The actual name is
// printed if the check fails.
void TestZunV2PlanCreate::backupKeepsTheLibraryName() {
    CliRun run;
    run.setScript(QJsonObject());
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    const CliRun::Result r =
        run.zunV2(words({"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "/", "-c"}));
    compareOutput(r, Success);
    ZUN::Info::Plan::BackupFile plan;
    QVERIFY(plan.fromXml(fieldsOf(run, CommonPlanEdit).value(QStringLiteral("planXML")).toString()));
    QVERIFY2(plan.name().startsWith(QStringLiteral("Backup plan ")), qPrintable(plan.name()));
    QVERIFY(plan.isArchive());
}

void TestZunV2PlanCreate::backupWaitsForTheServiceVerdict_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("expected");
    // A refusal shows the service's own message. Its status 3 is not handed on: the command still
    // ends with 255.
    QTest::newRow("refused") << QJsonObject{{QStringLiteral("status"), 3},
                                            {QStringLiteral("message"), QStringLiteral("Disk full")}}
                             << QStringLiteral("Disk full\n");
    // This row and the two below fail in different ways, by a reply that cannot be read, a
    // transport error and a timeout, yet the user sees the same line for all three.
    QTest::newRow("malformed") << QJsonObject{{QStringLiteral("malformed"), true}}
                               << QStringLiteral("Local command reply format error\n");
    QTest::newRow("transport error") << QJsonObject{{QStringLiteral("error"), true}}
                                     << QStringLiteral("Local command reply format error\n");
    QTest::newRow("timeout") << QJsonObject{{QStringLiteral("timeout"), true}}
                             << QStringLiteral("Local command reply format error\n");
}

// Success only after the service has taken the plan; a refusal or an unreadable answer fails the
// run with status 255, and nothing says "Success" on the way.
void TestZunV2PlanCreate::backupWaitsForTheServiceVerdict() {
    QFETCH(QJsonObject, answer);
    QFETCH(QString, expected);
    CliRun run;
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    // Only the answer to the last request is scripted, so the account lookups before it go through
    // and the command gets as far as sending the plan.
    run.script(CommonPlanEdit, QJsonArray{answer});
    const CliRun::Result r =
        run.zunV2(words({"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "/", "-c"}));
    compareOutput(r, expected);
    QCOMPARE(r.status, 255);
    // After a failed answer no plan file may remain. entryList() also returns an empty list for a
    // folder that does not exist, so the check holds whether or not the folder was made.
    QVERIFY(QDir(run.path(QStringLiteral("plans"))).entryList(QDir::Files).isEmpty());
}

// The lookup by id is refused, so the plan cannot be built. The service's word "busy" does not
// reach the user, who gets a general error instead, and the request list ends before
// CommonPlanEdit.
void TestZunV2PlanCreate::backupStopsWhenTheStorageTypeIsUnknown() {
    CliRun run;
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    run.script(GetConnectionById,
               QJsonArray{QJsonObject{{QStringLiteral("status"), 3},
                                      {QStringLiteral("message"), QStringLiteral("busy")}}});
    const CliRun::Result r =
        run.zunV2(words({"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "/", "-c"}));
    compareOutput(r, QStringLiteral("Internal error\nCould not create backup plan.\n\n"));
    QCOMPARE(r.status, 255);
    QCOMPARE(run.planRequestNames(), (QStringList{GetConnection, GetConnectionById}));
}

// The options are complete except for -c. The empty request list shows that confirmation is asked
// for before the account is looked up.
void TestZunV2PlanCreate::backupNeedsConfirmation() {
    CliRun run;
    run.setScript(QJsonObject());
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    const CliRun::Result r =
        run.zunV2(words({"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "/"}));
    compareOutput(r, QStringLiteral("Please confirm create backup plan.\n\n"));
    QCOMPARE(r.status, 255);
    QCOMPARE(run.planRequestNames(), QStringList());
}

void TestZunV2PlanCreate::backupSecretsAreNotLogged() {
    CliRun run;
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    const CliRun::Result r = run.zunV2(
        words({"plan", "create_backup", "-a", "Local", "-f", "cbf", "-s", "/", "-c", "-e", "true",
               "--encryption-password", "TopSecret", "--encryption-hint", "a hint", "-n", "Named"}));
    // The run has to succeed first, so that the log checks below are about a command that really
    // used the password.
    compareOutput(r, Success);
    const QString log = QString::fromUtf8(run.readFile(QStringLiteral("logs/CommandLineV2.log")));
    // Looks for the bare values anywhere in the log, not just on the command's line. An empty log
    // would pass both of these checks, which is why the masked option must also be found below.
    QVERIFY(!log.contains(QStringLiteral("TopSecret")));
    QVERIFY(!log.contains(QStringLiteral("a hint")));
    // Accepts the option and its mask separated either by a comma and a space or by a space alone.
    QVERIFY2(log.contains(QStringLiteral("--encryption-password, ****")) ||
                 log.contains(QStringLiteral("--encryption-password ****")),
             qPrintable(log));
}

// Follows one plan through its life. All the commands share one CliRun, so each finds what the one
// before left behind, and their order cannot be changed.
void TestZunV2PlanCreate::backupPlanListsStartsAndDeletes() {
    CliRun run;
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    QDir().mkpath(run.path(QStringLiteral("data")));
    QCOMPARE(
        run.zunV2(QStringList{QStringLiteral("plan"), QStringLiteral("create_backup"), QStringLiteral("-a"),
                              QStringLiteral("Local"), QStringLiteral("-f"), QStringLiteral("nbf"),
                              QStringLiteral("-s"), run.path(QStringLiteral("data")), QStringLiteral("-n"),
                              QStringLiteral("Made"), QStringLiteral("-c")})
            .status,
        0);
    // Found by the name given with -n, which shows that the created plan is in the service's list.
    const CliRun::Result list = run.zunV2(words({"plan", "list", "-b"}));
    QVERIFY2(list.stdoutText().contains(QStringLiteral("Display name: Made")), qPrintable(list.stdoutText()));
    QCOMPARE(run.zunV2(words({"plan", "start", "-n", "Made"})).status, 0);
    const CliRun::Result details = run.zunV2(words({"plan", "details", "-n", "Made"}));
    QVERIFY2(details.stdoutText().contains(QStringLiteral("Name                 : Made")),
             qPrintable(details.stdoutText()));
    QCOMPARE(run.zunV2(words({"plan", "delete", "-n", "Made", "-c"})).status, 0);
    // Searches for the bare name and not for the "Display name" line, so the deleted plan may not
    // appear in the list in any form.
    QVERIFY(!run.zunV2(words({"plan", "list", "-b"})).stdoutText().contains(QStringLiteral("Made")));
}

// Every way the four commands refuse or fail before a plan reaches the service: the exact output,
// the status (2 for options refused, 255 for what could not be done) and the requests sent.
void TestZunV2PlanCreate::refusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("requests");

    // The four lists stand for how far a command gets: no request at all, the account looked up by
    // name, its details asked for as well, or the list of plans fetched to find one by name.
    const QStringList none;
    const QStringList account{GetConnection};
    const QStringList accountAndType{GetConnection, GetConnectionById};
    const QStringList lookup{GetPlanList};
    QTest::newRow("create_backup without --account")
        << words({"plan", "create_backup", "-f", "nbf", "-s", "/"})
        << QStringLiteral("Option [ a,account ] is mandatory\n") << 2 << none;
    QTest::newRow("create_backup without --format")
        << words({"plan", "create_backup", "-a", "Local", "-s", "/"})
        << QStringLiteral("Options [ f,format ] is mandatory (Possible: cbf/nbf)\n") << 2 << none;
    QTest::newRow("create_backup without --source")
        << words({"plan", "create_backup", "-a", "Local", "-f", "nbf"})
        << QStringLiteral("Option [ s,source ] is mandatory\n") << 2 << none;
    // Format names are compared with their case: "NBF" is refused although "nbf" is accepted.
    QTest::newRow("create_backup with a format it does not know")
        << words({"plan", "create_backup", "-a", "Local", "-f", "NBF", "-s", "/"})
        << QStringLiteral("Options [ f,format ] has wrong value (Possible: cbf/nbf)") + UnknownCommand << 2
        << none;
    // An option that another command knows is still unknown here; each command has its own set.
    QTest::newRow("create_backup with an option of the restore commands")
        << words({"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "/", "--latest-version"})
        << QStringLiteral("Unknown option 'latest-version'.") + UnknownCommand << 2 << none;
    // The mask and its type only make sense together, so one alone is refused before any request.
    // The round trip gives both.
    QTest::newRow("create_backup with --file-mask alone")
        << words({"plan", "create_backup", "-a", "Local", "-f", "cbf", "-s", "/", "--file-mask", "*.txt"})
        << QStringLiteral(
               "Parameter conflict: [ file-mask-type ] and [ file-mask ] can't be set separately.\n\n")
        << 2 << none;
    QTest::newRow("create_backup without --confirm")
        << words({"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "/"})
        << QStringLiteral("Please confirm create backup plan.\n\n") << 255 << none;
    // The name lookup is sent and finds nothing, so the request for the account's details never
    // follows.
    QTest::newRow("create_backup on an account that does not exist")
        << words({"plan", "create_backup", "-a", "Elsewhere", "-f", "nbf", "-s", "/", "-c"})
        << QStringLiteral("Invalid account Id or account Name.\n\n\n") << 255 << account;
    // A misuse of options, hence status 2, but it is noticed only after both account requests. The
    // round trip shows the same option accepted with cbf.
    QTest::newRow("create_backup with an option only for the current format")
        << words(
               {"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "/", "-c", "--saveconfig", "true"})
        << QStringLiteral("Option [ saveconfig ] only for cbf.\n\n\n") << 2 << accountAndType;
    // Only the quoted part is taken as the program; "now" is its argument. The file has to exist
    // when the plan is created, as /bin/true does in the round trip.
    QTest::newRow("create_backup with a pre-backup program that does not exist")
        << words({"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "/", "-c",
                  "--pre-action-command", "\"/no/such/program\" now"})
        << QStringLiteral("The file does not exist.\nCould not create plan.\n\n") << 2 << accountAndType;
    // The range is checked even though no monthly frequency was chosen, so a value that would have
    // no effect is refused all the same: 8 is just above the limit of 7.
    QTest::newRow("create_backup with a monthly day no week has, without a monthly type")
        << words({"plan", "create_backup", "-a", "Local", "-f", "cbf", "-s", "/", "-c", "--monthly-day", "8"})
        << QStringLiteral("Option [monthly-day] must be in range [1-7]\nCould not create plan.\n\n") << 2
        << accountAndType;
    // The same range holds for the full schedule, and the message names the full option, so the
    // user can tell which of the two is wrong.
    QTest::newRow("create_backup with a full monthly day no week has, without a monthly type")
        << words({"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "/", "-c", "--schedule", "true",
                  "--full-schedule", "true", "--full-monthly-day", "9"})
        << QStringLiteral("Option [full-monthly-day] must be in range [1-7]\nCould not create plan.\n\n") << 2
        << accountAndType;
    // Either of the two options would do, so the message names both.
    QTest::newRow("create_restore without --latest-version or --restore-point")
        << words({"plan", "create_restore", "-a", "Local", "-s", "/"})
        << QStringLiteral("Options [ latest-version ] or [ restore-point ] is mandatory\n") << 2 << none;
    QTest::newRow("create_restore without --account")
        << words({"plan", "create_restore", "--latest-version", "-s", "/"})
        << QStringLiteral("Option [ a,account ] is mandatory\n") << 2 << none;
    QTest::newRow("create_restore without --source")
        << words({"plan", "create_restore", "-a", "Local", "--latest-version"})
        << QStringLiteral("Option [ s,source ] is mandatory\n") << 2 << none;
    // Only the words true and false count as a switch; "yes" is not read as true.
    QTest::newRow("create_restore with a bad --overwrite-files")
        << words({"plan", "create_restore", "-a", "Local", "--latest-version", "-s", "/", "--overwrite-files",
                  "yes"})
        << QStringLiteral("Options [ overwrite-files ] must be 'true' or 'false'.\n") + UnknownCommand << 2
        << none;
    QTest::newRow("create_restore without --confirm")
        << words({"plan", "create_restore", "-a", "Local", "--latest-version", "-s", "/"})
        << QStringLiteral("Please confirm create restore plan.\n\n") << 255 << none;
    QTest::newRow("edit_backup without --id or --name")
        << words({"plan", "edit_backup", "-c"})
        << QStringLiteral("Options [ i,id ] or [ n,name ] is mandatory\n") << 2 << none;
    // The form of the id is checked first, so a malformed one costs no request, unlike a
    // well-formed name that has to be searched for.
    QTest::newRow("edit_backup with an id that is not one")
        << words({"plan", "edit_backup", "-i", "12345", "-c"})
        << QStringLiteral("Invalid format data for ID: 12345\n\n") << 2 << none;
    // The name can only be judged against the service's list, so one request is sent and the
    // status is 255, not 2.
    QTest::newRow("edit_backup of a plan that does not exist")
        << words({"plan", "edit_backup", "-n", "Missing", "-c"})
        << QStringLiteral("Unknown plan name: Missing.\n\n") << 255 << lookup;
    // Unlike the create commands, the edit commands find the plan before they ask for
    // confirmation, so the plan list has been requested by then.
    QTest::newRow("edit_backup without --confirm")
        << words({"plan", "edit_backup", "-n", "Docs"})
        << QStringLiteral("Please confirm edit plan: Docs.\n\n") << 255 << lookup;
    // "Rest" exists but is of the other kind. The kind is known only after the lookup, and the
    // plan is then left as it was.
    QTest::newRow("edit_backup of a restore plan")
        << words({"plan", "edit_backup", "-n", "Rest", "-c"})
        << QStringLiteral("The plan \"Rest\" is not a file backup plan; nothing was changed.\n\n") << 2
        << lookup;
    QTest::newRow("edit_restore without --id or --name")
        << words({"plan", "edit_restore", "-c"})
        << QStringLiteral("Options [ i,id ] or [ n,name ] is mandatory\n") << 2 << none;
    // There is no -c here, yet the answer is the conflict: clashing options are reported before
    // confirmation is considered and before the plan is looked up.
    QTest::newRow("edit_restore with both --latest-version and --restore-point")
        << words({"plan", "edit_restore", "-n", "Rest", "--latest-version", "--restore-point",
                  "01.01.2023 10:00"})
        << QStringLiteral("Parameter conflict: [ latest-version ] and [ restore-point ]\n") << 2 << none;
    // Braces alone do not make an id, and the text is repeated to the user as it was typed.
    QTest::newRow("edit_restore with an id that is not one")
        << words({"plan", "edit_restore", "--id", "{nope}", "-c"})
        << QStringLiteral("Invalid format data for ID: {nope}\n\n") << 2 << none;
    QTest::newRow("edit_restore of a backup plan")
        << words({"plan", "edit_restore", "-n", "Docs", "-c"})
        << QStringLiteral("The plan \"Docs\" is not a file restore plan; nothing was changed.\n\n") << 2
        << lookup;
}

// Every row starts from the same state: the account "Local", a backup plan "Docs" and a restore
// plan "Rest". Rows that name these depend on them, and "Elsewhere" and "Missing" must stay
// absent.
void TestZunV2PlanCreate::refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QFETCH(int, status);
    QFETCH(QStringList, requests);
    CliRun run;
    run.setScript(QJsonObject());
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    PlanFixture plans(run);
    plans.add(QStringLiteral("Docs"), PlanFixture::NbfBackup);
    plans.add(QStringLiteral("Rest"), PlanFixture::Restore);
    const CliRun::Result r = run.zunV2(arguments);
    // A row may leave the text empty to have only its status and requests checked.
    if (!expected.isEmpty())
        compareOutput(r, expected);
    QCOMPARE(r.status, status);
    QCOMPARE(run.planRequestNames(), requests);
}

void TestZunV2PlanCreate::wordsThatAreNotTextAreRefused_data() {
    // The words are raw bytes, because a QString could not hold the malformed ones. In the
    // literals a hex escape runs on for as long as hex digits follow, so the letter after it must
    // not be one of a to f.
    QTest::addColumn<QList<QByteArray>>("words");
    QTest::addColumn<QString>("expected");

    // The option is named as it was typed, short or long, and %1 is filled in for each row.
    const QString valueOf = QStringLiteral("Value of option '%1' is not valid UTF-8 text.") + UnknownCommand;
    QTest::newRow("a source path") << QList<QByteArray>{"plan", "create_backup", "-a", "Local", "-f", "nbf",
                                                        "-s",   "src/\xff\xfe",  "-c"}
                                   << valueOf.arg(QStringLiteral("-s"));
    // With the --name=value form only the part before the equals sign is reported. The byte e9
    // opens a sequence of three in UTF-8, but a plain "t" follows it, so the value is malformed.
    QTest::newRow("a name given with its option")
        << QList<QByteArray>{"plan", "create_backup",         "-a", "Local", "-f", "nbf", "-s",
                             "/",    "--name=Docs \xe9t\xe9", "-c"}
        << valueOf.arg(QStringLiteral("--name"));
    // The bytes c0 af would decode to 2f, a slash, written in two bytes where one is enough. UTF-8
    // forbids such forms, so they must not be read as that slash.
    QTest::newRow("an overlong form on edit")
        << QList<QByteArray>{"plan", "edit_backup", "-n", "Docs", "-c", "--subject", "\xc0\xaf"}
        << valueOf.arg(QStringLiteral("--subject"));
    // The check is not tied to the plan commands; an account command refuses such a word in the
    // same way.
    QTest::newRow("the account to edit, before it is looked up")
        << QList<QByteArray>{"account", "edit", "-n", "\xffLocal"} << valueOf.arg(QStringLiteral("-n"));
    // With no option before it the word is called an argument, and the bad byte is shown as
    // U+FFFD, since it cannot be printed as text.
    QTest::newRow("a word that follows no option")
        << QList<QByteArray>{"plan", "li\xffst"}
        << QStringLiteral("Argument 'li\uFFFDst' is not valid UTF-8 text.") + UnknownCommand;
}

// Qt reads such a word with U+FFFD in place of its bytes, which would make another path or name of
// it: the run is refused before the service is asked anything.
void TestZunV2PlanCreate::wordsThatAreNotTextAreRefused() {
    QFETCH(QList<QByteArray>, words);
    QFETCH(QString, expected);
    CliRun run;
    run.setScript(QJsonObject());
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    // Gives the edit row a plan it could have changed, and makes the expected number of plan files
    // 1.
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup);
    // Taken after the account and the plan are in place and before the run, so any difference
    // later is the command's doing.
    const QByteArray stored = run.readFile(QStringLiteral("service/state.json"));
    const CliRun::Result r = run.zunV2Bytes(words);
    compareOutput(r, expected);
    QCOMPARE(r.status, 2);
    // Uses the full journal and not just the plan requests, because one row is an account command.
    // ReadFromSslStorage is the one request allowed here, however often it occurs.
    QStringList asked = run.journalNames();
    asked.removeAll(QStringLiteral("ReadFromSslStorage"));
    QCOMPARE(asked, QStringList());
    // Exactly the plan added above remains: none was created and none removed.
    QCOMPARE(QDir(run.path(QStringLiteral("plans"))).entryList(QDir::Files).size(), 1);
    QCOMPARE(run.readFile(QStringLiteral("service/state.json")), stored);
}

// The log line shows every option as it was given, the name too, and masks the secrets.
void TestZunV2PlanCreate::commandLineIsLoggedAsGiven() {
    CliRun run;
    run.setScript(QJsonObject());
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    // The two folders differ so that the log can show which spelling was masked: "one" is given
    // with -s and "two" with --source.
    QDir().mkpath(run.path(QStringLiteral("one")));
    QDir().mkpath(run.path(QStringLiteral("two")));
    const CliRun::Result r = run.zunV2(QStringList{
        QStringLiteral("plan"), QStringLiteral("create_backup"), QStringLiteral("-a"),
        QStringLiteral("Local"), QStringLiteral("-f"), QStringLiteral("cbf"), QStringLiteral("-s"),
        run.path(QStringLiteral("one")), QStringLiteral("--source"), run.path(QStringLiteral("two")),
        QStringLiteral("-n"), QStringLiteral("My plan"), QStringLiteral("-c"), QStringLiteral("-e"),
        QStringLiteral("true"), QStringLiteral("--encryption-password"), QStringLiteral("TopSecret"),
        QStringLiteral("--encryption-hint"), QStringLiteral("a hint")});
    compareOutput(r, Success);
    const QString log = QString::fromUtf8(run.readFile(QStringLiteral("logs/CommandLineV2.log")));
    // The account commands keep -a, -s and -c out of the log (keys and secrets), and a word that
    // any command keeps out is masked in every command; the long words stay in clear.
    const QString expected = QStringLiteral("Command: plan create_backup -a **** -f cbf -s **** --source ") +
                             run.path(QStringLiteral("two")) +
                             QStringLiteral(" -n My plan -c **** -e true --encryption-password **** "
                                            "--encryption-hint ****\n");
    // The text must appear in one piece, up to the end of its line, while whatever stands before
    // "Command:" is left open. Note that -c is followed by a mask although it was given no value,
    // and that "My plan" is logged without quotes.
    QVERIFY2(log.contains(expected), qPrintable(log));
}

// Supplies main(), which builds the test object and runs its slots. The include after it is needed
// because a class with Q_OBJECT is declared in a .cpp file, so its generated code has to be
// compiled in here.
QTEST_MAIN(TestZunV2PlanCreate)
#include "tst_zunv2_plan_create.moc"
