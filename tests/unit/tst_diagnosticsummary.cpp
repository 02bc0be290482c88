/*
 * Checks the text summary of the diagnostic report: how StructLog lays out keys and values, how
 * plan types, dates and durations are worded, and what the sections on the database, the plans and
 * the latest sessions contain. The tests write rows to a real database in a temporary home and
 * files to its plan and account folders, then call a section's function and compare the lines it
 * appended. The list of plans comes from a handler that initTestCase() registers with the service
 * and that returns servicePlans. init() clears these sources before each test, so a test sets up
 * just what it needs.
 */
#include "TestHome.h"

#include "common/LogsHelpers.h"
#include "platform/core/Functions.h"
#include "platform/core/Utility.h"
#include "platform/product/ErrorCodes.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/PlanResult.h"
#include "platform/service/Service.h"
#include "platform/sql/Database.h"
#include "platform/sql/PlanName.h"
#include "platform/sql/SessionHistory.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTest>

using namespace ZUN::CLI::LogsHelpers;
using ZUN::Info::Plan::PlanResult;

namespace {

// KnownPlan gets a name in the tests that use it, while RemovedPlan is absent from the service's
// list throughout and has a name in one test only.
const QUuid KnownPlan(QStringLiteral("{6f1f8a52-3f0e-4d55-9a3b-2d1f8f0b6a11}"));
const QUuid RemovedPlan(QStringLiteral("{0b3c1c7e-7d8a-4f5e-8a21-1a2b3c4d5e6f}"));
const QUuid Account(QStringLiteral("{2a9e4f60-1111-4c3b-9d7e-5f6a7b8c9d0e}"));

// The plans that the service lists; a test sets it before asking for the latest sessions.
QJsonArray servicePlans;

// Formats sizes with the program's own function, so the tests check which number is shown and not
// how it is worded.
QString sizeText(double bytes) {
    return SHARED::functions::help::transform::from_byte_to_norm(bytes);
}

// Runs one SQL statement on a pooled connection. A failure is reported with the statement, but the
// return leaves just this helper.
void execute(const QString& statement) {
    ZUN::SQL::DatabaseConnection connection(ZUN::SQL::DatabasePool::defaultPool());
    QSqlQuery query = connection.query();
    QVERIFY2(query.exec(statement), qPrintable(statement));
}

// Stores one finished session. The counts and sizes all differ, so a value shown under the wrong
// key is noticed.
void addSession(const QUuid& plan, const QString& start, int result, const QString& error = QString()) {
    ZUN::SQL::DatabaseConnection connection(ZUN::SQL::DatabasePool::defaultPool());
    ZUN::SQL::SessionHistory session;
    session.setPlanId(plan);
    QDateTime when = QDateTime::fromString(start, QStringLiteral("yyyyMMddhhmmss"));
    // fromString() yields local time. setTimeSpec() relabels it as UTC without converting, so
    // 20240102080000 is stored as 08:00 UTC on machines in other zones too.
    when.setTimeSpec(Qt::UTC);
    session.setDateStart(when);
    // One day, one hour, one minute and one second: 86400 + 3600 + 60 + 1.
    session.setDuration(90061);
    session.setResultCode(result);
    session.setScanned(12, 2048);
    session.setTotal(10, 1024);
    session.setUploaded(3, 512);
    session.setPurgedCount(1);
    session.setFailedCount(2);
    session.setErrorMessage(error);
    session.setDetailedReportUrl(QStringLiteral("https://reports.example/1"));
    QVERIFY(session.insert(connection));
}

// Records the name under which a plan is remembered after it is gone from the service. In the
// latest sessions, type 2 turns up as the SubType Restore.
void addPlanName(const QUuid& plan, const QString& name, int type) {
    ZUN::SQL::DatabaseConnection connection(ZUN::SQL::DatabasePool::defaultPool());
    QVERIFY(ZUN::SQL::PlanName(plan, name, type).insertOrReplace(connection));
}

// Writes an account file named after the ID with its braces. The sessions section takes the
// destination's display name from it.
void writeAccount(const QUuid& id, const QString& name) {
    QDir().mkpath(ZUN::Defines::AppPath::to().accounts());
    QFile file(ZUN::Defines::AppPath::to().accounts() + QLatin1Char('/') + id.toString() +
               QStringLiteral(".json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QJsonObject account{
        {QStringLiteral("ID"), id.toString()},
        {QStringLiteral("DisplayName"), name},
        {QStringLiteral("Type"), 1},
        {QStringLiteral("DetailParams"), QJsonObject{{QStringLiteral("Path"), QStringLiteral("/srv/b")}}}};
    file.write(QJsonDocument(account).toJson());
}

// Returns the keys in order, duplicates included. Indentation is part of a key as leading tabs, so
// the expected keys must carry them.
QStringList keys(const StructLog& log) {
    QStringList result;
    for (const auto& line : log.lines())
        result << line.first;
    return result;
}

// Returns the value of the first line with this key. The text <missing> keeps an absent key apart
// from one whose value is empty.
QString valueOf(const StructLog& log, const QString& key) {
    for (const auto& line : log.lines())
        if (line.first == key)
            return line.second;
    return QStringLiteral("<missing>");
}

} // namespace

// The tests share one database and one registered handler, which initTestCase() sets up once.
class DiagnosticSummaryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void serialize_data();
    void serialize();
    void tabOffsetIsNotPartOfWidth();
    void planType_data();
    void planType();
    void startDate_data();
    void startDate();
    void duration_data();
    void duration();

    void databaseSection();
    void lastResultOfPlan();
    void lastResultNeedsKnownPlan();
    void latestSessionsWithoutRecords();
    void latestSessionsKeepKnownPlansOfFullPage();
    void latestSessionsAreTheNewestTen();
    void latestSessionOfListedAndRemovedPlans();
    void plansSectionNamesUnknownDestination();
};

void DiagnosticSummaryTest::initTestCase() {
    useTemporaryHome();
    QVERIFY(ZUN::SQL::Database::init());
    // The handler reads servicePlans at each call, so a test can change the list without
    // registering again.
    Platform::Service::instance().addClassic(QStringLiteral("PlanGetList"), [](const QJsonObject&) {
        return QJsonObject{{QStringLiteral("planList"), servicePlans}};
    });
}

// Qt Test calls this before each test, and before each row of a test with data. The metadata table
// is not reset, so the values that databaseSection() writes stay there.
void DiagnosticSummaryTest::init() {
    execute(QStringLiteral("delete from session_history"));
    execute(QStringLiteral("delete from plan_name"));
    servicePlans = QJsonArray();
    QDir(ZUN::Defines::AppPath::to().plans()).removeRecursively();
    QDir(ZUN::Defines::AppPath::to().accounts()).removeRecursively();
}

// Keys, values and indentations are parallel lists: entry i of each makes up line i.
void DiagnosticSummaryTest::serialize_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QList<int>>("indentations");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty record renders nothing")
        << QStringList() << QStringList() << QList<int>() << QString();
    QTest::newRow("one line pads with one blank")
        << QStringList{QStringLiteral("Key")} << QStringList{QStringLiteral("v")} << QList<int>{0}
        << QStringLiteral("Key : v\r\n");
    // The width is that of the longest key with its tabs. A tab and Longer make 7 characters, so A
    // is filled with 6 blanks, and one more blank stands before the colon.
    QTest::newRow("tab counts as one character of width")
        << QStringList{QStringLiteral("A"), QStringLiteral("Longer")}
        << QStringList{QStringLiteral("1"), QStringLiteral("2")} << QList<int>{0, 1}
        << QStringLiteral("A       : 1\r\n\tLonger : 2\r\n");
    // Line breaks inside a value are not touched or indented, and CR LF still follows the value's
    // own final line break.
    QTest::newRow("value with line breaks is kept")
        << QStringList{QStringLiteral("K")} << QStringList{QStringLiteral("a\nb\n")} << QList<int>{2}
        << QStringLiteral("\t\tK : a\nb\n\r\n");
}

// In the row without lines the loop does not run, so an untouched StructLog must give an empty
// string and not a lone line end.
void DiagnosticSummaryTest::serialize() {
    QFETCH(QStringList, keys);
    QFETCH(QStringList, values);
    QFETCH(QList<int>, indentations);
    QFETCH(QString, expected);
    StructLog log;
    for (int i = 0; i < keys.size(); ++i)
        log.appendValue(keys.at(i), values.at(i), indentations.at(i));
    QCOMPARE(log.Serialize(), expected);
}

// The offset puts the same tabs before each line but must not widen the key column. ID is filled
// to the 4 characters of Name; if the two tabs counted, it would be followed by more blanks.
void DiagnosticSummaryTest::tabOffsetIsNotPartOfWidth() {
    StructLog log;
    log.setTabOffset(2);
    log.appendValue(QStringLiteral("ID"), QStringLiteral("x"), 0);
    log.appendValue(QStringLiteral("Name"), QStringLiteral("y"), 0);
    QCOMPARE(log.Serialize(), QStringLiteral("\t\tID   : x\r\n\t\tName : y\r\n"));
}

// The type gives the first word and the subtype the second. A type other than 0 and 1 gives
// Unknown whatever the subtype.
void DiagnosticSummaryTest::planType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subtype");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file backup") << 0 << 1 << QStringLiteral("File Backup");
    QTest::newRow("file restore") << 0 << 2 << QStringLiteral("File Restore");
    QTest::newRow("image based restore") << 1 << 2 << QStringLiteral("Image Based Restore");
    // Subtype 3 adds no word, and the blank after File stays, so a caller that compares or prints
    // this text must expect it.
    QTest::newRow("sync keeps the blank") << 0 << 3 << QStringLiteral("File ");
    QTest::newRow("other type") << 2 << 1 << QStringLiteral("Unknown");
}

void DiagnosticSummaryTest::planType() {
    QFETCH(int, type);
    QFETCH(int, subtype);
    QFETCH(QString, expected);
    QCOMPARE(getPlanType(type, subtype), expected);
}

// The stored form is 14 digits, yyyyMMddhhmmss, and is shown with separators.
void DiagnosticSummaryTest::startDate_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // One second before a new month: a shift by a time zone or a rounding error would change the
    // date as well.
    QTest::newRow("last second of january")
        << QStringLiteral("20240131235959") << QStringLiteral("2024/01/31 23:59:59");
    // Seven digits cannot be split into a date and a time, so the stored text is shown as it is
    // instead of being dropped.
    QTest::newRow("too short stays as stored") << QStringLiteral("2024013") << QStringLiteral("2024013");
    QTest::newRow("empty") << QString() << QString();
}

void DiagnosticSummaryTest::startDate() {
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QCOMPARE(startDateText(stored), expected);
}

// Up to 86399 seconds the text has hours, minutes and seconds. From 86400 on, the number of days
// goes in front: 90061 leaves 3661 after one day, which gives 1 01:01:01.
void DiagnosticSummaryTest::duration_data() {
    QTest::addColumn<quint64>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("59") << quint64(59) << QStringLiteral("00:00:59");
    QTest::newRow("last second of a day") << quint64(86399) << QStringLiteral("23:59:59");
    QTest::newRow("one day") << quint64(86400) << QStringLiteral("1 00:00:00");
    QTest::newRow("one day and more") << quint64(90061) << QStringLiteral("1 01:01:01");
}

void DiagnosticSummaryTest::duration() {
    QFETCH(quint64, seconds);
    QFETCH(QString, expected);
    QCOMPARE(durationText(seconds), expected);
}

// Checks the keys and their order first, then each value against the database file and the
// metadata written here.
void DiagnosticSummaryTest::databaseSection() {
    // There is no where clause, so the statement relies on the metadata row already existing after
    // Database::init(); it does not insert one.
    execute(QStringLiteral("update metadata set repository_version = 7, product_version = '9.1', "
                           "date_created_utc = '20240131235959'"));
    StructLog log;
    getDatabaseSettings(&log);
    QCOMPARE(keys(log),
             (QStringList{QStringLiteral("Database info"), QStringLiteral("\tDatabase path"),
                          QStringLiteral("\tDatabase size"), QStringLiteral("\tRepository version"),
                          QStringLiteral("\tProduct version"), QStringLiteral("\tRepository create date")}));
    QCOMPARE(valueOf(log, QStringLiteral("\tDatabase path")), ZUN::Defines::AppPath::to().database());
    // The size is read from disk after the section was built, so nothing may write to the database
    // between the two calls.
    QCOMPARE(valueOf(log, QStringLiteral("\tDatabase size")),
             sizeText(QFileInfo(ZUN::Defines::AppPath::to().database()).size()));
    QCOMPARE(valueOf(log, QStringLiteral("\tRepository version")), QStringLiteral("7"));
    QCOMPARE(valueOf(log, QStringLiteral("\tProduct version")), QStringLiteral("9.1"));
    QDateTime created(QDate(2024, 1, 31), QTime(23, 59, 59), Qt::UTC);
    // The creation date ends in a line break of its own, which leaves a blank line after the
    // section when it is rendered.
    QCOMPARE(valueOf(log, QStringLiteral("\tRepository create date")),
             created.toString(Qt::TextDate) + QStringLiteral("\n"));
}

// Stores two sessions of one plan and expects the later one alone; neither the failed result nor
// the text "old" may appear. The plan is passed as an ID without braces.
void DiagnosticSummaryTest::lastResultOfPlan() {
    addPlanName(KnownPlan, QStringLiteral("Docs"), 1);
    addSession(KnownPlan, QStringLiteral("20240101080000"), PlanResult::Failed, QStringLiteral("old"));
    addSession(KnownPlan, QStringLiteral("20240131235959"), PlanResult::Success, QStringLiteral("disk full"));

    StructLog log;
    get_plan_last_result(&log, KnownPlan.toString(QUuid::WithoutBraces));
    // The error message is expected even though the result is a success, so the text does not
    // depend on the result code.
    const QList<QPair<QString, QString>> expected{
        {QStringLiteral("Start date UTC"), QStringLiteral("2024/01/31 23:59:59")},
        {QStringLiteral("Duration"), QStringLiteral("1 01:01:01")},
        {QStringLiteral("Result"), PlanResult(PlanResult::Success).displayName()},
        {QStringLiteral("Uploaded/Downloaded count"), QStringLiteral("3")},
        {QStringLiteral("Uploaded/Downloaded size"), sizeText(512)},
        {QStringLiteral("Scanned count"), QStringLiteral("12")},
        {QStringLiteral("Scanned size"), sizeText(2048)},
        {QStringLiteral("Purged count"), QStringLiteral("1")},
        {QStringLiteral("Total count"), QStringLiteral("10")},
        {QStringLiteral("Total size"), sizeText(1024)},
        {QStringLiteral("Failed count"), QStringLiteral("2")},
        {QStringLiteral("Error message"), QStringLiteral("disk full")},
    };
    // Compares keys, values and order at once, so a new line in this section needs a new entry in
    // the list above.
    QCOMPARE(log.lines(), expected);
}

// The session exists, but its plan has no row in plan_name. Nothing may be appended then, not even
// a heading.
void DiagnosticSummaryTest::lastResultNeedsKnownPlan() {
    addSession(RemovedPlan, QStringLiteral("20240131235959"), PlanResult::Success);
    StructLog log;
    get_plan_last_result(&log, RemovedPlan.toString(QUuid::WithoutBraces));
    QVERIFY(log.lines().isEmpty());
}

// With no sessions the heading is followed by a line that says so. The heading's key has its own
// colon and 22 characters, hence the two colons, and the 11 characters of the indented No records
// are filled up to that width.
void DiagnosticSummaryTest::latestSessionsWithoutRecords() {
    StructLog log;
    setLastPlanExecutionResults(log);
    QCOMPARE(log.Serialize(), QStringLiteral("Last 10 sessions data: : \r\n\tNo records            : \r\n"));
}

// Sessions of plans without a name are skipped, but they must not crowd out the others. The 100
// sessions are a minute apart, and the named plan has numbers 0, 20, 40, 60 and 80. The newest
// ten, 90 to 99, all belong to the nameless plan, so taking ten rows first and filtering
// afterwards would find nothing.
void DiagnosticSummaryTest::latestSessionsKeepKnownPlansOfFullPage() {
    addPlanName(KnownPlan, QStringLiteral("Docs"), 1);
    ZUN::SQL::DatabaseConnection connection(ZUN::SQL::DatabasePool::defaultPool());
    // One transaction for the 100 rows spares a commit for each of them.
    connection.database().transaction();
    for (int i = 0; i < 100; ++i) {
        ZUN::SQL::SessionHistory session;
        session.setPlanId(i % 20 == 0 ? KnownPlan : RemovedPlan);
        session.setDateStart(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i * 60));
        session.setResultCode(PlanResult::Success);
        QVERIFY(session.insert(connection));
    }
    // Must come before the summary is built: a reader on another connection does not see rows that
    // are not committed.
    connection.database().commit();

    StructLog log;
    setLastPlanExecutionResults(log);
    // The service lists no plans here, so the remembered name is shown with REMOVED in front.
    QCOMPARE(keys(log).count(QStringLiteral("\tREMOVED \"Docs\"")), 5);
    QVERIFY(!keys(log).contains(QStringLiteral("\tNo records")));
}

// Twelve sessions on March 1 to 12: the two oldest are dropped, and the remaining ten appear with
// the oldest first. Both the choice and the order are checked.
void DiagnosticSummaryTest::latestSessionsAreTheNewestTen() {
    addPlanName(KnownPlan, QStringLiteral("Docs"), 1);
    // The day is filled to two digits, so day 3 gives 20240303120000.
    for (int day = 1; day <= 12; ++day)
        addSession(KnownPlan,
                   QStringLiteral("202403") + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')) +
                       QStringLiteral("120000"),
                   PlanResult::Success);

    StructLog log;
    setLastPlanExecutionResults(log);
    QStringList starts;
    for (const auto& line : log.lines())
        if (line.first == QLatin1String("\t\tStart date UTC"))
            starts << line.second;
    // Expected dates are formatted with the system locale, as in the section itself, so the test
    // does not depend on the machine's language.
    QStringList expected;
    for (int day = 3; day <= 12; ++day)
        expected << QLocale::system().toString(QDateTime(QDate(2024, 3, day), QTime(12, 0), Qt::UTC),
                                               QLocale::ShortFormat);
    QCOMPARE(starts, expected);
}

// Compares the whole section for two plans: one the service still lists, and one known by its
// remembered name alone. The removed plan has no Type and no Destination line, because only the
// service's list supplies them here.
void DiagnosticSummaryTest::latestSessionOfListedAndRemovedPlans() {
    writeAccount(Account, QStringLiteral("Backups"));
    addPlanName(KnownPlan, QStringLiteral("Old name"), 1);
    addPlanName(RemovedPlan, QStringLiteral("Gone"), 2);
    // The service calls the plan Docs while plan_name has Old name. The expected output shows
    // Docs, so the service's name wins.
    servicePlans = QJsonArray{QJsonObject{{QStringLiteral("ID"), KnownPlan.toString()},
                                          {QStringLiteral("Name"), QStringLiteral("Docs")},
                                          {QStringLiteral("Type"), 0},
                                          {QStringLiteral("SubType"), 1},
                                          {QStringLiteral("StorageId"), Account.toString()}}};
    // An error text in XML is split into one numbered line per error element. The second element
    // has no path, and an empty one is expected for it.
    addSession(
        RemovedPlan, QStringLiteral("20240101080000"), PlanResult::Failed,
        QStringLiteral("<?xml version=\"1.0\"?><errors><error code=\"5\" path=\"/a\">Access denied</error>"
                       "<error code=\"2\">Missing</error></errors>"));
    // Text that is not XML is shown as it stands, under a single key without a number.
    addSession(KnownPlan, QStringLiteral("20240102080000"), PlanResult::Success,
               QStringLiteral("plain text"));

    StructLog log;
    setLastPlanExecutionResults(log);
    const QString start1 =
        QLocale::system().toString(QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC), QLocale::ShortFormat);
    const QString start2 =
        QLocale::system().toString(QDateTime(QDate(2024, 1, 2), QTime(8, 0), Qt::UTC), QLocale::ShortFormat);
    const QString duration = KOR::Utility::TimeDuration::toString(90061);
    // The older session comes first even though its plan is the removed one: the sessions are
    // ordered by date and not grouped by state.
    const QList<QPair<QString, QString>> expected{
        {QStringLiteral("Last 10 sessions data:"), QString()},
        {QStringLiteral("\tREMOVED \"Gone\""), PlanResult(PlanResult::Failed).displayName()},
        {QStringLiteral("\t\tID"), RemovedPlan.toString()},
        {QStringLiteral("\t\tSubType"), QStringLiteral("Restore")},
        {QStringLiteral("\t\tStart date UTC"), start1},
        {QStringLiteral("\t\tDuration"), duration},
        {QStringLiteral("\t\tScanned"), QStringLiteral("12 (%1)").arg(sizeText(2048))},
        {QStringLiteral("\t\tTotal"), QStringLiteral("10 (%1)").arg(sizeText(1024))},
        {QStringLiteral("\t\tTransferred"), QStringLiteral("3 (%1)").arg(sizeText(512))},
        {QStringLiteral("\t\tPurged"), QStringLiteral("1")},
        {QStringLiteral("\t\tFailed"), QStringLiteral("2")},
        {QStringLiteral("\t\tError messages"), QString()},
        {QStringLiteral("\t\t\tError message1"),
         ZUN::ErrorCodes::ErrorInfo(5, QStringLiteral("Access denied"), QStringLiteral("/a")).toString(3)},
        {QStringLiteral("\t\t\tError message2"),
         ZUN::ErrorCodes::ErrorInfo(2, QStringLiteral("Missing"), QString()).toString(3)},
        {QStringLiteral("\t\tDetailed report URL"), QStringLiteral("https://reports.example/1")},
        {QStringLiteral("\t\"Docs\""), PlanResult(PlanResult::Success).displayName()},
        {QStringLiteral("\t\tID"), KnownPlan.toString()},
        {QStringLiteral("\t\tSubType"), QStringLiteral("Backup")},
        {QStringLiteral("\t\tType"), QStringLiteral("File")},
        {QStringLiteral("\t\tDestination"), QStringLiteral("\"Backups\", ") + Account.toString()},
        {QStringLiteral("\t\tStart date UTC"), start2},
        {QStringLiteral("\t\tDuration"), duration},
        {QStringLiteral("\t\tScanned"), QStringLiteral("12 (%1)").arg(sizeText(2048))},
        {QStringLiteral("\t\tTotal"), QStringLiteral("10 (%1)").arg(sizeText(1024))},
        {QStringLiteral("\t\tTransferred"), QStringLiteral("3 (%1)").arg(sizeText(512))},
        {QStringLiteral("\t\tPurged"), QStringLiteral("1")},
        {QStringLiteral("\t\tFailed"), QStringLiteral("2")},
        {QStringLiteral("\t\tError message"), QStringLiteral("plain text")},
        {QStringLiteral("\t\tDetailed report URL"), QStringLiteral("https://reports.example/1")},
    };
    QCOMPARE(log.lines(), expected);
}

// The plan points to an account for which no file exists, as init() removed the folder, so its
// destination must read Unknown. The plan is still listed.
void DiagnosticSummaryTest::plansSectionNamesUnknownDestination() {
    QDir().mkpath(ZUN::Defines::AppPath::to().plans());
    ZUN::Info::Plan::BackupFile plan;
    plan.setName(QStringLiteral("Docs"));
    plan.setStorage(Account);
    plan.setIsArchive(true);
    plan.setUseDifferentialUpload(false);
    // The file is named after the plan's ID and ends in .zun, the ending by which plans are told
    // from other files in the folder.
    QFile file(ZUN::Defines::AppPath::to().plans() + QLatin1Char('/') + plan.id().toString() +
               QStringLiteral(".zun"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(plan.toXml().toUtf8());
    // Closing writes the buffered text to disk; GetPlans() reads the file through its own handle
    // and could otherwise find it empty.
    file.close();
    // A file with another ending and content that is no plan: it must be passed over without
    // adding a line.
    QFile ignored(ZUN::Defines::AppPath::to().plans() + QStringLiteral("/notes.txt"));
    QVERIFY(ignored.open(QIODevice::WriteOnly));
    ignored.write("<not a plan/>");
    ignored.close();

    StructLog log;
    GetPlans(&log);
    // The section is a single line of the outer log. The plans are rendered beforehand and stored
    // as its value, which is why the text below carries its own tabs and line ends.
    QCOMPARE(keys(log), QStringList{QStringLiteral("Backup plans")});
    // The value starts with a line break, so the first plan stands below the heading. The inner
    // keys are filled to 11 characters, the length of Block Level and Destination.
    const QString expected =
        QStringLiteral("\r\n\tDocs.\r\n") + QStringLiteral("\t\tPlan Type   : File Backup\r\n") +
        QStringLiteral("\t\tFormat      : NBF\r\n") + QStringLiteral("\t\tBlock Level : Disabled\r\n") +
        QStringLiteral("\t\tID          : ") + plan.id().toString() + QStringLiteral("\r\n") +
        QStringLiteral("\t\tDestination : Unknown\r\n");
    QCOMPARE(valueOf(log, QStringLiteral("Backup plans")), expected);
}

// Supplies a main() with a QCoreApplication, so the tests run on a machine without a display.
QTEST_GUILESS_MAIN(DiagnosticSummaryTest)
#include "tst_diagnosticsummary.moc"
