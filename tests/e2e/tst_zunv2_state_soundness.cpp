/*
 * Builds a working set of plans, accounts or databases in a CliRun, damages one piece of it, and
 * runs the programs on what is left. The tests check standard output, standard error and the exit
 * status, and several of them also check that the damaged file is unchanged afterwards. Damage to
 * the whole state or to a database fails the command, while one damaged plan or account file is
 * reported and left out. Steps that edit the state must come after the fixture calls that write
 * it, and those that cut a database after the command that creates it.
 */
#include "CliRun.h"
#include "PlanFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

// The stand-in service's state files as a crash, a full disk or a hand edit leave them: a state
// file or a plan file that cannot be read, and numbers past every integer. The programs say what
// they cannot read and never answer as if there were nothing.
namespace {

const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n\n");
// Ends the expected output of commands that succeed. The tests of damaged state also check that no
// success is claimed.
const QString Success = QStringLiteral("\nSuccess.\n");

// BrokenId belongs to the plan whose file is damaged or was never added; the other two belong to
// plans that must stay readable.
const QUuid DocsId(QStringLiteral("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}"));
const QUuid PhotosId(QStringLiteral("{1b2c3d4e-5f6a-4b7c-8d9e-0f1a2b3c4d5e}"));
const QUuid BrokenId(QStringLiteral("{2c3d4e5f-6a7b-4c8d-9e0f-1a2b3c4d5e6f}"));

// Gives one entry of the short list with its blank line, for a plan that never ran. The tab alone
// as indent fits numbers below 10.
QString shortText(int number, const QString& name, const QUuid& id, const QString& status = "Stopped") {
    return QStringLiteral("%1 : Display name: %2\n\tId: %3\n\tType: File Backup\n\tStatus: %4\n"
                          "\tLast run status: Plan never run\n\n")
        .arg(number)
        .arg(name, id.toString(), status);
}

// Sets one field of a stored plan record, where the path is either a key such as LastDuration or
// two keys such as Run/FinishAt. The plan should already be in the state; for an unknown id this
// would create a record holding just that field.
void setRecordField(CliRun& run, const QUuid& id, const QString& path, const QJsonValue& value) {
    QJsonObject state = run.state();
    QJsonObject plans = state.value(QStringLiteral("plans")).toObject();
    QJsonObject record = plans.value(PlanFixture::idText(id)).toObject();
    const QStringList keys = path.split(QLatin1Char('/'));
    // Two parts mean a field of an inner object, which is created if it is missing. Any other path
    // is used whole as one key.
    if (keys.size() == 2) {
        QJsonObject inner = record.value(keys.first()).toObject();
        inner.insert(keys.last(), value);
        record.insert(keys.first(), inner);
    } else {
        record.insert(path, value);
    }
    // QJsonObject values are copies, so a change reaches the file only if it is put back level by
    // level: inner object, record, plans, state.
    plans.insert(PlanFixture::idText(id), record);
    state.insert(QStringLiteral("plans"), plans);
    run.writeJson(QStringLiteral("service/state.json"), state);
}

// Reads the state file anew on every call, so it shows what the last command or worker wrote. A
// plan that is not there gives an empty object, for which contains is false.
QJsonObject record(const CliRun& run, const QUuid& id) {
    return run.state().value(QStringLiteral("plans")).toObject().value(PlanFixture::idText(id)).toObject();
}

// The session rows of the product database; none when it was never made.
int sessionRows(const CliRun& run) {
    const QString path = run.path(QStringLiteral("db/zun.db"));
    // Checked first because opening a missing SQLite file would create it, and the test would then
    // leave a database that the program never made.
    if (!QFile::exists(path))
        return 0;
    // The result stays -1 if the database does not open, so it cannot be mistaken for 0 rows.
    int rows = -1;
    {
        // The inner block ends the life of the query and the connection object before
        // removeDatabase is called. Qt warns about a connection still in use otherwise. The name
        // is the same on every call, so the connection has to be gone before the next one.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        database.setDatabaseName(path);
        if (database.open()) {
            QSqlQuery query(QStringLiteral("select count(*) from session_history"), database);
            // A database that opens but lacks the table also counts as 0, since the query then has
            // no row.
            rows = query.next() ? query.value(0).toInt() : 0;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    return rows;
}

// Kept as text because the ids go into JSON values and command arguments as they stand.
const QString DiskId = QStringLiteral("{3d4e5f6a-7b8c-4d9e-8f0a-1b2c3d4e5f60}");
const QString SetId = QStringLiteral("{4e5f6a7b-8c9d-4e0f-9a1b-2c3d4e5f6a70}");
const QString GenerationId = QStringLiteral("{5f6a7b8c-9d0e-4f1a-8b2c-3d4e5f6a7b80}");

// The account "Disk" holds one backup set with one restore point of a folder and a file, in the
// older form of the state file that the service moves into its tables when it first opens them.
void addRepository(CliRun& run) {
    // The account gets a fixed id, as the state below files the backup set under that same id.
    run.addAccount(QStringLiteral("Disk"), 1, QJsonObject(), DiskId);
    // Makes one entry of the restore point's file list from a path and its type name.
    const auto entry = [](const char* path, const char* type) {
        return QJsonObject{{QStringLiteral("Path"), QString::fromLatin1(path)},
                           {QStringLiteral("TypeName"), QString::fromLatin1(type)}};
    };
    const QString start = QStringLiteral("2023-03-05T13:07:12.000Z");
    // The file /data/a.txt in this point is the one that the create_restore row asks for, and
    // /data is the folder that the zun list row opens.
    const QJsonObject point{
        {QStringLiteral("StartDate"), start},
        {QStringLiteral("GenerationId"), GenerationId},
        {QStringLiteral("BackupType"), 0},
        {QStringLiteral("Files"), QJsonArray{entry("/data", "Folder"), entry("/data/a.txt", "File")}}};
    // The generation has a single restore point, so its first and last dates are the same.
    const QJsonObject generation{{QStringLiteral("ID"), GenerationId},
                                 {QStringLiteral("FirstRestorePoint"), start},
                                 {QStringLiteral("LastRestorePoint"), start},
                                 {QStringLiteral("DeepSync"), 1},
                                 {QStringLiteral("restorePoints"), QJsonArray{point}}};
    // The commands in damagedRepositoryFailsEveryReader find the set by the display name Docs set
    // and the generation by its id.
    const QJsonObject bunch{{QStringLiteral("ID"), SetId},
                            {QStringLiteral("DisplayName"), QStringLiteral("Docs set")},
                            {QStringLiteral("generations"), QJsonArray{generation}}};
    // Writes the whole state, so plans added earlier would be lost. The key is the account id in
    // braces and upper case, while DiskId itself is in lower case.
    run.writeJson(QStringLiteral("service/state.json"),
                  QJsonObject{{QStringLiteral("repositories"),
                               QJsonObject{{QUuid(DiskId).toString(QUuid::WithBraces).toUpper(),
                                            QJsonObject{{QStringLiteral("bunches"), QJsonArray{bunch}}}}}}});
}

// The worker records the end; the test waits for that record, not for a time.
bool waitForTheRunsEnd(const CliRun& run, const QUuid& id) {
    // Polls the state every 20 ms for at most 60 seconds. False means that the end was not seen,
    // which the caller must check before it reads the result.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        // Both conditions are needed: a record without Run may belong to a plan that has not
        // started, and a result may be there while Run still is.
        const QJsonObject plan = record(run, id);
        if (plan.contains(QStringLiteral("LastRunStatus")) && !plan.contains(QStringLiteral("Run")))
            return true;
        QTest::qWait(20);
    }
    return false;
}

} // namespace

// The slots are independent of one another, as they make a new CliRun for each row. Damage done in
// one row cannot show up in another.
class TestZunV2StateSoundness : public QObject {
    Q_OBJECT

private slots:
    void unreadableStateFails_data();
    void unreadableStateFails();
    void accountListOfUnreadableStateIsTheFailureAlone();
    void unreadablePlanFileIsNamed_data();
    void unreadablePlanFileIsNamed();
    void planAskedForByIdIsNamedOnlyWhenDamaged_data();
    void planAskedForByIdIsNamedOnlyWhenDamaged();
    void figuresPastRangeReadAsMissing();
    void runDueFarAheadKeepsRunning_data();
    void runDueFarAheadKeepsRunning();
    void runEndThatCannotBeStoredRecordsNothing();
    void scriptedDelayOutOfRangeIsRefused_data();
    void scriptedDelayOutOfRangeIsRefused();
    void noLockWhereNothingNeedsIt_data();
    void noLockWhereNothingNeedsIt();
    void damagedRepositoryFailsEveryReader_data();
    void damagedRepositoryFailsEveryReader();
    void runWhoseSessionCannotBeRecordedFails_data();
    void runWhoseSessionCannotBeRecordedFails();
    void accountFileOfWrongTypesIsNamed_data();
    void accountFileOfWrongTypesIsNamed();
};

// Crosses four kinds of damage with four plan commands, which gives 16 rows named like "truncated,
// list".
void TestZunV2StateSoundness::unreadableStateFails_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("arguments");

    // The second word of a command is used in the row's name, so it has to differ between the
    // entries.
    const QStringList commands[] = {
        {QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b")},
        {QStringLiteral("plan"), QStringLiteral("details"), QStringLiteral("-n"), QStringLiteral("Docs")},
        {QStringLiteral("plan"), QStringLiteral("start"), QStringLiteral("-n"), QStringLiteral("Docs")},
        {QStringLiteral("plan"), QStringLiteral("stop"), QStringLiteral("--id"), DocsId.toString()},
    };
    // With folder set the content is not used, and an empty reason means that the wording after
    // the file name is not checked.
    struct Damage {
        const char* name;
        QByteArray content;
        bool folder;
        QString reason;
    };
    // The cut text is 17 bytes long and the parser reports offset 18 for it, so another text needs
    // another number. The array is valid JSON and fails only because the state must be an object.
    const Damage damages[] = {
        {"truncated", QByteArray("{\"plans\": {\"{0a1b"), false,
         QStringLiteral("unterminated string at offset 18")},
        {"empty", QByteArray(), false, QStringLiteral("illegal value at offset 0")},
        {"a JSON array", QByteArray("[{\"plans\": {}}]"), false, QStringLiteral("not a JSON object")},
        {"a folder in its place", QByteArray(), true, QString()},
    };
    for (const Damage& damage : damages) {
        for (const QStringList& command : commands)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(damage.name, command.at(1))))
                << damage.content << damage.folder << damage.reason << command;
    }
}

// A state that cannot be read ends every plan command with the file's name and the failure
// status, and the file is left as it was.
void TestZunV2StateSoundness::unreadableStateFails() {
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    QFETCH(QString, reason);
    QFETCH(QStringList, arguments);

    CliRun run;
    // Docs is really stored before the damage. An answer of no plans or an unknown name would
    // therefore be wrong, not just unhelpful.
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, false, DocsId);
    const QString statePath = run.path(QStringLiteral("service/state.json"));
    if (folder) {
        // The file has to go first, since a folder cannot be made under a name that is taken.
        QVERIFY(QFile::remove(statePath));
        QVERIFY(QDir().mkpath(statePath));
    } else {
        run.writeFile(QStringLiteral("service/state.json"), content);
    }
    const CliRun::Result r = run.zunV2(arguments);
    QVERIFY2(r.finished, "the run did not end");
    QCOMPARE(r.status, 255);
    const QString out = r.stdoutText();
    // Compared by its beginning, because the folder row fixes no reason text.
    QVERIFY2(out.startsWith(Welcome + QStringLiteral("Cannot read %1: ").arg(statePath)), qPrintable(out));
    if (!reason.isEmpty())
        QVERIFY2(out.contains(reason), qPrintable(out));
    QVERIFY2(!out.contains(QStringLiteral("Success.")), qPrintable(out));
    // The failure is reported twice: with a capital letter on standard output for the user, and in
    // lower case on standard error.
    QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("cannot read %1").arg(statePath)),
             r.err.constData());
    // The command must not repair or replace what it could not read. A folder is still a folder,
    // and a file still has the same bytes.
    QCOMPARE(QFileInfo(statePath).isDir(), folder);
    if (!folder)
        QCOMPARE(run.readFile(QStringLiteral("service/state.json")), content);
}

// The accounts are there, only the state cannot be read: the list says why it did not come and
// claims nothing of the accounts.
void TestZunV2StateSoundness::accountListOfUnreadableStateIsTheFailureAlone() {
    CliRun run;
    run.addAccount(QStringLiteral("Disk"), 1, QJsonObject(), DiskId);
    run.writeFile(QStringLiteral("service/state.json"), QByteArray("{\"plans\": {\"{0a1b"));
    const CliRun::Result r = run.zunV2({QStringLiteral("account"), QStringLiteral("list")});
    // The whole output is compared, so an Accounts list heading or a remark that there are no
    // accounts would fail the test. The offset belongs to the same cut text as in
    // unreadableStateFails_data.
    compareOutput(r, QStringLiteral("Cannot read %1: unterminated string at offset 18\n")
                         .arg(run.path(QStringLiteral("service/state.json"))));
    QCOMPARE(r.status, 255);
}

void TestZunV2StateSoundness::unreadablePlanFileIsNamed_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("reason");

    // Three kinds of content share this reason: cut XML, no content, and the valid XML of a
    // different plan.
    const QString notThePlan = QStringLiteral("not the plan its file names");
    QTest::newRow("cut short") << QByteArray("<Plan><Name>half") << false << notThePlan;
    QTest::newRow("empty") << QByteArray() << false << notThePlan;
    // This XML is complete and readable, but it carries the id of Photos in a file named after
    // BrokenId. It shows that the id inside is compared with the file name.
    QTest::newRow("another plan's XML")
        << PlanFixture::xmlFor(PhotosId, QStringLiteral("Copy"), PlanFixture::NbfBackup).toUtf8() << false
        << notThePlan;
    QTest::newRow("a folder in its place")
        << QByteArray() << true << QStringLiteral("the file cannot be opened");
}

// The other plans still list; the one that cannot be read is named on the console.
void TestZunV2StateSoundness::unreadablePlanFileIsNamed() {
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    QFETCH(QString, reason);

    CliRun run;
    PlanFixture plans(run);
    // The broken plan is added between the two good ones. Photos must then be number 2, which
    // shows that the plan left out uses up no number.
    plans.add(QStringLiteral("Docs"), PlanFixture::NbfBackup, false, DocsId);
    plans.add(QStringLiteral("Broken"), PlanFixture::NbfBackup, false, BrokenId);
    plans.add(QStringLiteral("Photos"), PlanFixture::NbfBackup, false, PhotosId);
    // A plan's XML lies in a file of its own, named after its id, apart from the state file. That
    // is why one plan can be damaged while the others still list.
    const QString planPath = run.path(QStringLiteral("plans/%1.zun").arg(PlanFixture::idText(BrokenId)));
    if (folder) {
        QVERIFY(QFile::remove(planPath));
        QVERIFY(QDir().mkpath(planPath));
    } else {
        run.writeFile(QStringLiteral("plans/%1.zun").arg(PlanFixture::idText(BrokenId)), content);
    }

    const CliRun::Result r =
        run.zunV2({QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b")});
    compareOutput(r, QStringLiteral("Backup plan list\n") + shortText(1, QStringLiteral("Docs"), DocsId) +
                         shortText(2, QStringLiteral("Photos"), PhotosId) + Success);
    // One plan that cannot be read does not fail the list: the command ends with success and the
    // warning goes to standard error alone.
    QCOMPARE(r.status, 0);
    // Compared in full, so the warning must come exactly once, and nothing about Docs or Photos
    // may be added.
    QCOMPARE(QString::fromUtf8(r.err), QStringLiteral("zunV2: cannot read %1: %2\n").arg(planPath, reason));
}

void TestZunV2StateSoundness::planAskedForByIdIsNamedOnlyWhenDamaged_data() {
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<QString>("reason");
    // The reason is empty where no warning is expected.
    QTest::newRow("no file of that id") << false << QString();
    QTest::newRow("a file cut short") << true << QStringLiteral("not the plan its file names");
}

// An id no plan has is unknown; only a plan file that is there and cannot be read is named.
void TestZunV2StateSoundness::planAskedForByIdIsNamedOnlyWhenDamaged() {
    QFETCH(bool, fileThere);
    QFETCH(QString, reason);

    CliRun run;
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, false, DocsId);
    // No plan is added under BrokenId in either row, so the state has no record of it. The rows
    // differ just in whether a file of that name exists.
    const QString planFile = QStringLiteral("plans/%1.zun").arg(PlanFixture::idText(BrokenId));
    if (fileThere)
        run.writeFile(planFile, QByteArray("<Plan><Name>half"));

    const CliRun::Result r = run.zunV2(
        {QStringLiteral("plan"), QStringLiteral("details"), QStringLiteral("-i"), BrokenId.toString()});
    // Standard output and status are the same in both rows: the user is told that the id is
    // unknown, and the damaged file shows up on standard error only.
    compareOutput(r, QStringLiteral("Unknown plan ID: %1\n\n").arg(BrokenId.toString()));
    QCOMPARE(r.status, 255);
    QCOMPARE(QString::fromUtf8(r.err),
             reason.isEmpty()
                 ? QString()
                 : QStringLiteral("zunV2: cannot read %1: %2\n").arg(run.path(planFile), reason));
}

// Figures past every integer read as missing: nothing prints the lowest 64-bit value.
void TestZunV2StateSoundness::figuresPastRangeReadAsMissing() {
    CliRun run;
    PlanFixture::Plan plan;
    plan.name = QStringLiteral("Docs");
    plan.id = DocsId;
    // The plan needs a last result, because the figures are printed just for a plan that has run.
    plan.lastResult = 1;
    plan.lastRunTime = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    plan.lastFileCount = 12;
    PlanFixture(run).add(plan);
    // These go straight into the state file, past the fixture. The three values are too large, too
    // small, and 2 to the power of 63, which is one more than the largest signed 64-bit number,
    // 9223372036854775807.
    setRecordField(run, DocsId, QStringLiteral("LastDuration"), 1e300);
    setRecordField(run, DocsId, QStringLiteral("LastFileSize"), -1e300);
    setRecordField(run, DocsId, QStringLiteral("LastFailedCount"), 9223372036854775808.0);

    const CliRun::Result r =
        run.zunV2({QStringLiteral("plan"), QStringLiteral("details"), QStringLiteral("-n"),
                   QStringLiteral("Docs"), QStringLiteral("--progress")});
    QVERIFY2(r.finished, "the run did not end");
    QCOMPARE(r.status, 0);
    const QString out = r.stdoutText();
    QVERIFY2(out.contains(QStringLiteral("Last duration: 0\n")), qPrintable(out));
    // This figure was left in range and must keep its value, which shows that one bad figure does
    // not wipe out the rest of the record.
    QVERIFY2(out.contains(QStringLiteral("Last file count: 12\n")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("Last file size: 0\n")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("Last failed count: 0\n")), qPrintable(out));
    // Converting a double that is out of range to an integer is undefined in C++ and on common
    // processors often gives exactly this number. Its absence shows that the range is checked
    // before the conversion.
    QVERIFY2(!out.contains(QStringLiteral("-9223372036854775808")), qPrintable(out));
}

// Both columns are milliseconds since 1970. 1.7e12 is a moment in November 2023, so those runs
// have started long ago, with ends that lie ever further away.
void TestZunV2StateSoundness::runDueFarAheadKeepsRunning_data() {
    QTest::addColumn<QJsonValue>("finishAt");
    QTest::addColumn<QJsonValue>("started");

    QTest::newRow("in the year 3000") << QJsonValue(32503680000000.0) << QJsonValue(1.7e12);
    QTest::newRow("past the last time") << QJsonValue(9e15) << QJsonValue(1.7e12);
    QTest::newRow("1e300") << QJsonValue(1e300) << QJsonValue(1.7e12);
    // With both ends out of range, a plain subtraction would give a length of 2e300, which fits no
    // integer.
    QTest::newRow("1e300, started -1e300") << QJsonValue(1e300) << QJsonValue(-1e300);
}

// A run whose end lies beyond any clock, or cannot be read, keeps running until it is stopped, and
// the stop records one ordinary interrupted run.
void TestZunV2StateSoundness::runDueFarAheadKeepsRunning() {
    QFETCH(QJsonValue, finishAt);
    QFETCH(QJsonValue, started);

    CliRun run;
    run.addAccount(QStringLiteral("Disk"));
    // Added as running, so the record already has a Run object, and the next two lines replace its
    // times.
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, true, DocsId);
    setRecordField(run, DocsId, QStringLiteral("Run/FinishAt"), finishAt);
    setRecordField(run, DocsId, QStringLiteral("Run/Started"), started);

    // The list comes before the stop to show that a mere look at the state does not end the run,
    // even if its end time cannot be read as a time.
    const CliRun::Result list =
        run.zunV2({QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b")});
    compareOutput(list, QStringLiteral("Backup plan list\n") +
                            shortText(1, QStringLiteral("Docs"), DocsId, QStringLiteral("Running")) +
                            Success);

    const CliRun::Result stop = run.zunV2(
        {QStringLiteral("plan"), QStringLiteral("stop"), QStringLiteral("--id"), DocsId.toString()});
    QCOMPARE(stop.status, 0);
    const QJsonObject ended = record(run, DocsId);
    // The stop removes Run and leaves a result in its place, here 4 for an interrupted run.
    QVERIFY(!ended.contains(QStringLiteral("Run")));
    QCOMPARE(ended.value(QStringLiteral("LastRunStatus")).toInt(), 4);
    // The length is compared with a bound and not with a number, since it depends on the clock. A
    // start of -1e300 must not make it negative or drop it: a missing value would read as 0, but a
    // wrapped one would fail.
    QVERIFY(ended.value(QStringLiteral("LastDuration")).toDouble() >= 0);
    // One row shows that the run was recorded, and not a second time by a worker.
    QCOMPARE(sessionRows(run), 1);
}

// A run end whose state cannot be written leaves the run running and records no session: the
// worker under a file size limit smaller than the state reads it, writes its log and the
// databases, and fails to replace the state. The worker that ends the run later records it once.
void TestZunV2StateSoundness::runEndThatCannotBeStoredRecordsNothing() {
    CliRun run;
    run.addAccount(QStringLiteral("Disk"));
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, true, DocsId);
    // The run's moment is past: its worker ends it at once.
    setRecordField(run, DocsId, QStringLiteral("Run/Started"), 1.7e12);
    // The end is 5000 ms after a start in 2023, so it is past whenever the test runs.
    setRecordField(run, DocsId, QStringLiteral("Run/FinishAt"), 1.7e12 + 5000);
    // The worker is called with the plan id and the token of the run it is to end, so the token is
    // read from the stored Run object.
    const QString token =
        record(run, DocsId).value(QStringLiteral("Run")).toObject().value(QStringLiteral("Token")).toString();
    QJsonObject state = run.state();
    // Adds 1048576 characters, so that the state alone is larger than the limit set below, while
    // the log and the databases stay under it.
    state.insert(QStringLiteral("padding"), QString(1 << 20, QLatin1Char('x')));
    run.writeJson(QStringLiteral("service/state.json"), state);
    // The program comes first and its arguments after it, so that the list can be passed through
    // bash here and taken apart with first and mid for the later runs.
    const QStringList work{programPath(QStringLiteral("zun-worker")), QStringLiteral("plan-run"),
                           PlanFixture::idText(DocsId), token};

    // In bash the limit counts blocks of 1024 bytes, so 512 means 524288 bytes, half of the
    // padding. XFSZ is ignored, and exec keeps it so: a write past the limit then returns an error
    // instead of killing the worker. The first word of work becomes $0 and the others $@, so exec
    // starts the worker with its arguments unchanged.
    const CliRun::Result limited = run.run(
        QStringLiteral("/bin/bash"),
        QStringList{QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 512; exec \"$0\" \"$@\"")} +
            work,
        QByteArray(), 30000);
    QVERIFY2(limited.finished, "the worker did not end");
    QCOMPARE(limited.status, 1);
    // Session and state must agree. If the session stayed although the state still says Run, the
    // next worker would record the same run a second time.
    QCOMPARE(sessionRows(run), 0);
    QVERIFY(record(run, DocsId).contains(QStringLiteral("Run")));
    // The state is still readable after the failed write, so the old file was not cut short by the
    // attempt.
    const CliRun::Result list =
        run.zunV2({QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b")});
    compareOutput(list, QStringLiteral("Backup plan list\n") +
                            shortText(1, QStringLiteral("Docs"), DocsId, QStringLiteral("Running")) +
                            Success);

    // The same command without the limit. The token is still valid because the run was left as it
    // was.
    const CliRun::Result ended = run.run(work.first(), work.mid(1), QByteArray(), 30000);
    QVERIFY2(ended.finished, "the worker did not end");
    QCOMPARE(ended.status, 0);
    QVERIFY(!record(run, DocsId).contains(QStringLiteral("Run")));
    QCOMPARE(sessionRows(run), 1);
    // The run has ended: another worker for it finds nothing to do and records nothing.
    QCOMPARE(run.run(work.first(), work.mid(1), QByteArray(), 30000).status, 1);
    // Still one row after a third worker: with Run gone from the state, the token no longer leads
    // to a run.
    QCOMPARE(sessionRows(run), 1);
}

void TestZunV2StateSoundness::scriptedDelayOutOfRangeIsRefused_data() {
    QTest::addColumn<QJsonValue>("delay");
    QTest::addColumn<bool>("refused");

    QTest::newRow("negative") << QJsonValue(-5) << true;
    // One more than the largest delay allowed, so this row fixes the upper border at 60000.
    QTest::newRow("past the command's time-out") << QJsonValue(60001) << true;
    QTest::newRow("1e12") << QJsonValue(1e12) << true;
    // Text must be refused too, and not be read as a delay of 0.
    QTest::newRow("text") << QJsonValue(QStringLiteral("soon")) << true;
    // 0 is the lower border and is accepted, so the list comes back as usual.
    QTest::newRow("none") << QJsonValue(0) << false;
}

// A delay the command could never wait for fails the request with a message, instead of leaving
// the run without an answer.
void TestZunV2StateSoundness::scriptedDelayOutOfRangeIsRefused() {
    QFETCH(QJsonValue, delay);
    QFETCH(bool, refused);

    CliRun run;
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, false, DocsId);
    const QString getBackupPlanList = QStringLiteral("{3D9D0F5B-B6B4-4E7F-A4A2-7F2AE1718209}");
    // The step holds nothing but the delay, so with a delay that is accepted the request goes on
    // to its normal answer.
    run.script(getBackupPlanList, QJsonArray{QJsonObject{{QStringLiteral("delay"), delay}}});
    const CliRun::Result r = run.zunV2({QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b")},
                                       QByteArray(), 20000);
    if (!refused) {
        compareOutput(r, QStringLiteral("Backup plan list\n") + shortText(1, QStringLiteral("Docs"), DocsId) +
                             Success);
        QCOMPARE(r.status, 0);
        return;
    }
    // The user sees the general error, and the cause, with the name of the request, is given on
    // standard error.
    compareOutput(r, QStringLiteral("Internal error\n"));
    QCOMPARE(r.status, 255);
    QCOMPARE(QString::fromUtf8(r.err),
             QStringLiteral("The fault script's delay for %1 is refused: a delay is a number of milliseconds "
                            "from 0 to 60000\n")
                 .arg(getBackupPlanList));
}

// The three rows cover neither reason for a lock, then one reason at a time, so that a lock can be
// traced to its own cause.
void TestZunV2StateSoundness::noLockWhereNothingNeedsIt_data() {
    QTest::addColumn<bool>("journal");
    QTest::addColumn<bool>("stepForTheList");

    QTest::newRow("journal off, no step for the list") << false << false;
    QTest::newRow("journal on") << true << false;
    QTest::newRow("a step for the list") << false << true;
}

// The journal is locked only when it is on, and the fault script only when a step is queued for
// the request at hand: a list with neither leaves no lock file behind.
void TestZunV2StateSoundness::noLockWhereNothingNeedsIt() {
    QFETCH(bool, journal);
    QFETCH(bool, stepForTheList);

    CliRun run;
    PlanFixture(run).add(QStringLiteral("Docs"), PlanFixture::NbfBackup, false, DocsId);
    // The journal switch is written first and the step is added to the script after it.
    run.setScript(QJsonObject{{QStringLiteral("journal"), journal}});
    const QString getBackupPlanList = QStringLiteral("{3D9D0F5B-B6B4-4E7F-A4A2-7F2AE1718209}");
    // A step is queued in every row, but under an id that the list does not use when no step is
    // meant for it. This shows that the script is locked because of a matching step, and not
    // because it has steps at all.
    run.script(stepForTheList ? getBackupPlanList : QStringLiteral("{00000000-0000-4000-8000-000000000001}"),
               QJsonArray{QJsonObject{{QStringLiteral("delay"), 0}}});
    const CliRun::Result r =
        run.zunV2({QStringLiteral("plan"), QStringLiteral("list"), QStringLiteral("-b")});
    compareOutput(r, QStringLiteral("Backup plan list\n") + shortText(1, QStringLiteral("Docs"), DocsId) +
                         Success);
    QCOMPARE(r.status, 0);
    // A lock file stays behind after the run, so its presence tells afterwards whether the lock
    // was taken.
    QCOMPARE(QFile::exists(run.path(QStringLiteral("service/journal.jsonl.lock"))), journal);
    QCOMPARE(QFile::exists(run.path(QStringLiteral("service/journal.jsonl"))), journal);
    // Without a matching step the script is read but not changed, and its lock file must be absent
    // even when the journal is on.
    QCOMPARE(QFile::exists(run.path(QStringLiteral("service/script.json.lock"))), stepForTheList);
}

void TestZunV2StateSoundness::damagedRepositoryFailsEveryReader_data() {
    QTest::addColumn<bool>("truncated");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("status");

    // The expected output is before, then the message naming the database, then after. This lets
    // one test body serve commands that frame the message in different ways.
    struct Command {
        const char* name;
        const char* program;
        QStringList arguments;
        QString before;
        QString after;
        int status;
    };
    const QString storage = QStringLiteral("Storage: Disk\n");
    // The classic program answers with a header and JSON. The message lands inside the Errors
    // list, which the after text of the zun row closes. Taking 36 characters from position 1
    // removes the braces from the account id.
    const QString classicStart =
        QStringLiteral("Content-Type: application/json; "
                       "charset=UTF-8\n\n{\"Account\":{\"Connection\":\"Connection settings is OK\","
                       "\"ID\":\"%1\",\"Name\":\"Disk\"},\"Errors\":[\"")
            .arg(DiskId.mid(1, 36));
    // Both storage list rows print the Storage line before they reach the database. The changing
    // commands print nothing before the message. zunV2 fails with 255 and zun with 1.
    const Command commands[] = {
        {"storage list", "zunV2", {"storage", "list", "-a", "Disk"}, storage, "\n", 255},
        {"storage list of a generation",
         "zunV2",
         {"storage", "list", "-a", "Disk", "-b", "Docs set", "-g", GenerationId},
         storage,
         "\n",
         255},
        {"storage deep-sync",
         "zunV2",
         {"storage", "deep-sync", "-a", "Disk", "-b", "Docs set", "-g", GenerationId},
         QString(),
         "\n",
         255},
        {"storage delete",
         "zunV2",
         {"storage", "delete", "-a", "Disk", "-b", "Docs set", "-c"},
         QString(),
         "\n",
         255},
        {"plan create_restore",
         "zunV2",
         {"plan", "create_restore", "-a", "Disk", "--bunch", "Docs set", "--latest-version", "-s",
          "/data/a.txt", "-n", "Back", "-c"},
         QString(),
         "\n\n",
         255},
        {"zun list",
         "zun",
         {"list", "-a", "Disk", "-d", "/data", "-json"},
         classicStart,
         "\"],\"Result\":\"Fail\"}",
         1},
    };
    // Two kinds of damage for six commands give 12 rows.
    for (const bool truncated : {false, true}) {
        for (const Command& command : commands)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                truncated ? QStringLiteral("truncated") : QStringLiteral("not a database"),
                QString::fromLatin1(command.name))))
                << truncated << QString::fromLatin1(command.program) << command.arguments << command.before
                << command.after << command.status;
    }
}

// A repository database that is cut short or is no database at all fails every command that reads
// it with the name of the file and the failure status, and is left as it was.
void TestZunV2StateSoundness::damagedRepositoryFailsEveryReader() {
    QFETCH(bool, truncated);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, status);

    CliRun run;
    addRepository(run);
    const QString database = run.path(QStringLiteral("db/repository.db"));
    if (truncated) {
        // The tables are made and filled at the first listing; the file then keeps only its first
        // page, which holds the schema.
        QCOMPARE(run.zunV2({QStringLiteral("storage"), QStringLiteral("list"), QStringLiteral("-a"),
                            QStringLiteral("Disk")})
                     .status,
                 0);
        // Makes sure that there is something to cut. With a file of one page the resize would
        // change nothing and the commands would rightly succeed.
        QVERIFY(QFileInfo(database).size() > 4096);
        QVERIFY(QFile::resize(database, 4096));
    } else {
        // 64 times 32 bytes make 2048 bytes of text, without the header that an SQLite file begins
        // with.
        run.writeFile(QStringLiteral("db/repository.db"),
                      QByteArray("Not a database, only some text.\n").repeated(64));
    }
    // Taken after the damage and before the command, to be compared with the file at the end.
    const QByteArray damaged = run.readFile(QStringLiteral("db/repository.db"));

    const CliRun::Result r = program == QLatin1String("zun") ? run.zun(arguments) : run.zunV2(arguments);
    QVERIFY2(r.finished, "the run did not end");
    // SQLite's own text comes first and Qt's driver text after it, as QSqlError joins them. Text
    // in place of a database and a cut database give different SQLite messages.
    const QString reason =
        truncated ? QStringLiteral("database disk image is malformed Unable to execute statement")
                  : QStringLiteral("file is not a database Unable to execute statement");
    const QString message =
        QStringLiteral("The repository database %1 cannot be read: %2").arg(database, reason);
    // Split into lines so that a mismatch is reported for the line that differs instead of for one
    // long text.
    if (program == QLatin1String("zun"))
        QCOMPARE(r.stdoutText().split(QLatin1Char('\n')),
                 (before + message + after).split(QLatin1Char('\n')));
    else
        compareOutput(r, before + message + after);
    QCOMPARE(r.status, status);
    QCOMPARE(run.readFile(QStringLiteral("db/repository.db")), damaged);
}

// The damage is the same as in damagedRepositoryFailsEveryReader, but done to zun.db, where the
// sessions are kept, and not to the repository database.
void TestZunV2StateSoundness::runWhoseSessionCannotBeRecordedFails_data() {
    QTest::addColumn<bool>("truncated");
    QTest::newRow("not a database") << false;
    QTest::newRow("truncated") << true;
}

// A run whose session the product database cannot take ends as failed, says why in its last
// result, and keeps no restore point; the database is left as it was.
void TestZunV2StateSoundness::runWhoseSessionCannotBeRecordedFails() {
    QFETCH(bool, truncated);
    CliRun run;
    run.setScript(QJsonObject{{QStringLiteral("runMs"), 0}});
    run.addAccount(QStringLiteral("Disk"));
    const QString data = run.path(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));
    run.writeFile(QStringLiteral("data/a.txt"), QByteArray("a"));
    // The plan is created by the real command and not by PlanFixture. It must succeed before the
    // damage is done, as its result is used in the next steps.
    QCOMPARE(
        run.zunV2({QStringLiteral("plan"), QStringLiteral("create_backup"), QStringLiteral("-a"),
                   QStringLiteral("Disk"), QStringLiteral("-f"), QStringLiteral("nbf"), QStringLiteral("-s"),
                   data, QStringLiteral("-n"), QStringLiteral("Docs"), QStringLiteral("-c")})
            .status,
        0);
    const QString database = run.path(QStringLiteral("db/zun.db"));
    // The product database is there once the plan has been created. It must be larger than one
    // page, or cutting it to 4096 bytes would not damage it.
    QVERIFY(QFileInfo(database).size() > 4096);
    if (truncated)
        QVERIFY(QFile::resize(database, 4096));
    else
        run.writeFile(QStringLiteral("db/zun.db"),
                      QByteArray("Not a database, only some text.\n").repeated(64));
    const QByteArray damaged = run.readFile(QStringLiteral("db/zun.db"));
    // The command chose the id, so it is read from the key of the one stored plan. With no plan
    // the id is null and the next line stops the test.
    const QUuid id(run.state().value(QStringLiteral("plans")).toObject().keys().value(0));
    QVERIFY(!id.isNull());

    const CliRun::Result start = run.zunV2(
        {QStringLiteral("plan"), QStringLiteral("start"), QStringLiteral("-n"), QStringLiteral("Docs")});
    // Starting succeeds all the same: the command hands the run over and does not wait for it, so
    // the failure can be seen only in the plan's record later.
    compareOutput(start, Success);
    QCOMPARE(start.status, 0);
    // The checks below read the result of the run, so they must not begin before the end is
    // recorded.
    QVERIFY(waitForTheRunsEnd(run, id));

    // The driver part differs from that of the repository test: here it is the fetching of a row
    // that fails, not the execution of a statement.
    const QString reason = truncated ? QStringLiteral("database disk image is malformed Unable to fetch row")
                                     : QStringLiteral("file is not a database Unable to fetch row");
    const QString why = QStringLiteral("The run's session cannot be recorded in the product database %1: %2")
                            .arg(database, reason);
    const CliRun::Result details =
        run.zunV2({QStringLiteral("plan"), QStringLiteral("details"), QStringLiteral("-n"),
                   QStringLiteral("Docs"), QStringLiteral("--progress")});
    QCOMPARE(details.status, 0);
    QVERIFY2(details.stdoutText().contains(QStringLiteral("Last run status: Failed\n")),
             qPrintable(details.stdoutText()));
    QVERIFY2(details.stdoutText().contains(QStringLiteral("Last run message: ") + why + QLatin1Char('\n')),
             qPrintable(details.stdoutText()));
    // The classic program must show the same failure, so the result comes from the shared record
    // and not from one program's output.
    const CliRun::Result plans = run.zun({QStringLiteral("plan"), QStringLiteral("-l")});
    QVERIFY2(plans.stdoutText().contains(QStringLiteral("\n    Last result: Failed")),
             qPrintable(plans.stdoutText()));
    // A failed run keeps no restore point.
    const CliRun::Result listing = run.zunV2(
        {QStringLiteral("storage"), QStringLiteral("list"), QStringLiteral("-a"), QStringLiteral("Disk")});
    // The repository database is intact, so this command succeeds and can show that the storage
    // holds no backup set from the failed run.
    compareOutput(listing, QStringLiteral("Storage: Disk\n\tStorage does not contain bunches\n") + Success);
    QCOMPARE(run.readFile(QStringLiteral("db/zun.db")), damaged);
}

// The reason names the member and what is wrong with it. Each row changes one member of an
// otherwise valid account.
void TestZunV2StateSoundness::accountFileOfWrongTypesIsNamed_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("display name a list") << "DisplayName" << QJsonValue(QJsonArray{QStringLiteral("Broken")})
                                         << "the value of DisplayName is not text";
    // Undefined stands for a missing member: the test removes the member instead of writing a
    // value.
    QTest::newRow("no display name") << "DisplayName" << QJsonValue(QJsonValue::Undefined)
                                     << "the value of DisplayName is not text";
    // The text "1" is not accepted as the number 1; the type of the value counts, not whether it
    // could be converted.
    QTest::newRow("type as text") << "Type" << QJsonValue(QStringLiteral("1"))
                                  << "the value of Type is not a number";
    QTest::newRow("id a number") << "ID" << QJsonValue(5) << "the value of ID is not an account id";
    QTest::newRow("prefix an object")
        << "Prefix" << QJsonValue(QJsonObject()) << "the value of Prefix is not text";
    QTest::newRow("parameters as text") << "DetailParams" << QJsonValue(QStringLiteral("/store"))
                                        << "the value of DetailParams is not an object";
}

// An account file whose members have the wrong types is named on standard error, as a plan file
// that cannot be read is, and left out: the other accounts list, and no command finds it.
void TestZunV2StateSoundness::accountFileOfWrongTypesIsNamed() {
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    QFETCH(QString, reason);
    CliRun run;
    const QString nas = run.addAccount(QStringLiteral("nas"));
    const QString broken = run.addAccount(QStringLiteral("Broken"));
    // The file is named after the account id in lower case, whatever the case of the id that
    // addAccount returned.
    const QString file = QStringLiteral("accounts/%1.json").arg(broken.toLower());
    // Starts from the valid file and alters a single member, so the reason reported can come from
    // that member alone.
    QJsonObject account = QJsonDocument::fromJson(run.readFile(file)).object();
    if (value.isUndefined())
        account.remove(member);
    else
        account.insert(member, value);
    run.writeJson(file, account);
    // Both commands below must give this one line, as each of them reads the account files anew.
    const QString warning = QStringLiteral("zunV2: cannot read %1: %2\n").arg(run.path(file), reason);

    const CliRun::Result list = run.zunV2({QStringLiteral("account"), QStringLiteral("list")});
    // Broken does not appear, not even with a part of its data, and the list still ends with
    // success.
    compareOutput(list, QStringLiteral("Accounts list:\nnas : File System\t") + nas + "\n" + Success);
    QCOMPARE(list.status, 0);
    QCOMPARE(QString::fromUtf8(list.err), warning);

    // The id is the one that addAccount returned, so it is right even in the row where the file
    // holds 5 for it. The account is still not found, and the status is 255.
    const CliRun::Result info =
        run.zunV2({QStringLiteral("account"), QStringLiteral("info"), QStringLiteral("--id"), broken});
    compareOutput(info, QStringLiteral("Account info:\nAccount not found \n\n"));
    QCOMPARE(info.status, 255);
    QCOMPARE(QString::fromUtf8(info.err), warning);
}

QTEST_GUILESS_MAIN(TestZunV2StateSoundness)
#include "tst_zunv2_state_soundness.moc"
