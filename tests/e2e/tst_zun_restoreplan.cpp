/*
 * Drives the command line program end to end and checks what it prints, its exit status and what
 * reaches the service. A test builds its own CliRun, adds an account and sometimes stored plans,
 * scripts the service's answers, then runs one or more commands. Afterwards the journal in the
 * same CliRun gives the requests sent, and the plan is read back from the request or from the
 * store. Plans are compared as maps of setting texts, so an expected result is either written out
 * or made by applying a few changes to an earlier map. The script, the mode and the stored plans
 * have to be in place before the command runs.
 */
#include "ClassicPlanRun.h"
#include "CliRun.h"
#include "PlanFixture.h"
#include "RestoreSettings.h"
#include "TestHome.h"

#include "cli-classic/PlanHelp.h"
#include "platform/plan/Factory.h"
#include "platform/plan/RestoreFile.h"
#include "platform/product/UserProfiles.h"

#include <QJsonArray>
#include <QScopedPointer>
#include <QtTest>

using ClassicPlanRun::planEdits;
using ClassicPlanRun::shareKey;
using ClassicPlanRun::storedPlan;
using ClassicPlanRun::workerRuns;
using ZUN::Info::Plan::Base;
using ZUN::Info::Plan::Restore;
using ZUN::Info::Plan::RestoreFile;

// zun addrestoreplan and editrestoreplan against the stand-in service: the requests they send, the
// plans the service then keeps, the one-time restore they start at once, and every refusal that
// ends them without sending.
namespace {
// Stands first in the expected output, except with -json, where a content type header takes its
// place.
const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n");
// Begins with an empty line, unlike the "Success\n\n" expected after a one-time restore, so the
// two outcomes can't be mistaken for each other in a comparison.
const QString Success = QStringLiteral("\nSuccess\n");
// A standalone installation without a notification address warns whenever -notification is given.
const QString NoAddress = QStringLiteral(
    "Warning: Notification email is not set. You will not receive notifications until you specify your email "
    "with the following command: option -set n -e \"email\" -u \"username\"\n");

// The settings of a restore plan that the commands change, as "name=value" texts.
QMap<QString, QString> describe(const RestoreFile& plan) {
    // RestoreSettings::describe gives the restore settings, such as items, type and moment; the
    // inserts below add those of the plan as a whole. An insert replaces a value already held
    // under the same key.
    QMap<QString, QString> settings = RestoreSettings::describe(plan);
    settings.insert("name", plan.name());
    settings.insert("account", plan.storage().toString());
    settings.insert("sync", plan.syncBeforeRun() ? "yes" : "no");
    // Four values in one text: enabled, type, frequency type and time. The words -every day -at
    // 11:40 give "yes 1 0 11:40".
    settings.insert("schedule", QString("%1 %2 %3 %4")
                                    .arg(plan.schedule().isEnable() ? "yes" : "no")
                                    .arg(int(plan.schedule().type()))
                                    .arg(int(plan.schedule().frequencyType()))
                                    .arg(plan.schedule().occursAt().toString("hh:mm")));
    // The type as a number, then the subject: -notification on with -subject S reads "1 S", and
    // switching it off later gives "0 S".
    settings.insert("notification",
                    QString("%1 %2").arg(int(plan.notification().type())).arg(plan.notification().subject()));
    return settings;
}

// The settings as "name=value" lines, so that a difference shows which.
QStringList lines(const QMap<QString, QString>& settings) {
    // QMap iterates in key order, so two maps with the same content give the same list whatever
    // the order of their inserts.
    QStringList texts;
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
        texts.append(it.key() + '=' + it.value());
    return texts;
}

// The map with the "name=value" changes applied.
QMap<QString, QString> changed(QMap<QString, QString> settings, const QStringList& changes) {
    // The text is cut at the first '=' and the rest is the value, so "destination=/a=b" sets
    // destination to "/a=b". The map is passed by value and the caller's own stays as it was. A
    // misspelt name adds a new entry, which makes the later comparison fail.
    for (const QString& change : changes)
        settings.insert(change.section('=', 0, 0), change.section('=', 1));
    return settings;
}

// Null when the stored plan is not a RestoreFile, so callers check the pointer before they use it.
// The cast shares ownership with the pointer it came from.
QSharedPointer<RestoreFile> storedRestore(const CliRun& run, const QUuid& id) {
    return storedPlan(run, id).dynamicCast<RestoreFile>();
}

// Builds the plan from the planXML text of one recorded request, which shows what the command sent
// apart from what the service kept. The returned pointer owns the object; it is null when the text
// does not give a RestoreFile.
QSharedPointer<RestoreFile> sentRestore(const QJsonObject& edit) {
    return QSharedPointer<RestoreFile>(
        dynamic_cast<RestoreFile*>(ZUN::Info::Plan::Factory::create(edit.value("planXML").toString())));
}

// The names of the requests from the first CommonPlanEdit on.
QStringList requestsFromSave(const CliRun& run) {
    // What the command asks before it saves is cut off, so the tests depend only on the order from
    // the save on. Without a save in the journal the list is empty, as the "save not registered"
    // row expects.
    const QStringList names = run.journalNames();
    const int save = names.indexOf("CommonPlanEdit");
    return save < 0 ? QStringList() : names.mid(save);
}

// Takes the first journal entry with that request name. A missing request or field gives an empty
// string, which can't equal the plan id it is compared with.
QString fieldOf(const CliRun& run, const QString& request, const QString& field) {
    for (const QJsonValue& entry : run.journal())
        if (entry.toObject().value("name").toString() == request)
            return entry.toObject().value("fields").toObject().value(field).toString();
    return QString();
}

// A stored restore plan of the account, with settings an edit must keep.
QUuid addStoredRestore(CliRun& run, const QString& name, const QString& account, bool oneTime = false) {
    // The fixture creates the plan file and its id. The fuller plan built below carries the same
    // id and overwrites that file, so both the name and the id lead to these settings.
    const QUuid id = PlanFixture(run).add(name, PlanFixture::Restore);
    RestoreFile plan;
    plan.setId(id);
    plan.setName(name);
    plan.setStorage(QUuid(account));
    plan.setRestoreItems({"/stored/a", "/stored/b"});
    // Decides whether the plan is of the one-time kind: describe shows OnSucceeds as "delete=1"
    // and Never as "delete=0".
    plan.setDeletePlan(oneTime ? Restore::OnSucceeds : Restore::Never);
    plan.setRestoreType(Restore::PointInTime);
    plan.setPointInTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4)));
    plan.setRestoreToOriginalLocation(false);
    plan.setDestination("/restore/here");
    plan.setSkipExistingFiles(false);
    plan.setUseEncryption(true);
    plan.setEncryptionPassword("old secret");
    plan.storageInfo().setType(Restore::StorageInfo::Standard);
    // 1 is the number that -notification on produces and 0 the one for off, as the expected texts
    // of the add and edit tests show.
    plan.notification().setType(ZUN::Info::Plan::Notification::Type(1));
    plan.notification().setSubject("stored subject");
    run.writeFile("plans/" + PlanFixture::idText(id) + ".zun", plan.toXml().toUtf8());
    // Goes with plans that carry an encryption password, like this one. The tests that add plans
    // without a password do not call it.
    shareKey(run);
    return id;
}

// Words of a complete named add, to which tests append more. The three items cover the forms a
// path can take: the relative docs/a.txt becomes /ZUN_SHARES/docs/a.txt, the volume usb becomes
// /ZUN_VOLUMES/usb, and the absolute /h/ loses its last slash.
const QStringList AddWords{
    "addrestoreplan", "-n",  "RestPlan", "-a",  "files", "-sy", "yes", "-f",  "docs/a.txt",
    "-vol",           "usb", "-f",       "/h/", "-ol",   "no",  "-de", "/out"};
} // namespace

// QtTest runs the private slots one by one and feeds a slot from the _data slot of the same name,
// once per row. State lives in the CliRun local to a slot, so a row does not see the plans or the
// journal of another.
class TestZunRestorePlan : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this once before the first test, so the home is set before a CliRun exists.
    void initTestCase() { useTemporaryHome(); }

    // Follows one plan through three places: the fields of the request, the plan XML inside it and
    // the plan the service stored. With nearly every setting named, a word that is dropped or
    // mapped to the wrong setting shows up in the final comparison.
    void addSendsThePlan() {
        CliRun run;
        run.setScript(QJsonObject());
        const QString account = run.addAccount("files");
        shareKey(run);
        // Values are given in mixed case on purpose of the check: YES counts as yes, and
        // PointInTime and Bulk are understood as well. The moment is read day first, so 16.02.2015
        // 12:32 is stored as 2015-02-16T12:32:00.
        const CliRun::Result result = run.zun(AddWords + QStringList{"-se",           "no",
                                                                     "-on",           "YES",
                                                                     "-rt",           "PointInTime",
                                                                     "-pointintime",  "16.02.2015 12:32",
                                                                     "-ep",           "pass word",
                                                                     "-sta",          "yes",
                                                                     "-grt",          "Bulk",
                                                                     "-every",        "day",
                                                                     "-at",           "11:40",
                                                                     "-notification", "on",
                                                                     "-subject",      "S"});
        QVERIFY(result.finished);
        // The missing address is a warning and no refusal: it is printed before the success line,
        // and the status stays 0.
        QCOMPARE(result.stdoutText(), Welcome + NoAddress + Success + "\n");
        QCOMPARE(result.status, 0);

        const QList<QJsonObject> edits = planEdits(run);
        QCOMPARE(edits.size(), 1);
        // QJsonObject returns its keys sorted, so the expected list has to be in that order too.
        // Comparing the whole list also catches an extra field.
        QCOMPARE(edits.first().keys(), (QStringList{"ID", "planXML", "profile"}));
        QCOMPARE(edits.first().value("profile").toString(), ZUN::INFO::UserProfiles::currentName());
        const QString id = edits.first().value("ID").toString();
        // The ID field is the braced, lower-case form of the id. It must name the same plan as the
        // id inside the XML, which is compared a few lines below.
        QVERIFY(id.startsWith('{') && id.endsWith('}'));
        QCOMPARE(id, id.toLower());
        const QSharedPointer<RestoreFile> sent = sentRestore(edits.first());
        QVERIFY(sent);
        QCOMPARE(sent->id(), QUuid(id));
        // A plan with a name is saved and nothing more; a one-time restore would go on with
        // PlanGetList and PlanExecuteStart.
        QCOMPARE(requestsFromSave(run), QStringList{"CommonPlanEdit"});

        const QSharedPointer<RestoreFile> plan = storedRestore(run, QUuid(id));
        QVERIFY(plan);
        QCOMPARE(plan->type(), int(Base::FileType));
        QCOMPARE(plan->subtype(), int(Base::RestoreSubType));
        // The numbers are enum values: delete 0 keeps the plan, type 1 is the point in time and
        // glacier 3 is Bulk. The items are joined with '|' and are not in the order in which the
        // words named them.
        const QMap<QString, QString> expected{
            {"name", "RestPlan"},   {"account", account},
            {"sync", "yes"},        {"items", "/h|/ZUN_SHARES/docs/a.txt|/ZUN_VOLUMES/usb"},
            {"accelerate", "yes"},  {"delete", "0"},
            {"encryption", "yes"},  {"password", "pass word"},
            {"type", "1"},          {"moment", "2015-02-16T12:32:00"},
            {"original", "no"},     {"destination", "/out"},
            {"skip", "no"},         {"onlyNew", "yes"},
            {"glacier", "3"},       {"schedule", "yes 1 0 11:40"},
            {"notification", "1 S"}};
        QCOMPARE(lines(describe(*plan)), lines(expected));
    }

    // Names as little as an add accepts and compares the result with a newly constructed
    // RestoreFile, so a setting that the command changes without being asked makes the lists
    // differ. Since -ol yes has no counterpart among the setters below, the test also relies on
    // the model starting with the original location.
    void addKeepsTheModelsDefaults() {
        CliRun run;
        run.setScript(QJsonObject());
        run.addAccount("files");
        const CliRun::Result result =
            run.zun({"addrestoreplan", "-n", "R", "-a", "files", "-f", "/x", "-ol", "yes"});
        QCOMPARE(result.stdoutText(), Welcome + Success + "\n");
        const QList<QJsonObject> edits = planEdits(run);
        QCOMPARE(edits.size(), 1);
        const QSharedPointer<RestoreFile> plan =
            storedRestore(run, QUuid(edits.first().value("ID").toString()));
        QVERIFY(plan);
        RestoreFile defaults;
        defaults.setName("R");
        // Copied from the stored plan, so the account always matches here; addSendsThePlan is the
        // test that checks it against the real account id.
        defaults.setStorage(plan->storage());
        defaults.setRestoreItems({"/x"});
        // Transfer acceleration is the provider's choice that the help names: yes without branding.
        defaults.storageInfo().setUseS3Accelerated(true);
        QCOMPARE(lines(describe(*plan)), lines(describe(defaults)));
    }

    // A plan without -n is a one-time restore: saved without a success line, then started by the
    // plan command, which prints the outcome.
    void oneTimeRestore() {
        CliRun run;
        run.setScript(QJsonObject());
        const QString account = run.addAccount("files");
        // The schedule words are accepted without an error but have no effect: the last check
        // finds the schedule of the sent plan disabled.
        const CliRun::Result result = run.zun(
            {"addrestoreplan", "-a", "files", "-f", "/data", "-ol", "yes", "-every", "day", "-at", "10:00"});
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText(), Welcome + "Success\n\n");
        QCOMPARE(result.status, 0);
        // The order matters: the plan has to be saved before it can be listed and started.
        QCOMPARE(requestsFromSave(run), (QStringList{"CommonPlanEdit", "PlanGetList", "PlanExecuteStart"}));

        const QList<QJsonObject> edits = planEdits(run);
        QCOMPARE(edits.size(), 1);
        const QString id = edits.first().value("ID").toString();
        // The plan started must be the one just saved, so the id of the start request is compared
        // with the id of the save.
        QCOMPARE(fieldOf(run, "PlanExecuteStart", "ID"), id);
        // The started restore can go on after the command has returned. Waiting up to 30 seconds
        // for its worker to end keeps it from running on past this test's CliRun.
        QTRY_VERIFY_WITH_TIMEOUT(!workerRuns(QUuid(id)), 30000);
        // Read from the request and not from the store, so the checks hold whether or not the plan
        // is still stored after its run.
        const QSharedPointer<RestoreFile> sent = sentRestore(edits.first());
        QVERIFY(sent);
        QCOMPARE(sent->deletePlan(), Restore::OnSucceeds);
        QVERIFY2(sent->name().startsWith("Restore plan "), qPrintable(sent->name()));
        QCOMPARE(sent->storage(), QUuid(account));
        QCOMPARE(sent->restoreItems(), QStringList{"/data"});
        QVERIFY(!sent->schedule().isEnable());
    }

    // The one-time plan's name is made from the date and time; a plan that already has that name
    // is not the one started.
    void oneTimeRestoreStartsItsOwnPlan() {
        CliRun run;
        run.setScript(QJsonObject());
        run.addAccount("files");
        PlanFixture fixture(run);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Takes the names of 33 seconds, from two before now to thirty after. If now is 12:00:00,
        // the names run from 11:59:58 to 12:00:30, so the name the command makes from the clock
        // meets one of them even when the program starts slowly.
        for (int second = -2; second <= 30; ++second)
            fixture.add("Restore plan " + now.addSecs(second).toString("dd.MM.yyyy hh:mm:ss"),
                        PlanFixture::Restore);
        const CliRun::Result result = run.zun({"addrestoreplan", "-a", "files", "-f", "/data", "-ol", "yes"});
        QCOMPARE(result.stdoutText(), Welcome + "Success\n\n");
        const QList<QJsonObject> edits = planEdits(run);
        QCOMPARE(edits.size(), 1);
        // With two plans of one name, a start that looked the plan up by name could pick the
        // fixture's. Equal ids show that the saved one was chosen.
        QCOMPARE(fieldOf(run, "PlanExecuteStart", "ID"), edits.first().value("ID").toString());
        QTRY_VERIFY_WITH_TIMEOUT(!workerRuns(QUuid(edits.first().value("ID").toString())), 30000);
    }

    // A row scripts a single answer for one request and lists the requests expected from the save
    // on. The list shows where the command stopped: a failed save leaves no start request, while a
    // refused start comes after all three.
    void oneTimeOutcomes_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("save refused: nothing started")
            << "CommonPlanEdit" << QJsonObject{{"status", 3}, {"message", "Storage is full"}}
            << Welcome + "Storage is full\n\n"
            << QStringList{"CommonPlanEdit"};
        QTest::newRow("save times out: nothing started")
            << "CommonPlanEdit" << QJsonObject{{"timeout", true}}
            << Welcome + "Local command reply format error\nFail\n\n"
            << QStringList{"CommonPlanEdit"};
        // Here the save does not appear in the journal at all, so the list is empty, unlike the
        // refused and timed-out saves.
        QTest::newRow("save not registered") << "CommonPlanEdit" << QJsonObject{{"notRegistered", true}}
                                             << Welcome + "Commnunication command don't registrate\nFail\n\n"
                                             << QStringList();
        QTest::newRow("start refused")
            << "PlanExecuteStart" << QJsonObject{{"status", 3}, {"message", "The plan is running"}}
            << Welcome + "The plan is running\n\n"
            << QStringList{"CommonPlanEdit", "PlanGetList", "PlanExecuteStart"};
    }
    void oneTimeOutcomes() {
        QFETCH(QString, command);
        QFETCH(QJsonObject, step);
        QFETCH(QString, output);
        QFETCH(QStringList, requests);
        CliRun run;
        run.addAccount("files");
        // Only the named request gets a scripted answer; in the "start refused" row the save and
        // the listing before it still succeed.
        run.script(command, QJsonArray{step});
        const CliRun::Result result = run.zun({"addrestoreplan", "-a", "files", "-f", "/data", "-ol", "yes"});
        QVERIFY(result.finished);
        // Compared as lists of lines, so that a failure reports the index of the first line that
        // differs.
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, 1);
        QCOMPARE(requestsFromSave(run), requests);
    }

    // Rows share one outcome, status 1 and no edit sent, and differ in the message. Many also fix
    // the order of the checks, because their words would be refused for a second reason if the
    // first check were not made earlier.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("output");
        const QString standalone = "standalone";
        // Complete except for -ol, which a row has to append. Used alone it is the "no -ol" case.
        const QStringList add{"addrestoreplan", "-n", "New", "-a", "files", "-f", "/d"};
        QTest::newRow("name another plan has")
            << QStringList{"addrestoreplan", "-n", "Taken", "-a", "files", "-f", "/d", "-ol", "yes"}
            << standalone << Welcome + "Plan with name \"Taken\" already exists\n";
        QTest::newRow("no account") << QStringList{"addrestoreplan", "-n", "New", "-f", "/d", "-ol", "yes"}
                                    << standalone << Welcome + "Error: account name/id must be specified\n\n";
        // -a is given twice and the later one counts: "files" exists, but "nobody" is looked up
        // and refused.
        QTest::newRow("unknown account") << add + QStringList{"-a", "nobody", "-ol", "yes"} << standalone
                                         << Welcome + "Wrong account name/id specified\n\n";
        QTest::newRow("nothing to restore")
            << QStringList{"addrestoreplan", "-n", "New", "-a", "files", "-ol", "yes"} << standalone
            << Welcome + "At least one file or directory for restore should be specified.\n\n";
        QTest::newRow("no -ol") << add << standalone << Welcome + "-ol must be specified\n\n";
        QTest::newRow("elsewhere without a destination")
            << add + QStringList{"-ol", "no"} << standalone
            << Welcome + "Restore destination must be specified\n\n";
        QTest::newRow("point in time without its moment")
            << add + QStringList{"-rt", "pointintime", "-ol", "yes"} << standalone
            << Welcome + "Point in time must be specified\n\n";
        QTest::newRow("-ol maybe") << add + QStringList{"-ol", "maybe"} << standalone
                                   << Welcome + "Wrong yes/no value specified: maybe\n\n";
        QTest::newRow("-grt fast") << add + QStringList{"-ol", "yes", "-grt", "fast"} << standalone
                                   << Welcome + "Wrong glacier restore type specified\n\n";
        QTest::newRow("schedule refused") << add + QStringList{"-ol", "yes", "-every", "day"} << standalone
                                          << Welcome + "-worktime or -at must be specified.\n\n";
        // The value comes back in lower case, directly after the full stop: Never is reported as
        // "never".
        QTest::newRow("notification refused")
            << add + QStringList{"-ol", "yes", "-notification", "Never"} << standalone
            << Welcome + "Wrong -notification specified.never\n\n";
        // -ol is missing here too, yet the bad value is what gets reported: the words are read
        // before the plan is checked for completeness.
        QTest::newRow("-sy maybe") << add + QStringList{"-sy", "maybe"} << standalone
                                   << Welcome + "Wrong yes/no value specified: maybe\n\n";
        // addrestoreplan takes -h and --help but not -H, whereas editrestoreplan shows its help
        // for -H once it has found the plan.
        QTest::newRow("-H is no help word")
            << QStringList{"addrestoreplan", "-H"} << standalone << Welcome + "Unexpected node : -H\n\n";
        QTest::newRow("a backup word")
            << add + QStringList{"-c", "no"} << standalone << Welcome + "Unexpected node : -c\n\n";
        // The same word is valid in standalone mode, where addSendsThePlan uses it. In managed
        // mode it is unknown, and the help leaves it out as well.
        QTest::newRow("-grt in managed mode")
            << add + QStringList{"-grt", "bulk"} << "managed" << Welcome + "Unexpected node : -grt\n\n";
        // Option names are case-sensitive: -N does not count as -n, so the name is missing.
        QTest::newRow("edit without -n") << QStringList{"editrestoreplan", "-N", "Mine"} << standalone
                                         << Welcome + "Plan name must be specified!\n\n";
        // A -n with no word after it is treated like no -n at all.
        QTest::newRow("edit with -n last") << QStringList{"editrestoreplan", "-de", "/x", "-n"} << standalone
                                           << Welcome + "Plan name must be specified!\n\n";
        // The plan is looked up before the other words are read, so the unknown name is reported
        // and -bogus is not.
        QTest::newRow("edit of an unknown plan, before the options")
            << QStringList{"editrestoreplan", "-n", "Nobody", "-bogus"} << standalone
            << Welcome + "Wrong plan name specified\n\n";
        QTest::newRow("edit of a backup plan") << QStringList{"editrestoreplan", "-n", "Backup"} << standalone
                                               << Welcome + "Wrong plan subtype specified!\n\n";
        // "Sync" begins as a restore plan whose subtype refusals() rewrites in the file.
        QTest::newRow("edit of a synchronisation plan")
            << QStringList{"editrestoreplan", "-n", "Sync"} << standalone
            << Welcome + "Wrong plan subtype specified!\n\n";
        // The type is checked as well as the subtype, and its number follows the message without a
        // space.
        QTest::newRow("edit of a disk image plan")
            << QStringList{"editrestoreplan", "-n", "Image"} << standalone
            << Welcome + "Wrong plan type specified!1\n\n";
        QTest::newRow("edit with -en") << QStringList{"editrestoreplan", "-n", "Mine", "-en", "yes"}
                                       << standalone << Welcome + "Unexpected node : -en\n\n";
        QTest::newRow("edit with -forceStop")
            << QStringList{"editrestoreplan", "-n", "Mine", "-forceStop", "no"} << standalone
            << Welcome + "Unexpected node : -forceStop\n\n";
        QTest::newRow("edit with -runMissed")
            << QStringList{"editrestoreplan", "-n", "Mine", "-runMissed", "no"} << standalone
            << Welcome + "Unexpected node : -runMissed\n\n";
        // The JSON header is printed although -json itself is refused, and the message then ends
        // with one line break instead of two.
        QTest::newRow("edit with -json")
            << QStringList{"editrestoreplan", "-n", "Mine", "-json"} << standalone
            << "Content-Type: application/json; charset=UTF-8\n\n"
               "Unexpected node : -json\n";
        QTest::newRow("new name another plan has")
            << QStringList{"editrestoreplan", "-n", "Mine", "-nn", "Taken"} << standalone
            << Welcome + "Plan with name \"Taken\" already exists\n";
        // The plan exists, but its account id is a random one that belongs to no account. The edit
        // is refused even though none of its words concern the account.
        QTest::newRow("edit of a plan whose account is gone")
            << QStringList{"editrestoreplan", "-n", "Orphan"} << standalone
            << Welcome + "Wrong account name/id specified\n\n";
        QTest::newRow("edit: -se maybe") << QStringList{"editrestoreplan", "-n", "Mine", "-se", "maybe"}
                                         << standalone << Welcome + "Wrong yes/no value specified: maybe\n\n";
        // The service reads the plan as text; the command reads the file as XML, which takes the
        // encoding the file declares.
        QTest::newRow("edit: a plan file that does not read as XML")
            << QStringList{"editrestoreplan", "-n", "Broken"} << standalone << Welcome + "\n";
    }
    // Sets up the same plans for each row, so a row can name whichever it needs: two ordinary
    // restores, one without an account, a backup, a disk image, a synchronisation plan and one
    // with a spoilt file.
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, mode);
        QFETCH(QString, output);
        CliRun run;
        run.setScript(QJsonObject());
        run.setEnv("ZUN_MODE", mode);
        const QString account = run.addAccount("files");
        PlanFixture fixture(run);
        addStoredRestore(run, "Taken", account);
        addStoredRestore(run, "Mine", account);
        addStoredRestore(run, "Orphan", QUuid::createUuid().toString());
        fixture.add("Backup", PlanFixture::NbfBackup);
        fixture.add("Image", PlanFixture::DiskImageBackup);
        const QUuid sync = fixture.add("Sync", PlanFixture::Restore);
        const QString syncXml =
            QString::fromUtf8(run.readFile("plans/" + PlanFixture::idText(sync) + ".zun"));
        // QString::replace does nothing when the text is not found. Without this check a change in
        // the plan format would leave "Sync" an ordinary restore plan, and its row would fail for
        // a reason hard to see.
        QVERIFY(syncXml.contains("<SubType>2</SubType>"));
        run.writeFile("plans/" + PlanFixture::idText(sync) + ".zun",
                      QString(syncXml).replace("<SubType>2</SubType>", "<SubType>3</SubType>").toUtf8());
        const QString broken =
            "plans/" + PlanFixture::idText(fixture.add("Broken", PlanFixture::Restore)) + ".zun";
        QString brokenXml = QString::fromUtf8(run.readFile(broken));
        QVERIFY(brokenXml.startsWith("<?xml version=\"1.0\""));
        // Exchanges only the XML declaration at the start of the file. The text is still written
        // as UTF-8 while it now claims UTF-16, so a reader that obeys the declaration can't make
        // sense of it.
        brokenXml.replace(QRegularExpression("^<\\?xml[^>]*\\?>"),
                          "<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
        run.writeFile(broken, brokenXml.toUtf8());

        const CliRun::Result result = run.zun(arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText(), output);
        QCOMPARE(result.status, 1);
        // Being refused means more than printing an error: no CommonPlanEdit may have been sent.
        QVERIFY(planEdits(run).isEmpty());
    }

    // Each edit changes what it names and keeps the rest of the plan as added.
    void editKeepsWhatIsNotNamed_data() {
        // A row holds the words added to the edit command and the settings they should change. An
        // empty list of changes means that the stored plan has to stay equal in all described
        // settings.
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("changes");
        QTest::newRow("nothing named") << QStringList() << QStringList();
        QTest::newRow("a new destination") << QStringList{"-de", "/new"} << QStringList{"destination=/new"};
        // The destination /out stays in the plan although it is no longer used, so original is the
        // one setting that changes.
        QTest::newRow("back to the original location")
            << QStringList{"-ol", "yes"} << QStringList{"original=yes"};
        // Naming one item drops all three stored ones instead of adding to them. The last slash is
        // removed here too.
        QTest::newRow("volumes replace every item")
            << QStringList{"-vol", "usb2/x/"} << QStringList{"items=/ZUN_VOLUMES/usb2/x"};
        // The new name differs from the old one in case alone. The plan must not count as a clash
        // with itself.
        QTest::newRow("renamed, also to another case")
            << QStringList{"-nn", "restplan"} << QStringList{"name=restplan"};
        // The stored moment stays although the type no longer needs it.
        QTest::newRow("the last version") << QStringList{"-rt", "lastversion"} << QStringList{"type=0"};
        // An unknown -rt value is passed over and the edit succeeds, with type still 1. This
        // differs from -grt, where an unknown value ends the command.
        QTest::newRow("LatestVersion is no word") << QStringList{"-rt", "LatestVersion"} << QStringList();
        QTest::newRow("a new password")
            << QStringList{"-ep", "new secret"} << QStringList{"encryption=yes", "password=new secret"};
        QTest::newRow("a schedule") << QStringList{"-every", "day", "-at", "07:05"}
                                    << QStringList{"schedule=yes 1 0 07:05"};
        // Switching the notification off keeps its subject, hence "0 S". Glacier goes from 3 for
        // bulk to 1 for expedited.
        QTest::newRow("notification and glacier") << QStringList{"-notification", "off", "-grt", "expedited"}
                                                  << QStringList{"notification=0 S", "glacier=1"};
        QTest::newRow("files and existing files")
            << QStringList{"-se", "yes", "-on", "no", "-sy", "no", "-sta", "no"}
            << QStringList{"skip=yes", "onlyNew=no", "sync=no", "accelerate=no"};
    }
    void editKeepsWhatIsNotNamed() {
        QFETCH(QStringList, words);
        QFETCH(QStringList, changes);
        CliRun run;
        run.setScript(QJsonObject());
        run.addAccount("files");
        shareKey(run);
        // The plan is made by the add command itself, so the edit works on a plan as the program
        // writes it. The moment shows the reading of short forms: 01.02.2015 3:4 is the first of
        // February at 03:04.
        const CliRun::Result created =
            run.zun(AddWords + QStringList{"-se", "no", "-on", "yes", "-ep", "pw", "-grt", "bulk",
                                           "-notification", "on", "-subject", "S", "-rt", "PointInTime",
                                           "-pointintime", "01.02.2015 3:4"});
        QCOMPARE(created.stdoutText(), Welcome + NoAddress + Success + "\n");
        QCOMPARE(planEdits(run).size(), 1);
        const QUuid id(planEdits(run).first().value("ID").toString());
        const QSharedPointer<RestoreFile> before = storedRestore(run, id);
        QVERIFY(before);
        QCOMPARE(describe(*before).value("moment"), QString("2015-02-01T03:04:00"));

        const CliRun::Result edited = run.zun(QStringList{"editrestoreplan", "-n", "RestPlan"} + words);
        QVERIFY(edited.finished);
        // The warning depends on the words of this command and not on the stored plan: the plan
        // has its notification on in each row, but only the row that names -notification prints
        // it, even to switch it off.
        QCOMPARE(edited.stdoutText(),
                 Welcome + (words.contains("-notification") ? NoAddress : QString()) + Success + "\n");
        QCOMPARE(edited.status, 0);
        const QList<QJsonObject> edits = planEdits(run);
        // The journal covers both commands, so the add is the first entry and the edit the last.
        // The same ID in both shows that the plan was changed in place and not added again.
        QCOMPARE(edits.size(), 2);
        QCOMPARE(edits.last().value("ID").toString(), PlanFixture::idText(id));
        QCOMPARE(edits.last().keys(), (QStringList{"ID", "planXML", "profile"}));
        QVERIFY(!run.journalNames().contains("PlanExecuteStart"));
        const QSharedPointer<RestoreFile> after = storedRestore(run, id);
        QVERIFY(after);
        // Expected values come from the plan as it was before the edit, so a setting the row does
        // not name must come back unchanged.
        QMap<QString, QString> expected = changed(describe(*before), changes);
        QCOMPARE(lines(describe(*after)), lines(expected));
    }

    // One stored plan edited again and again, chosen by name, braced id and bare id; the one-time
    // kind stays and the edit never starts the plan.
    void successiveEdits() {
        CliRun run;
        run.setScript(QJsonObject());
        const QString account = run.addAccount("files");
        const QUuid id = addStoredRestore(run, "Mine", account, true);
        const QSharedPointer<RestoreFile> stored = storedRestore(run, id);
        QVERIFY(stored);
        QMap<QString, QString> expected = describe(*stored);
        // No edit below names this setting, so the comparison in the loop checks after each round
        // that the plan is still of the one-time kind.
        QCOMPARE(expected.value("delete"), QString("1"));

        // The order counts, since each edit builds on the one before. The third renames the plan,
        // so the fourth has to find it as "Renamed", and it also switches to the original
        // location, which is why the destination in the fourth has no effect.
        const QList<QPair<QStringList, QStringList>> edits{
            {{"-n", "Mine", "-de", "/second"}, {"destination=/second"}},
            {{"-n", id.toString(), "-f", "one", "-f", "/two/"}, {"items=/two|/ZUN_SHARES/one"}},
            {{"-n", id.toString(QUuid::WithoutBraces), "-nn", "Renamed", "-ol", "YES"},
             {"name=Renamed", "original=yes"}},
            // Restoring to the original location, a destination changes nothing.
            {{"-n", "Renamed", "-de", "/ignored"}, {}}};
        for (const auto& edit : edits) {
            const CliRun::Result result = run.zun(QStringList{"editrestoreplan"} + edit.first);
            QCOMPARE(result.stdoutText(), Welcome + Success + "\n");
            QCOMPARE(result.status, 0);
            // Changes add up over the rounds: after the second edit the expected plan has the new
            // items and still the destination /second from the first.
            expected = changed(expected, edit.second);
            const QSharedPointer<RestoreFile> plan = storedRestore(run, id);
            QVERIFY(plan);
            QCOMPARE(lines(describe(*plan)), lines(expected));
        }
        // The fourth edit changes nothing but is sent all the same, so there are four requests.
        QCOMPARE(planEdits(run).size(), edits.size());
        QVERIFY(!run.journalNames().contains("PlanExecuteStart"));
    }

    // The edit column chooses between the two screens, and managed turns on both the mode and the
    // provider's lock. The locked rows show that help is given before the lock is looked at. The
    // spelling AddRestorePlan shows that the case of the command name does not matter.
    void helpScreens_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("managed");
        QTest::newRow("add without words") << QStringList{"addrestoreplan"} << false << false;
        QTest::newRow("add with -h after a name")
            << QStringList{"addrestoreplan", "-n", "x", "-h"} << false << false;
        QTest::newRow("add with --help, managed") << QStringList{"AddRestorePlan", "--help"} << false << true;
        QTest::newRow("edit without words") << QStringList{"editrestoreplan"} << true << false;
        QTest::newRow("edit with -h, managed and locked")
            << QStringList{"editrestoreplan", "-h"} << true << true;
        QTest::newRow("edit with -H after reading the plan")
            << QStringList{"editrestoreplan", "-n", "Mine", "-H"} << true << false;
    }
    void helpScreens() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, edit);
        QFETCH(bool, managed);
        CliRun run;
        run.setScript(QJsonObject());
        if (managed) {
            run.setEnv("ZUN_MODE", "managed");
            run.writeJson("config/branding.json", QJsonObject{{"DenyRestoreWizardOpening", true}});
        }
        // Needed by the -H row, where the plan has to be found before the help word is read.
        addStoredRestore(run, "Mine", run.addAccount("files"));
        const CliRun::Result result = run.zun(arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.status, 0);
        QVERIFY(planEdits(run).isEmpty());
        // The help follows the mode: the -grt lines appear in standalone mode only.
        Outputs::PlanHelpOffer offer = Outputs::PlanHelpOffer::current();
        // The offer is made in the test itself, so its mode is set by hand to that of the row.
        offer.standalone = !managed;
        // The expected text comes from the help function and is not written out here. The
        // comparison therefore shows that the right screen is printed, while the -grt check tests
        // separately that its content follows the mode.
        const QString help = Outputs::restorePlanScreen(offer, edit);
        QCOMPARE(help.contains("-grt"), !managed);
        QCOMPARE(result.stdoutText().split('\n'), (Welcome + help + "\n").split('\n'));
    }

    // The four ways a save can fail, each for an add and an edit, have to end alike. A time-out
    // and a malformed answer give the same message; a refusal passes on the service's own text.
    // The add has a name, so no start would follow it in any case.
    void serviceAnswers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("output");
        const QStringList add{"addrestoreplan", "-n", "P", "-a", "files", "-f", "/d", "-ol", "yes"};
        const QStringList edit{"editrestoreplan", "-n", "Mine", "-de", "/x"};
        const QJsonObject refused{{"status", 3}, {"message", "Storage is full"}};
        const QString formatError = Welcome + "Local command reply format error\nFail\n\n";
        const QString notRegistered = Welcome + "Commnunication command don't registrate\nFail\n\n";
        QTest::newRow("add refused") << add << refused << Welcome + "Storage is full\n\n";
        QTest::newRow("add time-out") << add << QJsonObject{{"timeout", true}} << formatError;
        QTest::newRow("add malformed") << add << QJsonObject{{"malformed", true}} << formatError;
        QTest::newRow("add not registered") << add << QJsonObject{{"notRegistered", true}} << notRegistered;
        QTest::newRow("edit refused") << edit << refused << Welcome + "Storage is full\n\n";
        QTest::newRow("edit time-out") << edit << QJsonObject{{"timeout", true}} << formatError;
        QTest::newRow("edit malformed") << edit << QJsonObject{{"malformed", true}} << formatError;
        QTest::newRow("edit not registered") << edit << QJsonObject{{"notRegistered", true}} << notRegistered;
    }
    void serviceAnswers() {
        QFETCH(QStringList, arguments);
        QFETCH(QJsonObject, step);
        QFETCH(QString, output);
        CliRun run;
        const QUuid id = addStoredRestore(run, "Mine", run.addAccount("files"));
        // Kept as raw bytes, so the later comparison would notice even a file rewritten with equal
        // settings.
        const QByteArray before = run.readFile("plans/" + PlanFixture::idText(id) + ".zun");
        run.script("CommonPlanEdit", QJsonArray{step});
        const CliRun::Result result = run.zun(arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, 1);
        QCOMPARE(run.readFile("plans/" + PlanFixture::idText(id) + ".zun"), before);
        QVERIFY(!run.journalNames().contains("PlanExecuteStart"));
    }

    // The lock takes managed mode together with DenyRestoreWizardOpening. It is checked before
    // anything else about the plan: the add uses a name already taken and gives no items, yet the
    // provider message is the one printed.
    void managedProviderKeepsRestores() {
        CliRun run;
        run.setScript(QJsonObject());
        run.setEnv("ZUN_MODE", "managed");
        run.writeJson("config/branding.json", QJsonObject{{"DenyRestoreWizardOpening", true}});
        addStoredRestore(run, "Mine", run.addAccount("files"));
        for (const QString& command : {QString("addrestoreplan"), QString("editrestoreplan")}) {
            const CliRun::Result result = run.zun({command, "-n", "Mine", "-a", "files", "-ol", "yes"});
            QCOMPARE(result.stdoutText(),
                     Welcome + "Backup is managed by Zun. Please contact your service provider\n\n");
            QCOMPARE(result.status, 1);
        }
        QVERIFY(planEdits(run).isEmpty());
        // The refusal comes before the plans are asked for, so the journal must not show the
        // listing either.
        QVERIFY(!run.journalNames().contains("PlanGetList"));
    }

    // The counterpart of the test above: managed mode alone refuses nothing, and with the setting
    // false both commands work.
    void managedWithoutTheLock() {
        CliRun run;
        run.setScript(QJsonObject());
        run.setEnv("ZUN_MODE", "managed");
        run.writeJson("config/branding.json", QJsonObject{{"DenyRestoreWizardOpening", false}});
        run.addAccount("files");
        const CliRun::Result added =
            run.zun({"addrestoreplan", "-n", "M", "-a", "files", "-f", "/d", "-ol", "yes"});
        QCOMPARE(added.stdoutText(), Welcome + Success + "\n");
        // Finds the plan by the name the add has just stored in the same run. The plan restores to
        // the original location, but the edit is sent nevertheless and makes the second request
        // counted below.
        const CliRun::Result edited = run.zun({"editrestoreplan", "-n", "M", "-de", "/x"});
        QCOMPARE(edited.stdoutText(), Welcome + Success + "\n");
        QCOMPARE(planEdits(run).size(), 2);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestZunRestorePlan)
#include "tst_zun_restoreplan.moc"
