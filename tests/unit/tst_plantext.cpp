/*
 * Compares the text the command line writes for a plan with exact expected strings, and checks how
 * ids are read and how type and subtype numbers are named. Most tests take a plan record built in
 * memory by one helper, wrap it in the command line's PlanObject and compare the whole string, so
 * a changed label, tab or line order fails. Tests with a _data function run once per row, and each
 * row carries both the input and the expected result.
 */
#include "TestHome.h"

#include "cli-gen2/plan/CommandPlanDetailInfo.h"
#include "cli-gen2/plan/PlanObject.h"
#include "cli-gen2/plan/PlanSelection.h"
#include "platform/plan/PlanResult.h"
#include "platform/plan/PlanStatus.h"

#include <QtTest>

using ZUN::CLI::PlanObject;
using PlanRecord = ZUN::Info::Plan::PlanObject;

// The plan texts of the list and details commands, made from a plan record alone.
namespace {

// Each call makes a new record, so a test may change its own copy, as the id and XML tests do.
// With ran false the run fields keep their defaults, which the texts show as "Plan never run". The
// expected strings below repeat these values, so a change here must be made there too.
QSharedPointer<PlanRecord> record(const QString& name, bool ran) {
    auto plan = QSharedPointer<PlanRecord>::create();
    plan->setId(QUuid(QStringLiteral("{01234567-89ab-4cde-8f01-23456789abcd}")));
    plan->setDisplayName(name);
    plan->setType(ZUN::Info::Plan::PlanType(0, 2));
    plan->setStatus(ZUN::Info::Plan::PlanStatus(ZUN::Info::Plan::PlanStatus::Stopped));
    plan->setLastProgressSteps(QStringLiteral("Done"));
    plan->setSchedule(QStringLiteral("Daily, at 23:30"));
    if (ran) {
        plan->setLastRunStatus(ZUN::Info::Plan::PlanResult(ZUN::Info::Plan::PlanResult::Failed));
        // Local time keeps the expected "03:40:13" the same in every time zone; a UTC value could
        // be shown with another hour.
        plan->setLastRunTime(QDateTime(QDate(1998, 5, 20), QTime(3, 40, 13), Qt::LocalTime));
        plan->setLastDuration(-1);
        // Larger than 32 bits can hold: cut to 32 bits it would be written as 705032704, and the
        // detailed text would no longer match.
        plan->setLastFileSize(Q_INT64_C(5000000000));
        plan->setLastRunMessage(QStringLiteral("No destination"));
    }
    return plan;
}

} // namespace

// Qt Test calls the private slots in the order declared here and pairs each test with the _data
// slot of the same name, so the two names must change together.
class TestPlanText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void shortText_data();
    void shortText();
    void detailedText_data();
    void detailedText();
    void nullRecordHasNoText();
    void detailsOfUnreadablePlan_data();
    void detailsOfUnreadablePlan();
    void idForms_data();
    void idForms();
    void typeNames_data();
    void typeNames();
    void idsOfTheShortText();
};

void TestPlanText::initTestCase() {
    useTemporaryHome();
}

void TestPlanText::shortText_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("ran");
    QTest::addColumn<QString>("expected");

    // The %1 stands for the indent, and one arg() call fills all four places. The first line has
    // none, since it follows the index.
    const QString neverRun =
        QStringLiteral("Display name: Home\n%1Id: {01234567-89ab-4cde-8f01-23456789abcd}\n"
                       "%1Type: File Restore\n%1Status: Stopped\n"
                       "%1Last run status: Plan never run\n");
    // The indent is a tab plus one space for each digit after the first: 9 gives a bare tab, 10 a
    // tab and one space, 100 a tab and two. The rows sit on both sides of each step.
    QTest::newRow("index 0") << 0 << false << QStringLiteral("0 : ") + neverRun.arg(QStringLiteral("\t"));
    QTest::newRow("index 9") << 9 << false << QStringLiteral("9 : ") + neverRun.arg(QStringLiteral("\t"));
    QTest::newRow("index 10") << 10 << false << QStringLiteral("10 : ") + neverRun.arg(QStringLiteral("\t "));
    QTest::newRow("index 99") << 99 << false << QStringLiteral("99 : ") + neverRun.arg(QStringLiteral("\t "));
    QTest::newRow("index 100") << 100 << false
                               << QStringLiteral("100 : ") + neverRun.arg(QStringLiteral("\t  "));
    // The minus sign counts for the indent although no number is written.
    QTest::newRow("index -1") << -1 << false << neverRun.arg(QStringLiteral("\t "));
    // Only the status and time of the run appear here; the duration, file size and message that
    // the record also holds belong to the detailed text.
    QTest::newRow("ran") << 3 << true
                         << QStringLiteral(
                                "3 : Display name: Home\n\tId: {01234567-89ab-4cde-8f01-23456789abcd}\n"
                                "\tType: File Restore\n\tStatus: Stopped\n\tLast run status: Failed\n"
                                "\tLast run time: Wed May 20 03:40:13 1998\n");
}

void TestPlanText::shortText() {
    QFETCH(int, index);
    QFETCH(bool, ran);
    QFETCH(QString, expected);
    QCOMPARE(PlanObject(record(QStringLiteral("Home"), ran)).toString(index, false), expected);
}

// A plan that never ran has no id line and no counters in its detailed text, while the progress
// steps and schedule still close it.
void TestPlanText::detailedText_data() {
    QTest::addColumn<bool>("ran");
    QTest::addColumn<QString>("expected");
    QTest::newRow("never run") << false
                               << QStringLiteral("Display name: Home\nType: File Restore\nStatus: Stopped\n"
                                                 "Last run status: Plan never run\nProgress steps: Done\n"
                                                 "Schedule: Daily, at 23:30\n");
    // The record helper leaves the file, upload and failed counts unset, so they are written as 0,
    // and a duration of -1 is written as it is.
    QTest::newRow("ran") << true
                         << QStringLiteral(
                                "Display name: Home\nType: File Restore\nStatus: Stopped\n"
                                "Last run status: Failed\nLast run time: Wed May 20 03:40:13 1998\n"
                                "Id: {01234567-89ab-4cde-8f01-23456789abcd}\nLast duration: -1\n"
                                "Last file count: 0\nLast file size: 5000000000\nLast upload count: 0\n"
                                "Last failed count: 0\nLast run message: No destination\n"
                                "Progress steps: Done\nSchedule: Daily, at 23:30\n");
}

// The detailed text has no indent, so an index only goes in front: 12 adds "12 : ", and -1 adds
// nothing.
void TestPlanText::detailedText() {
    QFETCH(bool, ran);
    QFETCH(QString, expected);
    const PlanObject text(record(QStringLiteral("Home"), ran));
    QCOMPARE(text.detailedInfo(), expected);
    QCOMPARE(text.toString(-1, true), expected);
    QCOMPARE(text.toString(12, true), QStringLiteral("12 : ") + expected);
}

// Without a record even the index is left out: index 1 gives an empty string, not "1 : ".
void TestPlanText::nullRecordHasNoText() {
    const PlanObject text{QSharedPointer<PlanRecord>()};
    QCOMPARE(text.toString(1, false), QString());
    QCOMPARE(text.toString(-1, true), QString());
    QCOMPARE(text.detailedInfo(), QString());
    QCOMPARE(text.shortInfo(5), QString());
    // The number given to shortInfo is not written and does not widen the indent as an index of
    // 100 does in toString. Index -1 also writes no number but indents by a tab and a space, so
    // the replace removes that space before comparing.
    QCOMPARE(PlanObject(record(QStringLiteral("Home"), false)).shortInfo(100),
             PlanObject(record(QStringLiteral("Home"), false))
                 .toString(-1, false)
                 .replace(QStringLiteral("\t "), QStringLiteral("\t")));
}

// XML that is no plan gives an empty detail text, so an empty line stands in its place; the
// progress text still follows.
void TestPlanText::detailsOfUnreadablePlan_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("not XML") << QByteArray("this is not a plan");
    QTest::newRow("XML of something else") << QByteArray("<?xml version=\"1.0\"?><Settings/>");
    QTest::newRow("empty") << QByteArray();
    // The length is given because the text would otherwise end at the zero byte and repeat the
    // empty row: one zero byte and eleven characters make 12.
    QTest::newRow("a zero byte first") << QByteArray("\0<BasePlan/>", 12);
}

// The flag adds the record's own detailed text and a closing line break after the empty line. That
// text comes from the record's fields, so unreadable XML does not disturb it.
void TestPlanText::detailsOfUnreadablePlan() {
    QFETCH(QByteArray, xml);
    const auto plan = record(QStringLiteral("Home"), false);
    plan->setPlanXml(xml);
    QCOMPARE(ZUN::CLI::CommandPlanDetailInfo::detailsText(plan, false), QStringLiteral("\n"));
    QCOMPARE(ZUN::CLI::CommandPlanDetailInfo::detailsText(plan, true),
             QStringLiteral("\n") + PlanObject(plan).detailedInfo() + QStringLiteral("\n"));
}

// Only the five groups of digits, with both braces or none, read as an id.
void TestPlanText::idForms_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("braced") << QStringLiteral("{01234567-89ab-4cde-8f01-23456789abcd}") << true;
    QTest::newRow("bare, upper case") << QStringLiteral("01234567-89AB-4CDE-8F01-23456789ABCD") << true;
    // Well formed, but its value is the null QUuid, which is also the answer for unreadable text,
    // so the two cannot be told apart.
    QTest::newRow("all zero") << QStringLiteral("00000000-0000-0000-0000-000000000000") << false;
    QTest::newRow("one digit more") << QStringLiteral("01234567-89ab-4cde-8f01-23456789abcde") << false;
    QTest::newRow("one digit less") << QStringLiteral("01234567-89ab-4cde-8f01-23456789abc") << false;
    QTest::newRow("opening brace only") << QStringLiteral("{01234567-89ab-4cde-8f01-23456789abcd") << false;
    QTest::newRow("closing brace only") << QStringLiteral("01234567-89ab-4cde-8f01-23456789abcd}") << false;
    QTest::newRow("words after it") << QStringLiteral("{01234567-89ab-4cde-8f01-23456789abcd} x") << false;
    QTest::newRow("no dashes") << QStringLiteral("0123456789ab4cde8f0123456789abcd") << false;
    QTest::newRow("not hexadecimal") << QStringLiteral("0123456g-89ab-4cde-8f01-23456789abcd") << false;
    QTest::newRow("empty") << QString() << false;
}

// Ids are compared by value, so the bare upper case form must equal the braced lower case one.
void TestPlanText::idForms() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const QUuid id = ZUN::CLI::PlanSelection::parseId(text);
    QCOMPARE(!id.isNull(), valid);
    if (valid)
        QCOMPARE(id, QUuid(QStringLiteral("{01234567-89ab-4cde-8f01-23456789abcd}")));
}

// The name joins a part for the type and a part for the subtype: 1 and 2 give "Disk Image" and
// "Restore". If either number is out of range, the whole name is "Unknown", not half a name.
void TestPlanText::typeNames_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subtype");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file backup") << 0 << 1 << QStringLiteral("File Backup");
    QTest::newRow("file purge") << 0 << 4 << QStringLiteral("File Purge");
    QTest::newRow("disk image restore") << 1 << 2 << QStringLiteral("Disk Image Restore");
    QTest::newRow("system full file sync") << 2 << 3 << QStringLiteral("System Full File Sync");
    QTest::newRow("unknown type") << 3 << 1 << QStringLiteral("Unknown");
    QTest::newRow("negative type") << -1 << 1 << QStringLiteral("Unknown");
    QTest::newRow("no subtype") << 0 << 0 << QStringLiteral("Unknown");
    QTest::newRow("unknown subtype") << 0 << 5 << QStringLiteral("Unknown");
    // 17 is 16 + 1, so a lookup that joined the numbers as type * 16 + subtype would take this
    // pair for type 1, subtype 1.
    QTest::newRow("subtype past a type's place") << 0 << 17 << QStringLiteral("Unknown");
}

void TestPlanText::typeNames() {
    QFETCH(int, type);
    QFETCH(int, subtype);
    QFETCH(QString, expected);
    QCOMPARE(ZUN::Info::Plan::PlanType(type, subtype).toString(), expected);
}

// The short text writes the id as the id's own text form does, whatever its digits.
void TestPlanText::idsOfTheShortText() {
    // Two ids are random in each run, so the expected text is made from the id itself; the null id
    // and the one with all digits f cover both ends.
    for (const QUuid& id : {QUuid(), QUuid::createUuid(), QUuid::createUuid(),
                            QUuid(QStringLiteral("{ffffffff-ffff-ffff-ffff-ffffffffffff}"))}) {
        const auto plan = record(QStringLiteral("Home"), false);
        plan->setId(id);
        // The line break after the id makes the match cover the rest of the line, so extra
        // characters behind the id fail.
        QVERIFY(
            PlanObject(plan).toString(1, false).contains(QStringLiteral("\tId: ") + id.toString() + '\n'));
    }
}

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestPlanText)
#include "tst_plantext.moc"
