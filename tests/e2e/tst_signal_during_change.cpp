#include "CliRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <csignal>

// SIGINT and SIGTERM against both real programs while the service carries a request out. The
// service answers a scripted delay after its handler ran, and the journal holds the request from
// the moment it is handled: the test waits for the journal line, then sends the signal. A signal
// that comes once a change was handed to the service waits for its outcome: the outcome is printed,
// the status is the outcome's and the change is there. One that comes while only a lookup is under
// way ends the run at once with 130 or 143, and nothing was changed.
namespace {

const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n");
const QString AccountId = QStringLiteral("{5b1e7a90-3c2d-4e8f-9a1b-2c3d4e5f6a7b}");
const QString GetConnection = QStringLiteral("{184E5047-7039-4684-BD6A-137970A5700F}");
const QString GetPlanList = QStringLiteral("{87848DEF-BE2F-4494-8EC6-939687DF9F97}");
const QString EditPlan = QStringLiteral("{F93542D7-FF31-4EF1-A17A-673A04333B7B}");
const QString RemovePlan = QStringLiteral("{358A0EBE-136C-49B8-8C99-436E869F83F6}");
// Long enough that the answer to a change comes well after the signal; a run that holds the signal
// takes this long.
constexpr int ChangeDelayMs = 3000;
// A lookup the signal cuts short never answers within the test.
constexpr int LookupDelayMs = 50000;

// What is in the state folder after the run, as far as these commands change it.
enum class Change { Created, Edited, Removed, None };

QStringList planFiles(const CliRun& run) {
    return QDir(run.path(QStringLiteral("plans"))).entryList(QDir::Files, QDir::Name);
}

// A state folder of one backup plan "Docs" on the file-system account "Local", made by zunV2;
// returns the plan's file name.
QString prepare(CliRun& run) {
    run.setScript(QJsonObject());
    run.addAccount(QStringLiteral("Local"), 1, QJsonObject(), AccountId);
    const CliRun::Result made =
        run.zunV2({"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "/", "-n", "Docs", "-c"});
    // The signal waits for requests of the run under test alone.
    QFile::remove(run.path(QStringLiteral("service/journal.jsonl")));
    return made.status == 0 && planFiles(run).size() == 1 ? planFiles(run).constFirst() : QString();
}

bool stateHolds(const CliRun& run, const QString& docsFile) {
    return run.state().value(QStringLiteral("plans")).toObject().contains(QFileInfo(docsFile).baseName());
}

void verifyChange(const CliRun& run, const QString& docsFile, Change change) {
    const QString docsXml = QString::fromUtf8(run.readFile(QStringLiteral("plans/") + docsFile));
    switch (change) {
    case Change::Created:
        QCOMPARE(planFiles(run).size(), 2);
        QVERIFY(planFiles(run).contains(docsFile));
        break;
    case Change::Edited:
        QCOMPARE(planFiles(run), QStringList{docsFile});
        QVERIFY2(docsXml.contains(QStringLiteral("Held")), qPrintable(docsXml));
        break;
    case Change::Removed:
        QCOMPARE(planFiles(run), QStringList());
        QVERIFY(!stateHolds(run, docsFile));
        break;
    case Change::None:
        QCOMPARE(planFiles(run), QStringList{docsFile});
        QVERIFY(!docsXml.contains(QStringLiteral("Held")));
        QVERIFY(stateHolds(run, docsFile));
        break;
    }
}

struct Row {
    QString program;
    QStringList arguments;
    QString request; // the request the signal comes during
    int delayMs;
    QString output; // after the welcome line
    Change change;
    bool refused = false; // the service refuses the request once the delay is over
};

const QStringList CreateBackup{"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", "/",
                               "-n",   "New",           "-c"};
const QStringList EditBackup{"plan", "edit_backup", "-n", "Docs", "-c", "--subject", "Held"};
const QStringList DeleteDocs{"plan", "delete", "-n", "Docs", "-c"};
const QStringList AddBackupPlan{"addbackupplan", "-n", "New", "-a", "Local", "-f", "/data"};
const QStringList DeletePlan{"deleteplan", "-n", "Docs"};

// One row a signal. A run the signal ended has its status; one that carried a change out, the
// outcome's (success in every row).
void addRows(const QString& what, const Row& row) {
    struct Signal {
        const char* name;
        int number;
        int status;
    };
    for (const Signal& signal : {Signal{"SIGINT", SIGINT, 130}, Signal{"SIGTERM", SIGTERM, 143}}) {
        QTest::newRow(qPrintable(what + QStringLiteral(", ") + QLatin1String(signal.name)))
            << row.program << row.arguments << row.request << row.delayMs << signal.number << row.output
            << int(row.change) << (row.change == Change::None ? signal.status : 0) << row.refused;
    }
}

} // namespace

class TestSignalDuringChange : public QObject {
    Q_OBJECT
private slots:
    void signalDuringChangeIsNotReportedAsNothingDone_data();
    void signalDuringChangeIsNotReportedAsNothingDone();
    void signalDuringLookupEndsTheRunUnchanged_data();
    void signalDuringLookupEndsTheRunUnchanged();
    void signalHeldForARefusedChangeEndsTheRunUnchanged_data();
    void signalHeldForARefusedChangeEndsTheRunUnchanged();

private:
    static void columns();
    static void runRow();
};

void TestSignalDuringChange::columns() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("refused");
}

void TestSignalDuringChange::runRow() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, request);
    QFETCH(int, delayMs);
    QFETCH(int, signalNumber);
    QFETCH(QString, output);
    QFETCH(int, change);
    QFETCH(int, status);
    QFETCH(bool, refused);
    CliRun run;
    const QString docsFile = prepare(run);
    QVERIFY(!docsFile.isEmpty());
    QJsonObject step{{QStringLiteral("delay"), delayMs}};
    if (refused) {
        step.insert(QStringLiteral("status"), 3);
        step.insert(QStringLiteral("message"), QStringLiteral("Disk full"));
    }
    run.script(request, QJsonArray{step});
    const CliRun::Result r = run.signalledAt(program, arguments, request, signalNumber);
    QVERIFY2(run.journalNames().contains(request), r.out.constData());
    QVERIFY2(r.finished, "the run did not end");
    QCOMPARE(r.stdoutText().split('\n'), (Welcome + output).split('\n'));
    QCOMPARE(r.status, status);
    verifyChange(run, docsFile, Change(change));
}

void TestSignalDuringChange::signalDuringChangeIsNotReportedAsNothingDone_data() {
    columns();
    const QString v2Success = QStringLiteral("\n\nSuccess.\n");
    const QString classicSuccess = QStringLiteral("\nSuccess\n\n");
    addRows("zunV2 create_backup",
            {"zunV2", CreateBackup, "CommonPlanEdit", ChangeDelayMs, v2Success, Change::Created});
    addRows("zunV2 edit_backup", {"zunV2", EditBackup, EditPlan, ChangeDelayMs, v2Success, Change::Edited});
    addRows("zunV2 delete", {"zunV2", DeleteDocs, RemovePlan, ChangeDelayMs, v2Success, Change::Removed});
    addRows("zun addbackupplan",
            {"zun", AddBackupPlan, "CommonPlanEdit", ChangeDelayMs, classicSuccess, Change::Created});
    addRows("zun deleteplan",
            {"zun", DeletePlan, "PlanRemove", ChangeDelayMs, "Success\n\n", Change::Removed});
}

// The outcome of the change is printed and gives the status, whatever signal came meanwhile.
void TestSignalDuringChange::signalDuringChangeIsNotReportedAsNothingDone() {
    runRow();
}

void TestSignalDuringChange::signalDuringLookupEndsTheRunUnchanged_data() {
    columns();
    addRows("zunV2 create_backup, account lookup",
            {"zunV2", CreateBackup, GetConnection, LookupDelayMs, "\n", Change::None});
    addRows("zunV2 edit_backup, plan lookup",
            {"zunV2", EditBackup, GetPlanList, LookupDelayMs, "\n", Change::None});
    addRows("zunV2 delete, plan lookup",
            {"zunV2", DeleteDocs, GetPlanList, LookupDelayMs, "\n", Change::None});
    addRows("zun deleteplan, plan lookup",
            {"zun", DeletePlan, "PlanGetList", LookupDelayMs, "\n", Change::None});
}

void TestSignalDuringChange::signalDuringLookupEndsTheRunUnchanged() {
    runRow();
}

// The service refuses the change after the signal came: nothing changed, so the held signal ends
// the run with its status. zun has printed the refusal by then.
void TestSignalDuringChange::signalHeldForARefusedChangeEndsTheRunUnchanged_data() {
    columns();
    addRows("zunV2 create_backup",
            {"zunV2", CreateBackup, "CommonPlanEdit", ChangeDelayMs, "\n", Change::None, true});
    addRows("zunV2 delete", {"zunV2", DeleteDocs, RemovePlan, ChangeDelayMs, "\n", Change::None, true});
    addRows("zun deleteplan",
            {"zun", DeletePlan, "PlanRemove", ChangeDelayMs, "Disk full\n", Change::None, true});
}

void TestSignalDuringChange::signalHeldForARefusedChangeEndsTheRunUnchanged() {
    runRow();
}

QTEST_GUILESS_MAIN(TestSignalDuringChange)
#include "tst_signal_during_change.moc"
