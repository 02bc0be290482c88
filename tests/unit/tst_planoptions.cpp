/*
 * Runs the plan create and edit commands on in-memory command lines and checks the exact text
 * printed, the result code and the schedule that comes out. A Probe first parses and validates its
 * arguments in process(), and only then can setSchedule() apply the parsed options to a Schedule;
 * tests of the schedule need both steps in that order. The data tables carry most of the rules,
 * and small helpers add the options a kind of command needs and turn a schedule into comparable
 * text. The last tests cover reading a point in time and the text form of a restore point. The
 * time zone is fixed for the whole run.
 */
#include "StdoutCapture.h"
#include "TestHome.h"

#include "cli-gen2/plan/CommandPlanBase.h"

#include <QtTest>

#include <ctime>

using namespace ZUN::CLI;
using ZUN::Info::Plan::Schedule;

namespace {

// A plan command of any kind, with the steps of the base open to the test.
class Probe : public CommandPlanBase {
public:
    // Any pair of action and plan type can be built; the using lines below make base members
    // callable from the tests.
    Probe(ActionType action, PlanType plan)
        : CommandPlanBase({QStringLiteral("probe"), QStringLiteral("probe")}, action, plan, nullptr) {}

    using CommandPlanBase::setSchedule;
    using CommandPlanBase::value;

    const ScheduleGroup& schedule() const { return m_schedule; }
    const ScheduleGroup& fullSchedule() const { return m_fullSchedule; }
};

enum Kind { CreateBackup, CreateRestore, EditBackup, EditRestore };

// The caller owns the result; validation() puts it into a scoped pointer.
Probe* probeFor(Kind kind) {
    switch (kind) {
    case CreateBackup:
        return new Probe(CreateAction, BackupPlan);
    case CreateRestore:
        return new Probe(CreateAction, RestorePlan);
    case EditBackup:
        return new Probe(EditAction, BackupPlan);
    case EditRestore:
        return new Probe(EditAction, RestorePlan);
    }
    // Reached just for a value outside the enum, since the four cases return.
    return nullptr;
}

// What a command line that passes every check needs on each kind of command.
QStringList base(Kind kind) {
    switch (kind) {
    case CreateBackup:
        // The format is cbf on purpose: with nbf a full schedule takes its time from the plan,
        // which has a test of its own.
        return {QStringLiteral("-a"),  QStringLiteral("acc"), QStringLiteral("-f"),
                QStringLiteral("cbf"), QStringLiteral("-s"),  QStringLiteral("/src")};
    // A restore needs either the latest version or a restore point, so one of them is part of the
    // base.
    case CreateRestore:
        return {QStringLiteral("-a"), QStringLiteral("acc"), QStringLiteral("--latest-version"),
                QStringLiteral("-s"), QStringLiteral("/src")};
    // An edit needs only to know which plan it changes, which leaves the other options to the row.
    case EditBackup:
    case EditRestore:
        return {QStringLiteral("-n"), QStringLiteral("plan")};
    }
    return {};
}

// There is no quoting, so a value cannot hold a blank. An empty line gives no words, while "1,,3"
// stays one word with its empty middle part.
QStringList words(const QString& line) {
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// The checks of the plan create and edit commands (first failing check wins, its exact message and
// result) and the schedule options applied to a plan's schedule.
class TestPlanOptions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useTemporaryHome();
        // Local times must come out the same on any machine. Berlin is an hour or two ahead of
        // UTC, so mixing up local time and UTC changes the result. tzset() makes the C library
        // take over the new value.
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void validation_data();
    void validation();
    void defaultsReadWhenNotGiven();
    void schedule_data();
    void schedule();
    void nbfForcedFullTakesThePlanTime();
    void pointInTime_data();
    void pointInTime();
    void restorePointTextReadsBack();
};

// The number in a row's name is the position of its check. Rows that break two rules show which
// check comes first, and rows with an empty message and result 0 pass them all.
void TestPlanOptions::validation_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("withBase");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("result");

    const QString badSwitch = QStringLiteral("Options [ %1 ] must be 'true' or 'false'.\n");
    // The kind travels as an int because the column is declared as one; validation() casts it
    // back.
    auto row = [](const char* name, Kind kind, bool withBase, const QString& line, const QString& message,
                  int result) { QTest::newRow(name) << int(kind) << withBase << line << message << result; };

    // The line has two faults, no plan named and a bad switch word. The missing name is reported,
    // with 3 and not the 2 of a bad switch.
    row("1 edit needs id or name, before any other fault", EditBackup, false, QStringLiteral("--sse yes"),
        QStringLiteral("Options [ i,id ] or [ n,name ] is mandatory"), 3);
    // "x" is no valid time, yet the conflict is what gets reported, so it is found before the
    // value is judged.
    row("2 latest and point in time conflict", EditRestore, true,
        QStringLiteral("--latest-version --restore-point x"),
        QStringLiteral("Parameter conflict: [ latest-version ] and [ restore-point ]"), 3);
    row("2 edit restore needs neither", EditRestore, true, QString(), QString(), 0);
    // Goes without the base, which already contains --latest-version and would satisfy the check.
    row("3 create restore needs one", CreateRestore, false, QStringLiteral("-a acc -s /x"),
        QStringLiteral("Options [ latest-version ] or [ restore-point ] is mandatory"), 3);
    row("4 account", CreateBackup, false, QStringLiteral("-f cbf -s /x"),
        QStringLiteral("Option [ a,account ] is mandatory"), 3);
    // Both format and source are missing here; a single message, the one for the format, is
    // expected.
    row("5 format before source", CreateBackup, false, QStringLiteral("-a acc"),
        QStringLiteral("Options [ f,format ] is mandatory (Possible: cbf/nbf)"), 3);
    // A wrong format returns 2, while a missing one returns 3 in the row above.
    row("6 format is case-sensitive", CreateBackup, false, QStringLiteral("-a acc -f NBF -s /x"),
        QStringLiteral("Options [ f,format ] has wrong value (Possible: cbf/nbf)"), 2);
    row("7 source", CreateBackup, false, QStringLiteral("-a acc -f nbf"),
        QStringLiteral("Option [ s,source ] is mandatory"), 3);
    // "Standard" is in the list, so the word is refused for its letter case alone.
    row("8 storage class", CreateBackup, true, QStringLiteral("--storage-class standard"),
        QStringLiteral("Options [ storage-class ] has wrong value.\nPossible values:\nAmazon (Standard, "
                       "StandardIA, OneZoneIA, Glacier, Intelligent, GlacierIR, DeepArchive) \nAzure (hot, "
                       "cool, archive) \n"),
        2);
    // The class is compared with the names of both services, whatever the account "acc" is.
    row("8 an Azure class passes on any account", CreateBackup, true, QStringLiteral("--storage-class hot"),
        QString(), 0);
    row("9 retrieval rate", CreateRestore, true, QStringLiteral("--glacier-retrieval-rate fast"),
        QStringLiteral("Options [ glacier-retrieval-rate ] has wrong value.\nPossible values:\nExpedited, "
                       "Standard, Bulk, Skip.\n"),
        2);
    row("10 sse", CreateBackup, true, QStringLiteral("--sse yes"), badSwitch.arg(QStringLiteral("sse")), 2);
    // An option with a short name appears in the message with both names, as
    // "t,transfer-acceleration", even if just one was typed.
    row("10 names with the short name", EditBackup, true, QStringLiteral("-t maybe"),
        badSwitch.arg(QStringLiteral("t,transfer-acceleration")), 2);
    // Both switches are wrong, and --restore-once is reported although it stands second. The order
    // of the checks decides, not the order on the command line.
    row("10 restore-once comes first", CreateRestore, true,
        QStringLiteral("--restore-deleted-files no --restore-once no"),
        badSwitch.arg(QStringLiteral("restore-once")), 2);
    row("11 encryption", CreateBackup, true, QStringLiteral("-e on"),
        badSwitch.arg(QStringLiteral("e,encryption")), 2);
    // The same option passes on an edit in the next row, so the password is demanded on create
    // only.
    row("12 create needs the password", CreateBackup, true, QStringLiteral("-e true"),
        QStringLiteral("Encryption password need to be specified.\n"), 2);
    row("12 edit does not", EditBackup, true, QStringLiteral("-e true"), QString(), 0);
    // "Pw1" sits in the middle of "myPw1hint": the hint is searched for the password, not just
    // compared with it.
    row("13 hint holds the password", CreateBackup, true,
        QStringLiteral("-e true --encryption-password Pw1 --encryption-hint myPw1hint"),
        QStringLiteral("The hint can't contain the password.\n"), 2);
    // "pw1" differs from "Pw1" by one letter's case, which is enough to pass.
    row("13 other letter case passes", CreateBackup, true,
        QStringLiteral("-e true --encryption-password Pw1 --encryption-hint pw1"), QString(), 0);
    row("14 algorithm", CreateBackup, true, QStringLiteral("--encryption-algorithm aes-512"),
        QStringLiteral("Wrong encryption algorithm.\nPossible values for encryption-algorithm option are: "
                       "aes-128, aes-192, aes-256.\n"),
        2);
    // Lower-case "custom" is refused although "Custom" is a possible value.
    row("15 retention policy", CreateBackup, true, QStringLiteral("--retention-policy custom"),
        QStringLiteral("Options [ retention-policy ] must be set to one of the values: \"Default\", "
                       "\"Custom\".\n"),
        2);
    row("16 keep-version", EditBackup, true, QStringLiteral("--keep-version 1"),
        badSwitch.arg(QStringLiteral("keep-version")), 2);
    // The two age options have different word lists: Year is refused here but accepted by
    // --keep-backup-type below.
    row("17 Year is no age of versions", CreateBackup, true,
        QStringLiteral("--delete-version-older-type Year"),
        QStringLiteral("Delete version older type has wrong value\nPossible: \"Month\", \"Week\", \"Day\"\n"),
        2);
    // The plural is refused; the word must match exactly.
    row("18 keep backup type", CreateBackup, true, QStringLiteral("--keep-backup-type Years"),
        QStringLiteral(
            "Keep backup type has wrong value\nPossible: \"Year\", \"Month\", \"Week\", \"Day\"\n"),
        2);
    row("18 Year passes", CreateBackup, true, QStringLiteral("--keep-backup-type Year"), QString(), 0);
    // 0 is the first value below the lower bound of 1.
    row("19 version age", CreateBackup, true, QStringLiteral("--delete-version-older-age 0"),
        QStringLiteral("Delete version older age must be greater or equal \"1\"\n"), 2);
    row("20 date type", CreateBackup, true, QStringLiteral("--delete-date-type modified-date"),
        QStringLiteral("Delete data type must be 'backup-date' or 'modification-date'.\n"), 2);
    // A word that is no number gets the message for a number that is too small.
    row("21 version count", CreateBackup, true, QStringLiteral("--keep-version-number abc"),
        QStringLiteral("Keep version number must be greater or equal \"1\"\n"), 2);
    // 1000 and 999 stand on either side of the upper bound, so a shift by one in the check fails
    // one of the two rows.
    row("22 backup count 1000", CreateBackup, true, QStringLiteral("--keep-backup-number 1000"),
        QStringLiteral("Keep backup number must be in rang [1-999].\n"), 2);
    row("22 backup count 999 passes", CreateBackup, true, QStringLiteral("--keep-backup-number 999"),
        QString(), 0);
    // The result is 2 although an option is missing; the other missing options in this table give
    // 3, apart from the encryption password.
    row("23 delete locally needs its delay, on edit too", EditBackup, true,
        QStringLiteral("--delete-locally true"),
        QStringLiteral("--delete-locally-delay option is mandatory.\n"), 2);
    // The word after the option is taken as its value even though it starts with a dash, so the
    // range check sees -1 and not an unknown option.
    row("24 delay -1", CreateBackup, true, QStringLiteral("--delete-locally-delay -1"),
        QStringLiteral("Delete locally files count must be in range from \"0\" to \"99999\"\n"), 2);
    // Unlike the version count, the delay allows 0, so a word that is no number stays within the
    // range.
    row("24 delay abc reads as 0", CreateBackup, true, QStringLiteral("--delete-locally-delay abc"),
        QString(), 0);
    // The empty entry between the commas is refused, not skipped. Schedule faults return 3 even
    // when a value is wrong.
    row("25 ordinary schedule", CreateBackup, true, QStringLiteral("--week-day-numbers 1,,3"),
        QStringLiteral("Set valid value for week day number (\"1\" - \"7\")"), 3);
    // 7 is one above the range, and the message uses the name with the full- prefix, since the
    // option belongs to the full schedule.
    row("26 full schedule", EditBackup, true, QStringLiteral("--full-monthly-type-value 7"),
        QStringLiteral("Option [full-monthly-type-value] must be in range [0-6]\n"), 3);
    row("27 notification", CreateRestore, true, QStringLiteral("--notification yes"),
        QStringLiteral("Wrong notification type. Possible values: on, off, error-only.\n"), 2);
    row("28 mask without its type", CreateBackup, true, QStringLiteral("--file-mask *.tmp"),
        QStringLiteral("Parameter conflict: [ file-mask-type ] and [ file-mask ] can't be set separately.\n"),
        3);
    // Without a mask, "all" is accepted, whereas a mask without a type is a conflict in the row
    // above.
    row("28 type all alone passes", CreateBackup, true, QStringLiteral("--file-mask-type all"), QString(), 0);
    // The mask is given as well, so the line gets past the conflict check and reaches the check of
    // the type.
    row("29 mask type", CreateBackup, true, QStringLiteral("--file-mask-type some --file-mask x"),
        QStringLiteral("File mask type must be \"all\", \"backup\" or \"skip\"\n"), 2);
    row("30 new files without overwrite", EditRestore, true, QStringLiteral("--restore-new-files true"),
        QStringLiteral(
            "Parameter conflict: [ restore-new-files ] can't be set separately from [ overwrite-files "
            "].\n"),
        3);
    // The base is complete, so the refusal comes from parsing: the option exists only on restore
    // commands.
    row("a restore option on a backup command does not parse", CreateBackup, true,
        QStringLiteral("--bunch b"), QStringLiteral("Unknown option 'bunch'."), 2);
    // Such an option can never be given, which is why defaultsReadWhenNotGiven() expects its value
    // to be empty.
    row("the unregistered full options do not parse", CreateBackup, true,
        QStringLiteral("--full-use-recurring-option true"),
        QStringLiteral("Unknown option 'full-use-recurring-option'."), 2);
}

void TestPlanOptions::validation() {
    QFETCH(int, kind);
    QFETCH(bool, withBase);
    QFETCH(QString, line);
    QFETCH(QString, message);
    QFETCH(int, result);
    QScopedPointer<Probe> probe(probeFor(Kind(kind)));
    // The base comes first and the row's own words follow, so a row adds to a line that would pass
    // by itself.
    const QStringList args = (withBase ? base(Kind(kind)) : QStringList()) + words(line);
    int code = -1;
    QByteArray printed;
    {
        // The output is read while the capture is active, and the comparisons wait until it has
        // ended, so that a failure report is not swallowed by it.
        StdoutCapture capture;
        // The qualified name runs the base's own process() without virtual dispatch.
        code = probe->CommandPlanBase::process(args);
        printed = capture.text();
    }
    // The whole output is compared, so a second message after the first failing check would fail
    // the row.
    QCOMPARE(QString::fromUtf8(printed), message);
    QCOMPARE(code, result);
}

void TestPlanOptions::defaultsReadWhenNotGiven() {
    Probe probe(CreateAction, BackupPlan);
    QCOMPARE(probe.CommandPlanBase::process(base(CreateBackup)), int(CommandBase::ProcessDone));
    // The command line has no schedule option at all, so this text is the option's default, in the
    // ordinary and the full group alike.
    QCOMPARE(probe.value(probe.schedule().monthlyEvery), QStringLiteral("1"));
    QCOMPARE(probe.value(probe.fullSchedule().monthlyDay), QStringLiteral("1"));
    // Never registered: never given, and empty.
    QCOMPARE(probe.value(probe.fullSchedule().recurringSwitch), QString());
}

// "storedStopAfter" is the stop time in seconds that the schedule holds before the options are
// applied. "expect" both names the fields to read and gives their values. Refused rows have an
// expectation too, since a refusal can leave the schedule partly changed.
void TestPlanOptions::schedule_data() {
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("line");
    QTest::addColumn<quint64>("storedStopAfter");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expect");

    auto row = [](const char* name, bool edit, const QString& line, quint64 stored, bool applied,
                  const QString& message, const QString& expect) {
        QTest::newRow(name) << edit << line << stored << applied << message << expect;
    };
    const QString stopRefused =
        QStringLiteral("Options [stop-auto-minutes-value] or [stop-auto-hours-value] should "
                       "be used with option [stop-auto-option] equal 'true'.\n");
    // On create, a stop value without its switch is refused and the stored 0 stays.
    row("create: hours without the switch", false, QStringLiteral("--stop-auto-hours-value 2"), 0, false,
        stopRefused, QStringLiteral("stop=0"));
    // 3725 seconds are 1:02:05. The new 2 hours replace the 1, the 2 minutes stay and the 5
    // seconds are lost: 2 * 3600 + 2 * 60 = 7320.
    row("edit: hours alone keep the minutes", true, QStringLiteral("--stop-auto-hours-value 2"), 3725, true,
        QString(), QStringLiteral("stop=7320"));
    // Even an edit without schedule options writes the stop time again: 3725 seconds are 62 whole
    // minutes, which gives 3720.
    row("edit: rewritten in whole minutes", true, QString(), 3725, true, QString(),
        QStringLiteral("stop=3720"));
    row("create: switch false alone", false, QStringLiteral("--stop-auto-option false"), 0, true, QString(),
        QStringLiteral("stop=0"));
    // Switching off and giving a value contradict each other, and the switch alone passes in the
    // row above.
    row("create: switch false with minutes", false,
        QStringLiteral("--stop-auto-option false --stop-auto-minutes-value 5"), 0, false, stopRefused,
        QStringLiteral("stop=0"));
    // 1 * 3600 + 30 * 60 = 5400.
    row("stop after 1:30", false,
        QStringLiteral("--stop-auto-option true --stop-auto-hours-value 1 --stop-auto-minutes-value 30"), 0,
        true, QString(), QStringLiteral("stop=5400"));
    row("edit: switch false clears", true, QStringLiteral("--stop-auto-option false"), 5400, true, QString(),
        QStringLiteral("stop=0"));
    // The value does not switch the schedule to a specific date by itself, so the type stays 1.
    row("specific date on a recurring schedule", false,
        QStringLiteral("--specific-date-value 03.04.2022_14:05"), 0, false,
        QStringLiteral("Usage of [specific-date-value] is mandatory with  [specific-date-option] true.\n"),
        QStringLiteral("type=1"));
    // The type is already 0 when the missing value is found, so a caller must not go on with the
    // schedule after a refusal.
    row("specific date without its value", false, QStringLiteral("--specific-date-option true"), 0, false,
        QStringLiteral("Usage of [specific-date-value] is mandatory with  [specific-date-option] true.\n"),
        QStringLiteral("type=0"));
    // The seconds come out as 00. The schedule is also enabled, without --schedule on the line.
    row("specific date stored to the minute", false,
        QStringLiteral("--specific-date-option true --specific-date-value 03.04.2022_14:05"), 0, true,
        QString(), QStringLiteral("type=0 date=03.04.2022_14:05:00 enable=1"));
    // Becomes "7, 01" before parsing: a blank after the comma and a leading zero are both
    // accepted. The two days set the first and the last of the seven bits.
    row("week days by number", false, QStringLiteral("--frequency-value Weekly --week-day-numbers 7,_01"), 0,
        true, QString(), QStringLiteral("frequency=1 days=1000001"));
    row("occurs every window", false,
        QStringLiteral("--occurs-every-option true --occurs-every-value 30 --occurs-every-from 08:00 "
                       "--occurs-every-to 18:00"),
        0, true, QString(), QStringLiteral("recurrence=1 every=08:00-18:00/30"));
    // A window across midnight is not possible, as the end must not lie before the start. The
    // recurrence has been changed to 1 by then.
    row("window end before start", false,
        QStringLiteral("--occurs-every-option true --occurs-every-from 22:00 --occurs-every-to 06:00"), 0,
        false,
        QStringLiteral("Option [occurs-every-to] value cannot be less than option [occurs-every-from].\n"),
        QStringLiteral("recurrence=1"));
    // Here the switch is missing, and the recurrence is still 0 after the refusal.
    row("period without daily recurrence", false, QStringLiteral("--occurs-every-value 30"), 0, false,
        QStringLiteral("Usage of [occurs-every-value] is mandatory with  [occurs-every-option] true.\n"),
        QStringLiteral("recurrence=0"));
    // A word that is neither true nor false is refused before the schedule is built.
    row("occurs-at false repeats", false, QStringLiteral("--occurs-at-option false"), 0, true, QString(),
        QStringLiteral("recurrence=1"));
    // A time alone is enough; --occurs-at-option need not be given.
    row("occurs at a time", false, QStringLiteral("--occurs-at-value 23:30"), 0, true, QString(),
        QStringLiteral("recurrence=0 at=23:30"));
    // Type 0 means a plain day of the month: the frequency becomes 3, and the day may go up to 31
    // instead of 7.
    row("monthly day of month 31", false,
        QStringLiteral("--frequency-value Monthly --monthly-type-value 0 --monthly-day 31"), 0, true,
        QString(), QStringLiteral("frequency=3 dayOfMonth=31"));
    // With a type other than 0 the day is a day of the week, so 8 is out of range. The frequency
    // is set before the refusal.
    row("monthly second week, day 8", false,
        QStringLiteral("--frequency-value Monthly --monthly-type-value 2 --monthly-day 8"), 0, false,
        QStringLiteral("Option [monthly-day] must be in range [1-7]\n"), QStringLiteral("frequency=2"));
    // The stored week number is one less than the option's value: type 6 gives 5. The second 5 is
    // the day, and the repeat keeps its 3 months and its start date.
    row("monthly last Friday every 3 months", false,
        QStringLiteral("--frequency-value Monthly --monthly-type-value 6 --monthly-day 5 --monthly-every 3 "
                       "--monthly-repeat-from 01.02.2024"),
        0, true, QString(), QStringLiteral("frequency=2 monthly=5/5 repeat=3/01.02.2024"));
    // Refused before the frequency is touched, so it stays 0.
    row("monthly type without Monthly", false, QStringLiteral("--monthly-type-value 1"), 0, false,
        QStringLiteral("Option [monthly-type-value] option is mandatory with frequency-value Monthly.\n"),
        QStringLiteral("frequency=0"));
    // Accepted without a message, but the schedule keeps its 0/1. On an edit the same option takes
    // effect, as a later row shows.
    row("create: monthly day alone is not applied", false, QStringLiteral("--monthly-day 4"), 0, true,
        QString(), QStringLiteral("monthly=0/1"));
    // The range is checked even where the value would not be used.
    row("create: monthly day alone is still range-checked", false, QStringLiteral("--monthly-day 8"), 0,
        false, QStringLiteral("Option [monthly-day] must be in range [1-7]\n"),
        QStringLiteral("monthly=0/1"));
    // 0 is refused like 8, so it does not count as "not given".
    row("create: monthly day 0 alone", false, QStringLiteral("--frequency-value Monthly --monthly-day 0"), 0,
        false, QStringLiteral("Option [monthly-day] must be in range [1-7]\n"),
        QStringLiteral("frequency=2"));
    // The week number 0 stays as it was and just the day changes from 1 to 4.
    row("edit: monthly day alone is applied", true, QStringLiteral("--monthly-day 4"), 0, true, QString(),
        QStringLiteral("monthly=0/4"));
    // The word passes the checks but leaves the frequency at 0; day 31 above is reached through
    // Monthly with type 0.
    row("DayOfMonth changes nothing", false, QStringLiteral("--frequency-value DayOfMonth"), 0, true,
        QString(), QStringLiteral("frequency=0"));
    row("enable", false, QStringLiteral("--schedule true"), 0, true, QString(), QStringLiteral("enable=1"));
}

namespace {
// The fields a row names, as "key=value" words.
QString describe(const Schedule& s, const QStringList& keys) {
    QStringList out;
    for (const QString& key : keys) {
        // The words come in as the row wrote them, such as "stop=7320"; the part before the sign
        // picks the field, and the value is always read from the schedule.
        const QString name = key.section(QLatin1Char('='), 0, 0);
        QString v;
        if (name == QLatin1String("stop"))
            v = QString::number(s.stopAfter());
        else if (name == QLatin1String("type"))
            v = QString::number(s.type());
        else if (name == QLatin1String("date"))
            v = s.specificDate().toString(QStringLiteral("dd.MM.yyyy_hh:mm:ss"));
        else if (name == QLatin1String("enable"))
            v = QString::number(s.isEnable());
        else if (name == QLatin1String("frequency"))
            v = QString::number(s.frequencyType());
        else if (name == QLatin1String("days")) {
            // The first character is bit 0, so "1000001" means bits 0 and 6.
            for (int i = 0; i < 7; ++i)
                v += s.weeklyFrequency().testBit(i) ? QLatin1Char('1') : QLatin1Char('0');
        } else if (name == QLatin1String("recurrence"))
            v = QString::number(s.dailyRecurrence());
        else if (name == QLatin1String("every"))
            v = s.occursEvery().from.toString(QStringLiteral("hh:mm")) + QLatin1Char('-') +
                s.occursEvery().till.toString(QStringLiteral("hh:mm")) + QLatin1Char('/') +
                QString::number(s.occursEvery().period);
        else if (name == QLatin1String("at"))
            v = s.occursAt().toString(QStringLiteral("hh:mm"));
        else if (name == QLatin1String("dayOfMonth"))
            v = QString::number(s.dayOfMonthFrequency());
        else if (name == QLatin1String("monthly"))
            v = QString::number(s.monthlyFrequency().weekNumber) + QLatin1Char('/') +
                QString::number(s.monthlyFrequency().dayOfWeek);
        else if (name == QLatin1String("repeat"))
            v = QString::number(s.monthRepeat().months) + QLatin1Char('/') +
                s.monthRepeat().from.toString(QStringLiteral("dd.MM.yyyy"));
        // A name that no branch knows gives an empty value, so a misspelt key fails against a row
        // that expects one.
        out.append(name + QLatin1Char('=') + v);
    }
    return out.join(QLatin1Char(' '));
}
} // namespace

void TestPlanOptions::schedule() {
    QFETCH(bool, edit);
    QFETCH(QString, line);
    QFETCH(quint64, storedStopAfter);
    QFETCH(bool, applied);
    QFETCH(QString, message);
    QFETCH(QString, expect);
    Probe probe(edit ? EditAction : CreateAction, BackupPlan);
    // "_" stands for a blank inside one word.
    QStringList args = base(edit ? EditBackup : CreateBackup);
    // The replacement covers the row's words but not the base. It has to come after the split, or
    // the blank would cut the value in two.
    for (const QString& word : words(line))
        args.append(QString(word).replace(QLatin1Char('_'), QLatin1Char(' ')));
    Schedule schedule(Schedule::PlanSchedule);
    // Stands for what a plan already holds when it is edited; rows for create pass 0.
    schedule.setStopAfter(storedStopAfter);
    bool ok = false;
    QByteArray printed;
    {
        // Spans both steps, so a message printed by process() would show up in the comparison as
        // well.
        StdoutCapture capture;
        QCOMPARE(probe.CommandPlanBase::process(args), int(CommandBase::ProcessDone));
        // The invalid time means that there is no plan time to take over; that matters for the
        // full schedule of NBF, tested below.
        ok = probe.setSchedule(schedule, false, probe.schedule(), QTime());
        printed = capture.text();
    }
    QCOMPARE(QString::fromUtf8(printed), message);
    QCOMPARE(ok, applied);
    // Only fields named by the row are compared; other changes to the schedule go unnoticed.
    QCOMPARE(describe(schedule, expect.split(QLatin1Char(' '))), expect);
}

void TestPlanOptions::nbfForcedFullTakesThePlanTime() {
    Probe probe(CreateAction, BackupPlan);
    // Spelled out because base() uses cbf, and the rule under test belongs to nbf.
    QStringList args = {QStringLiteral("-a"),
                        QStringLiteral("a"),
                        QStringLiteral("-f"),
                        QStringLiteral("nbf"),
                        QStringLiteral("-s"),
                        QStringLiteral("/s"),
                        QStringLiteral("--full-schedule"),
                        QStringLiteral("true")};
    QCOMPARE(probe.CommandPlanBase::process(args), int(CommandBase::ProcessDone));
    Schedule full(Schedule::ForceFullSchedule);
    // The last argument is the time of the plan's ordinary schedule. No time for the full schedule
    // is on the command line, so 21:15 has to come from there.
    QVERIFY(probe.setSchedule(full, true, probe.fullSchedule(), QTime(21, 15)));
    QCOMPARE(full.occursAt(), QTime(21, 15));

    // A new command parses the longer line, so nothing from the first parse can carry over.
    Probe refused(CreateAction, BackupPlan);
    args << QStringLiteral("--full-occurs-at-value") << QStringLiteral("10:00");
    // process() accepts the option; the refusal comes only when the schedule is built.
    QCOMPARE(refused.CommandPlanBase::process(args), int(CommandBase::ProcessDone));
    Schedule other(Schedule::ForceFullSchedule);
    QByteArray printed;
    {
        StdoutCapture capture;
        QVERIFY(!refused.setSchedule(other, true, refused.fullSchedule(), QTime(21, 15)));
        printed = capture.text();
    }
    QCOMPARE(printed,
             QByteArray("[full-occurs-at-value] can't be used with NBF. Inherited from recurring schedule "
                        "settings.\n"));
}

void TestPlanOptions::pointInTime_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The fixed form puts the day first even under a US locale: 05.03. is 5 March, not 3 May.
    QTest::newRow("fixed form") << "en_US"
                                << "05.03.2023 14:07"
                                << "2023-03-05 14:07";
    // The locale puts the month first, so 3/5 is 5 March as well. 2:07 PM becomes 14:07, and the
    // year 23 must end up as 2023, not 1923.
    QTest::newRow("US short form, two-digit year") << "en_US"
                                                   << "3/5/23 2:07 PM"
                                                   << "2023-03-05 14:07";
    QTest::newRow("German short form") << "de_DE"
                                       << "05.03.23 14:07"
                                       << "2023-03-05 14:07";
    // 1999 must not be moved forward by the correction that turns 23 into 2023.
    QTest::newRow("a four-digit year of the locale stays") << "en_GB"
                                                           << "05/03/1999 14:07"
                                                           << "1999-03-05 14:07";
    // The empty expectation stands for an invalid time.
    QTest::newRow("neither form") << "en_US"
                                  << "yesterday"
                                  << "";
}

void TestPlanOptions::pointInTime() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QDateTime time = CommandPlanBase::parsePointInTime(text, QLocale(locale));
    QCOMPARE(time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd hh:mm")) : QString(), expected);
    // The text is taken as local time, whichever form it has.
    if (time.isValid())
        QCOMPARE(time.timeSpec(), Qt::LocalTime);
}

void TestPlanOptions::restorePointTextReadsBack() {
    const QUuid bunch = QUuid::createUuid();
    // In UTC and with 250 milliseconds, so that a text form that drops the fraction or shifts to
    // local time (14:07 in Berlin) fails below.
    const QDateTime start(QDate(2023, 3, 5), QTime(13, 7, 12, 250), Qt::UTC);
    const QString text = CommandPlanBase::restorePointText(bunch, start);
    // The prefix ends in a single backslash, escaped here, and the brace that opens the id.
    QVERIFY(text.startsWith(QStringLiteral("ZUN_Archive\\{")));
    QUuid readBunch;
    QDateTime readTime;
    QVERIFY(CommandPlanBase::readRestorePointText(text, &readBunch, &readTime));
    QCOMPARE(readBunch, bunch);
    QCOMPARE(readTime, start);
    // Checked separately, because two QDateTime values are equal when they mean the same moment,
    // even if one is local and the other UTC.
    QCOMPARE(readTime.timeSpec(), Qt::UTC);
}

QTEST_MAIN(TestPlanOptions)
#include "tst_planoptions.moc"
