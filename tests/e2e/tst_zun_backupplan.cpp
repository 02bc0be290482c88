/*
 * Prepares accounts and plan files in a fresh CliRun, runs the command and then examines up to
 * three results: the exact output with the exit status, the plan edit requests the service
 * recorded, and the stored plan parsed back into an object. Stored plans are written as files
 * before the command runs, so an edit starts from known settings and any setting it loses shows up
 * afterwards. The id ties the steps together: it names the plan file, travels in the request and
 * finds the stored plan again.
 */
#include "ClassicPlanRun.h"
#include "CliRun.h"
#include "PlanFixture.h"
#include "TestHome.h"

#include "cli-classic/Outputs.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/Factory.h"
#include "platform/product/UserProfiles.h"

#include <QJsonArray>
#include <QScopedPointer>
#include <QtTest>

using ClassicPlanRun::planEdits;
using ClassicPlanRun::shareKey;
using ClassicPlanRun::storedPlan;
using ZUN::Info::Plan::BackupFile;
using ZUN::Info::Plan::Base;

// zun addbackupplan and editbackupplan against the stand-in service: the requests they send, the
// plans the service then keeps, and every refusal that ends them without sending.
namespace {
const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n");
// Together with the line break the tests append, the output is a blank line, Success and one more
// blank line.
const QString Success = QStringLiteral("\nSuccess\n");

// A stored file backup plan of the account, with settings an edit must keep.
QUuid addStoredPlan(CliRun& run, const QString& name, const QString& account, bool encrypted) {
    // The fixture picks the id and creates the plan's file; the richer plan built below takes over
    // that id.
    PlanFixture fixture(run);
    const QUuid id = fixture.add(name);
    BackupFile plan;
    plan.setId(id);
    plan.setName(name);
    // The account is not looked up here, so an id without an account is accepted and gives a plan
    // whose account is gone.
    plan.setStorage(QUuid(account));
    plan.setItems({"/stored"});
    plan.setUseCompression(true);
    // The edit test changes this 7 to 4 and expects the other settings to stay.
    plan.retentionPolicy().setKeepVersion(7);
    if (encrypted) {
        plan.encryption().setEnabled(true);
        plan.encryption().setEncryptionType(ZUN::Info::Plan::Backup::Encyption::Aes192);
        plan.encryption().setPassword("old secret");
    }
    // Overwrites the file the fixture made under the same id, so one plan remains and not two.
    run.writeFile("plans/" + PlanFixture::idText(id) + ".zun", plan.toXml().toUtf8());
    shareKey(run);
    return id;
}
} // namespace

class TestZunBackupPlan : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTemporaryHome(); }

    void addSendsThePlan() {
        CliRun run;
        run.setScript(QJsonObject());
        const QString account = run.addAccount("files");
        const CliRun::Result result = run.zun({"addbackupplan", "-n", "Docs", "-a", "files", "-f", "/data",
                                               "-f", "/more", "-every", "day", "-at", "10:00", "-c", "no"});
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText(), Welcome + Success + "\n");
        QCOMPARE(result.status, 0);

        const QList<QJsonObject> edits = planEdits(run);
        QCOMPARE(edits.size(), 1);
        // QJsonObject returns its keys sorted, capitals first, so the order is fixed. Comparing
        // the whole list also fails on an additional field.
        QCOMPARE(edits.first().keys(), (QStringList{"ID", "planXML", "profile"}));
        QCOMPARE(edits.first().value("profile").toString(), ZUN::INFO::UserProfiles::currentName());
        const QString id = edits.first().value("ID").toString();
        QVERIFY(id.startsWith('{') && id.endsWith('}'));
        // QUuid reads either letter case, so the spelling has to be checked on the string itself.
        QCOMPARE(id, id.toLower());
        // The caller owns the plan the factory creates; the scoped pointer frees it even when a
        // check below returns early.
        QScopedPointer<Base> sent(
            ZUN::Info::Plan::Factory::create(edits.first().value("planXML").toString()));
        QVERIFY(sent);
        // The id appears twice in a request, as a field and inside the XML, and the two must
        // agree.
        QCOMPARE(sent->id(), QUuid(id));

        // The cast gives null for any other kind of plan, which the next check catches before the
        // plan is used.
        const auto plan = storedPlan(run, QUuid(id)).dynamicCast<BackupFile>();
        QVERIFY(plan);
        QCOMPARE(plan->name(), QString("Docs"));
        QCOMPARE(plan->storage(), QUuid(account));
        // The folders were given as /data and then /more, and the stored list has them the other
        // way round.
        QCOMPARE(plan->items(), (QStringList{"/more", "/data"}));
        QVERIFY(!plan->useCompression());
        QVERIFY(plan->schedule().isEnable());
        QCOMPARE(plan->schedule().occursAt(), QTime(10, 0));
    }

    // Each row gives the whole expected output. Messages differ in their ending: the duplicate
    // name closes with one line break, the others with a blank line.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::newRow("name another plan has")
            << QStringList{"addbackupplan", "-n", "Taken", "-a", "files", "-f", "/d"}
            << Welcome + "Plan with name \"Taken\" already exists\n"
            << 1;
        QTest::newRow("no account") << QStringList{"addbackupplan", "-n", "New", "-f", "/d"}
                                    << Welcome + "Error: account name/id must be specified\n\n"
                                    << 1;
        // An option at the very end has no value to take, and the run is refused as if the name
        // were missing.
        QTest::newRow("name as the last word") << QStringList{"addbackupplan", "-a", "files", "-n"}
                                               << Welcome + "Plan name must be specified\n\n"
                                               << 1;
        QTest::newRow("unknown word") << QStringList{"addbackupplan", "-n", "New", "-bogus", "x"}
                                      << Welcome + "Unexpected node : -bogus\n\n"
                                      << 1;
        QTest::newRow("no folder") << QStringList{"addbackupplan", "-n", "New", "-a", "files"}
                                   << Welcome +
                                          "At least one file or directory for backup should be specified.\n\n"
                                   << 1;
        // A value that starts with a dash is still read as the value of -keep and then refused for
        // its range, not as an unknown option.
        QTest::newRow("negative keep")
            << QStringList{"addbackupplan", "-n", "New", "-a", "files", "-f", "/d", "-keep", "-3"}
            << Welcome + "Wrong keep number of version specified\n\n"
            << 1;
        // A daily schedule needs a time as well, so -every alone is not enough.
        QTest::newRow("schedule refused")
            << QStringList{"addbackupplan", "-n", "New", "-a", "files", "-f", "/d", "-every", "day"}
            << Welcome + "-worktime or -at must be specified.\n\n"
            << 1;
        QTest::newRow("day of the month 32")
            << QStringList{"addbackupplan", "-n",         "New",  "-a", "files", "-f",   "/d",
                           "-every",        "dayofmonth", "-day", "32", "-at",   "10:00"}
            << Welcome + "Wrong -day specified: 32\n\n"
            << 1;
        // The day is checked even though a weekly schedule has no use for it, so a wrong value is
        // reported and not ignored.
        QTest::newRow("day of the month 32 beside a weekly schedule")
            << QStringList{"editbackupplan", "-n",   "Mine", "-every", "week", "-weekday", "mo", "-at",
                           "10:00",          "-day", "32"}
            << Welcome + "Wrong -day specified: 32\n\n"
            << 1;
        // The same holds for the full-backup schedule: 13 is refused although the daily schedule
        // beside it does not repeat by months.
        QTest::newRow("every 13 months beside a daily full-backup schedule")
            << QStringList{"editbackupplan",   "-n", "Mine", "-everyFull", "day", "-atFull", "1:00",
                           "-repeateveryFull", "13"}
            << Welcome + "Wrong -repeatEveryFull specified: 13\n\n"
            << 1;
        // A password does not choose an algorithm by itself; a new plan has none to fall back on.
        QTest::newRow("password alone on a new plan")
            << QStringList{"addbackupplan", "-n", "New", "-a", "files", "-f", "/d", "-ep", "secret"}
            << Welcome + "Encryption algorithm need to be specified\n\n"
            << 1;
        // Option names are case-sensitive here: -N does not count as -n, so the edit has no plan
        // to work on.
        QTest::newRow("edit without -n")
            << QStringList{"editbackupplan", "-N", "Taken"} << Welcome + "Plan name must be specified!\n\n"
            << 1;
        QTest::newRow("edit with -n last")
            << QStringList{"editbackupplan", "-c", "no", "-n"} << Welcome + "Plan name must be specified!\n\n"
            << 1;
        QTest::newRow("edit of an unknown plan")
            << QStringList{"editbackupplan", "-n", "Nobody"} << Welcome + "Wrong plan name specified\n\n"
            << 1;
        QTest::newRow("edit of a disk image plan")
            << QStringList{"editbackupplan", "-n", "Image"} << Welcome + "Wrong plan type specified!1\n\n"
            << 1;
        // Restore and synchronisation plans pass the check of the type, which stops the disk image
        // plan above, and fail at the subtype.
        QTest::newRow("edit of a restore plan")
            << QStringList{"editbackupplan", "-n", "Restore"} << Welcome + "Wrong plan subtype specified!\n\n"
            << 1;
        QTest::newRow("edit of a synchronisation plan")
            << QStringList{"editbackupplan", "-n", "Sync"} << Welcome + "Wrong plan subtype specified!\n\n"
            << 1;
        QTest::newRow("new name another plan has")
            << QStringList{"editbackupplan", "-n", "Mine", "-nn", "Taken"}
            << Welcome + "Plan with name \"Taken\" already exists\n"
            << 1;
        // The stored plan has no encryption, so there is no algorithm to keep. With an encrypted
        // plan the same option succeeds, as editKeepsWhatIsNotNamed shows.
        QTest::newRow("new password on a plan without encryption")
            << QStringList{"editbackupplan", "-n", "Mine", "-ep", "new"}
            << Welcome + "Encryption algorithm need to be specified\n\n"
            << 1;
        QTest::newRow("negative delay") << QStringList{"editbackupplan", "-n", "Mine", "-dld", "-1"}
                                        << Welcome + "Wrong delete locally deleted delay specified\n\n"
                                        << 1;
        // The sign is refused even when a unit follows the number.
        QTest::newRow("negative purge") << QStringList{"editbackupplan", "-n", "Mine", "-purge", "-5d"}
                                        << Welcome + "Wrong purge period specified\n\n"
                                        << 1;
        // The command names no account, so the one stored in the plan is looked up, and that
        // fails.
        QTest::newRow("edit of a plan whose account is gone")
            << QStringList{"editbackupplan", "-n", "Orphan"}
            << Welcome + "Wrong account name/id specified\n\n"
            << 1;
    }
    // Every row gets the same set of plans, so a refusal comes from the row's arguments and not
    // from a plan that was left out.
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(int, status);
        CliRun run;
        run.setScript(QJsonObject());
        const QString account = run.addAccount("files");
        PlanFixture fixture(run);
        addStoredPlan(run, "Taken", account, false);
        addStoredPlan(run, "Mine", account, false);
        // A freshly generated id matches no account in this run.
        addStoredPlan(run, "Orphan", QUuid::createUuid().toString(), false);
        fixture.add("Image", PlanFixture::DiskImageBackup);
        fixture.add("Restore", PlanFixture::Restore);
        // Starts as an ordinary fixture plan; its file is then rewritten with another subtype to
        // make the synchronisation plan.
        const QUuid sync = fixture.add("Sync");
        const QString syncXml =
            QString::fromUtf8(run.readFile("plans/" + PlanFixture::idText(sync) + ".zun"));
        // The replacement below would silently change nothing if this element were written
        // differently, and the row would then test an ordinary plan.
        QVERIFY(syncXml.contains("<SubType>1</SubType>"));
        run.writeFile("plans/" + PlanFixture::idText(sync) + ".zun",
                      QString(syncXml).replace("<SubType>1</SubType>", "<SubType>3</SubType>").toUtf8());

        const CliRun::Result result = run.zun(arguments);
        QVERIFY(result.finished);
        // Comparing line by line makes a failure point at the first line that differs.
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, status);
        // A refusal must come before the request, so the service sees no edit at all.
        QVERIFY(planEdits(run).isEmpty());
    }

    void editKeepsWhatIsNotNamed_data() {
        // The texts "{id}" and "id" are placeholders: the real id exists only after the test has
        // stored the plan, so the test body fills it in.
        QTest::addColumn<QString>("selector");
        QTest::newRow("by name") << "Mine";
        QTest::newRow("by braced id") << "{id}";
        QTest::newRow("by id without braces") << "id";
    }
    void editKeepsWhatIsNotNamed() {
        QFETCH(QString, selector);
        CliRun run;
        run.setScript(QJsonObject());
        const QString account = run.addAccount("files");
        // The plan must be encrypted, because -ep alone is accepted only where an algorithm is
        // already stored.
        const QUuid id = addStoredPlan(run, "Mine", account, true);
        if (selector == "{id}")
            selector = id.toString();
        else if (selector == "id")
            selector = id.toString(QUuid::WithoutBraces);
        const CliRun::Result result =
            run.zun({"editbackupplan", "-n", selector, "-keep", "4", "-ep", "new secret"});
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText(), Welcome + Success + "\n");
        QCOMPARE(result.status, 0);

        const QList<QJsonObject> edits = planEdits(run);
        QCOMPARE(edits.size(), 1);
        // The edit carries the id of the existing plan, so the service replaces that plan and does
        // not add another.
        QCOMPARE(edits.first().value("ID").toString(), PlanFixture::idText(id));
        const auto plan = storedPlan(run, id).dynamicCast<BackupFile>();
        QVERIFY(plan);
        QCOMPARE(plan->name(), QString("Mine"));
        QCOMPARE(plan->storage(), QUuid(account));
        QCOMPARE(plan->items(), QStringList{"/stored"});
        QVERIFY(plan->useCompression());
        // Changed from the stored 7 by -keep 4.
        QCOMPARE(plan->retentionPolicy().keepVersion(), 4);
        QVERIFY(plan->encryption().isEnabled());
        // The number of Aes192, the stored algorithm: a new password must leave it as it was.
        QCOMPARE(int(plan->encryption().encryptionType()), 1);
        QCOMPARE(plan->encryption().password(), QString("new secret"));
    }

    void editWithoutOptionsKeepsThePlan() {
        CliRun run;
        run.setScript(QJsonObject());
        const QUuid id = addStoredPlan(run, "Mine", run.addAccount("files"), true);
        // Read through the same function as the later copy, so both have gone through the same
        // parsing and differ only by what the edit changed.
        const QSharedPointer<Base> before = storedPlan(run, id);
        QVERIFY(before);
        const CliRun::Result result = run.zun({"editbackupplan", "-n", "Mine"});
        QCOMPARE(result.stdoutText(), Welcome + Success + "\n");
        // The request is sent even though nothing changes.
        QCOMPARE(planEdits(run).size(), 1);
        const QSharedPointer<Base> after = storedPlan(run, id);
        QVERIFY(after);
        QVERIFY(*after == *before);
    }

    // A subject given without -notification is the subject of the plan's notification, whatever
    // its kind; the kind stays.
    void subjectAloneIsStored_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind"); // of the stored plan's notification; -1: the command adds a plan
        // Shared by all rows, which differ only in the command and in the kind of notification
        // stored beforehand.
        const QStringList subject{"-subject", "Nightly run"};
        QTest::newRow("edit of a plan that notifies")
            << QStringList{"editbackupplan", "-n", "Mine"} + subject << 1;
        QTest::newRow("edit of a plan that notifies of errors")
            << QStringList{"editbackupplan", "-n", "Mine"} + subject << 2;
        QTest::newRow("edit of a plan that does not notify")
            << QStringList{"editbackupplan", "-n", "Mine"} + subject << 0;
        QTest::newRow("add") << QStringList{"addbackupplan", "-n", "New", "-a", "files", "-f", "/d"} + subject
                             << -1;
    }
    // For an edit, the stored plan is first given the row's kind and an old subject, so both a
    // lost kind and an unchanged subject would be noticed. For an added plan there is nothing to
    // prepare.
    void subjectAloneIsStored() {
        QFETCH(QStringList, arguments);
        QFETCH(int, kind);
        CliRun run;
        run.setScript(QJsonObject());
        const QString account = run.addAccount("files");
        if (kind >= 0) {
            const QUuid id = addStoredPlan(run, "Mine", account, false);
            // Parses the plan just written, changes its notification and writes it back under the
            // same id, which leaves the other settings alone.
            const auto stored = storedPlan(run, id).dynamicCast<BackupFile>();
            QVERIFY(stored);
            stored->notification().setType(ZUN::Info::Plan::Notification::Type(kind));
            stored->notification().setSubject("Old subject");
            run.writeFile("plans/" + PlanFixture::idText(id) + ".zun", stored->toXml().toUtf8());
        }
        const CliRun::Result result = run.zun(arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText(), Welcome + Success + "\n");
        QCOMPARE(result.status, 0);
        const QList<QJsonObject> edits = planEdits(run);
        QCOMPARE(edits.size(), 1);
        // The id is taken from the request because that of an added plan is not known in advance;
        // for an edit it finds the same stored plan.
        const auto plan =
            storedPlan(run, QUuid(edits.first().value("ID").toString())).dynamicCast<BackupFile>();
        QVERIFY(plan);
        QCOMPARE(plan->notification().subject(), QString("Nightly run"));
        // A plan added without -notification reports the runs that fail, as a new plan does.
        const int expected = kind >= 0 ? kind : int(ZUN::Info::Plan::Notification::ErrorOnly);
        QCOMPARE(int(plan->notification().type()), expected);
        // Kind 0 means switched off, while 1 and 2 both count as enabled. Setting a subject must
        // not switch notification on.
        QCOMPARE(plan->notification().isEnabled(), expected > 0);
    }

    void editRenames() {
        CliRun run;
        run.setScript(QJsonObject());
        const QString account = run.addAccount("files");
        const QUuid id = addStoredPlan(run, "Mine", account, false);
        addStoredPlan(run, "Other", account, false);
        // A plan may be given the name it already has; the search for duplicates must not stop at
        // the plan itself.
        const CliRun::Result same = run.zun({"editbackupplan", "-n", "Mine", "-nn", "Mine"});
        QCOMPARE(same.stdoutText(), Welcome + Success + "\n");
        // "other" and the existing "Other" differ in letter case only. They count as different
        // names, so the new name is accepted.
        const CliRun::Result renamed = run.zun({"editbackupplan", "-n", "Mine", "-nn", "other"});
        QCOMPARE(renamed.stdoutText(), Welcome + Success + "\n");
        // Looked up by the old id, which shows that a rename changes the plan in place.
        QCOMPARE(storedPlan(run, id)->name(), QString("other"));
    }

    void helpScreens_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("edit");
        QTest::newRow("add without words") << QStringList{"addbackupplan"} << false;
        // The word -h asks for help even where the value of -subject is expected.
        QTest::newRow("add with -h as a value") << QStringList{"addbackupplan", "-subject", "-h"} << false;
        // The command name itself is accepted in any mix of capitals, unlike the option -n.
        QTest::newRow("add with --help") << QStringList{"AddBackupPlan", "-n", "x", "--help"} << false;
        QTest::newRow("edit without words") << QStringList{"editbackupplan"} << true;
        // Help is also recognised in upper case, and it still wins after a plan has been named.
        QTest::newRow("edit with -H after reading the plan")
            << QStringList{"editbackupplan", "-n", "Mine", "-H"} << true;
    }
    void helpScreens() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, edit);
        CliRun run;
        run.setScript(QJsonObject());
        addStoredPlan(run, "Mine", run.addAccount("files"), false);
        const CliRun::Result result = run.zun(arguments);
        QVERIFY(result.finished);
        // The expected text comes from the same functions the command line tool provides, so the
        // test checks which screen appears and need not change with its wording.
        const QString help = edit ? Outputs::edit_backup_plan() : Outputs::add_backup_plan(false);
        QCOMPARE(result.stdoutText().split('\n'), (Welcome + help + "\n").split('\n'));
        QCOMPARE(result.status, 0);
        // Help ends the run before a request, even when the words before it name an existing plan.
        QVERIFY(planEdits(run).isEmpty());
    }

    void serviceAnswers_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("output");
        // Only a regular refusal carries a message of the service to the user; the rows below
        // print fixed texts followed by Fail.
        QTest::newRow("refused") << QJsonObject{{"status", 3}, {"message", "Storage is full"}}
                                 << Welcome + "Storage is full\n\n";
        // A time-out and a malformed answer are reported with the same words.
        QTest::newRow("time-out") << QJsonObject{{"timeout", true}}
                                  << Welcome + "Local command reply format error\nFail\n\n";
        QTest::newRow("malformed") << QJsonObject{{"malformed", true}}
                                   << Welcome + "Local command reply format error\nFail\n\n";
        QTest::newRow("not registered") << QJsonObject{{"notRegistered", true}}
                                        << Welcome + "Commnunication command don't registrate\nFail\n\n";
    }
    void serviceAnswers() {
        QFETCH(QJsonObject, step);
        QFETCH(QString, output);
        CliRun run;
        run.addAccount("files");
        run.script("CommonPlanEdit", QJsonArray{step});
        const CliRun::Result result = run.zun({"addbackupplan", "-n", "P", "-a", "files", "-f", "/d"});
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, 1);
    }

    // For the same answer the edit prints a different sentence than the add does, so it cannot
    // share the row in serviceAnswers_data.
    void editNotRegistered() {
        CliRun run;
        addStoredPlan(run, "Mine", run.addAccount("files"), false);
        run.script("CommonPlanEdit", QJsonArray{QJsonObject{{"notRegistered", true}}});
        const CliRun::Result result = run.zun({"editbackupplan", "-n", "Mine"});
        QCOMPARE(result.stdoutText(), Welcome + "Commnunication command does not registered\nFail\n\n");
        QCOMPARE(result.status, 1);
    }

    void managedProviderKeepsPlans() {
        CliRun run;
        run.setScript(QJsonObject());
        run.setEnv("ZUN_MODE", "managed");
        run.writeJson("config/branding.json", QJsonObject{{"DenyBackupPlanEdit", true}});
        // Stored under the very name both commands use. Adding "Mine" would normally be refused as
        // a duplicate, so getting the provider's message instead shows that this check comes
        // first.
        addStoredPlan(run, "Mine", run.addAccount("files"), false);
        for (const QString& command : {QString("addbackupplan"), QString("editbackupplan")}) {
            const CliRun::Result result = run.zun({command, "-n", "Mine", "-a", "files"});
            QCOMPARE(result.stdoutText(),
                     Welcome + "Backup is managed by Zun. Please contact your service provider\n\n");
            QCOMPARE(result.status, 1);
        }
        QVERIFY(planEdits(run).isEmpty());
    }

    void lockedSettingsTakeTheProvidersValue() {
        CliRun run;
        run.setScript(QJsonObject());
        // The two defaults chosen here, no compression and SSE on, are the opposite of what the
        // command line below asks for, so the stored plan shows whose value won.
        run.writeJson("config/branding.json", QJsonObject{{"AllowCompression", false},
                                                          {"DefaultUseCompression", false},
                                                          {"showSSE", false},
                                                          {"SSE", true},
                                                          {"AllowEncryption", false}});
        const QString account = run.addAccount("azure", 3);
        // The account is given by its id here, not by its name. The encryption options are
        // complete, so the lock is the only reason left for not applying them.
        const CliRun::Result result =
            run.zun({"addbackupplan", "-n", "Locked", "-a", account, "-f", "/d", "-c", "yes", "-sse", "no",
                     "-ea", "aes_256", "-ep", "x", "-bef", "yes"});
        // The warnings come in a fixed order, SSE first, although -c stands before -sse on the
        // command line. They do not stop the run: the plan is still sent and Success printed.
        QCOMPARE(result.stdoutText().split('\n'),
                 (Welcome +
                  "Warning: SSE cannot be changed, please contact your service provider\n"
                  "Warning: Compression cannot be changed, please contact your service provider\n"
                  "Warning: Encryption cannot be changed, please contact your service provider\n" +
                  Success + "\n")
                     .split('\n'));
        const QList<QJsonObject> edits = planEdits(run);
        QCOMPARE(edits.size(), 1);
        const auto plan =
            storedPlan(run, QUuid(edits.first().value("ID").toString())).dynamicCast<BackupFile>();
        QVERIFY(plan);
        QVERIFY(!plan->useCompression());
        // Stays on although the command line says -sse no.
        QVERIFY(plan->storageInfo().useSSE());
        // The algorithm and the password are both dropped with a warning, so the plan is stored
        // without encryption and not refused.
        QVERIFY(!plan->encryption().isEnabled());
        QVERIFY(!plan->backupEmptyFolders());
    }
};

// The guiless variant creates a QCoreApplication, so the tests run without a display. The include
// after it brings in the generated meta-object code, which a Q_OBJECT class defined in a .cpp file
// needs.
QTEST_GUILESS_MAIN(TestZunBackupPlan)
#include "tst_zun_backupplan.moc"
