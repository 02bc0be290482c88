/*
 * Puts known plans into a CliRun through PlanFixture, runs zunV2 on them, and compares the printed
 * text, the exit status and the names of the requests that were sent. The short texts are spelled
 * out as constants, while the long detail texts come from summaryOf, which uses the program's own
 * plan classes. Because of that, initTestCase has to fix the time zone and the home folder before
 * a data function builds a detail text. The plans of a run are listed in the order they were
 * added, and the expected numbers rest on that order.
 */
#include "CliRun.h"
#include "PlanFixture.h"
#include "TestHome.h"

#include "common/PlanInfo.h"
#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"

#include <QJsonArray>
#include <QTextStream>
#include <QtTest>

// plan list and plan details against the stand-in service: headings, numbering, the short and
// detailed plan texts, and each answer of the list requests.
namespace {

// Used just for the help text in emptyList, which is checked by its beginning. The texts given to
// compareOutput are written without this banner.
const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n\n");
// Doubles as a marker: listAnswers and details derive the expected exit status from whether the
// expected text ends with it, 0 if so and 255 if not.
const QString Success = QStringLiteral("\nSuccess.\n");

// The request names as v2Names returns them. The choice of -b and -r decides which of the three is
// sent, so a test can tell a filtered request from a full one whose result was merely printed in
// part.
const QString GetPlanList = QStringLiteral("{87848DEF-BE2F-4494-8EC6-939687DF9F97}");
const QString GetBackupPlanList = QStringLiteral("{3D9D0F5B-B6B4-4E7F-A4A2-7F2AE1718209}");
const QString GetRestorePlanList = QStringLiteral("{EE378B33-BEB1-4044-B8AF-49A1E7EA839C}");

// Fixed ids, since the short texts below repeat three of them letter by letter. A change here has
// to be made in those texts too.
const QUuid BackupId(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
const QUuid RestoreId(QStringLiteral("{66666666-7777-4888-9999-aaaaaaaaaaaa}"));
const QUuid RanId(QStringLiteral("{bbbbbbbb-cccc-4ddd-8eee-ffffffffffff}"));
const QUuid DiskId(QStringLiteral("{12121212-3434-4565-8787-909090909090}"));

// One backup plan that never ran, one restore plan, and a backup plan that ran, in that order.
void addThreePlans(CliRun& run) {
    // The order of the three add calls gives the numbers in the full list: Docs is 1, Back home is
    // 2 and Photos is 3.
    PlanFixture plans(run);
    plans.add(QStringLiteral("Docs"), PlanFixture::NbfBackup, false, BackupId);
    plans.add(QStringLiteral("Back home"), PlanFixture::Restore, false, RestoreId);
    // Photos is both running and has an earlier result, so its text must show Status: Running next
    // to a last run status of its own. The result 2 is printed as Warning.
    PlanFixture::Plan ran;
    ran.name = QStringLiteral("Photos");
    ran.kind = PlanFixture::CbfBackup;
    ran.running = true;
    ran.id = RanId;
    ran.lastResult = 2;
    // Given in UTC, so it is printed as Wed Mar 4 05:06:07 2026 GMT without a shift.
    ran.lastRunTime = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    ran.lastDuration = 95;
    ran.lastFileCount = 12;
    ran.lastFileSize = 40960;
    ran.lastUploadedCount = 11;
    ran.lastFailedCount = 1;
    ran.lastRunMessage = QStringLiteral("1 of 2 backup sources do not exist");
    ran.progressSteps = QStringLiteral("Scanning the sources");
    plans.add(ran);
}

// The text that follows the "1 : " of the list. The first line has no indent and the others start
// with a tab, which is right for numbers of one digit; numberingPastNineAndNinetyNine covers
// longer ones.
const QString DocsShort = QStringLiteral("Display name: Docs\n"
                                         "\tId: {11111111-2222-4333-8444-555555555555}\n"
                                         "\tType: File Backup\n"
                                         "\tStatus: Stopped\n"
                                         "\tLast run status: Plan never run\n");
const QString RestoreShort = QStringLiteral("Display name: Back home\n"
                                            "\tId: {66666666-7777-4888-9999-aaaaaaaaaaaa}\n"
                                            "\tType: File Restore\n"
                                            "\tStatus: Stopped\n"
                                            "\tLast run status: Plan never run\n");
// A plan that ran has one line more than the two above, the last run time. For a plan that never
// ran that line is absent rather than empty.
const QString PhotosShort = QStringLiteral("Display name: Photos\n"
                                           "\tId: {bbbbbbbb-cccc-4ddd-8eee-ffffffffffff}\n"
                                           "\tType: File Backup\n"
                                           "\tStatus: Running\n"
                                           "\tLast run status: Warning\n"
                                           "\tLast run time: Wed Mar 4 05:06:07 2026 GMT\n");

// The detail text of the plan's XML, made here as the program makes it.
QString summaryOf(const QUuid& id, const QString& name, PlanFixture::Kind kind) {
    // The plan is created from the same XML that PlanFixture makes for this id, name and kind. A
    // test using this text therefore checks that the command prints the right plan in the
    // program's format; it does not pin the wording of the format itself.
    const QSharedPointer<const ZUN::Info::Plan::Base> plan(
        ZUN::Info::Plan::Factory::create(PlanFixture::xmlFor(id, name, kind)));
    QString text;
    QTextStream stream(&text);
    // The created PlanInfo is held by a temporary shared pointer, which deletes it at the end of
    // this statement, after its text has been written.
    stream << QSharedPointer<const ZUN::CLI::PlanInfo>(ZUN::CLI::PlanInfo::create(plan));
    stream.flush();
    return text;
}

} // namespace

// QtTest calls a slot once for every row of the slot with the same name and the ending _data. The
// test slots make a CliRun of their own, so plans and recorded requests do not pass from one row
// to the next.
class TestZunV2PlanList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void headings_data();
    void headings();
    void emptyList();
    void numberingPastNineAndNinetyNine();
    void listAnswers_data();
    void listAnswers();
    void details_data();
    void details();
    void detailsOptions_data();
    void detailsOptions();
};

void TestZunV2PlanList::initTestCase() {
    // The detail text is built here as well, with the program's time zone and a state folder of
    // its own, which holds no account, as the program's does not.
    useTemporaryHome();
    // QtTest runs initTestCase before the data functions of the tests, so summaryOf already sees
    // this zone when details_data calls it.
    qputenv("TZ", "UTC");
}

void TestZunV2PlanList::headings_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("request");

    // A plan's text ends with a line break, and the additional one makes the blank line between
    // plans and after the last one.
    const QString all = QStringLiteral("Plan list\n1 : ") + DocsShort + QStringLiteral("\n2 : ") +
                        RestoreShort + QStringLiteral("\n3 : ") + PhotosShort + QStringLiteral("\n");
    // Photos is number 2 here although it was added third: the numbers count the plans that are
    // listed, not their places in the store.
    QTest::newRow("backup plans") << QStringList{QStringLiteral("-b")}
                                  << QStringLiteral("Backup plan list\n1 : ") + DocsShort +
                                         QStringLiteral("\n2 : ") + PhotosShort + QStringLiteral("\n")
                                  << GetBackupPlanList;
    QTest::newRow("restore plans") << QStringList{QStringLiteral("--restore")}
                                   << QStringLiteral("Restore plan list\n1 : ") + RestoreShort +
                                          QStringLiteral("\n")
                                   << GetRestorePlanList;
    // Both flags together send the one request for the full list, not a backup request followed by
    // a restore request.
    QTest::newRow("both") << QStringList{QStringLiteral("-b"), QStringLiteral("-r")} << all << GetPlanList;
    // A stray word leaves both flags unset: every plan is listed rather than nothing awaited.
    QTest::newRow("neither") << QStringList{QStringLiteral("plans")} << all << GetPlanList;
}

// The comparison with a list of one name also fails if the command asks twice or asks for more
// than it prints.
void TestZunV2PlanList::headings() {
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    QFETCH(QString, request);
    CliRun run;
    addThreePlans(run);
    const CliRun::Result r = run.zunV2(QStringList{QStringLiteral("plan"), QStringLiteral("list")} + options);
    compareOutput(r, expected + Success);
    QCOMPARE(r.status, 0);
    QCOMPARE(v2Names(run), QStringList{request});
}

void TestZunV2PlanList::emptyList() {
    CliRun run;
    const CliRun::Result r =
        run.zunV2({QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-r")});
    // No plans is not an error: the heading stands alone, followed by the success line, and the
    // status is 0.
    compareOutput(r, QStringLiteral("Restore plan list\n") + Success);
    QCOMPARE(r.status, 0);
    // The managed mode has the same plan group.
    run.setEnv(QStringLiteral("ZUN_MODE"), QStringLiteral("managed"));
    const CliRun::Result managed =
        run.zunV2({QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-r")});
    compareOutput(managed, QStringLiteral("Restore plan list\n") + Success);

    // Without a further word or option the command prints its help. It runs in the managed mode
    // too, as the variable set above stays in this CliRun.
    const CliRun::Result help = run.zunV2({QStringLiteral("plan"), QStringLiteral("list")});
    QVERIFY2(help.stdoutText().startsWith(Welcome + QStringLiteral("list  - list all plan names and ids \n")),
             qPrintable(help.stdoutText()));
    // The names add up over the three runs of this CliRun. Two entries for three runs show that
    // the help asked the service for nothing.
    QCOMPARE(v2Names(run), (QStringList{GetRestorePlanList, GetRestorePlanList}));
}

// The continuation lines of a numbered plan line up under its name: one more blank for every
// digit of the number past the first.
void TestZunV2PlanList::numberingPastNineAndNinetyNine() {
    // 101 plans cross both borders, from 9 to 10 and from 99 to 100. The ids are made by add here,
    // so they are kept in order for the expected text.
    CliRun run;
    PlanFixture plans(run);
    QList<QUuid> ids;
    for (int i = 1; i <= 101; ++i)
        ids.append(plans.add(QStringLiteral("Plan %1").arg(i)));
    const CliRun::Result r =
        run.zunV2({QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b")});
    QString expected = QStringLiteral("Backup plan list\n");
    for (int i = 1; i <= 101; ++i) {
        // Number 9 gets a tab, number 10 a tab and one blank, number 100 a tab and two blanks.
        const QString indent = i < 10    ? QStringLiteral("\t")
                               : i < 100 ? QStringLiteral("\t ")
                                         : QStringLiteral("\t  ");
        // One arg call fills both places marked %1, so for 10 the line is "10 : Display name: Plan
        // 10". The ids count from 0 and the plans from 1, hence i - 1.
        expected += QStringLiteral("%1 : Display name: Plan %1\n").arg(i) + indent + QStringLiteral("Id: ") +
                    ids.at(i - 1).toString() + QStringLiteral("\n") + indent +
                    QStringLiteral("Type: File Backup\n") + indent + QStringLiteral("Status: Stopped\n") +
                    indent + QStringLiteral("Last run status: Plan never run\n\n");
    }
    compareOutput(r, expected + Success);
    QCOMPARE(r.status, 0);
}

// The steps are the scripted answers, used up one for each request. The last column is how many
// requests must be on record afterwards, which is not always the number of steps.
void TestZunV2PlanList::listAnswers_data() {
    QTest::addColumn<QJsonArray>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("requests");

    // The message of the refusal is printed alone, without the list heading.
    QTest::newRow("refused") << QJsonArray{QJsonObject{{"status", 3}, {"message", "Plans are locked"}}}
                             << QStringLiteral("Plans are locked\n") << 1;
    // A status without a message of its own ends in the same general text as no answer at all.
    QTest::newRow("another status") << QJsonArray{QJsonObject{{"status", 6}}}
                                    << QStringLiteral("Internal error\n") << 1;
    QTest::newRow("no answer") << QJsonArray{QJsonObject{{"timeout", true}}}
                               << QStringLiteral("Internal error\n") << 1;
    QTest::newRow("a reply of another kind")
        << QJsonArray{QJsonObject{{"wrongType", true}}}
        << QStringLiteral("Internal error: invalid command response format\n") << 1;
    // Two steps but three requests: both retries are used up, and the third request finds no step
    // left and gets the real list.
    QTest::newRow("need retry twice, then the list")
        << QJsonArray{QJsonObject{{"status", 5}}, QJsonObject{{"status", 5}}}
        << QStringLiteral("Backup plan list\n1 : ") + DocsShort + QStringLiteral("\n") + Success << 3;
    QTest::newRow("not registered") << QJsonArray{QJsonObject{{"notRegistered", true}}}
                                    << QStringLiteral("Communication command not registered\n") << 0;
    // The first request is recorded and answered with a retry. The second is not registered and so
    // leaves no record, as in the row above, which makes one in total.
    QTest::newRow("need retry, then not registered")
        << QJsonArray{QJsonObject{{"status", 5}}, QJsonObject{{"notRegistered", true}}}
        << QStringLiteral("Communication command not registered\n") << 1;
}

void TestZunV2PlanList::listAnswers() {
    QFETCH(QJsonArray, steps);
    QFETCH(QString, expected);
    QFETCH(int, requests);
    CliRun run;
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, false, BackupId);
    // The steps are tied to the backup list request, the one that --backup sends. Under another
    // name they would stay unused and the plain list would come back.
    run.script(GetBackupPlanList, steps);
    const CliRun::Result r =
        run.zunV2({QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("--backup")});
    compareOutput(r, expected);
    QCOMPARE(r.status, expected.endsWith(Success) ? 0 : 255);
    QStringList sent;
    // For 0 requests the list stays empty, which checks that nothing was recorded.
    for (int i = 0; i < requests; ++i)
        sent.append(GetBackupPlanList);
    QCOMPARE(v2Names(run), sent);
}

void TestZunV2PlanList::details_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    // The command ends a plan's detail text with one more line break, which summaryOf does not
    // include.
    const QString docs =
        summaryOf(BackupId, QStringLiteral("Docs"), PlanFixture::NbfBackup) + QStringLiteral("\n");
    const QString restore =
        summaryOf(RestoreId, QStringLiteral("Back home"), PlanFixture::Restore) + QStringLiteral("\n");
    const QString photos =
        summaryOf(RanId, QStringLiteral("Photos"), PlanFixture::CbfBackup) + QStringLiteral("\n");
    // Blanks around the name are ignored. The case of its letters is not, as the last row shows,
    // where docs finds no plan.
    QTest::newRow("by name") << QStringList{QStringLiteral("-n"), QStringLiteral(" Docs ")} << docs + Success;
    // An id is found in upper case as well, although the plan was stored with an id written in
    // lower case.
    QTest::newRow("restore plan by id")
        << QStringList{QStringLiteral("-i"), RestoreId.toString().toUpper()} << restore + Success;
    // For a plan that never ran, the progress part leaves out the id, the times and the figures,
    // but still prints an empty Progress steps line and the schedule.
    QTest::newRow("never run, with progress")
        << QStringList{QStringLiteral("--name"), QStringLiteral("Docs"), QStringLiteral("--progress")}
        << docs +
               QStringLiteral("Display name: Docs\n"
                              "Type: File Backup\n"
                              "Status: Stopped\n"
                              "Last run status: Plan never run\n"
                              "Progress steps: \n"
                              "Schedule: No schedule\n"
                              "\n") +
               Success;
    // The figures are those set in addThreePlans, such as a duration of 95 and a size of 40960,
    // printed as plain numbers without units.
    QTest::newRow("ran, with progress")
        << QStringList{QStringLiteral("--progress"), QStringLiteral("--id"), RanId.toString()}
        << photos +
               QStringLiteral("Display name: Photos\n"
                              "Type: File Backup\n"
                              "Status: Running\n"
                              "Last run status: Warning\n"
                              "Last run time: Wed Mar 4 05:06:07 2026 GMT\n"
                              "Id: {bbbbbbbb-cccc-4ddd-8eee-ffffffffffff}\n"
                              "Last duration: 95\n"
                              "Last file count: 12\n"
                              "Last file size: 40960\n"
                              "Last upload count: 11\n"
                              "Last failed count: 1\n"
                              "Last run message: 1 of 2 backup sources do not exist\n"
                              "Progress steps: Scanning the sources\n"
                              "Schedule: No schedule\n"
                              "\n") +
               Success;
    QTest::newRow("a plan of another type than files")
        << QStringList{QStringLiteral("-n"), QStringLiteral("Disk")}
        << summaryOf(DiskId, QStringLiteral("Disk"), PlanFixture::DiskImageBackup) + QStringLiteral("\n") +
               Success;
    QTest::newRow("unknown name") << QStringList{QStringLiteral("-n"), QStringLiteral("docs")}
                                  << QStringLiteral("Unknown plan name: docs.\n\n");
}

void TestZunV2PlanList::details() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    CliRun run;
    addThreePlans(run);
    // Added through a second PlanFixture on the same run, as a fourth plan, so the plans of
    // addThreePlans stay in place.
    PlanFixture(run).add(QStringLiteral("Disk"), PlanFixture::DiskImageBackup, false, DiskId);
    const CliRun::Result r =
        run.zunV2(QStringList{QStringLiteral("plan"), QStringLiteral("details")} + arguments);
    // If the detail text could not be made, the expected text would be little more than line
    // breaks and could match an equally empty answer. This stops the test in that case.
    QVERIFY(!summaryOf(BackupId, QStringLiteral("Docs"), PlanFixture::NbfBackup).isEmpty());
    compareOutput(r, expected);
    QCOMPARE(r.status, expected.endsWith(Success) ? 0 : 255);
    // Details are looked up in the full plan list, by id as well as by name. One request is sent
    // even when the name turns out to be unknown.
    QCOMPARE(v2Names(run), QStringList{GetPlanList});
}

void TestZunV2PlanList::detailsOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("neither option") << QStringList{QStringLiteral("--progress")}
                                    << QStringLiteral("Options [ i,id ] or [ n,name ] is mandatory\n");
    // The message shows the id without the blanks that were typed around it.
    QTest::newRow("an id that is no id") << QStringList{QStringLiteral("-i"), QStringLiteral(" 12345 ")}
                                         << QStringLiteral("Invalid format data for ID: 12345\n\n");
    QTest::newRow("both options") << QStringList{QStringLiteral("-i"), BackupId.toString(),
                                                 QStringLiteral("-n"), QStringLiteral("Docs")}
                                  << QStringLiteral("Parameter conflict: [ i,id ] and [ n,name ]\n");
}

void TestZunV2PlanList::detailsOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    CliRun run;
    addThreePlans(run);
    const CliRun::Result r =
        run.zunV2(QStringList{QStringLiteral("plan"), QStringLiteral("details")} + arguments);
    compareOutput(r, expected);
    QCOMPARE(r.status, 2);
    // Wrong options are found before the service is asked, so no request is on record, and the
    // status is 2 rather than the 255 of a failed lookup.
    QCOMPARE(v2Names(run), QStringList());
}

// Runs without a display, as no widgets are needed. The moc output is included below because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestZunV2PlanList)
#include "tst_zunv2_plan_list.moc"
