#include "CliRun.h"
#include "PlanFixture.h"
#include "SizeLimit.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// The product database (db/zun.db) is part of the plan changes that write to it: a plan's name row
// goes with every create and edit, and a session with every stop. A database that refuses the
// write refuses the change, in both programs, and nothing else of it is made.
namespace {

const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n\n");
const QString ClassicWelcome = QStringLiteral("Zun Backup Command Line Interface started\n");
const QUuid DocsId(QStringLiteral("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}"));

// The rows of a table of the product database, each as its columns joined by "|".
QStringList rows(const CliRun& run, const QString& select) {
    QStringList found;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        database.setDatabaseName(run.path(QStringLiteral("db/zun.db")));
        if (database.open()) {
            QSqlQuery query(select, database);
            while (query.next()) {
                QStringList columns;
                for (int i = 0; i < query.record().count(); ++i)
                    columns.append(query.value(i).toString());
                found.append(columns.join(QLatin1Char('|')));
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    return found;
}

QStringList nameRows(const CliRun& run) {
    return rows(run, QStringLiteral("select name, type from plan_name order by name"));
}

// A folder in the way of the journal makes every write transaction of the database fail.
QString journal(const CliRun& run) {
    return run.path(QStringLiteral("db/zun.db-journal"));
}

// The account "Disk" and the plan "Docs" of it, made by zunV2, so that the database names it.
QString prepare(CliRun& run) {
    run.addAccount(QStringLiteral("Disk"));
    const QString data = run.path(QStringLiteral("data"));
    QDir().mkpath(data);
    run.writeFile(QStringLiteral("data/a.txt"), QByteArray("a"));
    const CliRun::Result made = run.zunV2(
        QStringList{QStringLiteral("plan"), QStringLiteral("create_backup"), QStringLiteral("-a"),
                    QStringLiteral("Disk"), QStringLiteral("-f"), QStringLiteral("nbf"), QStringLiteral("-s"),
                    data, QStringLiteral("-n"), QStringLiteral("Docs"), QStringLiteral("-c")});
    return made.status == 0 ? data : QString();
}

} // namespace

class TestDatabaseRefusals : public QObject {
    Q_OBJECT

private slots:
    void changeTheDatabaseRefusesChangesNothing_data();
    void changeTheDatabaseRefusesChangesNothing();
    void stopWhoseSessionCannotBeRecordedLeavesTheRunRunning();
};

void TestDatabaseRefusals::changeTheDatabaseRefusesChangesNothing_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("status");

    const QString notStored =
        QStringLiteral("The plan cannot be stored: disk I/O error Unable to fetch row\n");
    QTest::newRow("zunV2 plan create_backup")
        << "zunV2"
        << QStringList{"plan", "create_backup", "-a", "Disk", "-f", "nbf", "-s", "@data", "-n", "New", "-c"}
        << Welcome + notStored << 255;
    QTest::newRow("zunV2 plan edit_backup")
        << "zunV2" << QStringList{"plan", "edit_backup", "-n", "Docs", "-c", "--subject", "Renamed"}
        << Welcome + notStored << 255;
    QTest::newRow("zun addbackupplan")
        << "zun" << QStringList{"addbackupplan", "-n", "New", "-a", "Disk", "-f", "@data"}
        << ClassicWelcome + notStored + "\n"
        << 1;
    QTest::newRow("zun editbackupplan")
        << "zun" << QStringList{"editbackupplan", "-n", "Docs", "-nn", "Renamed"}
        << ClassicWelcome + notStored + "\n"
        << 1;
}

// Every row of the database stays as it was, and so does every plan file, the state and the list.
void TestDatabaseRefusals::changeTheDatabaseRefusesChangesNothing() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(int, status);

    CliRun run;
    const QString data = prepare(run);
    QVERIFY(!data.isEmpty());
    arguments.replaceInStrings(QStringLiteral("@data"), data);
    const QMap<QString, QByteArray> before = planState(run);
    const QStringList names = nameRows(run);
    QCOMPARE(names, QStringList{QStringLiteral("Docs|1")});
    const QByteArray listed = run.zunV2({QStringLiteral("plan"), QStringLiteral("list")}).out;
    QVERIFY(QDir().mkpath(journal(run) + QStringLiteral("/in-the-way")));

    const CliRun::Result r = program == QLatin1String("zun") ? run.zun(arguments) : run.zunV2(arguments);
    QVERIFY(QDir(journal(run)).removeRecursively());
    QVERIFY2(r.finished, "the run did not end");
    QCOMPARE(r.stdoutText().split(QLatin1Char('\n')), output.split(QLatin1Char('\n')));
    QCOMPARE(r.status, status);
    QCOMPARE(planState(run), before);
    QCOMPARE(nameRows(run), names);
    QCOMPARE(run.zunV2({QStringLiteral("plan"), QStringLiteral("list")}).out, listed);
}

// A stop whose session the database does not take is refused: the run goes on, and nothing of the
// state or the database changes; the stop that follows ends it.
void TestDatabaseRefusals::stopWhoseSessionCannotBeRecordedLeavesTheRunRunning() {
    CliRun run;
    run.addAccount(QStringLiteral("Disk"));
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, true, DocsId);
    QVERIFY(QDir().mkpath(run.path(QStringLiteral("db"))));
    const QMap<QString, QByteArray> before = planState(run);
    QVERIFY(QDir().mkpath(journal(run) + QStringLiteral("/in-the-way")));
    const QStringList stop{QStringLiteral("plan"), QStringLiteral("stop"), QStringLiteral("--id"),
                           DocsId.toString()};

    const CliRun::Result refused = run.zunV2(stop);
    QVERIFY(QDir(journal(run)).removeRecursively());
    compareOutput(refused, QStringLiteral("The plan cannot be stopped: The run's session cannot be recorded "
                                          "in the product database %1: unable to open database file "
                                          "Unable to fetch row\n")
                               .arg(run.path(QStringLiteral("db/zun.db"))));
    QCOMPARE(refused.status, 255);
    QCOMPARE(planState(run), before);
    QCOMPARE(rows(run, QStringLiteral("select plan_id from session_history")), QStringList());

    const CliRun::Result stopped = run.zunV2(stop);
    QCOMPARE(stopped.status, 0);
    QCOMPARE(rows(run, QStringLiteral("select result from session_history")),
             QStringList{QStringLiteral("4")});
}

QTEST_GUILESS_MAIN(TestDatabaseRefusals)
#include "tst_database_refusals.moc"
