#include "CliRun.h"
#include "PlanFixture.h"

#include "platform/plan/PlanValues.h"
#include "platform/sql/Database.h"
#include "platform/sql/SessionHistory.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QtTest>

#include <csignal>

// A plan run's worker process killed with SIGKILL: the next command that reads the plans ends the
// run as failed, with one session, whether the run holds a lock (as every run started now does)
// or was stored without one (by an older version), and never while the worker lives.
namespace {

const QString Success = QStringLiteral("\nSuccess.\n");
const QString GetBackupPlanList = QStringLiteral("{3D9D0F5B-B6B4-4E7F-A4A2-7F2AE1718209}");

const QUuid DocsId(QStringLiteral("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}"));

QJsonObject record(const CliRun& run) {
    return run.state()
        .value(QStringLiteral("plans"))
        .toObject()
        .value(PlanFixture::idText(DocsId))
        .toObject();
}

QString runToken(const CliRun& run) {
    return record(run).value(QStringLiteral("Run")).toObject().value(QStringLiteral("Token")).toString();
}

QString lockFile(const CliRun& run, const QString& token) {
    return run.path(QStringLiteral("service/runs/") + QUuid(token).toString(QUuid::WithoutBraces) +
                    QStringLiteral(".lock"));
}

// The worker process of the run, found by its command line; 0 when there is none.
qint64 workerOf(const QString& token) {
    const QList<QByteArray> wanted{"plan-run", PlanFixture::idText(DocsId).toLatin1(), token.toLatin1()};
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!number || !commandLine.open(QIODevice::ReadOnly))
            continue;
        QList<QByteArray> words = commandLine.readAll().split('\0');
        if (words.size() == 5 && words.takeLast().isEmpty() && words.takeFirst().endsWith("/zun-worker") &&
            words == wanted)
            return pid;
    }
    return 0;
}

// A process has ended once it is a zombie or gone: by then the kernel has closed its descriptors.
bool hasEnded(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const int end = text.lastIndexOf(')');
    return end < 0 || end + 2 >= text.size() || text.at(end + 2) == 'Z' || text.at(end + 2) == 'X';
}

// The plan's session rows: {result, error message} each.
QList<QPair<int, QString>> sessions(const CliRun& run) {
    QList<QPair<int, QString>> rows;
    ZUN::SQL::DatabasePool pool(run.path(QStringLiteral("db/zun.db")));
    {
        ZUN::SQL::DatabaseConnection connection(&pool);
        if (!connection.isOpen())
            return rows;
        for (const auto& session : ZUN::SQL::SessionHistory::selectLast(1000, 0, connection)) {
            if (session->palnId() == DocsId)
                rows.append({session->resultCode(), session->errorMessage()});
        }
    }
    return rows;
}

QString docsListed(const QString& status, const QString& lastRun) {
    return QStringLiteral("Backup plan list\n1 : Display name: Docs\n"
                          "\tId: {0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}\n"
                          "\tType: File Backup\n"
                          "\tStatus: ") +
           status + QStringLiteral("\n\tLast run status: ") + lastRun + QStringLiteral("\n");
}

QString listEnd() {
    return QStringLiteral("\n") + Success;
}

} // namespace

class TestZunV2DeadWorker : public QObject {
    Q_OBJECT

private slots:
    void killedWorkerEndsTheRunAsFailed_data();
    void killedWorkerEndsTheRunAsFailed();
};

void TestZunV2DeadWorker::killedWorkerEndsTheRunAsFailed_data() {
    QTest::addColumn<bool>("withLock");
    QTest::newRow("run with its lock") << true;
    QTest::newRow("run stored without a lock") << false;
}

void TestZunV2DeadWorker::killedWorkerEndsTheRunAsFailed() {
    QFETCH(bool, withLock);
    CliRun run;
    // The run lasts far beyond the test: only its worker's death ends it.
    run.setScript(QJsonObject{{"runMs", 3600000}});
    run.addAccount(QStringLiteral("Disk"));
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, false, DocsId);
    const QStringList list{QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b")};
    compareOutput(run.zunV2({QStringLiteral("plan"), QStringLiteral("start"), QStringLiteral("-n"),
                             QStringLiteral("Docs")}),
                  Success);
    const QString token = runToken(run);
    QVERIFY(QFile::exists(lockFile(run, token)));
    qint64 worker = 0;
    QTRY_VERIFY_WITH_TIMEOUT((worker = workerOf(token)) > 0, 20000);
    if (!withLock)
        QVERIFY(QFile::remove(lockFile(run, token)));

    // Alive, the worker keeps its run going whatever reads the plans.
    CliRun::Result listed = run.zunV2(list);
    compareOutput(listed,
                  docsListed(QStringLiteral("Running"), QStringLiteral("Plan never run")) + listEnd());
    QCOMPARE(listed.status, 0);
    QCOMPARE(record(run).value(QStringLiteral("Status")).toInt(), 1);
    QVERIFY(sessions(run).isEmpty());

    QCOMPARE(::kill(pid_t(worker), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(hasEnded(worker), 20000);
    const int before = v2Names(run).size();
    listed = run.zunV2(list);
    const QJsonObject ended = record(run);
    const QString lastRunTime =
        Platform::PlanValues::toDateTime(ended.value(QStringLiteral("LastRunTime")).toString())
            .toString(Qt::TextDate);
    compareOutput(listed, docsListed(QStringLiteral("Stopped"), QStringLiteral("Failed")) +
                              QStringLiteral("\tLast run time: ") + lastRunTime + QStringLiteral("\n") +
                              listEnd());
    QCOMPARE(listed.status, 0);
    // Ending the run is the service's own business: the list sent its one plan request.
    QCOMPARE(v2Names(run).mid(before), QStringList{GetBackupPlanList});
    QCOMPARE(ended.value(QStringLiteral("Status")).toInt(), 2);
    QCOMPARE(ended.value(QStringLiteral("LastRunStatus")).toInt(), 3);
    QCOMPARE(ended.value(QStringLiteral("LastRunMessage")).toString(),
             QStringLiteral("The run's worker process ended before the run did"));
    QVERIFY(!ended.contains(QStringLiteral("Run")));
    const QList<QPair<int, QString>> one{
        {3, QStringLiteral("The run's worker process ended before the run did")}};
    QCOMPARE(sessions(run), one);

    const CliRun::Result stop = run.zunV2(
        {QStringLiteral("plan"), QStringLiteral("stop"), QStringLiteral("-n"), QStringLiteral("Docs")});
    compareOutput(stop, QStringLiteral("Plan already stopped\n"));
    QCOMPARE(stop.status, 255);
    QCOMPARE(sessions(run), one);
    QVERIFY(QDir(run.path(QStringLiteral("service/runs"))).entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(TestZunV2DeadWorker)
#include "tst_zunv2_dead_worker.moc"
