/*
 * Runs the zunV2 program as a whole and judges it from outside, by its printed text, its exit
 * status, the requests the service recorded and the plan records and files left behind. Each test
 * makes its own CliRun, fills it through PlanFixture where plans are needed and scripts replies
 * before the command runs. A scripted reply serves one request, and once the steps are used up the
 * service answers from its real state. A command asks for the plan list first and then sends the
 * request that acts, with the plan id in it. Requests and records add up over the commands of one
 * CliRun.
 */
#include "CliRun.h"
#include "PlanFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QtTest>

// plan stop, start and delete against the stand-in service: the plan options, the plan lookup
// by name or id, the checks before a request and each answer of the service.
namespace {

// Only the two help tests spell this out, because they look at the start of the raw output. The
// texts handed to compareOutput leave it out.
const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n\n");
// The leading line break matters after a retry: RetryText has none of its own, so the joined
// output reads "... timeout 1 min", a line break, then "Success.".
const QString Success = QStringLiteral("\nSuccess.\n");
// Printed once for each need-retry answer and without a line break, so whatever comes next follows
// on the same line unless it begins with a break, as Success does.
const QString RetryText = QStringLiteral("GetConnection command return need retry... timeout 1 min");

// These names are compared as plain text with what v2Names returns, so the braces and the upper
// case are part of the value. They also pick the request that a script applies to.
const QString GetPlanList = QStringLiteral("{87848DEF-BE2F-4494-8EC6-939687DF9F97}");
const QString StartPlan = QStringLiteral("{E506ED03-15AD-42A0-8255-922C0901CC7A}");
const QString StopPlan = QStringLiteral("{53E8A5F3-3CCA-460C-99A2-B0006FB93F82}");
const QString RemovePlan = QStringLiteral("{358A0EBE-136C-49B8-8C99-436E869F83F6}");

// A fixed id lets a test work out the plan's file name and write the id in other forms. It
// contains letters, without which the upper and lower case rows would not differ.
const QUuid DocsId(QStringLiteral("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}"));

// Gives the whole log as one string, so callers search it for a fragment and do not depend on how
// its lines are laid out.
QString logText(const CliRun& run) {
    return QString::fromUtf8(run.readFile(QStringLiteral("logs/CommandLineV2.log")));
}

// A plan that is not in the state gives an empty object, since a missing key reads as an empty
// object at each level. The delete tests rely on that with isEmpty(). A Status read from such a
// record is 0, so it cannot pass for 1 (running) or 2 (stopped).
QJsonObject record(const CliRun& run, const QUuid& id) {
    return run.state().value(QStringLiteral("plans")).toObject().value(PlanFixture::idText(id)).toObject();
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with its table by the "_data" ending,
// so the two must be renamed together. A table-driven slot runs once per row and builds a fresh
// CliRun each time, so no row sees the plans or requests of another.
class TestZunV2PlanCommands : public QObject {
    Q_OBJECT

private slots:
    void planOptions_data();
    void planOptions();
    void idForms_data();
    void idForms();
    void lookup_data();
    void lookup();
    void paddedNameRequests_data();
    void paddedNameRequests();
    void unnamedPlansFoundById();
    void lookupResendThatCannotBeSentEndsTheRun();
    void lookupWithoutManager();
    void stopOfStoppedPlanSendsNothing();
    void stopEndsTheRun();
    void stopAnswers_data();
    void stopAnswers();
    void startChecks_data();
    void startChecks();
    void startAnswers_data();
    void startAnswers();
    void deleteNeedsConfirmation();
    void deleteWithConfirmation();
    void deleteAnswers_data();
    void deleteAnswers();
    void deleteHelpListsNameFirst();
    void groupHelp();
};

// Neither option, both, and id values that are not ids: refused before anything is sent.
void TestZunV2PlanCommands::planOptions_data() {
    // The same five mistakes are tried on all three commands, followed by rows for single commands
    // that show -f or -c does not change the outcome and that near misses of a valid id are
    // refused too.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    // The texts end differently: these two with one line break, the refusals of an id with an
    // empty line after them. The comparison depends on it.
    const QString mandatory = QStringLiteral("Options [ id ] or [ n,name ] is mandatory\n");
    const QString conflict = QStringLiteral("Parameter conflict: [ id ] and [ n,name ]\n");
    const QString id = DocsId.toString();
    for (const QString& command :
         {QStringLiteral("stop"), QStringLiteral("start"), QStringLiteral("delete")}) {
        const QByteArray row = command.toUtf8();
        QTest::newRow(row + " with neither option")
            << QStringList{command, QStringLiteral("word")} << mandatory;
        QTest::newRow(row + " with both options")
            << QStringList{command, QStringLiteral("--id"), id, QStringLiteral("-n"), QStringLiteral("Docs")}
            << conflict;
        QTest::newRow(row + " with an id that is no id")
            << QStringList{command, QStringLiteral("--id"), QStringLiteral("Docs")}
            << QStringLiteral("Invalid format data for ID: Docs\n\n");
        // This value is well formed, but it is the null id, which names no plan, so it gets the
        // same refusal as text that is no id.
        QTest::newRow(row + " with the all-zero id")
            << QStringList{command, QStringLiteral("--id"),
                           QStringLiteral("00000000-0000-0000-0000-000000000000")}
            << QStringLiteral("Invalid format data for ID: 00000000-0000-0000-0000-000000000000\n\n");
        // The id is two blanks while the expected message shows nothing after the colon, so the
        // value is trimmed before it is checked and printed.
        QTest::newRow(row + " with an empty id")
            << QStringList{command, QStringLiteral("--id"), QStringLiteral("  ")}
            << QStringLiteral("Invalid format data for ID: \n\n");
    }
    QTest::newRow("start -f with neither option")
        << QStringList{QStringLiteral("start"), QStringLiteral("-f")} << mandatory;
    QTest::newRow("delete -c with neither option")
        << QStringList{QStringLiteral("delete"), QStringLiteral("-c")} << mandatory;
    // DocsId.toString() has 38 characters: a brace, 36 of id and a brace. mid(1, 36) takes off the
    // braces, and the added 5 makes 37 characters, one too many for a bare id. Cutting the value
    // to the right length instead of refusing it would act on a plan the user did not write.
    QTest::newRow("an id with one more digit")
        << QStringList{QStringLiteral("stop"), QStringLiteral("--id"), id.mid(1, 36) + QStringLiteral("5")}
        << QStringLiteral("Invalid format data for ID: ") + id.mid(1, 36) + QStringLiteral("5\n\n");
    QTest::newRow("an id followed by a word")
        << QStringList{QStringLiteral("delete"), QStringLiteral("--id"), id + QStringLiteral("x"),
                       QStringLiteral("-c")}
        << QStringLiteral("Invalid format data for ID: ") + id + QStringLiteral("x\n\n");
    // left(37) keeps the opening brace and the 36 characters and loses the closing brace. Braces
    // count only as a pair: both or none.
    QTest::newRow("an id with an opening brace only")
        << QStringList{QStringLiteral("start"), QStringLiteral("--id"), id.left(37)}
        << QStringLiteral("Invalid format data for ID: ") + id.left(37) + QStringLiteral("\n\n");
    // Without dashes the word is not taken as an option, so the run reports the missing dashes and
    // then an unknown command, and not the missing plan option.
    QTest::newRow("an option name without dashes")
        << QStringList{QStringLiteral("stop"), QStringLiteral("name"), QStringLiteral("Docs")}
        << QStringLiteral("Missing ('-','--') before option [name]\n\nUnknown command.\n\n");
}

void TestZunV2PlanCommands::planOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    CliRun run;
    // The plan exists and is running, so a stop or delete that slipped past the option check would
    // find something to act on and fail the checks below.
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, true, DocsId);
    const CliRun::Result r = run.zunV2(QStringList{QStringLiteral("plan")} + arguments);
    compareOutput(r, expected);
    // Status 2 stands for options that are refused, while 255 marks a failure met while the
    // command is carried out. The empty request list proves that the refusal comes before even the
    // plan list is asked for.
    QCOMPARE(r.status, 2);
    QCOMPARE(v2Names(run), QStringList());
    QVERIFY(QFile::exists(
        run.path(QStringLiteral("plans/") + PlanFixture::idText(DocsId) + QStringLiteral(".zun"))));
}

// Every written form of an id names the same plan; the request carries the id itself.
void TestZunV2PlanCommands::idForms_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("id");
    const QString braced = DocsId.toString();
    for (const QString& command :
         {QStringLiteral("stop"), QStringLiteral("start"), QStringLiteral("delete")}) {
        const QByteArray row = command.toUtf8();
        QTest::newRow(row + ", braced, lower case") << command << braced;
        QTest::newRow(row + ", braced, upper case") << command << braced.toUpper();
        QTest::newRow(row + ", bare, lower case") << command << braced.mid(1, 36);
        QTest::newRow(row + ", bare, upper case") << command << braced.mid(1, 36).toUpper();
        // left(10) is the opening brace, the first eight digits and a dash, so "{0a1b2c3d-"
        // becomes "{0A1B2C3D-" while the rest stays in lower case. With the blanks around it, one
        // row covers trimming and mixed case together.
        QTest::newRow(row + ", mixed case, padded")
            << command
            << QStringLiteral("  ") + braced.left(10).toUpper() + braced.mid(10) + QStringLiteral(" ");
    }
}

void TestZunV2PlanCommands::idForms() {
    QFETCH(QString, command);
    QFETCH(QString, id);
    // The command decides the state the plans begin in: stop needs a running plan and start a
    // stopped one, as each is refused otherwise. Delete works in either state and here gets a
    // stopped plan.
    const bool stop = command == QLatin1String("stop");
    const bool remove = command == QLatin1String("delete");
    CliRun run;
    run.setScript(QJsonObject{{"runMs", 3600000}});
    PlanFixture plans(run);
    // A second plan beside "Docs" shows that the id really selects. With "Docs" alone, a command
    // that took the first plan of the list would pass as well.
    plans.add(QStringLiteral("Other"), PlanFixture::NbfBackup, stop);
    plans.add(QStringLiteral("Docs"), PlanFixture::NbfBackup, stop, DocsId);
    QStringList arguments{QStringLiteral("plan"), command, QStringLiteral("--id"), id};
    // Without the confirmation, delete ends after the lookup and no remove request goes out.
    if (remove)
        arguments.append(QStringLiteral("-c"));
    const CliRun::Result r = run.zunV2(arguments);
    compareOutput(r, Success);
    QCOMPARE(r.status, 0);
    const QString request = stop ? StopPlan : remove ? RemovePlan : StartPlan;
    QCOMPARE(v2Names(run), (QStringList{GetPlanList, request}));
    // QUuid::toString() writes the id in braces and lower case, so whichever form was typed, the
    // request has to carry this one form.
    QCOMPARE(lastFields(run, request).value(QStringLiteral("planId")).toString(), DocsId.toString());
    // Counts what is left of the two plans: one after a delete, both after stop or start.
    QCOMPARE(run.state().value(QStringLiteral("plans")).toObject().size(), remove ? 1 : 2);
}

// The lookup by name and by id, through plan details and plan stop, with each answer of the
// plan-list request.
void TestZunV2PlanCommands::lookup_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QJsonArray>("listSteps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("requests");

    // Ends with the -n option, so each row only adds the name as its value. The row with two names
    // adds a further --name behind it.
    const QStringList stopByName{QStringLiteral("stop"), QStringLiteral("-n")};
    const QStringList found{GetPlanList, StopPlan};
    const QStringList listOnly{GetPlanList};
    // Blanks and tabs at the ends of the typed name are dropped before the comparison. Blanks
    // inside it stay as they are: "My  Files" with two blanks finds the plan, and "My Files" with
    // one does not.
    QTest::newRow("name padded by blanks")
        << stopByName + QStringList{QStringLiteral("  Docs \t")} << QJsonArray() << Success << 0 << found;
    QTest::newRow("name with inner blanks of its own")
        << stopByName + QStringList{QStringLiteral(" My  Files ")} << QJsonArray() << Success << 0 << found;
    QTest::newRow("the last of two names counts")
        << stopByName +
               QStringList{QStringLiteral("Nothing"), QStringLiteral("--name"), QStringLiteral("Docs")}
        << QJsonArray() << Success << 0 << found;
    QTest::newRow("inner blanks take part")
        << stopByName + QStringList{QStringLiteral("My Files")} << QJsonArray()
        << QStringLiteral("Unknown plan name: My Files.\n\n") << 255 << listOnly;
    QTest::newRow("letter case differs") << stopByName + QStringList{QStringLiteral(" docs ")} << QJsonArray()
                                         << QStringLiteral("Unknown plan name: docs.\n\n") << 255 << listOnly;
    // A shared name is refused instead of picking one of the plans, and the run ends after the
    // list request.
    QTest::newRow("two plans of the name")
        << stopByName + QStringList{QStringLiteral("Twin")} << QJsonArray()
        << QStringLiteral("We have two or more plans with the same names. Please use the plan id.\n\n") << 255
        << listOnly;
    // The typed " Lead" is trimmed to "Lead", which differs from the kept " Lead". Such a plan
    // cannot be reached by name at all, and unnamedPlansFoundById covers the way by id.
    QTest::newRow("a name the service keeps with a blank")
        << stopByName + QStringList{QStringLiteral(" Lead")} << QJsonArray()
        << QStringLiteral("Unknown plan name: Lead.\n\n") << 255 << listOnly;
    // Typed bare and in upper case, but the message shows the id in braces and lower case: it
    // prints the parsed value, not the typed text.
    QTest::newRow("unknown id") << QStringList{QStringLiteral("stop"), QStringLiteral("--id"),
                                               QStringLiteral("ABCDEF01-2345-4678-9ABC-DEF012345678")}
                                << QJsonArray()
                                << QStringLiteral(
                                       "Unknown plan ID: {abcdef01-2345-4678-9abc-def012345678}\n\n")
                                << 255 << listOnly;
    // One scripted step uses up the first request, the resend is answered from the real plans, and
    // the stop follows. That makes two list requests and one stop.
    QTest::newRow("need retry, then the list")
        << stopByName + QStringList{QStringLiteral("Docs")} << QJsonArray{QJsonObject{{"status", 5}}}
        << RetryText + Success << 0 << QStringList{GetPlanList, GetPlanList, StopPlan};
    // Each retry answer prints its text again, so it appears twice in a row with the refusal
    // directly behind it. The third answer ends the run, so no stop request follows.
    QTest::newRow("need retry twice, then a refusal")
        << stopByName + QStringList{QStringLiteral("Docs")}
        << QJsonArray{QJsonObject{{"status", 5}}, QJsonObject{{"status", 5}},
                      QJsonObject{{"status", 3}, {"message", "The service is busy"}}}
        << RetryText + RetryText + QStringLiteral("The service is busy\n") << 255
        << QStringList{GetPlanList, GetPlanList, GetPlanList};
    QTest::newRow("refused") << stopByName + QStringList{QStringLiteral("Docs")}
                             << QJsonArray{QJsonObject{{"status", 3}, {"message", "Plans are locked"}}}
                             << QStringLiteral("Plans are locked\n") << 255 << listOnly;
    QTest::newRow("another status") << stopByName + QStringList{QStringLiteral("Docs")}
                                    << QJsonArray{QJsonObject{{"status", 4}}}
                                    << QStringLiteral("Internal error.\n\n") << 255 << listOnly;
    // A missing answer is reported like a status the command does not handle, with the full stop
    // and the empty line. The replies of a wrong shape below have a text of their own.
    QTest::newRow("no answer") << stopByName + QStringList{QStringLiteral("Docs")}
                               << QJsonArray{QJsonObject{{"timeout", true}}}
                               << QStringLiteral("Internal error.\n\n") << 255 << listOnly;
    QTest::newRow("a reply of another kind")
        << stopByName + QStringList{QStringLiteral("Docs")} << QJsonArray{QJsonObject{{"wrongType", true}}}
        << QStringLiteral("Internal error: invalid command response format\n") << 255 << listOnly;
    QTest::newRow("a reply without its record")
        << stopByName + QStringList{QStringLiteral("Docs")} << QJsonArray{QJsonObject{{"malformed", true}}}
        << QStringLiteral("Internal error: invalid command response format\n") << 255 << listOnly;
    // The request cannot go out at all, so the service records none, not even the plan list.
    QTest::newRow("not registered") << stopByName + QStringList{QStringLiteral("Docs")}
                                    << QJsonArray{QJsonObject{{"notRegistered", true}}}
                                    << QStringLiteral("Communication command not registered\n") << 255
                                    << QStringList();
}

void TestZunV2PlanCommands::lookup() {
    QFETCH(QStringList, arguments);
    QFETCH(QJsonArray, listSteps);
    QFETCH(QString, expected);
    QFETCH(int, status);
    QFETCH(QStringList, requests);
    CliRun run;
    PlanFixture plans(run);
    // The two "Twin" plans stand first and last with others between them, so a lookup that stops
    // at its first match would miss the second one and stop a plan it should refuse.
    plans.add(QStringLiteral("Twin"), PlanFixture::NbfBackup, true);
    plans.add(QStringLiteral("Docs"), PlanFixture::NbfBackup, true, DocsId);
    plans.add(QStringLiteral(" Lead"), PlanFixture::NbfBackup, true);
    plans.add(QStringLiteral("My  Files"), PlanFixture::NbfBackup, true);
    plans.add(QStringLiteral("Twin"), PlanFixture::NbfBackup, true);
    // Rows without steps leave the service unscripted, so it answers the list from the plans added
    // above.
    if (!listSteps.isEmpty())
        run.script(GetPlanList, listSteps);
    const CliRun::Result r = run.zunV2(QStringList{QStringLiteral("plan")} + arguments);
    compareOutput(r, expected);
    QCOMPARE(r.status, status);
    QCOMPARE(v2Names(run), requests);
}

// A name with blanks at its ends finds its plan through each command that takes one: the service
// is asked for the plans of the bare name, and the request that follows names the plan by its id.
void TestZunV2PlanCommands::paddedNameRequests_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("request");

    // The tab among the blanks checks that trimming covers other white space too.
    const QStringList padded{QStringLiteral("-n"), QStringLiteral(" \t Docs  ")};
    QTest::newRow("stop") << QStringList{QStringLiteral("stop")} + padded << true << StopPlan;
    QTest::newRow("start") << QStringList{QStringLiteral("start")} + padded << false << StartPlan;
    QTest::newRow("delete") << QStringList{QStringLiteral("delete")} + padded +
                                   QStringList{QStringLiteral("-c")}
                            << false << RemovePlan;
    // Details only reads, so it has no request after the list. The empty string tells the test to
    // expect the list request alone.
    QTest::newRow("details") << QStringList{QStringLiteral("details")} + padded << false << QString();
}

void TestZunV2PlanCommands::paddedNameRequests() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, running);
    QFETCH(QString, request);
    CliRun run;
    run.setScript(QJsonObject{{"runMs", 3600000}});
    PlanFixture plans(run);
    plans.add(QStringLiteral("Other"), PlanFixture::NbfBackup, running);
    plans.add(QStringLiteral("Docs"), PlanFixture::NbfBackup, running, DocsId);
    const CliRun::Result r = run.zunV2(QStringList{QStringLiteral("plan")} + arguments);
    // The output is not compared, because details prints the plan while the other commands print
    // the success text. Status, requests and their fields are what the four have in common.
    QVERIFY(r.finished);
    QCOMPARE(r.status, 0);
    const QStringList expected =
        request.isEmpty() ? QStringList{GetPlanList} : QStringList{GetPlanList, request};
    QCOMPARE(v2Names(run), expected);
    // The whole object is compared, so the request must hold the trimmed name and no other field.
    QCOMPARE(lastFields(run, GetPlanList), (QJsonObject{{QStringLiteral("name"), QStringLiteral("Docs")}}));
    if (!request.isEmpty())
        QCOMPARE(lastFields(run, request).value(QStringLiteral("planId")).toString(), DocsId.toString());
}

// Plans that no name finds (a shared name, a name with a blank of its own) are found by their id.
void TestZunV2PlanCommands::unnamedPlansFoundById() {
    CliRun run;
    PlanFixture plans(run);
    // The list is filled from left to right, so the ids stand in the order the plans are added.
    // The two plans named "Twin" differ only by these ids.
    const QList<QUuid> ids{plans.add(QStringLiteral("Twin"), PlanFixture::NbfBackup, true),
                           plans.add(QStringLiteral("Twin"), PlanFixture::NbfBackup, true),
                           plans.add(QStringLiteral(" Lead"), PlanFixture::NbfBackup, true)};
    for (const QUuid& id : ids) {
        const CliRun::Result r = run.zunV2(
            {QStringLiteral("plan"), QStringLiteral("stop"), QStringLiteral("--id"), id.toString()});
        compareOutput(r, Success);
        // Requests add up over the three commands, and lastFields reads the latest stop, which
        // belongs to the command just run.
        QCOMPARE(lastFields(run, StopPlan).value(QStringLiteral("planId")).toString(), id.toString());
        QCOMPARE(record(run, id).value(QStringLiteral("Status")).toInt(), 2);
    }
    QCOMPARE(v2Names(run).count(StopPlan), 3);
}

// When the resend after a need-retry answer cannot go out, the run ends with the reason.
void TestZunV2PlanCommands::lookupResendThatCannotBeSentEndsTheRun() {
    CliRun run;
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, true, DocsId);
    // The first step answers the request that went out and the second blocks the resend. So the
    // retry text is printed once, one list request is recorded, and the plan stays running with
    // Status 1.
    run.script(GetPlanList, QJsonArray{QJsonObject{{"status", 5}}, QJsonObject{{"notRegistered", true}}});
    const CliRun::Result r = run.zunV2(
        {QStringLiteral("plan"), QStringLiteral("stop"), QStringLiteral("-n"), QStringLiteral("Docs")},
        QByteArray(), 10000);
    compareOutput(r, RetryText + QStringLiteral("Communication command not registered\n"));
    QCOMPARE(r.status, 255);
    QCOMPARE(v2Names(run), QStringList{GetPlanList});
    QCOMPARE(record(run, DocsId).value(QStringLiteral("Status")).toInt(), 1);
}

void TestZunV2PlanCommands::lookupWithoutManager() {
    CliRun run;
    // There are no plans in this run, and none are needed: the command ends before the name could
    // be looked up.
    run.setScript(QJsonObject{{"noManager", true}});
    const CliRun::Result r = run.zunV2(
        {QStringLiteral("plan"), QStringLiteral("start"), QStringLiteral("-n"), QStringLiteral("Docs")});
    compareOutput(r, QStringLiteral("Communication manager is 0x00\n"));
    QCOMPARE(r.status, 255);
}

// The lookup already tells that the plan is stopped, so no stop request is sent. The status is
// still 255, so a script cannot take this for a stop that took place.
void TestZunV2PlanCommands::stopOfStoppedPlanSendsNothing() {
    CliRun run;
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, false, DocsId);
    const CliRun::Result r = run.zunV2(
        {QStringLiteral("plan"), QStringLiteral("stop"), QStringLiteral("-n"), QStringLiteral("Docs")});
    compareOutput(r, QStringLiteral("Plan already stopped\n"));
    QCOMPARE(r.status, 255);
    QCOMPARE(v2Names(run), QStringList{GetPlanList});
}

// The road of one request: the running plan is stopped for real and its run recorded as ended.
void TestZunV2PlanCommands::stopEndsTheRun() {
    CliRun run;
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, true, DocsId);
    const CliRun::Result r = run.zunV2(
        {QStringLiteral("plan"), QStringLiteral("stop"), QStringLiteral("--name"), QStringLiteral("Docs")});
    compareOutput(r, Success);
    QCOMPARE(r.status, 0);
    const QJsonObject stopped = record(run, DocsId);
    QCOMPARE(stopped.value(QStringLiteral("Status")).toInt(), 2);
    QCOMPARE(stopped.value(QStringLiteral("LastRunStatus")).toInt(), 4);
    // While a plan runs its record holds a "Run" object, which startChecks reads after a start. A
    // stop has to take it away as well as change the Status.
    QVERIFY(!stopped.contains(QStringLiteral("Run")));
    QVERIFY(logText(run).contains(QStringLiteral("--name Docs")));

    // The second command works on the state the first one left, which shows that the stop was
    // stored and did not live only in the first reply.
    const CliRun::Result again = run.zunV2(
        {QStringLiteral("plan"), QStringLiteral("stop"), QStringLiteral("--name"), QStringLiteral("Docs")});
    compareOutput(again, QStringLiteral("Plan already stopped\n"));
    QCOMPARE(again.status, 255);
}

void TestZunV2PlanCommands::stopAnswers_data() {
    QTest::addColumn<QJsonArray>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("stopRequests");
    QTest::addColumn<QString>("logged");

    // The wording for stop differs from the lookup's for the same kinds of answer: an unhandled
    // status gives "Internal error" without a full stop, and a wrong reply ends with a full stop
    // and an empty line. The two sets of expected texts must not be merged.
    QTest::newRow("refused") << QJsonArray{QJsonObject{{"status", 3},
                                                       {"message", "The plan cannot be stopped now"}}}
                             << QStringLiteral("The plan cannot be stopped now\n") << 255 << 1
                             << QStringLiteral("The plan cannot be stopped now");
    QTest::newRow("another status") << QJsonArray{QJsonObject{{"status", 7}}}
                                    << QStringLiteral("Internal error\n") << 255 << 1
                                    << QStringLiteral("Internal error");
    QTest::newRow("a reply of another kind")
        << QJsonArray{QJsonObject{{"wrongType", true}}}
        << QStringLiteral("Internal error: invalid command response format.\n\n") << 255 << 1
        << QStringLiteral("Internal error: invalid command response format.");
    // Two retry answers and the real one make three stop requests. This row expects the retry text
    // in the log, while the other rows expect their error there.
    QTest::newRow("need retry, then stopped")
        << QJsonArray{QJsonObject{{"status", 5}}, QJsonObject{{"status", 5}}} << Success << 0 << 3
        << RetryText;
    QTest::newRow("not registered") << QJsonArray{QJsonObject{{"notRegistered", true}}}
                                    << QStringLiteral("Communication command not registered\n") << 255 << 0
                                    << QStringLiteral("Communication command not registered");
    // The first request is recorded and its resend is not, which leaves a count of one. In the row
    // above nothing goes out and the count is zero.
    QTest::newRow("need retry, then not registered")
        << QJsonArray{QJsonObject{{"status", 5}}, QJsonObject{{"notRegistered", true}}}
        << QStringLiteral("Communication command not registered\n") << 255 << 1
        << QStringLiteral("Communication command not registered");
}

void TestZunV2PlanCommands::stopAnswers() {
    QFETCH(QJsonArray, steps);
    QFETCH(QString, expected);
    QFETCH(int, status);
    QFETCH(int, stopRequests);
    QFETCH(QString, logged);
    CliRun run;
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, true, DocsId);
    run.script(StopPlan, steps);
    const CliRun::Result r = run.zunV2(
        {QStringLiteral("plan"), QStringLiteral("stop"), QStringLiteral("-n"), QStringLiteral("Docs")});
    compareOutput(r, expected);
    QCOMPARE(r.status, status);
    QCOMPARE(v2Names(run).count(StopPlan), stopRequests);
    // A retry repeats only the stop request. The plan found by the first lookup is kept, so the
    // list is asked for once however often the stop is resent.
    QCOMPARE(v2Names(run).count(GetPlanList), 1);
    QVERIFY2(logText(run).contains(logged), qPrintable(logText(run)));
    // The plan starts out running, so it must read 2 after a success and still 1 after any of the
    // failures.
    QCOMPARE(record(run, DocsId).value(QStringLiteral("Status")).toInt(), status == 0 ? 2 : 1);
}

// What start refuses after the lookup, and the full flag it sends.
void TestZunV2PlanCommands::startChecks_data() {
    // The kind passes through the table as an int and is cast back in startChecks, so the enum
    // itself needs no meta-type for QFETCH.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("forceFull");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("fullFlag"); // -1: no StartPlan sent

    const QString restoreRefusal = QStringLiteral("Unknown --force-full parameter for restore plan.\n\n");
    const QString blockLevelRefusal = QStringLiteral(
        "Unknown --force-full parameter for current backup format plan (when block level - OFF).\n\n");
    const QString running = QStringLiteral("Plan already running.\n\n");
    QTest::newRow("backup plan") << int(PlanFixture::CbfBackup) << false << false << Success << 0;
    QTest::newRow("restore plan") << int(PlanFixture::Restore) << false << false << Success << 0;
    QTest::newRow("running plan") << int(PlanFixture::NbfBackup) << true << false << running << -1;
    // A full run can be forced on new-format plans and on block-level plans. Restore plans and
    // current-format plans without block level refuse the option, each with its own text.
    QTest::newRow("-f on a new-format plan") << int(PlanFixture::NbfBackup) << false << true << Success << 1;
    QTest::newRow("-f on a block-level plan")
        << int(PlanFixture::CbfBlockLevelBackup) << false << true << Success << 1;
    QTest::newRow("-f on a restore plan")
        << int(PlanFixture::Restore) << false << true << restoreRefusal << -1;
    // Both refusals would apply here, and the one about -f is expected: the option is checked
    // against the kind of plan before the running state. The running message appears only when the
    // kind accepts -f or the option is not given.
    QTest::newRow("-f on a running restore plan")
        << int(PlanFixture::Restore) << true << true << restoreRefusal << -1;
    QTest::newRow("-f without block level")
        << int(PlanFixture::CbfBackup) << false << true << blockLevelRefusal << -1;
    QTest::newRow("-f on a running plan without block level")
        << int(PlanFixture::CbfBackup) << true << true << blockLevelRefusal << -1;
    QTest::newRow("-f on a running new-format plan")
        << int(PlanFixture::NbfBackup) << true << true << running << -1;
}

// The expected status follows from the row: 0 if a start is sent, 255 if the plan is already
// running, and 2 if the plan cannot take -f. So "-f on a running restore plan" ends with 2,
// because its expected text is the refusal of the option.
void TestZunV2PlanCommands::startChecks() {
    QFETCH(int, kind);
    QFETCH(bool, running);
    QFETCH(bool, forceFull);
    QFETCH(QString, expected);
    QFETCH(int, fullFlag);
    CliRun run;
    // 3600000 ms is one hour, far longer than the test takes, so the started plan still counts as
    // running when its record is read below.
    run.setScript(QJsonObject{{"runMs", 3600000}});
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::Kind(kind), running, DocsId);
    QStringList arguments{QStringLiteral("plan"), QStringLiteral("start"), QStringLiteral("-n"),
                          QStringLiteral("Docs")};
    if (forceFull)
        arguments.append(QStringLiteral("-f"));
    const CliRun::Result r = run.zunV2(arguments);
    compareOutput(r, expected);
    // A plan that cannot take -f refuses the option; a running plan cannot be started.
    QCOMPARE(r.status, fullFlag >= 0 ? 0 : expected == QStringLiteral("Plan already running.\n\n") ? 255 : 2);
    if (fullFlag < 0) {
        // The checks need the plan's kind and state, which come with the list, so that one request
        // is sent even for a refused start.
        QCOMPARE(v2Names(run), QStringList{GetPlanList});
        return;
    }
    QCOMPARE(v2Names(run), (QStringList{GetPlanList, StartPlan}));
    const QJsonObject fields = lastFields(run, StartPlan);
    QCOMPARE(fields.value(QStringLiteral("planId")).toString(), DocsId.toString());
    QCOMPARE(fields.value(QStringLiteral("isFull")).toBool(), fullFlag == 1);
    const QJsonObject started = record(run, DocsId);
    QCOMPARE(started.value(QStringLiteral("Status")).toInt(), 1);
    // The flag is checked at both ends: as sent in the request and as kept in the record of the
    // run. A service that dropped it would pass the first check and fail this one.
    QCOMPARE(started.value(QStringLiteral("Run")).toObject().value(QStringLiteral("Full")).toBool(),
             fullFlag == 1);
}

void TestZunV2PlanCommands::startAnswers_data() {
    QTest::addColumn<QJsonArray>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("startRequests");

    QTest::newRow("refused") << QJsonArray{QJsonObject{{"status", 3}, {"message", "No destination"}}}
                             << QStringLiteral("No destination\n") << 1;
    // Zero is no success here: it ends in the same internal error as other statuses the command
    // does not handle.
    QTest::newRow("another status") << QJsonArray{QJsonObject{{"status", 0}}}
                                    << QStringLiteral("Internal error\n") << 1;
    QTest::newRow("an error signal") << QJsonArray{QJsonObject{{"error", true}}}
                                     << QStringLiteral("Internal error\n") << 1;
    QTest::newRow("a reply of another kind")
        << QJsonArray{QJsonObject{{"wrongType", true}}}
        << QStringLiteral("Internal error: invalid command response format.\n\n") << 1;
    // Three retry answers and the real one give four requests, so the command does not give up
    // after the second retry.
    QTest::newRow("need retry three times, then started")
        << QJsonArray{QJsonObject{{"status", 5}}, QJsonObject{{"status", 5}}, QJsonObject{{"status", 5}}}
        << Success << 4;
    QTest::newRow("not registered") << QJsonArray{QJsonObject{{"notRegistered", true}}}
                                    << QStringLiteral("Communication command not registered\n") << 0;
}

void TestZunV2PlanCommands::startAnswers() {
    QFETCH(QJsonArray, steps);
    QFETCH(QString, expected);
    QFETCH(int, startRequests);
    CliRun run;
    run.setScript(QJsonObject{{"runMs", 3600000}});
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, false, DocsId);
    run.script(StartPlan, steps);
    const CliRun::Result r = run.zunV2({QStringLiteral("plan"), QStringLiteral("start"),
                                        QStringLiteral("--id"), DocsId.toString().toUpper()});
    compareOutput(r, expected);
    // Success is read from the expected text, so the table needs no status column. The plan begins
    // stopped, which is why a failed start must leave Status at 2.
    const bool started = expected == Success;
    QCOMPARE(r.status, started ? 0 : 255);
    QCOMPARE(v2Names(run).count(StartPlan), startRequests);
    QCOMPARE(record(run, DocsId).value(QStringLiteral("Status")).toInt(), started ? 1 : 2);
}

// Without -c the plan is looked up and named as the service keeps it, and nothing is deleted.
void TestZunV2PlanCommands::deleteNeedsConfirmation() {
    CliRun run;
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, false, DocsId);
    const CliRun::Result r = run.zunV2(
        {QStringLiteral("plan"), QStringLiteral("delete"), QStringLiteral("-n"), QStringLiteral("  Docs ")});
    compareOutput(r, QStringLiteral("Please confirm remove plan (use parameter --confirm or -c): Docs.\n\n"));
    // A missing confirmation gives 255 and not 2, since it is found only after the lookup, whose
    // plan name the message needs.
    QCOMPARE(r.status, 255);
    QCOMPARE(v2Names(run), QStringList{GetPlanList});
    // The plan file and the state record are stored apart, so both are checked to be still there.
    QVERIFY(QFile::exists(
        run.path(QStringLiteral("plans/") + PlanFixture::idText(DocsId) + QStringLiteral(".zun"))));
    QVERIFY(!record(run, DocsId).isEmpty());
}

void TestZunV2PlanCommands::deleteWithConfirmation() {
    CliRun run;
    PlanFixture plans(run);
    // Keeps the id of the first "Twin" only. It is the way to delete that plan once the shared
    // name has been refused.
    const QUuid twin = plans.add(QStringLiteral("Twin"));
    plans.add(QStringLiteral("Twin"));
    plans.add(QStringLiteral("Docs"), PlanFixture::NbfBackup, true, DocsId);

    const CliRun::Result duplicate =
        run.zunV2({QStringLiteral("plan"), QStringLiteral("delete"), QStringLiteral("-n"),
                   QStringLiteral("Twin"), QStringLiteral("-c")});
    compareOutput(
        duplicate,
        QStringLiteral("We have two or more plans with the same names. Please use the plan id.\n\n"));
    QCOMPARE(duplicate.status, 255);
    // Compared before the next command runs, as the later requests would be added to this list.
    QCOMPARE(v2Names(run), QStringList{GetPlanList});

    // A running plan is deleted like any other.
    const CliRun::Result byId = run.zunV2({QStringLiteral("plan"), QStringLiteral("delete"),
                                           QStringLiteral("--id"), DocsId.toString(), QStringLiteral("-c")});
    compareOutput(byId, Success);
    QCOMPARE(byId.status, 0);
    QCOMPARE(lastFields(run, RemovePlan).value(QStringLiteral("planId")).toString(), DocsId.toString());
    QVERIFY(!QFile::exists(
        run.path(QStringLiteral("plans/") + PlanFixture::idText(DocsId) + QStringLiteral(".zun"))));
    QVERIFY(record(run, DocsId).isEmpty());

    // Here the confirmation stands before the id, so the order of the options does not matter. Of
    // the three plans "Docs" and this one are then gone, and the other "Twin" must be the one
    // left.
    const CliRun::Result first =
        run.zunV2({QStringLiteral("plan"), QStringLiteral("delete"), QStringLiteral("--confirm"),
                   QStringLiteral("--id"), twin.toString()});
    compareOutput(first, Success);
    QVERIFY(record(run, twin).isEmpty());
    QCOMPARE(run.state().value(QStringLiteral("plans")).toObject().size(), 1);
}

void TestZunV2PlanCommands::deleteAnswers_data() {
    QTest::addColumn<QJsonArray>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("removeRequests");

    QTest::newRow("refused") << QJsonArray{QJsonObject{{"status", 3}, {"message", "The plan is in use"}}}
                             << QStringLiteral("The plan is in use\n") << 1;
    QTest::newRow("another status") << QJsonArray{QJsonObject{{"status", 1}}}
                                    << QStringLiteral("Internal error\n") << 1;
    QTest::newRow("a reply of another kind")
        << QJsonArray{QJsonObject{{"wrongType", true}}}
        << QStringLiteral("Internal error: invalid command response format.\n\n") << 1;
    // One retry answer and the real one make two requests, and the plan is gone after the second.
    QTest::newRow("need retry, then deleted") << QJsonArray{QJsonObject{{"status", 5}}} << Success << 2;
    QTest::newRow("not registered") << QJsonArray{QJsonObject{{"notRegistered", true}}}
                                    << QStringLiteral("Communication command not registered\n") << 0;
}

void TestZunV2PlanCommands::deleteAnswers() {
    QFETCH(QJsonArray, steps);
    QFETCH(QString, expected);
    QFETCH(int, removeRequests);
    CliRun run;
    // A restore plan is used here, while the other delete tests use backup plans, so deleting is
    // covered for both.
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::Restore, false, DocsId);
    run.script(RemovePlan, steps);
    const CliRun::Result r = run.zunV2({QStringLiteral("plan"), QStringLiteral("delete"),
                                        QStringLiteral("-c"), QStringLiteral("-n"), QStringLiteral("Docs")});
    compareOutput(r, expected);
    const bool deleted = expected == Success;
    QCOMPARE(r.status, deleted ? 0 : 255);
    QCOMPARE(v2Names(run).count(RemovePlan), removeRequests);
    // Ties the record to the outcome in both directions: it is gone after a success and still
    // there after every failure in the table.
    QCOMPARE(record(run, DocsId).isEmpty(), deleted);
}

void TestZunV2PlanCommands::deleteHelpListsNameFirst() {
    CliRun run;
    const CliRun::Result r =
        run.zunV2({QStringLiteral("plan"), QStringLiteral("delete"), QStringLiteral("--help")});
    const QString out = r.stdoutText();
    QVERIFY2(out.startsWith(Welcome + QStringLiteral("delete  - delete plan\n")), qPrintable(out));
    const int name = out.indexOf(QStringLiteral("-n, --name <planName>"));
    const int id = out.indexOf(QStringLiteral("--id <planId>"));
    const int confirm = out.indexOf(QStringLiteral("-c, --confirm"));
    // indexOf gives -1 for a text that is not found, so this chain also fails when one of the
    // options is missing from the help, not only when the order is wrong.
    QVERIFY2(name > 0 && name < id && id < confirm, qPrintable(out));
    QCOMPARE(r.status, 0);
}

void TestZunV2PlanCommands::groupHelp() {
    CliRun run;
    // The blanks that line up the dashes and the one at the end of the "list" line are part of the
    // expected output, so an editor that trims or realigns them breaks the test.
    const QString lines =
        QStringLiteral("\tcreate_backup        - create a new plan to backup files to storage\n"
                       "\tcreate_restore       - create a new plan to restore files from storage\n"
                       "\tdelete               - delete plan\n"
                       "\tdetails              - get plan details\n"
                       "\tedit_backup          - edit an existing backup plan\n"
                       "\tedit_restore         - edit an existing restore plan\n"
                       "\tlist                 - list all plan names and ids \n"
                       "\tstart                - run custom plan now\n"
                       "\tstop                 - stop plan now\n");
    const CliRun::Result alone = run.zunV2({QStringLiteral("plan")});
    QVERIFY2(alone.stdoutText().startsWith(Welcome + lines), qPrintable(alone.stdoutText()));
    QCOMPARE(alone.status, 0);
    const CliRun::Result help = run.zunV2({QStringLiteral("plan"), QStringLiteral("--help")});
    // The list is checked once above, and --help must then print exactly the same text as the bare
    // group name, including whatever follows the list.
    QCOMPARE(help.stdoutText(), alone.stdoutText());
    // Command names are matched by letter case, so "Stop" is not "stop". It is refused with status
    // 2, while asking for help ends with 0.
    const CliRun::Result wrongCase = run.zunV2({QStringLiteral("plan"), QStringLiteral("Stop")});
    compareOutput(wrongCase, QStringLiteral("\nUnknown command.\n\n"));
    QCOMPARE(wrongCase.status, 2);
    // Covers all three commands above, as requests add up within one run: neither the help nor an
    // unknown command contacts the service.
    QCOMPARE(v2Names(run), QStringList());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestZunV2PlanCommands)
#include "tst_zunv2_plan_commands.moc"
