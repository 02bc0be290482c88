/*
 * Runs the program's plan commands as separate processes and checks what they print, their exit
 * status, the requests the service recorded and the plans left in the state folder. Most tests
 * build a new CliRun, fill it through addPlans, script how the service answers one named request,
 * and then run a single command. The getPlanDetails rows instead share m_details, whose plans
 * initTestCase adds before it points this process at the same folder. The helpers storedPlans and
 * requests read the two sides of an outcome: what the state holds and what was asked for. Checking
 * both shows that a refused command changed nothing and that a successful one asked for exactly
 * the right plan.
 */
#include "ClassicPlanRun.h"
#include "CliRun.h"
#include "PlanFixture.h"

#include "common/PlanInfo.h"
#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"
#include "platform/plan/PlanToJson.h"
#include "platform/product/UserProfiles.h"
#include "platform/service/Service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopedPointer>
#include <QtTest>

#include <csignal>

// The real zun's plan commands that remove, list, run, stop, switch and show plans, against the
// service of a state folder of their own: exact output, exit status and the requests the service
// received.
namespace {

const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n");
// Takes the place of the welcome line when -json is among the words, even if the command then
// fails.
const QString ContentType = QStringLiteral("Content-Type: application/json; charset=UTF-8\n\n");
// The three ids sort in the order First, Second, Third, so sorted lists of stored plans can be
// written down in that order. Their first four characters differ as well, which lets the prefix
// lookups of getPlanDetails hit exactly one plan.
const QUuid First(QStringLiteral("{a1b2c3d4-0000-4000-8000-000000000001}"));
const QUuid Second(QStringLiteral("{b7e8f9a0-1111-4111-8111-000000000002}"));
const QUuid Third(QStringLiteral("{c5d6e7f8-2222-4222-8222-000000000003}"));
const QString DeleteHelp =
    QStringLiteral("deletePlan -n plan_name\n\t -n plan_name : plan to delete\n\t -h show help\n");
const QString StateHelp =
    QStringLiteral("changePlanState -n PlanName -s state\n\t-n PlanName  : plan name\n\t-s state "
                   "    : state. Possible values: on, off.\n\t-h show help\n");
const QString PlanHelp =
    QStringLiteral("plan < -r PlanName | -s PlanName| -l >\n\t-r PlanName  run plan PlanName "
                   "now.\n\t-s PlanName  stop plan PlanName now.\n\t-l list all plan names and "
                   "ids \n\t-f specify to run backup plan in force full mode.\n\t-h show help\n");

// The program accepts and prints ids without braces, while QUuid::toString puts braces around
// them.
QString bare(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces);
}

// "Docs" twice (a backup plan, then a restore plan), then the backup plan "Photos".
void addPlans(CliRun& run) {
    // The order matters: commands that act on one plan of a shared name must pick First, the
    // earlier "Docs". The third argument marks a plan as running, so "Photos" is listed as Running
    // and a further start of it is refused.
    PlanFixture plans(run);
    plans.add(QStringLiteral("Docs"), PlanFixture::NbfBackup, false, First);
    plans.add(QStringLiteral("Docs"), PlanFixture::Restore, false, Second);
    plans.add(QStringLiteral("Photos"), PlanFixture::NbfBackup, true, Third);
}

// The keys are in the form of PlanFixture::idText, so expected ids have to be converted to it
// before they are compared. A state without plans gives an empty list.
QStringList storedPlans(const CliRun& run) {
    QStringList ids = run.state().value(QStringLiteral("plans")).toObject().keys();
    ids.sort();
    return ids;
}

// The fields of every request of that name, in the order they came.
QList<QJsonObject> requests(const CliRun& run, const QString& name) {
    // Entries of other names, such as the start-up requests, are skipped. The order is kept, so a
    // caller can check which plan was asked for first, and no match gives an empty list.
    QList<QJsonObject> found;
    for (const QJsonValue& entry : run.journal()) {
        if (entry.toObject().value(QStringLiteral("name")).toString() == name)
            found.append(entry.toObject().value(QStringLiteral("fields")).toObject());
    }
    return found;
}

} // namespace

// Each command has a data function with the cases and a function that runs one of them. Failures
// of the service have tables of their own, because they need scripted answers that the plain cases
// do without.
class TestZunPlanManage : public QObject {
    Q_OBJECT
private slots:
    // The detail texts are made in this process too, through the same service and state folder.
    void initTestCase() {
        // Names and types are chosen for the lookups: "Documents" and "Photos" can be found by
        // name, prefix or id, while "Disk" is of a type that has JSON but no text form.
        PlanFixture plans(m_details);
        plans.add(QStringLiteral("Documents"), PlanFixture::NbfBackup, false, First);
        plans.add(QStringLiteral("Photos"), PlanFixture::Restore, false, Second);
        plans.add(QStringLiteral("Disk"), PlanFixture::DiskImageBackup, false, Third);
        // The environment is set before the service is installed, so that this process works on
        // the folder of m_details from the start. The summaries made here can then be compared
        // with those of the program.
        qputenv("ZUN_HOME", m_details.home().toUtf8());
        qputenv("TMPDIR", m_details.tmp().toUtf8());
        qputenv("USER", "tester");
        Platform::Service::install();
    }

    // The output column holds only what follows the welcome line and leaves out the closing empty
    // line, both of which deletePlan adds. The removed column lists ids in the order in which
    // their requests must arrive.
    void deletePlan_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QJsonObject>("branding");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("removed");
        const QJsonObject none;
        const QString managed =
            QStringLiteral("Backup is managed by Zun. Please contact your service provider\n");
        QTest::newRow("a name removes every plan of that name")
            << "standalone" << none << QStringList{"-n", "Docs"} << "Success\n"
            << 0 << QStringList{First.toString(), Second.toString()};
        // An id is taken as well as a name, and it picks one plan even where a name is shared.
        QTest::newRow("an id") << "standalone" << none << QStringList{"-n", bare(Third)} << "Success\n"
                               << 0 << QStringList{Third.toString()};
        QTest::newRow("an id in braces, option in capitals")
            << "standalone" << none << QStringList{"-N", Second.toString()} << "Success\n"
            << 0 << QStringList{Second.toString()};
        // Names are compared with their case: "docs" does not match the two plans called "Docs".
        QTest::newRow("a name of no plan removes nothing and says so")
            << "standalone" << none << QStringList{"-n", "docs"} << "Wrong plan name specified!\n"
            << 1 << QStringList();
        QTest::newRow("no words: help")
            << "standalone" << none << QStringList() << DeleteHelp << 0 << QStringList();
        QTest::newRow("-h after the name: help")
            << "standalone" << none << QStringList{"-n", "Docs", "-h"} << DeleteHelp << 0 << QStringList();
        // Only the small -h asks for help. The capital form is accepted as a word but prints no
        // help, so the command goes on and misses its name.
        QTest::newRow("-H is only the flag")
            << "standalone" << none << QStringList{"-H"} << "Plan name must be specified!\n"
            << 1 << QStringList();
        QTest::newRow("an unknown word is reported before help")
            << "standalone" << none << QStringList{"-x", "-h"} << "Unexpected node : -x\n"
            << 1 << QStringList();
        // "Docs" stands for a backup plan and a restore plan. The lock on the restore plan has to
        // be found before the first request is sent, otherwise First would already be gone when
        // the command refuses.
        QTest::newRow("managed, restore plans locked: the backup plan of the name stays too")
            << "managed" << QJsonObject{{"DenyRestoreWizardOpening", true}} << QStringList{"-n", "Docs"}
            << managed << 1 << QStringList();
        // The plan is named by its id here, because the name "Docs" would also take in First, a
        // backup plan that this lock protects.
        QTest::newRow("managed, backup plans locked: a restore plan may go")
            << "managed" << QJsonObject{{"DenyBackupPlanEdit", true}} << QStringList{"-n", Second.toString()}
            << "Success\n"
            << 0 << QStringList{Second.toString()};
        QTest::newRow("standalone ignores the locks")
            << "standalone" << QJsonObject{{"DenyRestoreWizardOpening", true}, {"DenyBackupPlanEdit", true}}
            << QStringList{"-n", "Photos"} << "Success\n"
            << 0 << QStringList{Third.toString()};
    }

    void deletePlan() {
        QFETCH(QString, mode);
        QFETCH(QJsonObject, branding);
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(int, status);
        QFETCH(QStringList, removed);
        CliRun run;
        addPlans(run);
        // An empty script changes no answer. It is set once the plans are in place, so the
        // recording is that of the command alone.
        run.setScript(QJsonObject());
        run.setEnv(QStringLiteral("ZUN_MODE"), mode);
        // Without a branding the file is not written at all, so these rows run with the program's
        // own defaults.
        if (!branding.isEmpty())
            run.writeJson(QStringLiteral("config/branding.json"), branding);
        // Taken before the run, so the expectation below is the old list minus the removed ids.
        const QStringList before = storedPlans(run);
        const CliRun::Result result = run.zun(QStringList{"deleteplan"} + arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText().split('\n'), (Welcome + output + "\n").split('\n'));
        QCOMPARE(result.status, status);
        QStringList sent;
        // A request must name the current profile as well as the plan. The ids are collected as
        // they were sent, in braces, which is also the form of the removed column.
        for (const QJsonObject& fields : requests(run, QStringLiteral("PlanRemove"))) {
            QCOMPARE(fields.value(QStringLiteral("profile")).toString(),
                     ZUN::INFO::UserProfiles::currentName());
            sent.append(fields.value(QStringLiteral("ID")).toString());
        }
        QCOMPARE(sent, removed);
        // Starting from the full list and taking out only the expected ids catches both a plan
        // that was wrongly removed and one that should have gone but stayed. For "Docs" only Third
        // may be left.
        QStringList left = before;
        for (const QString& id : qAsConst(removed))
            left.removeOne(PlanFixture::idText(QUuid(id)));
        QCOMPARE(storedPlans(run), left);
    }

    // Three ways in which a removal can fail: an answer with an error status, whose message is
    // printed as it is, no answer in time, and a request the service does not know. The last two
    // have fixed texts of the program.
    void deletePlanStopsAtARefusedRemoval_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("output");
        QTest::newRow("refused") << QJsonObject{{"status", 3}, {"message", "Plan is busy"}} << "Plan is busy";
        QTest::newRow("no answer") << QJsonObject{{"timeout", true}} << "Local command reply format error";
        QTest::newRow("not registered")
            << QJsonObject{{"notRegistered", true}} << "Commnunication command don't registrate";
    }

    // The first plan of the name goes, the refusal of the second ends the command without success.
    void deletePlanStopsAtARefusedRemoval() {
        QFETCH(QJsonObject, step);
        QFETCH(QString, output);
        CliRun run;
        addPlans(run);
        // Steps are used up in order. The empty object lets the removal of First succeed, and the
        // second step then hits the removal of Second.
        run.script(QStringLiteral("PlanRemove"), QJsonArray{QJsonObject(), step});
        const CliRun::Result result = run.zun({"deleteplan", "-n", "Docs"});
        QCOMPARE(result.stdoutText(), Welcome + output + "\n");
        QCOMPARE(result.status, 1);
        // First is not restored after the failure: removals are separate requests, and those
        // already done stay done.
        QCOMPARE(storedPlans(run), QStringList({PlanFixture::idText(Second), PlanFixture::idText(Third)}));
    }

    // The same kinds of failure, but for the list that turns the name into ids, so they strike
    // before a removal can be asked for.
    void deletePlanListFailures_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("output");
        QTest::newRow("list refused") << QJsonObject{{"status", 3}, {"message", "No list"}} << "No list";
        QTest::newRow("malformed list")
            << QJsonObject{{"malformed", true}} << "Local command reply format error";
        QTest::newRow("list not registered")
            << QJsonObject{{"notRegistered", true}} << "Commnunication command don't registrate";
    }

    void deletePlanListFailures() {
        QFETCH(QJsonObject, step);
        QFETCH(QString, output);
        CliRun run;
        addPlans(run);
        run.script(QStringLiteral("PlanGetList"), QJsonArray{step});
        const CliRun::Result result = run.zun({"deleteplan", "-n", "Docs"});
        QCOMPARE(result.stdoutText(), Welcome + output + "\n");
        QCOMPARE(result.status, 1);
        // A failed list must end the command. With no ids to go by, no removal is sent, and the
        // three plans stay.
        QVERIFY(!run.journalNames().contains(QStringLiteral("PlanRemove")));
        QCOMPARE(storedPlans(run).size(), 3);
    }

    // The output column holds the whole text here, welcome line or JSON header included, because
    // the two modes begin differently and the texts do not all end with the same number of line
    // breaks. The sent column names the one request expected to act on a plan, and is empty where
    // none may be sent.
    void plan_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("sent");
        QTest::newRow("no words: help, ends the run") << QStringList() << Welcome + PlanHelp << 0 << "";
        // Help wins over another valid word: with -l present as well, no list is printed.
        QTest::newRow("--help") << QStringList{"-l", "--help"} << Welcome + PlanHelp << 0 << "";
        QTest::newRow("-l with -r") << QStringList{"-l", "-r", "x"}
                                    << Welcome + "\nError:This params can't be used simultaneously : -l,-r\n"
                                    << 1 << "";
        // The words are given as -s then -r but reported as -r,-s, so the message follows a fixed
        // order and not that of the command line.
        QTest::newRow("-s with -r, in group order")
            << QStringList{"-s", "y", "-r", "x"}
            << Welcome + "\nError:This params can't be used simultaneously : -r,-s\n"
            << 1 << "";
        // The full mode only modifies a start. Without -r there is nothing to apply it to, and the
        // word is reported as unknown.
        QTest::newRow("-f alone") << QStringList{"-f"} << Welcome + "Unknown params: -f\n" << 1 << "";
        QTest::newRow("-r without a value") << QStringList{"-r"} << Welcome + "Unknown params: -r\n"
                                            << 1 << "";
        QTest::newRow("-H is only the flag") << QStringList{"-H"} << Welcome + "Unknown params: -H\n"
                                             << 1 << "";
        QTest::newRow("-json alone") << QStringList{"-json"} << ContentType + "Unknown params: -json" << 1
                                     << "";
        QTest::newRow("an unknown word") << QStringList{"-x"} << Welcome + "Unexpected node : -x\n\n"
                                         << 1 << "";
        // The word after -r is its value even if it looks like an option. So -l is looked up as a
        // plan name and not found, instead of clashing with -r as it does in the row with both
        // options.
        QTest::newRow("-r takes the next word: a plan named -l")
            << QStringList{"-r", "-l"} << Welcome + "Wrong plan name specified!\n"
            << 1 << "";
        // The capital -F counts as -f. Two plans are called "Docs" but only one start is expected,
        // and plan checks that it is for First.
        QTest::newRow("start, full") << QStringList{"-r", "Docs", "-F"} << Welcome + "Success\n\n"
                                     << 0 << "PlanExecuteStart";
        QTest::newRow("stop") << QStringList{"-s", "Photos"} << Welcome + "Success\n\n"
                              << 0 << "PlanExecuteStop";
        // The ids are printed without braces, in the order in which the plans were added. "Photos"
        // is running, yet its result is still Unknown.
        QTest::newRow("list as JSON")
            << QStringList{"-L", "-json"}
            << ContentType +
                   QStringLiteral("{\"Plans\":[{\"ID\":\"%1\",\"Name\":\"Docs\",\"Result\":\"Unknown\"},"
                                  "{\"ID\":\"%2\",\"Name\":\"Docs\",\"Result\":\"Unknown\"},"
                                  "{\"ID\":\"%3\",\"Name\":\"Photos\",\"Result\":\"Unknown\"}]}\n")
                       .arg(bare(First), bare(Second), bare(Third))
            << 0 << "";
    }

    void plan() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(int, status);
        QFETCH(QString, sent);
        CliRun run;
        addPlans(run);
        run.setScript(QJsonObject());
        const CliRun::Result result = run.zun(QStringList{"plan"} + arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, status);
        // The shared beginning of the names catches both the start and the stop, so a stop sent in
        // place of a start fails too. Other requests, such as the one for the plan list, are left
        // out.
        QStringList changing = run.journalNames().filter(QStringLiteral("PlanExecute"));
        QCOMPARE(changing, sent.isEmpty() ? QStringList() : QStringList{sent});
        // The whole object is compared, so an extra or missing field fails as well. "Docs" must
        // have become the id of First, and -F must arrive as force_full set to true.
        if (sent == QLatin1String("PlanExecuteStart")) {
            QCOMPARE(requests(run, sent).first(),
                     (QJsonObject{{"ID", PlanFixture::idText(First)},
                                  {"profile", ZUN::INFO::UserProfiles::currentName()},
                                  {"force_full", true}}));
        }
    }

    // The command column names the request that is scripted, and the steps column says how it is
    // answered. The sent column lists the start or stop requests that must still show up in the
    // recording.
    void planStartStopFailures_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QJsonArray>("steps");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("sent");
        const QJsonObject refused{{"status", 3}, {"message", "Plan is already running"}};
        const QJsonObject silent{{"timeout", true}};
        QTest::newRow("start refused") << QStringList{"-r", "Photos"} << "PlanExecuteStart"
                                       << QJsonArray{refused} << "Plan is already running\n"
                                       << QStringList{"PlanExecuteStart"};
        QTest::newRow("stop refused") << QStringList{"-s", "Photos"} << "PlanExecuteStop"
                                      << QJsonArray{refused} << "Plan is already running\n"
                                      << QStringList{"PlanExecuteStop"};
        // Without steps the service answers by itself, and it refuses because addPlans marked
        // "Photos" as running. Its text begins with "The plan", which tells it apart from the
        // scripted message of the rows above.
        QTest::newRow("start of a running plan") << QStringList{"-r", "Photos"} << "PlanExecuteStart"
                                                 << QJsonArray() << "The plan is already running\n"
                                                 << QStringList{"PlanExecuteStart"};
        QTest::newRow("start unanswered") << QStringList{"-r", "Photos"} << "PlanExecuteStart"
                                          << QJsonArray{silent} << "Local command reply format error\n"
                                          << QStringList{"PlanExecuteStart"};
        // A request that is not registered does not reach the recording, so nothing is expected
        // there although the command tried to stop the plan.
        QTest::newRow("stop not registered")
            << QStringList{"-s", "Photos"} << "PlanExecuteStop"
            << QJsonArray{QJsonObject{{"notRegistered", true}}} << "Commnunication command don't registrate\n"
            << QStringList();
        // The plan list is asked six times, with a growing pause after each of the first five.
        QString retries;
        // The loop gives the pauses 2, 4, 6, 8 and 10, which is five lines and 30 seconds of
        // waiting in total. This makes the row by far the slowest of the table.
        for (int seconds = 2; seconds <= 10; seconds += 2)
            retries += QStringLiteral("Can't connect to LocalManagement, retry in %1 Secs\n").arg(seconds);
        // Six unanswered steps cover the first question and its five repeats. The last two
        // messages follow each other without a line break, and since no id was found, no start is
        // sent.
        QTest::newRow("plan list never answers")
            << QStringList{"-r", "Photos"} << "PlanGetList"
            << QJsonArray{silent, silent, silent, silent, silent, silent}
            << retries + "Error on get plan uidWrong plan name specified!" << QStringList();
    }

    // A start or stop that did not happen is printed, on the console only, and fails the run;
    // nothing else is asked.
    void planStartStopFailures() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, command);
        QFETCH(QJsonArray, steps);
        QFETCH(QString, output);
        QFETCH(QStringList, sent);
        CliRun run;
        addPlans(run);
        run.script(command, steps);
        // The scripted answers belong to this run alone, so one row's failure cannot leak into the
        // next.
        const CliRun::Result result = run.zun(QStringList{"plan"} + arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText().split('\n'), (Welcome + output + "\n").split('\n'));
        // The message must not appear a second time on the error stream.
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, 1);
        QCOMPARE(run.journalNames().filter(QStringLiteral("PlanExecute")), sent);
    }

    // An interrupt while the service has not answered yet ends the run with its status and
    // nothing more: no answer came, so none is reported, not even as malformed.
    void planStartStopInterrupted_data() {
        // The plan commands need the plan list first, so holding back that one answer stops all
        // three at the same point, before a start or stop is sent.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("unanswered");
        QTest::newRow("start, while the plan is looked up") << QStringList{"-r", "Docs"} << "PlanGetList";
        QTest::newRow("stop, while the plan is looked up") << QStringList{"-s", "Photos"} << "PlanGetList";
        QTest::newRow("list") << QStringList{"-l"} << "PlanGetList";
    }
    void planStartStopInterrupted() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, unanswered);
        CliRun run;
        addPlans(run);
        // The command's own time-out: the interrupt comes long before.
        run.script(unanswered, QJsonArray{QJsonObject{{"delay", 60000}}});
        // The interrupt waits until the welcome line has been printed. Sent earlier, it could hit
        // the program before it handles signals, and the test would then depend on timing.
        const CliRun::Result result =
            run.zunInterrupted(QStringList{"plan"} + arguments,
                               [](const QByteArray& out) { return out.startsWith(Welcome.toUtf8()); });
        QVERIFY(result.finished);
        // The closing line break is still printed, so the console is left on a new line even after
        // an interrupt.
        QCOMPARE(result.stdoutText(), Welcome + "\n");
        QCOMPARE(result.err, QByteArray());
        // 128 plus 2, the number of SIGINT, is the usual status of a program ended by that signal.
        QCOMPARE(result.status, 130);
        // A lookup that was cut short sends nothing further.
        QCOMPARE(run.journalNames().filter(QStringLiteral("PlanExecute")), QStringList());
    }

    // An interrupt once the start or stop was handed to the service waits for its answer: the
    // outcome is printed and gives the status.
    void planStartStopInterruptedOnceSent_data() {
        // The sent column is both the request whose answer is delayed and the moment at which the
        // signal is given.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("sent");
        QTest::newRow("start") << QStringList{"-r", "Docs"} << "PlanExecuteStart";
        QTest::newRow("stop") << QStringList{"-s", "Photos"} << "PlanExecuteStop";
    }
    void planStartStopInterruptedOnceSent() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, sent);
        CliRun run;
        addPlans(run);
        // The delay of two seconds keeps the request open long enough for the signal to arrive
        // before the answer. Without it the command could be finished already, and the test would
        // pass without having interrupted anything.
        run.script(sent, QJsonArray{QJsonObject{{"delay", 2000}}});
        const CliRun::Result result =
            run.signalledAt(QStringLiteral("zun"), QStringList{"plan"} + arguments, sent, SIGINT);
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText(), Welcome + "Success\n\n");
        QCOMPARE(result.err, QByteArray());
        // The status is that of the finished command and not 130, because the service carried out
        // the request and the caller has to learn that.
        QCOMPARE(result.status, 0);
        QCOMPARE(run.journalNames().filter(QStringLiteral("PlanExecute")), QStringList{sent});
        // The run the start began is simulated by a worker that outlives the program.
        QTRY_VERIFY_WITH_TIMEOUT(!ClassicPlanRun::workerRuns(First), 30000);
    }

    void planListText() {
        CliRun run;
        addPlans(run);
        // No script is set, since the list is answered from the state folder and nothing here
        // looks at the requests.
        const CliRun::Result result = run.zun({"plan", "-l"});
        QCOMPARE(result.status, 0);
        const QString out = result.stdoutText();
        // Only the beginning is compared: the heading, the number 1 and the first plan with its
        // id, printed without braces.
        QVERIFY(out.startsWith(Welcome + QStringLiteral("Existing plans list:\n1. Name: 'Docs'\n    Id: ") +
                               bare(First)));
        // Number 3 shows that both plans called "Docs" are listed, each with an entry of its own.
        // The state Running comes from the flag that addPlans gave to "Photos".
        QVERIFY(
            out.contains(QStringLiteral("\n3. Name: 'Photos'\n    Id: %1\n    Type: File Backup\n    State: "
                                        "Running\n")
                             .arg(bare(Third))));
    }

    // The switched column is the state the saved plan must have. It is empty where the command may
    // not send a plan at all.
    void changePlanState_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("switched");
        QTest::newRow("off") << QStringList{"-n", "Photos", "-s", "off"} << "\nSuccess\n" << 0 << "off";
        QTest::newRow("on, option words in capitals")
            << QStringList{"-N", "Photos", "-S", "on"} << "\nSuccess\n"
            << 0 << "on";
        QTest::newRow("the first plan of a shared name")
            << QStringList{"-n", "Docs", "-s", "off"} << "\nSuccess\n"
            << 0 << "off";
        // Option words may be in capitals, but the value after -s may not: ON is refused and
        // quoted in the message as it was typed.
        QTest::newRow("the state has its case")
            << QStringList{"-n", "Photos", "-s", "ON"} << "Error: wrong specified state :\"ON\"!\n"
            << 1 << "";
        // Name and state are both wrong in this row, and only the name is reported, so the order
        // of the two checks is fixed.
        QTest::newRow("the name is checked first")
            << QStringList{"-n", "photos", "-s", "up"} << "Wrong plan name specified!\n"
            << 1 << "";
        QTest::newRow("no name") << QStringList{"-s", "on"} << "Wrong plan name specified!\n" << 1 << "";
        // A missing state is handled like a wrong one, which is why the message quotes an empty
        // text.
        QTest::newRow("no state") << QStringList{"-n", "Photos"} << "Error: wrong specified state :\"\"!\n"
                                  << 1 << "";
        QTest::newRow("help") << QStringList{"-n", "Photos", "-h"} << StateHelp << 0 << "";
        QTest::newRow("an unknown word") << QStringList{"-n", "Photos", "-x"} << "Unexpected node : -x\n"
                                         << 1 << "";
    }

    void changePlanState() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(int, status);
        QFETCH(QString, switched);
        CliRun run;
        addPlans(run);
        run.setScript(QJsonObject());
        const CliRun::Result result = run.zun(QStringList{"changeplanstate"} + arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText().split('\n'), (Welcome + output + "\n").split('\n'));
        QCOMPARE(result.status, status);
        const QList<QJsonObject> sent = requests(run, QStringLiteral("CommonPlanEdit"));
        // Exactly one save is expected for a switch. A refused row must not send a plan, not even
        // an unchanged one.
        QCOMPARE(sent.size(), switched.isEmpty() ? 0 : 1);
        // There is no request to look into in these rows, and the checks below read the first one.
        if (switched.isEmpty())
            return;
        // "Docs" is shared by two plans and must lead to First, the one added earlier. The other
        // rows that get this far name "Photos", which is Third.
        const QUuid id = arguments.contains(QStringLiteral("Docs")) ? First : Third;
        QCOMPARE(sent.first().value(QStringLiteral("ID")).toString(), id.toString());
        QCOMPARE(sent.first().value(QStringLiteral("profile")).toString(),
                 ZUN::INFO::UserProfiles::currentName());
        // The request carries the whole plan as XML and not only the new state, so it has to be
        // parsed before the switch can be checked. The scoped pointer owns the plan that the
        // factory creates.
        const QString xml = sent.first().value(QStringLiteral("planXML")).toString();
        QScopedPointer<ZUN::Info::Plan::Base> plan(ZUN::Info::Plan::Factory::create(xml));
        QVERIFY(plan);
        QCOMPARE(plan->schedule().isEnable(), switched == QLatin1String("on"));
        // Nothing but the switch changed.
        QScopedPointer<ZUN::Info::Plan::Base> stored(ZUN::Info::Plan::Factory::create(
            QString::fromUtf8(run.readFile(QStringLiteral("plans/") + PlanFixture::idText(id) + ".zun"))));
        QVERIFY(stored);
        QCOMPARE(stored->schedule().isEnable(), switched == QLatin1String("on"));
        // The plan is built again from the fixture with the same id and name, and both plans that
        // can be switched are of the type NbfBackup. Once its schedule has the expected state, a
        // comparison of the whole plans shows that nothing else was altered on the way.
        QScopedPointer<ZUN::Info::Plan::Base> original(
            ZUN::Info::Plan::Factory::create(PlanFixture::xmlFor(id, plan->name(), PlanFixture::NbfBackup)));
        original->schedule().setEnable(switched == QLatin1String("on"));
        QVERIFY(*plan == *original);
    }

    // A refusal prints only the service's own message. Where no proper answer came, the program
    // prints its text for the failed request and then a line with Fail.
    void changePlanStateSaveFailures_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("output");
        QTest::newRow("refused") << QJsonObject{{"status", 3}, {"message", "Plan is locked"}}
                                 << "Plan is locked\n";
        QTest::newRow("error signal")
            << QJsonObject{{"error", true}} << "Local command reply format error\nFail\n";
        QTest::newRow("not registered")
            << QJsonObject{{"notRegistered", true}} << "Commnunication command don't registrate\nFail\n";
    }

    void changePlanStateSaveFailures() {
        QFETCH(QJsonObject, step);
        QFETCH(QString, output);
        CliRun run;
        addPlans(run);
        // The bytes are taken before the command runs, so the check at the end does not depend on
        // how a plan is parsed.
        const QByteArray stored =
            run.readFile(QStringLiteral("plans/") + PlanFixture::idText(Third) + ".zun");
        run.script(QStringLiteral("CommonPlanEdit"), QJsonArray{step});
        const CliRun::Result result = run.zun({"changeplanstate", "-n", "Photos", "-s", "off"});
        QCOMPARE(result.stdoutText(), Welcome + output + "\n");
        QCOMPARE(result.status, 1);
        // A failed save must leave the stored file as it was, byte for byte, with the schedule
        // still in its old state.
        QCOMPARE(run.readFile(QStringLiteral("plans/") + PlanFixture::idText(Third) + ".zun"), stored);
    }

    // The expected texts are read from the plans in m_details while the table is built. This works
    // because initTestCase runs before the first data function.
    void getPlanDetails_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        const QString documents = details(First);
        const QString photos = details(Second);
        QTest::newRow("by name") << QStringList{"-n", "Documents"} << Welcome + documents + "\n" << 0;
        QTest::newRow("by full id") << QStringList{"-n", bare(First)} << Welcome + documents + "\n" << 0;
        QTest::newRow("by id in braces") << QStringList{"-n", First.toString()} << Welcome + documents + "\n"
                                         << 0;
        QTest::newRow("by name prefix") << QStringList{"-n", "Phot"} << Welcome + photos + "\n" << 0;
        // An id prefix is accepted after -n too. "b7e8" fits no plan name here, but it begins the
        // id of Second, which is the plan "Photos".
        QTest::newRow("by id prefix of -n") << QStringList{"-n", "b7e8"} << Welcome + photos + "\n" << 0;
        QTest::newRow("-id prefix of 4") << QStringList{"-id", "a1b2"} << Welcome + documents + "\n" << 0;
        // Four characters are the least for a prefix. "a1b" begins the id of First and of no other
        // plan, yet it is refused as too short.
        QTest::newRow("-id of 3 is too short")
            << QStringList{"-id", "a1b"} << Welcome + "Wrong plan id specified! plan id: a1b\n\n"
            << 1;
        QTest::newRow("-id full, read directly")
            << QStringList{"-ID", bare(Second)} << Welcome + photos + "\n"
            << 0;
        // After -n the braces are accepted, after -id they are not, and the message says Invalid
        // instead of Wrong. A well-formed id that matches no plan gets the other text in the next
        // row.
        QTest::newRow("-id in braces is no id")
            << QStringList{"-id", Second.toString()}
            << Welcome + "Invalid plan id specified! plan id: " + Second.toString() + "\n\n"
            << 1;
        QTest::newRow("-id of no plan")
            << QStringList{"-id", "00000000-0000-4000-8000-000000000009"}
            << Welcome + "Wrong plan id specified! plan id: 00000000-0000-4000-8000-000000000009\n\n"
            << 1;
        QTest::newRow("-n and -id") << QStringList{"-n", "Documents", "-id", "a1b2"}
                                    << Welcome + "Can not use -n and -id together\n\n"
                                    << 1;
        // A plan called "Documents" exists, so the row shows that names keep their case in this
        // command too.
        QTest::newRow("a name of no plan") << QStringList{"-n", "documents"}
                                           << Welcome + "Wrong plan name specified! plan name: documents\n\n"
                                           << 1;
        QTest::newRow("another type") << QStringList{"-n", "Disk"} << Welcome + "Unsupported plan type!1\n"
                                      << 1;
        // With neither -n nor -id the command looks for an empty id, and the message ends right
        // after the colon. The JSON header comes before it although the run fails.
        QTest::newRow("-json alone") << QStringList{"-json"}
                                     << ContentType + "Wrong plan id specified! plan id: \n"
                                     << 1;
        QTest::newRow("JSON") << QStringList{"-n", "Documents", "-json"} << ContentType + json(First) + "\n"
                              << 0;
        // The type that the text form refuses does have a JSON form. The order of -json and -n
        // makes no difference.
        QTest::newRow("JSON of another type")
            << QStringList{"-json", "-n", "Disk"} << ContentType + json(Third) + "\n"
            << 0;
        // Help comes before the look at the plan, otherwise "Disk" would give the message about
        // its type.
        QTest::newRow("help")
            << QStringList{"-n", "Disk", "--help"}
            << Welcome + "getPlanDetails <-n <planName | planId> | -id planId> [-json]\n\t-n     "
                         "Plan name or plan id, minimum 4 first symbols\n\t-id    plan id, minimum "
                         "4 first symbols\n\t-json  output in json format\n\t-h     show help\n\n"
            << 0;
    }

    void getPlanDetails() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(int, status);
        m_details.setScript(QJsonObject());
        // The rows share one folder, which works because the command only reads: no row finds the
        // plans changed by an earlier one.
        const CliRun::Result result = m_details.zun(QStringList{"getplandetails"} + arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, status);
        // Queries only: nothing that changes a plan.
        const QStringList names = m_details.journalNames();
        QVERIFY(!names.contains(QStringLiteral("CommonPlanEdit")));
        QVERIFY(!names.contains(QStringLiteral("PlanRemove")));
    }

private:
    // Builds the expected text with the PlanInfo class from the plan file in the shared folder.
    // The rows therefore check which plan was chosen and what is printed around it, and need no
    // change when the layout of a summary changes.
    QString details(const QUuid& id) {
        const QSharedPointer<const ZUN::Info::Plan::Base> plan(
            ZUN::Info::Plan::Factory::create(QString::fromUtf8(
                m_details.readFile(QStringLiteral("plans/") + PlanFixture::idText(id) + ".zun"))));
        return ZUN::CLI::PlanInfo::create(plan)->summary();
    }

    // The compact form puts the whole object on one line without spaces, which is how the program
    // prints it. The rows only add the header before it and the line break after it.
    QString json(const QUuid& id) {
        const QString xml = QString::fromUtf8(
            m_details.readFile(QStringLiteral("plans/") + PlanFixture::idText(id) + ".zun"));
        return QString::fromUtf8(
            QJsonDocument(ZUN::Info::Plan::PlanToJson::toJson(xml)).toJson(QJsonDocument::Compact));
    }

    // Lives as long as the test object, so its folder is there for the data function, for the rows
    // and for the service installed in this process.
    CliRun m_details;
};

QTEST_GUILESS_MAIN(TestZunPlanManage)
#include "tst_zun_plan_manage.moc"
