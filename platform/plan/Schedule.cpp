/*
 * Compares a schedule and moves it to and from a plan's fields. The full set of fields is written
 * whatever the type and frequency are, so settings of a kind not in use survive a save and a load.
 * Enums and counts travel as numbers, while dates, times and the weekly bits travel as texts that
 * PlanValues makes and parses. Reading keeps the current value where a field is missing, so the
 * object should hold the wanted defaults before read() is called.
 */
#include "platform/plan/Schedule.h"

#include "platform/plan/PlanValues.h"
#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

#include <QMap>

namespace ZUN::Info::Plan {

using Platform::PlanValues;

namespace {
const QString Enabled = QStringLiteral("Enabled");
const QString TypeKey = QStringLiteral("Type");
const QString SpecificDate = QStringLiteral("SpecificDate");
const QString Frequency = QStringLiteral("FrequencyType");
const QString DailyRecurrence = QStringLiteral("DailyRecurrence");
const QString OccursAt = QStringLiteral("OccursAt");
const QString OccursEveryKey = QStringLiteral("OccursEvery");
// Used in two groups: a time in OccursEvery and a date in MonthRepeat. The group around it tells
// them apart.
const QString From = QStringLiteral("From");
const QString Till = QStringLiteral("Till");
const QString Period = QStringLiteral("Period");
const QString WeeklyFrequency = QStringLiteral("WeeklyFrequency");
const QString MonthlyFrequencyKey = QStringLiteral("MonthlyFrequency");
const QString WeekNumberKey = QStringLiteral("WeekNumber");
const QString DayOfWeek = QStringLiteral("DayOfWeek");
const QString DayOfMonthFrequency = QStringLiteral("DayOfMonthFrequency");
const QString MonthRepeatKey = QStringLiteral("MonthRepeat");
const QString Months = QStringLiteral("Months");
const QString StopAfter = QStringLiteral("StopAfter");
} // namespace

// The role comes only from the constructor here: write() does not store it and read() does not
// restore it, so an owner has to build the schedule with its role before loading it.
Schedule::Schedule(ScheduleType role)
    : m_scheduleType(role) {}

QString Schedule::WeekNumberString(WeekNumber week) {
    static const QMap<WeekNumber, QString> names{
        {First, QStringLiteral("First")},
        {Second, QStringLiteral("Second")},
        {Third, QStringLiteral("Third")},
        {Fourth, QStringLiteral("Fourth")},
        {Penultimate, QStringLiteral("Penultimate")},
        {Last, QStringLiteral("Last")},
    };
    // A number outside the map gives an empty string.
    return names.value(week);
}

bool Schedule::operator==(const Schedule& other) const {
    // The role is left out, so two schedules with different roles and equal settings are equal.
    // Settings not in use do count: a different m_monthRepeat makes two schedules unequal whatever
    // their type.
    return m_enable == other.m_enable && m_type == other.m_type &&
           PlanValues::sameDateTime(m_specificDate, other.m_specificDate) &&
           m_frequencyType == other.m_frequencyType && m_dailyRecurrence == other.m_dailyRecurrence &&
           m_occursAt == other.m_occursAt && m_occursEvery == other.m_occursEvery &&
           m_weeklyFrequency == other.m_weeklyFrequency && m_monthlyFrequency == other.m_monthlyFrequency &&
           m_dayOfMonthFrequency == other.m_dayOfMonthFrequency && m_monthRepeat == other.m_monthRepeat &&
           m_stopAfter == other.m_stopAfter;
}

void Schedule::write(Platform::PlanWriter& writer) const {
    writer.flag(Enabled, m_enable);
    // Enums are stored by number here, so renumbering an enumerator would change the meaning of
    // saved plans.
    writer.number(TypeKey, m_type);
    writer.text(SpecificDate, PlanValues::fromDateTime(m_specificDate));
    writer.number(Frequency, m_frequencyType);
    writer.flag(DailyRecurrence, m_dailyRecurrence);
    writer.text(OccursAt, PlanValues::fromTime(m_occursAt));
    // The window's start, end and period sit in one group, apart from the single time in OccursAt.
    writer.beginGroup(OccursEveryKey);
    writer.text(From, PlanValues::fromTime(m_occursEvery.from));
    writer.text(Till, PlanValues::fromTime(m_occursEvery.till));
    writer.number(Period, m_occursEvery.period);
    writer.endGroup();
    // The set of weekdays is written as a text, and toBits() must be able to read what fromBits()
    // makes.
    writer.text(WeeklyFrequency, PlanValues::fromBits(m_weeklyFrequency));
    writer.beginGroup(MonthlyFrequencyKey);
    writer.number(WeekNumberKey, m_monthlyFrequency.weekNumber);
    writer.number(DayOfWeek, m_monthlyFrequency.dayOfWeek);
    writer.endGroup();
    writer.number(DayOfMonthFrequency, m_dayOfMonthFrequency);
    writer.beginGroup(MonthRepeatKey);
    writer.number(Months, m_monthRepeat.months);
    writer.text(From, PlanValues::fromDate(m_monthRepeat.from));
    writer.endGroup();
    writer.number(StopAfter, static_cast<qint64>(m_stopAfter));
}

void Schedule::read(const Platform::PlanXmlReader& reader) {
    m_enable = reader.flag(Enabled, m_enable);
    m_type = Type(reader.number(TypeKey, m_type));
    // The texts that need parsing are guarded by has(): a missing field keeps the value held now,
    // while a present one replaces it, even when it is empty.
    if (reader.has(SpecificDate))
        m_specificDate = PlanValues::toDateTime(reader.text(SpecificDate, QString()));
    m_frequencyType = FrequencyType(reader.number(Frequency, m_frequencyType));
    m_dailyRecurrence = reader.flag(DailyRecurrence, m_dailyRecurrence);
    if (reader.has(OccursAt))
        m_occursAt = PlanValues::toTime(reader.text(OccursAt, QString()));
    // From and Till are checked one by one, so a group holding only Till changes the end of the
    // window and leaves its start.
    const Platform::PlanXmlReader window = reader.group(OccursEveryKey);
    if (window.has(From))
        m_occursEvery.from = PlanValues::toTime(window.text(From, QString()));
    if (window.has(Till))
        m_occursEvery.till = PlanValues::toTime(window.text(Till, QString()));
    // Plain numbers need no has() check, because number() returns the current value itself when
    // there is nothing to read.
    m_occursEvery.period = int(window.number(Period, m_occursEvery.period));
    if (reader.has(WeeklyFrequency))
        m_weeklyFrequency = PlanValues::toBits(reader.text(WeeklyFrequency, QString()));
    const Platform::PlanXmlReader monthly = reader.group(MonthlyFrequencyKey);
    // The week and the day fall back separately, so a group with only one of them is combined with
    // the other value already held.
    m_monthlyFrequency.weekNumber = WeekNumber(monthly.number(WeekNumberKey, m_monthlyFrequency.weekNumber));
    m_monthlyFrequency.dayOfWeek = int(monthly.number(DayOfWeek, m_monthlyFrequency.dayOfWeek));
    m_dayOfMonthFrequency = int(reader.number(DayOfMonthFrequency, m_dayOfMonthFrequency));
    const Platform::PlanXmlReader repeat = reader.group(MonthRepeatKey);
    m_monthRepeat.months = int(repeat.number(Months, m_monthRepeat.months));
    // Asks the group, not the plan's own element, since this From is the start date of the month
    // repeat.
    if (repeat.has(From))
        m_monthRepeat.from = PlanValues::toDate(repeat.text(From, QString()));
    const qint64 stopAfter = reader.number(StopAfter, static_cast<qint64>(m_stopAfter));
    // The member is unsigned, so a negative number becomes 0 instead of wrapping to a huge value:
    // -1 gives 0, 3600 stays 3600.
    m_stopAfter = stopAfter < 0 ? 0 : quint64(stopAfter);
}

} // namespace ZUN::Info::Plan
