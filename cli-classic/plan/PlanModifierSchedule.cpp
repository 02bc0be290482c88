/*
 * Reads the schedule options and applies them to a schedule. initSchedule gathers the values into
 * a ScheduleData and setSchedule hands them to ScheduleReading, which picks one form: once at a
 * date, or recurring by day, week, month or day of the month. A form notes in m_read the options
 * it uses, and unreadRefusal then checks the rest with the same readers. The schedule is changed
 * while the values are read, so after a refusal it can hold part of the new settings.
 */
#include "cli-classic/plan/PlanModifier.h"

#include "platform/core/Clock.h"
#include "platform/plan/Base.h"

#include <QBitArray>
#include <QDateTime>
#include <QObject>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace {
namespace RecurringType = ParseCommand::BackupPlan::Schedule::RecurringType;
using ZUN::Info::Plan::Schedule;

// The position in the list is the value: it is the bit of the day in a weekly schedule and, plus
// one, the day number of a monthly one. Reordering the words would change the meaning of
// schedules.
const QStringList dayWords{QStringLiteral("mo"), QStringLiteral("tu"), QStringLiteral("we"),
                           QStringLiteral("th"), QStringLiteral("fr"), QStringLiteral("sa"),
                           QStringLiteral("su")};
// The index is cast directly to Schedule::WeekNumber, so the order has to follow that enumeration.
const QStringList weekWords{QStringLiteral("first"),  QStringLiteral("second"),      QStringLiteral("third"),
                            QStringLiteral("fourth"), QStringLiteral("penultimate"), QStringLiteral("last")};

QString wrong(const QString& word, const QString& value) {
    // The option word is put in before the value is appended, so a value that contains %1 is
    // printed as typed.
    return QObject::tr("Wrong %1 specified: ").arg(word) + value + QStringLiteral("\n");
}

QString mustBeSpecified(const QString& word) {
    return QObject::tr("%1 must be specified\n").arg(word);
}

// Every value of a schedule has one reader: it gives the message that refuses the value, or an
// empty text when it takes it. A form reads the values it uses where it needs them; the values it
// does not use are read afterwards all the same, so that a wrong one is refused whatever else
// stands beside it instead of being kept or dropped in silence.

QString readWindow(const QString& value, const QString& word, QTime* from, QTime* till) {
    // A window such as 9:00-18:00 splits into exactly two parts; 9:00 alone gives one and
    // 9:00-12:00-18:00 three, and both are refused as a whole. After that each half is refused by
    // its own message.
    const QStringList window = value.split(QLatin1Char('-'));
    if (window.size() != 2)
        return wrong(word, value);
    *from = QTime::fromString(window.at(0), QStringLiteral("h:m"));
    if (!from->isValid())
        return QObject::tr("Wrong %1 from specified: ").arg(word) + window.at(0) + QStringLiteral("\n");
    *till = QTime::fromString(window.at(1), QStringLiteral("h:m"));
    if (!till->isValid())
        return QObject::tr("Wrong %1 till specified: ").arg(word) + window.at(1) + QStringLiteral("\n");
    return QString();
}

// Minutes between the runs of a window.
QString readPeriod(const QString& value, const QString& word, int* period) {
    *period = value.toInt();
    // Text that is not a number becomes 0 in toInt, so this single test refuses it together with
    // zero and negative numbers.
    return *period > 0 ? QString() : wrong(word, QString::number(*period));
}

QString readTime(const QString& value, const QString& word, QTime* time) {
    *time = QTime::fromString(value, QStringLiteral("h:m"));
    return time->isValid() ? QString() : wrong(word, value);
}

// A day of the month: no month has more than 31.
QString readDayOfMonth(const QString& value, const QString& word, int* day) {
    *day = value.toInt();
    // Text that is no number reads as 0 and falls below the range, as does an empty value.
    return *day >= 1 && *day <= 31 ? QString() : wrong(word, value);
}

// A list of day words, spaces anywhere.
QString readWeekDays(const QString& value, const QString& word, QBitArray* days) {
    *days = QBitArray(7);
    // With the spaces gone, "mo, fr" becomes the parts mo and fr, which set bits 0 and 4. An empty
    // part, as in "mo,,fr", matches no day word and is refused.
    const QStringList parts = QString(value).remove(QLatin1Char(' ')).split(QLatin1Char(','));
    for (const QString& part : parts) {
        const int day = dayWords.indexOf(part);
        if (day < 0)
            return wrong(word, part);
        // A day named twice sets the same bit again, so repeats do no harm.
        days->setBit(day);
    }
    return QString();
}

QString readWeekNumber(const QString& value, const QString& word, int* week) {
    *week = weekWords.indexOf(value);
    // The index doubles as the result: "first" gives 0, which is valid, and only -1 means that the
    // word is unknown.
    if (*week >= 0)
        return QString();
    return QObject::tr("Wrong %1 specifed: ").arg(word) + value + QStringLiteral("\n");
}

// Every so many months: 1 to 12.
QString readMonths(const QString& value, const QString& word, int* months) {
    *months = value.toInt();
    // As in the other number readers, text that is no number becomes 0 and is refused by the lower
    // bound.
    return *months >= 1 && *months <= 12 ? QString() : wrong(word, value);
}

// Day and month need two digits and the year four: 01.09.2024 is taken, 1.9.2024 is not.
QString readRepeatFrom(const QString& value, const QString& word, QDate* from) {
    *from = QDate::fromString(value, QStringLiteral("dd.MM.yyyy"));
    if (from->isValid())
        return QString();
    return QObject::tr("Wrong %1 value specified: ").arg(word) + value + QStringLiteral("\n");
}

// The first refusal among the given values that the chosen form left unread, in the order of the
// schedule's fields. A weekday is read as the list a weekly schedule takes, a time of day as the
// one a daily run takes.
QString unreadRefusal(const PlanModifier::ScheduleData& data, const QSet<int>& read,
                      const std::function<QString(int)>& word) {
    // An option counts as unread only if it also has a value, so one that was left out or given
    // empty is never refused here.
    const auto unread = [&read](int key, const QString& value) {
        return !read.contains(key) && !value.isEmpty();
    };
    // These only receive what the readers parse and are then dropped; the check is after the
    // refusal text alone, and the schedule is not touched.
    QTime from;
    QTime till;
    int number = 0;
    QBitArray days;
    QDate date;
    QString refusal;
    // Each later test first asks whether refusal is still empty, so the first wrong value is the
    // one reported. The switch, the force stop and -every are not tested here because
    // ScheduleReading has dealt with them before it gets this far.
    if (unread(Options::ScheduleWorkTime, data.worktime))
        refusal = readWindow(data.worktime, word(Options::ScheduleWorkTime), &from, &till);
    if (refusal.isEmpty() && unread(Options::ScheduleRecurrencePeriod, data.recurrencePeriod))
        refusal = readPeriod(data.recurrencePeriod, word(Options::ScheduleRecurrencePeriod), &number);
    if (refusal.isEmpty() && unread(Options::ScheduleAt, data.at))
        refusal = readTime(data.at, word(Options::ScheduleAt), &from);
    if (refusal.isEmpty() && unread(Options::ScheduleDay, data.day))
        refusal = readDayOfMonth(data.day, word(Options::ScheduleDay), &number);
    if (refusal.isEmpty() && unread(Options::ScheduleWeekDay, data.weekday))
        refusal = readWeekDays(data.weekday, word(Options::ScheduleWeekDay), &days);
    if (refusal.isEmpty() && unread(Options::ScheduleWeekNumber, data.weeknumber))
        refusal = readWeekNumber(data.weeknumber, word(Options::ScheduleWeekNumber), &number);
    if (refusal.isEmpty() && unread(Options::ScheduleRepeatFrom, data.repeatFrom))
        refusal = readRepeatFrom(data.repeatFrom, word(Options::ScheduleRepeatFrom), &date);
    if (refusal.isEmpty() && unread(Options::ScheduleRepeatEvery, data.repeatEvery))
        refusal = readMonths(data.repeatEvery, word(Options::ScheduleRepeatEvery), &number);
    return refusal;
}
} // namespace

// Adding this to an ordinary key gives the matching full-backup key, which lets scheduleData and
// scheduleOptionGiven serve both groups.
const int PlanModifier::FullScheduleOffset = Options::ScheduleFullEnable - Options::ScheduleEnable;
// Compares the distance between the groups at the switch and at the force stop. A key added
// between those two in one group only breaks the build; two keys swapped within a group would not
// be noticed.
static_assert(Options::ScheduleFullForceStop - Options::ScheduleForceStop ==
                  Options::ScheduleFullEnable - Options::ScheduleEnable,
              "the full-backup schedule keys follow the ordinary ones in the same order");

PlanModifier::ScheduleData PlanModifier::scheduleData(int offset) const {
    // Lower-casing here lets the later comparisons with day words, week words and "no" be exact.
    // It also means that messages show the value in lower case.
    const auto read = [this, offset](int key) { return value(key + offset).toLower(); };
    ScheduleData data;
    data.enable = read(Options::ScheduleEnable);
    data.every = read(Options::ScheduleEvery);
    data.worktime = read(Options::ScheduleWorkTime);
    data.recurrencePeriod = read(Options::ScheduleRecurrencePeriod);
    data.at = read(Options::ScheduleAt);
    data.day = read(Options::ScheduleDay);
    // The monthly form looks the value up as a single word, where a space at either end would make
    // it unknown; the weekly form removes spaces by itself.
    data.weekday = read(Options::ScheduleWeekDay).trimmed();
    data.weeknumber = read(Options::ScheduleWeekNumber);
    data.repeatFrom = read(Options::ScheduleRepeatFrom);
    data.repeatEvery = read(Options::ScheduleRepeatEvery);
    data.forceStop = read(Options::ScheduleForceStop);
    return data;
}

bool PlanModifier::scheduleOptionGiven(int offset, bool countForceStop) const {
    // Walks the keys as consecutive numbers, so the options between these two have to stay next to
    // each other in the enumeration. An option given with an empty value counts as well.
    for (int key = Options::ScheduleEvery; key <= Options::ScheduleRepeatFrom; ++key)
        if (contains(key + offset))
            return true;
    return countForceStop && contains(Options::ScheduleForceStop + offset);
}

QMap<int, QString> PlanModifier::scheduleWords(bool full) {
    // Only the printed words get the suffix; the map keys stay those of the ordinary schedule. So
    // ScheduleAt leads to -at in one map and to -atFull in the other, and ScheduleReading needs no
    // offset.
    const QString suffix = full ? QStringLiteral("Full") : QString();
    return {{Options::ScheduleEnable, QStringLiteral("-en") + suffix},
            {Options::ScheduleEvery, QStringLiteral("-every") + suffix},
            {Options::ScheduleWorkTime, QStringLiteral("-worktime") + suffix},
            {Options::ScheduleRecurrencePeriod, QStringLiteral("-recurrencePeriod") + suffix},
            {Options::ScheduleAt, QStringLiteral("-at") + suffix},
            {Options::ScheduleDay, QStringLiteral("-day") + suffix},
            {Options::ScheduleWeekDay, QStringLiteral("-weekday") + suffix},
            {Options::ScheduleWeekNumber, QStringLiteral("-weeknumber") + suffix},
            {Options::ScheduleRepeatFrom, QStringLiteral("-repeatFrom") + suffix},
            {Options::ScheduleRepeatEvery, QStringLiteral("-repeatEvery") + suffix},
            {Options::ScheduleForceStop, QStringLiteral("-forceStop") + suffix}};
}

void PlanModifier::initSchedule() {
    // The run-missed switch belongs to the plan and not to its schedule, so it is applied even
    // when no schedule option follows.
    if (contains(Options::ScheduleRunMissed) &&
        !applyYesNo(Options::ScheduleRunMissed, m_plan, &ZUN::Info::Plan::Base::setRunMissedPlan)) {
        m_failed = true;
        return;
    }
    ScheduleData data = scheduleData(0);
    // Without any schedule value the present schedule stays as it is, and the failed state is left
    // as the step before set it.
    if (data.isEmpty())
        return;
    // Giving schedule details without -en means that the schedule should run, so -every day -at
    // 10:00 also enables it. An explicit -en is never replaced, and a force stop alone does not
    // switch the schedule on.
    if (!contains(Options::ScheduleEnable) && scheduleOptionGiven(0, false))
        data.enable = QStringLiteral("yes");
    setSchedule(data, m_plan.schedule(), scheduleWords(false));
}

// One schedule's values being applied: the form they choose, and the values that form has read
// (the others are read before the schedule is taken). Every step prints the first refusal it meets
// and answers false; the steps run in a fixed order.
class PlanModifier::ScheduleReading {
public:
    ScheduleReading(const ScheduleData& data, Schedule& schedule, const QMap<int, QString>& words)
        : m_data(data)
        , m_schedule(schedule)
        , m_words(words) {}

    // True when every value was taken.
    bool apply() {
        // The force stop and the switch do not depend on the form, so they are applied before one
        // is chosen.
        if (!applyForceStop() || !applyEnable())
            return false;
        // -at has two meanings: alone it is a date with a time, beside -every it is a time of day.
        // The empty -every is what decides between them.
        if (m_data.every.isEmpty() && !m_data.at.isEmpty())
            return applyOnce() && unreadAccepted();
        if (m_data.every.isEmpty())
            return refused(QObject::tr("Wrong schedule specified, -every or -at must be specified\n"));
        m_schedule.setType(Schedule::Recurring);
        // The chain stops at the first refusal, so one message is printed, and the leftover values
        // are checked only after the chosen form has taken its own.
        return applyFrequency() && applyTimeOfDay() && unreadAccepted();
    }

private:
    // A key that is not in the map gives an empty word, so a new option also needs its entry in
    // scheduleWords.
    QString word(int key) const { return m_words.value(key); }

    // Always false, so that a step can print and fail in one return statement.
    static bool refused(const QString& text) {
        print(text);
        return false;
    }

    // Prints the refusal, if there is one; true when there is none.
    static bool accepted(const QString& refusal) { return refusal.isEmpty() || refused(refusal); }

    bool unreadAccepted() const {
        // Hands over m_read as the steps have filled it, so this has to run after them; earlier,
        // values that the form does use would be checked by the wrong reader.
        return accepted(unreadRefusal(m_data, m_read, [this](int key) { return word(key); }));
    }

    bool applyForceStop() {
        // The pattern is anchored, so the whole value has to match: 02:30 is taken, 2:30 and 02:60
        // are not. The hours may go up to 99.
        static const QRegularExpression duration(
            QRegularExpression::anchoredPattern("[0-9][0-9]:[0-5][0-9]"));
        const QString& forceStop = m_data.forceStop;
        if (forceStop.isEmpty())
            return true;
        if (forceStop == QLatin1String("no")) {
            // Stored as zero seconds, while an option that was not given leaves the present limit
            // alone.
            m_schedule.setStopAfter(0);
        } else if (duration.match(forceStop).hasMatch()) {
            // The pattern has fixed the layout, so the digits can be taken by position: hours at 0
            // and 1, minutes at 3 and 4. For 02:30 that is 2 * 3600 + 30 * 60 = 9000 seconds.
            const quint64 hours = forceStop.leftRef(2).toULongLong();
            const quint64 minutes = forceStop.midRef(3, 2).toULongLong();
            m_schedule.setStopAfter(hours * 3600 + minutes * 60);
        } else {
            return refused(
                QObject::tr("Wrong %1 value specified. The value should either be set to \"no\" or "
                            "string with time \"hh:mm\"\n")
                    .arg(word(Options::ScheduleForceStop)));
        }
        return true;
    }

    bool applyEnable() {
        const QString& enable = m_data.enable;
        if (enable.isEmpty())
            return true;
        bool enabled = m_schedule.isEnable();
        // Nothing is printed at this place on a refusal, just as in applyYesNo, since readYesNo is
        // the one that reports the value.
        if (!ZUN::CLI::CommonHelpers::readYesNo(enable, &enabled))
            return false;
        m_schedule.setEnable(enabled);
        return true;
    }

    // -at without -every: once at a date, which a forced-full schedule does not take.
    bool applyOnce() {
        // Has to be noted as read: otherwise unreadRefusal would take the value for a time of day
        // and refuse a correct date such as 16.08.2018 23:00.
        m_read.insert(Options::ScheduleAt);
        // scheduleType tells which of the plan's schedules this is and is only asked here; setType
        // chooses between once and recurring.
        if (m_schedule.scheduleType() == Schedule::PlanSchedule) {
            m_schedule.setType(Schedule::Once);
            const QDateTime date = QDateTime::fromString(m_data.at, QStringLiteral("dd.MM.yyyy h:m"));
            if (!date.isValid())
                return refused(
                    QObject::tr("Incorrect specific date format. To set it use following parameters: "
                                "-en yes -at \"16.08.2018 23:00\"\n"));
            m_schedule.setSpecificDate(date);
        } else if (m_schedule.scheduleType() == Schedule::ForceFullSchedule) {
            return refused(QObject::tr("Full schedule backup does not support specific date\n"));
        }
        return true;
    }

    bool applyFrequency() {
        // The value arrives in lower case from scheduleData, so the RecurringType words have to be
        // in lower case to match.
        if (m_data.every == RecurringType::Day) {
            m_schedule.setFrequencyType(Schedule::Daily);
            return true;
        }
        if (m_data.every == RecurringType::Week)
            return applyWeekly();
        if (m_data.every == RecurringType::Month)
            return applyMonthly();
        if (m_data.every == RecurringType::DayOfManth)
            return applyDayOfMonth();
        return refused(wrong(word(Options::ScheduleEvery), m_data.every));
    }

    bool applyWeekly() {
        m_schedule.setFrequencyType(Schedule::Weekly);
        m_read.insert(Options::ScheduleWeekDay);
        // Tested apart from the reader, which would refuse an empty list as a wrong value and not
        // as a missing one.
        if (m_data.weekday.isEmpty())
            return refused(mustBeSpecified(word(Options::ScheduleWeekDay)));
        QBitArray days;
        if (!accepted(readWeekDays(m_data.weekday, word(Options::ScheduleWeekDay), &days)))
            return false;
        // Set only once the whole list has been accepted, so a wrong word in the middle leaves the
        // schedule's former days in place.
        m_schedule.setWeeklyFrequency(days);
        return true;
    }

    bool applyMonthly() {
        m_schedule.setFrequencyType(Schedule::Monthly);
        // Both are noted although either may still be refused below; a refusal ends apply, so the
        // note matters only when they were accepted.
        m_read.insert(Options::ScheduleWeekNumber);
        m_read.insert(Options::ScheduleWeekDay);
        if (m_data.weeknumber.isEmpty())
            return refused(mustBeSpecified(word(Options::ScheduleWeekNumber)));
        if (m_data.weekday.isEmpty())
            return refused(mustBeSpecified(word(Options::ScheduleWeekDay)));
        // The monthly form takes exactly one day, so the whole value is looked up and a list such
        // as "mo,fr" is refused, though a weekly schedule would accept it.
        const int day = dayWords.indexOf(m_data.weekday);
        if (day < 0)
            return refused(wrong(word(Options::ScheduleWeekDay), m_data.weekday));
        int week = 0;
        if (!accepted(readWeekNumber(m_data.weeknumber, word(Options::ScheduleWeekNumber), &week)))
            return false;
        // The week is passed as its list index, while the day counts from 1: "second" and "we"
        // become week 1 and day 3.
        m_schedule.setMonthlyFrequency(static_cast<Schedule::WeekNumber>(week), day + 1);
        return applyMonthRepeat();
    }

    bool applyDayOfMonth() {
        m_schedule.setFrequencyType(Schedule::DayOfMonth);
        m_read.insert(Options::ScheduleDay);
        int day = 0;
        // A missing -day needs no test of its own: the empty text reads as 0 and is refused as a
        // wrong value.
        if (!accepted(readDayOfMonth(m_data.day, word(Options::ScheduleDay), &day)))
            return false;
        m_schedule.setDayOfMonthFrequency(day);
        return applyMonthRepeat();
    }

    // Every so many months from a date; the month forms only.
    bool applyMonthRepeat() {
        m_read.insert(Options::ScheduleRepeatEvery);
        m_read.insert(Options::ScheduleRepeatFrom);
        // Without -repeatEvery and -repeatFrom the schedule repeats every month from today. Both
        // defaults are written even on an edit, so a repeat stored earlier is replaced and not
        // kept.
        int months = 1;
        // Today comes from the platform clock and not from Qt, so it follows whatever time that
        // clock reports.
        QDate from = QDateTime::fromMSecsSinceEpoch(Platform::Clock::instance().now()).date();
        if (!m_data.repeatEvery.isEmpty() &&
            !accepted(readMonths(m_data.repeatEvery, word(Options::ScheduleRepeatEvery), &months)))
            return false;
        if (!m_data.repeatFrom.isEmpty() &&
            !accepted(readRepeatFrom(m_data.repeatFrom, word(Options::ScheduleRepeatFrom), &from)))
            return false;
        m_schedule.setMonthRepeat(months, from);
        return true;
    }

    // A recurring schedule runs in a window every so many minutes, or once at a time of day.
    bool applyTimeOfDay() {
        // A window takes precedence over -at. If both are given, -at is not applied, but
        // unreadAccepted still checks that it is a valid time.
        if (!m_data.worktime.isEmpty())
            return applyWindow();
        if (m_data.at.isEmpty())
            return refused(QObject::tr("%1 or %2 must be specified.\n")
                               .arg(word(Options::ScheduleWorkTime), word(Options::ScheduleAt)));
        // Turns off the repetition within the day that an earlier window may have left on the
        // schedule being edited.
        m_schedule.setDailyRecurrence(false);
        m_read.insert(Options::ScheduleAt);
        QTime at;
        if (!accepted(readTime(m_data.at, word(Options::ScheduleAt), &at)))
            return false;
        m_schedule.setOccursAt(at);
        return true;
    }

    bool applyWindow() {
        m_schedule.setDailyRecurrence(true);
        // The window and its period are only useful together, so both are noted here. When -at is
        // used in place of a window, a period given beside it stays unread and is merely checked.
        m_read.insert(Options::ScheduleWorkTime);
        m_read.insert(Options::ScheduleRecurrencePeriod);
        QTime from;
        QTime till;
        if (!accepted(readWindow(m_data.worktime, word(Options::ScheduleWorkTime), &from, &till)))
            return false;
        // There is no default period, so a window without one is refused. With -worktime
        // 9:00-18:00 and -recurrencePeriod 30 the schedule gets 9:00, 18:00 and 30.
        if (m_data.recurrencePeriod.isEmpty())
            return refused(mustBeSpecified(word(Options::ScheduleRecurrencePeriod)));
        int period = 0;
        if (!accepted(readPeriod(m_data.recurrencePeriod, word(Options::ScheduleRecurrencePeriod), &period)))
            return false;
        m_schedule.setOccursEvery(Schedule::OccursEvery(from, till, period));
        return true;
    }

    // The data, the schedule and the words are held by reference, so a reading must not outlive
    // the call that supplies them.
    const ScheduleData& m_data;
    Schedule& m_schedule;
    const QMap<int, QString>& m_words;
    // Keys of the options the chosen form has used, always in the ordinary numbering, also when a
    // full-backup schedule is read.
    QSet<int> m_read;
};

void PlanModifier::setSchedule(ScheduleData data, Schedule& schedule, QMap<int, QString> optionWords) {
    // The reading lives for this one expression, within the lifetime of the parameters it refers
    // to. The result sets the failed state both ways, so an accepted schedule also clears an
    // earlier failure.
    m_failed = !ScheduleReading(data, schedule, optionWords).apply();
}
