/*
 * Parses backup plan words into a ValueTable, lets a BackupPlanModifier apply them to a fresh
 * BackupFile, and compares the outcome. A grammar row is checked on whether the modifier failed,
 * on the exact text printed, and on chosen settings of the ordinary and the full-backup schedule.
 * The describe helper turns a Schedule into a map of texts for that last check. The ordinary
 * schedule is applied first, and the full one follows if that succeeded. A fixed clock stays
 * installed for the whole run, because a monthly repeat may start today. The last two tests fill
 * the table by hand.
 */
#include "ClassicPlanTestSupport.h"
#include "ConsoleCapture.h"
#include "TestHome.h"

#include "cli-classic/CommandsParser.h"
#include "cli-classic/plan/BackupPlanModifier.h"
#include "platform/core/Clock.h"
#include "platform/plan/BackupFile.h"

#include <QtTest>

using ZUN::Info::Plan::BackupFile;
using ZUN::Info::Plan::Schedule;

namespace {
// "Today" for the monthly repeat's default start.
class FixedClock : public Platform::Clock {
public:
    // The date and time are local, so formatting the value back in local time gives 14.03.2026 in
    // any time zone; a UTC value could fall on a neighbouring day.
    qint64 now() const override { return QDateTime(QDate(2026, 3, 14), QTime(10, 0)).toMSecsSinceEpoch(); }
    void wait(int) override {}
};

// The settings of a schedule as "name=value" texts, so that a row names only those it is about.
QMap<QString, QString> describe(const Schedule& schedule) {
    const auto time = [](const QTime& t) { return t.toString("HH:mm"); };
    // One digit per weekday, Monday first: bits 0, 2 and 4 set give "1010100" for Monday,
    // Wednesday and Friday.
    QString days;
    for (int bit = 0; bit < 7; ++bit)
        days += schedule.weeklyFrequency().testBit(bit) ? '1' : '0';
    // The keys are the names that rows write before "=". The monthly pair is week number, then
    // weekday, so "5/7" is the last Sunday. A null date formats as empty text, so a repeat without
    // a start reads "repeat=1 from " with the blank kept. The window gives from, till and period,
    // as in "23:00-04:00/30".
    return {{"enable", schedule.isEnable() ? "yes" : "no"},
            {"type", QString::number(schedule.type())},
            {"date", schedule.specificDate().toString("dd.MM.yyyy HH:mm")},
            {"frequency", QString::number(schedule.frequencyType())},
            {"days", days},
            {"monthly", QString("%1/%2")
                            .arg(schedule.monthlyFrequency().weekNumber)
                            .arg(schedule.monthlyFrequency().dayOfWeek)},
            {"dayOfMonth", QString::number(schedule.dayOfMonthFrequency())},
            {"repeat", QString("%1 from %2")
                           .arg(schedule.monthRepeat().months)
                           .arg(schedule.monthRepeat().from.toString("dd.MM.yyyy"))},
            {"daily", schedule.dailyRecurrence() ? "window" : "once"},
            {"at", time(schedule.occursAt())},
            {"window", QString("%1-%2/%3")
                           .arg(time(schedule.occursEvery().from), time(schedule.occursEvery().till))
                           .arg(schedule.occursEvery().period)},
            {"stop", QString::number(schedule.stopAfter())}};
}
} // namespace

// The schedule grammar of the classic backup and restore plan commands: the ordinary schedule, the
// one of forced full backups, the run-missed switch and the size condition of full backups.
class ClassicPlanScheduleTest : public QObject {
    Q_OBJECT
private:
    ConsoleCapture m_console;
    FixedClock m_clock;

private slots:
    void initTestCase() {
        useTemporaryHome();
        // The clock is handed over as the address of a member, so it stays owned by this object;
        // cleanupTestCase withdraws it before the object goes away.
        Platform::Clock::install(&m_clock);
    }
    void cleanupTestCase() { Platform::Clock::install(nullptr); }
    void init() { m_console.take(); }

    // An empty plan or fullPlan list checks nothing, so many rows for a refused value rely on the
    // message alone. Where a failing row does list settings, they show what the schedule held when
    // the modifier gave up.
    void grammar_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QStringList>("plan");     // settings of the ordinary schedule afterwards
        QTest::addColumn<QStringList>("fullPlan"); // settings of the full-backup schedule afterwards

        // Blanks around the commas and capitals in the weekday list are accepted. No -en is given:
        // having -every is enough to enable the schedule, and the full-backup one stays off.
        QTest::newRow("weekdays in caps and spaces switch it on")
            << QStringList{"-every", "week", "-at", "9:30", "-weekday", "Mo, WE ,fr"} << false << ""
            << QStringList{"enable=yes", "type=1", "frequency=1", "days=1010100", "daily=once", "at=09:30"}
            << QStringList{"enable=no"};
        // The list is stored as a whole or not at all: Monday was readable, yet days stays
        // 0000000. The frequency had already been set to weekly by then.
        QTest::newRow("empty weekday in the list")
            << QStringList{"-every", "week", "-at", "9:30", "-weekday", "mo,,tu"} << true
            << "Wrong -weekday specified: \n"
            << QStringList{"frequency=1", "days=0000000"} << QStringList{};
        QTest::newRow("week without weekday")
            << QStringList{"-every", "week", "-at", "9:30"} << true << "-weekday must be specified\n"
            << QStringList{} << QStringList{};
        // Week "last" is stored as 5 and Sunday as 7. With neither -repeatevery nor -repeatfrom,
        // the repeat defaults to one month starting today, which the fixed clock makes 14.03.2026.
        QTest::newRow("last sunday of the month")
            << QStringList{"-every", "month", "-weeknumber", "Last", "-weekday", "su", "-at", "23:00"}
            << false << ""
            << QStringList{"frequency=2", "monthly=5/7", "repeat=1 from 14.03.2026", "at=23:00"}
            << QStringList{};
        // A monthly schedule takes the value as one weekday, so the message quotes all of "mo,tu",
        // where the check of a list quotes just the offending item.
        QTest::newRow("month takes one weekday")
            << QStringList{"-every", "month", "-weeknumber", "first", "-weekday", "mo,tu", "-at", "1:00"}
            << true << "Wrong -weekday specified: mo,tu\n"
            << QStringList{} << QStringList{};
        QTest::newRow("month without week number")
            << QStringList{"-every", "month", "-weekday", "mo", "-at", "1:0"} << true
            << "-weeknumber must be specified\n"
            << QStringList{} << QStringList{};
        QTest::newRow("month with unknown week")
            << QStringList{"-every", "month", "-weeknumber", "fifth", "-weekday", "mo", "-at", "1:0"} << true
            << "Wrong -weeknumber specifed: fifth\n"
            << QStringList{} << QStringList{};
        // Day 31 is still accepted, while 32 in the next row is not. Single digits will do in -at:
        // "1:5" reads as 01:05. The given start takes the place of today's date.
        QTest::newRow("day of month with repeat")
            << QStringList{"-every", "dayofmonth",  "-day",       "31",  "-repeatevery",
                           "3",      "-repeatfrom", "01.02.2024", "-at", "1:5"}
            << false << ""
            << QStringList{"frequency=3", "dayOfMonth=31", "repeat=3 from 01.02.2024", "at=01:05"}
            << QStringList{};
        QTest::newRow("day 32") << QStringList{"-every", "dayofmonth", "-day", "32", "-at", "2:00"} << true
                                << "Wrong -day specified: 32\n"
                                << QStringList{"dayOfMonth=1"} << QStringList{};
        QTest::newRow("day -1") << QStringList{"-every", "dayofmonth", "-day", "-1", "-at", "2:00"} << true
                                << "Wrong -day specified: -1\n"
                                << QStringList{"dayOfMonth=1"} << QStringList{};
        QTest::newRow("day 0") << QStringList{"-every", "dayofmonth", "-day", "0", "-at", "2:00"} << true
                               << "Wrong -day specified: 0\n"
                               << QStringList{} << QStringList{};
        QTest::newRow("day abc") << QStringList{"-every", "dayofmonth", "-day", "abc", "-at", "2:00"} << true
                                 << "Wrong -day specified: abc\n"
                                 << QStringList{} << QStringList{};
        QTest::newRow("full-backup day 32")
            << QStringList{"-everyFull", "dayofmonth", "-dayFull", "32", "-atFull", "2:00"} << true
            << "Wrong -dayFull specified: 32\n"
            << QStringList{} << QStringList{"dayOfMonth=1"};
        // A value the chosen form does not use is read all the same, with its own message.
        QTest::newRow("day beside a weekly schedule")
            << QStringList{"-every", "week", "-weekday", "mo", "-at", "2:00", "-day", "32"} << true
            << "Wrong -day specified: 32\n"
            << QStringList{"dayOfMonth=1"} << QStringList{};
        // Months run from 1 to 12: 12 passes in a row below, 13 is refused here and 0 further
        // down, with the full-backup words.
        QTest::newRow("months beside a daily schedule")
            << QStringList{"-every", "day", "-at", "2:00", "-repeatevery", "13"} << true
            << "Wrong -repeatEvery specified: 13\n"
            << QStringList{} << QStringList{};
        QTest::newRow("start date beside a weekly schedule")
            << QStringList{"-every", "week", "-weekday", "mo", "-at", "2:00", "-repeatfrom", "31.02.2024"}
            << true << "Wrong -repeatFrom value specified: 31.02.2024\n"
            << QStringList{} << QStringList{};
        QTest::newRow("period beside a run at a time")
            << QStringList{"-every", "day", "-at", "2:00", "-recurrenceperiod", "0"} << true
            << "Wrong -recurrencePeriod specified: 0\n"
            << QStringList{} << QStringList{};
        QTest::newRow("time beside a window")
            << QStringList{"-every", "day", "-worktime", "9:00-17:00", "-recurrenceperiod",
                           "60",     "-at", "25:00"}
            << true << "Wrong -at specified: 25:00\n"
            << QStringList{} << QStringList{};
        QTest::newRow("week number beside a day of the month")
            << QStringList{"-every", "dayofmonth", "-day", "3", "-at", "2:00", "-weeknumber", "fifth"} << true
            << "Wrong -weeknumber specifed: fifth\n"
            << QStringList{} << QStringList{};
        QTest::newRow("weekday beside a daily schedule")
            << QStringList{"-every", "day", "-at", "2:00", "-weekday", "mo,xx"} << true
            << "Wrong -weekday specified: xx\n"
            << QStringList{} << QStringList{};
        // Without -every this is a single run, which uses no window; the end of -worktime is still
        // read and refused.
        QTest::newRow("window beside a single run")
            << QStringList{"-at", "16.08.2018 23:00", "-worktime", "9:00-25:00"} << true
            << "Wrong -worktime till specified: 25:00\n"
            << QStringList{} << QStringList{};
        QTest::newRow("full-backup months beside its weekly schedule")
            << QStringList{"-everyFull", "week", "-weekdayFull",     "sa",
                           "-atFull",    "4:00", "-repeateveryFull", "0"}
            << true << "Wrong -repeatEveryFull specified: 0\n"
            << QStringList{} << QStringList{};
        // The values a weekly schedule does not use are all in range, 29.02.2024 being a leap day,
        // so the command succeeds. They leave no trace in the settings checked: the day stays 1,
        // and the repeat keeps one month with no start date.
        QTest::newRow("values that fit beside a weekly schedule")
            << QStringList{"-every",
                           "week",
                           "-weekday",
                           "mo",
                           "-at",
                           "2:00",
                           "-day",
                           "31",
                           "-repeatevery",
                           "12",
                           "-weeknumber",
                           "last",
                           "-recurrenceperiod",
                           "5",
                           "-repeatfrom",
                           "29.02.2024"}
            << false << "" << QStringList{"frequency=1", "days=1000000", "dayOfMonth=1", "repeat=1 from "}
            << QStringList{};
        QTest::newRow("repeat 13 months")
            << QStringList{"-every", "dayofmonth", "-day", "1", "-repeatevery", "13", "-at", "2:00"} << true
            << "Wrong -repeatEvery specified: 13\n"
            << QStringList{} << QStringList{};
        QTest::newRow("repeat from no date")
            << QStringList{"-every", "dayofmonth", "-day", "1", "-repeatfrom", "2024-02-01", "-at", "2:00"}
            << true << "Wrong -repeatFrom value specified: 2024-02-01\n"
            << QStringList{} << QStringList{};
        // An end earlier than the start is valid and means that the window runs past midnight, so
        // a check that from lies before till would break this.
        QTest::newRow("window across midnight")
            << QStringList{"-every", "day", "-worktime", "23:00-04:00", "-recurrenceperiod", "30"} << false
            << "" << QStringList{"frequency=0", "daily=window", "window=23:00-04:00/30"} << QStringList{};
        // The message shows the converted number, not the text typed: "abc" converts to 0, which
        // is refused like a typed 0.
        QTest::newRow("period no number")
            << QStringList{"-every", "day", "-worktime", "9:00-17:00", "-recurrenceperiod", "abc"} << true
            << "Wrong -recurrencePeriod specified: 0\n"
            << QStringList{} << QStringList{};
        QTest::newRow("window without period") << QStringList{"-every", "day", "-worktime", "9:00-17:00"}
                                               << true << "-recurrencePeriod must be specified\n"
                                               << QStringList{} << QStringList{};
        QTest::newRow("window wins over at")
            << QStringList{"-every", "day", "-worktime", "9:00-17:00", "-recurrenceperiod",
                           "60",     "-at", "12:00"}
            << false << "" << QStringList{"daily=window", "window=09:00-17:00/60", "at=00:00"}
            << QStringList{};
        // A window must split into exactly two parts at the dash; with three, the whole value is
        // quoted and not one of its parts.
        QTest::newRow("window of three parts")
            << QStringList{"-every", "day", "-worktime", "1:00-2:00-3:00", "-recurrenceperiod", "5"} << true
            << "Wrong -worktime specified: 1:00-2:00-3:00\n"
            << QStringList{} << QStringList{};
        QTest::newRow("window start unreadable")
            << QStringList{"-every", "day", "-worktime", "25:00-2:00", "-recurrenceperiod", "5"} << true
            << "Wrong -worktime from specified: 25:00\n"
            << QStringList{} << QStringList{};
        QTest::newRow("window end unreadable")
            << QStringList{"-every", "day", "-worktime", "1:00-x", "-recurrenceperiod", "5"} << true
            << "Wrong -worktime till specified: x\n"
            << QStringList{} << QStringList{};
        QTest::newRow("every without a time")
            << QStringList{"-every", "day"} << true << "-worktime or -at must be specified.\n"
            << QStringList{} << QStringList{};
        QTest::newRow("time unreadable")
            << QStringList{"-every", "day", "-at", "noon"} << true << "Wrong -at specified: noon\n"
            << QStringList{} << QStringList{};
        // The word is lower-cased before it is compared, so the message shows "year" for "Year".
        QTest::newRow("unknown recurrence")
            << QStringList{"-every", "Year", "-at", "1:00"} << true << "Wrong -every specified: year\n"
            << QStringList{} << QStringList{};
        // Without -every, -at must hold both a date and a time and makes a single run, type 0
        // instead of the 1 of a recurring schedule. The next row shows that a bare time is
        // refused.
        QTest::newRow("single run at a date")
            << QStringList{"-at", "16.08.2018 23:00"} << false << ""
            << QStringList{"enable=yes", "type=0", "date=16.08.2018 23:00"} << QStringList{};
        QTest::newRow("single run needs a date") << QStringList{"-at", "23:00"} << true
                                                 << "Incorrect specific date format. To set it use following "
                                                    "parameters: -en yes -at \"16.08.2018 23:00\"\n"
                                                 << QStringList{} << QStringList{};
        QTest::newRow("full schedule has no single run")
            << QStringList{"-atFull", "16.08.2018 23:00"} << true
            << "Full schedule backup does not support specific date\n"
            << QStringList{} << QStringList{};
        // "1:30" is refused here, though -at accepts one-digit hours. The missing -at goes
        // unreported, so the stop time must be checked before the run times.
        QTest::newRow("force stop needs two hour digits")
            << QStringList{"-forcestop", "1:30", "-every", "day"} << true
            << "Wrong -forceStop value specified. The value should "
               "either be set to \"no\" or string with time "
               "\"hh:mm\"\n"
            << QStringList{} << QStringList{};
        // The whole value has to match. In a regular expression a closing $ also matches just
        // before a final line break, so a pattern ending that way would let this value through.
        QTest::newRow("force stop has no line end after it")
            << QStringList{"-forcestop", "00:10\n", "-every", "day", "-at", "1:00"} << true
            << "Wrong -forceStop value specified. The value should either be set to \"no\" or string with "
               "time "
               "\"hh:mm\"\n"
            << QStringList{} << QStringList{};
        // The stop time is kept in seconds: 10 minutes make 600. The full-backup schedule has its
        // own and stays at 0.
        QTest::newRow("force stop ten minutes")
            << QStringList{"-forcestop", "00:10", "-every", "day", "-at", "1:00"} << false << ""
            << QStringList{"stop=600"} << QStringList{"stop=0"};
        QTest::newRow("force stop NO") << QStringList{"-forcestop", "NO", "-every", "day", "-at", "1:00"}
                                       << false << "" << QStringList{"stop=0"} << QStringList{};
        // With the full-backup words, the stop time alone enables the schedule and stores 2 * 3600
        // = 7200 seconds before the missing recurrence is reported. In the next row the ordinary
        // schedule stores the same time but stays disabled.
        QTest::newRow("full force stop alone switches it on")
            << QStringList{"-forcestopFull", "02:00"} << true
            << "Wrong schedule specified, -every or -at must be specified\n"
            << QStringList{"enable=no", "stop=0"} << QStringList{"enable=yes", "stop=7200"};
        QTest::newRow("force stop alone") << QStringList{"-forcestop", "02:00"} << true
                                          << "Wrong schedule specified, -every or -at must be specified\n"
                                          << QStringList{"enable=no", "stop=7200"} << QStringList{};
        QTest::newRow("switch off alone") << QStringList{"-en", "no"} << true
                                          << "Wrong schedule specified, -every or -at must be specified\n"
                                          << QStringList{} << QStringList{};
        QTest::newRow("switch word refused after the stop time")
            << QStringList{"-forcestop", "01:00", "-en", "maybe"} << true
            << "Wrong yes/no value specified: maybe\n"
            << QStringList{"stop=3600"} << QStringList{};
        // "False" counts as no. An explicit switch outranks the enabling that -every brings, while
        // the time is stored all the same.
        QTest::newRow("explicit switch off with a schedule")
            << QStringList{"-en", "False", "-every", "day", "-at", "3:00"} << false << ""
            << QStringList{"enable=no", "at=03:00"} << QStringList{};
        // The run-missed switch is not part of the schedule, so on its own it needs no -every,
        // unlike -en or -forcestop.
        QTest::newRow("run missed yes alone") << QStringList{"-runmissed", "yes"} << false << ""
                                              << QStringList{"enable=no"} << QStringList{"enable=no"};
        QTest::newRow("run missed Yes") << QStringList{"-runmissed", "Yes"} << false << ""
                                        << QStringList{"enable=no"} << QStringList{"enable=no"};
        QTest::newRow("run missed maybe")
            << QStringList{"-runmissed", "maybe"} << true << "Wrong yes/no value specified: maybe\n"
            << QStringList{} << QStringList{};
        QTest::newRow("full-backup schedule uses its words")
            << QStringList{"-everyFull", "week", "-weekdayFull", "xx", "-atFull", "1:00"} << true
            << "Wrong -weekdayFull specified: xx\n"
            << QStringList{"enable=no"} << QStringList{};
        // Both schedules are set in one command without mixing: Saturday and Sunday are bits 5 and
        // 6, hence 0000011, and the ordinary one stays daily at 01:00.
        QTest::newRow("full-backup weekly")
            << QStringList{"-everyFull", "week",   "-weekdayFull", "sa,su", "-atFull",
                           "4:00",       "-every", "day",          "-at",   "1:00"}
            << false << "" << QStringList{"enable=yes", "frequency=0", "at=01:00"}
            << QStringList{"enable=yes", "frequency=1", "days=0000011", "at=04:00"};
        // The accepted range includes both 10 and 99; the sizeCondition rows cover those ends.
        // This message has no line end, which matters because the comparison is exact.
        QTest::newRow("force full 9")
            << QStringList{"-forceFull", "9"} << true
            << "Wrong \"-forceFull\" value specified. The value should be in the range "
               "from 10 to 99"
            << QStringList{} << QStringList{};
        QTest::newRow("force full 100")
            << QStringList{"-forceFull", "100"} << true
            << "Wrong \"-forceFull\" value specified. The value should be in the range "
               "from 10 to 99"
            << QStringList{} << QStringList{};
        QTest::newRow("force full ten")
            << QStringList{"-forceFull", "ten"} << true
            << "Wrong \"-forceFull\" value specified. The value should either be set "
               "to \"no\" or lie in the range from 10 to 99"
            << QStringList{} << QStringList{};
        // This word is matched with case: "No" is refused here, while -forcestop takes "NO".
        QTest::newRow("force full No")
            << QStringList{"-forceFull", "No"} << true
            << "Wrong \"-forceFull\" value specified. The value should either be set "
               "to \"no\" or lie in the range from 10 to 99"
            << QStringList{} << QStringList{};
    }
    void grammar() {
        QFETCH(QStringList, words);
        QFETCH(bool, failed);
        QFETCH(QString, printed);
        QFETCH(QStringList, plan);
        QFETCH(QStringList, fullPlan);
        Options::ValueTable values;
        QVERIFY(ClassicPlanTestSupport::parseBackupWords(words, &values));

        // The modifier changes this object in place, which is why the settings are read from
        // backup after the calls.
        BackupFile backup;
        BackupPlanModifier modifier(backup, values);
        modifier.initSchedule();
        // Full-backup words are looked at only after the ordinary schedule has passed. Running
        // both regardless could add a second message and break the exact comparison.
        if (!modifier.IsFailed())
            modifier.initScheduleFull();
        QCOMPARE(modifier.IsFailed(), failed);
        QCOMPARE(m_console.take(), printed);
        const QMap<QString, QString> ordinary = describe(backup.schedule());
        // Rebuilds the text from the actual value, so a mismatch shows the setting's name with
        // both values. For "at=09:30" the name is "at" and the map supplies the rest; a name that
        // describe does not know yields an empty value and fails.
        for (const QString& expected : plan)
            QCOMPARE(expected.section('=', 0, 0) + '=' + ordinary.value(expected.section('=', 0, 0)),
                     expected);
        const QMap<QString, QString> full = describe(backup.forceFullSchedule());
        for (const QString& expected : fullPlan)
            QCOMPARE(expected.section('=', 0, 0) + '=' + full.value(expected.section('=', 0, 0)), expected);
    }

    void sizeCondition_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("percent");
        // "no" clears the switch and nothing else; 40 is the percentage the test sets beforehand,
        // and it must survive.
        QTest::newRow("no switches it off") << "no" << false << 40;
        QTest::newRow("10") << "10" << true << 10;
        QTest::newRow("99") << "99" << true << 99;
    }
    void sizeCondition() {
        QFETCH(QString, value);
        QFETCH(bool, enabled);
        QFETCH(int, percent);
        Options::ValueTable values;
        values.insert(Options::ScheduleFullForceRun, value);
        BackupFile backup;
        // Starting enabled lets the "no" row prove a change, and 40 differs from 10 and 99, so
        // those rows prove that the percentage was replaced.
        backup.setForceFullDiffSizeConditionEnable(true);
        backup.setForceFullDiffSizeCondition(40);
        BackupPlanModifier modifier(backup, values);
        modifier.initScheduleFull();
        QVERIFY(!modifier.IsFailed());
        QCOMPARE(backup.forceFullDiffSizeConditionEnable(), enabled);
        QCOMPARE(int(backup.forceFullDiffSizeCondition()), percent);
    }

    void runMissed() {
        Options::ValueTable values;
        values.insert(Options::ScheduleRunMissed, "no");
        BackupFile backup;
        // Set first, so that "no" has something to clear.
        backup.setRunMissedPlan(true);
        // A copy and not a reference, so that any change the modifier made to the plan's schedule
        // would show in the comparison at the end.
        const Schedule before = backup.schedule();
        BackupPlanModifier modifier(backup, values);
        modifier.initSchedule();
        QVERIFY(!modifier.IsFailed());
        QVERIFY(!backup.runMuissedPlan());
        QVERIFY(backup.schedule() == before);
    }
};

QTEST_GUILESS_MAIN(ClassicPlanScheduleTest)
#include "tst_classicplanschedule.moc"
