#pragma once

#include <QBitArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace Platform {
class PlanWriter;
class PlanXmlReader;
} // namespace Platform

namespace ZUN::Info::Plan {

// When a plan runs: once at a date, or recurring daily, weekly or monthly; once a day at a time or
// repeatedly inside a daily window; with an optional limit on the run time. A backup plan has two
// of them, its own and the one of forced full backups; the plan tells each its role.
class Schedule {
public:
    enum ScheduleType : int { PlanSchedule = 0, ForceFullSchedule = 1 };
    enum Type : int { Once = 0, Recurring = 1 };
    enum FrequencyType : int { Daily = 0, Weekly = 1, Monthly = 2, DayOfMonth = 3, No = 4 };
    enum WeekNumber : int { First = 0, Second = 1, Third = 2, Fourth = 3, Penultimate = 4, Last = 5 };

    // The daily window of repeated runs; the period is in minutes.
    struct OccursEvery {
        OccursEvery() = default;
        OccursEvery(const QTime& fromTime, const QTime& tillTime, int periodMinutes)
            : from(fromTime)
            , till(tillTime)
            , period(periodMinutes) {}
        bool operator==(const OccursEvery& other) const {
            return from == other.from && till == other.till && period == other.period;
        }
        bool operator!=(const OccursEvery& other) const { return !(*this == other); }

        QTime from;
        QTime till;
        int period = 0;
    };

    // A monthly run on the n-th weekday; the day of the week counts from 1, Monday.
    struct MonthlyFrequency {
        MonthlyFrequency() = default;
        MonthlyFrequency(WeekNumber week, int day)
            : weekNumber(week)
            , dayOfWeek(day) {}
        bool operator==(const MonthlyFrequency& other) const {
            return weekNumber == other.weekNumber && dayOfWeek == other.dayOfWeek;
        }
        bool operator!=(const MonthlyFrequency& other) const { return !(*this == other); }

        WeekNumber weekNumber = First;
        int dayOfWeek = 1;
    };

    // Every so many months, counted from the month of a date.
    struct MonthRepeat {
        MonthRepeat() = default;
        MonthRepeat(int count, const QDate& start)
            : months(count)
            , from(start) {}
        bool operator==(const MonthRepeat& other) const {
            return months == other.months && from == other.from;
        }
        bool operator!=(const MonthRepeat& other) const { return !(*this == other); }

        int months = 1;
        QDate from;
    };

    explicit Schedule(ScheduleType role = PlanSchedule);

    ScheduleType scheduleType() const { return m_scheduleType; }

    bool isEnable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }

    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }

    QDateTime specificDate() const { return m_specificDate; }
    void setSpecificDate(const QDateTime& date) { m_specificDate = date; }

    FrequencyType frequencyType() const { return m_frequencyType; }
    void setFrequencyType(FrequencyType type) { m_frequencyType = type; }

    bool dailyRecurrence() const { return m_dailyRecurrence; }
    void setDailyRecurrence(bool repeat) { m_dailyRecurrence = repeat; }

    QTime occursAt() const { return m_occursAt; }
    void setOccursAt(const QTime& time) { m_occursAt = time; }

    OccursEvery occursEvery() const { return m_occursEvery; }
    void setOccursEvery(const OccursEvery& window) { m_occursEvery = window; }

    // Bit 0 is Monday, bit 6 Sunday.
    QBitArray weeklyFrequency() const { return m_weeklyFrequency; }
    void setWeeklyFrequency(const QBitArray& days) { m_weeklyFrequency = days; }

    MonthlyFrequency monthlyFrequency() const { return m_monthlyFrequency; }
    void setMonthlyFrequency(WeekNumber week, int dayOfWeek) {
        m_monthlyFrequency = MonthlyFrequency(week, dayOfWeek);
    }

    int dayOfMonthFrequency() const { return m_dayOfMonthFrequency; }
    void setDayOfMonthFrequency(int day) { m_dayOfMonthFrequency = day; }

    MonthRepeat monthRepeat() const { return m_monthRepeat; }
    void setMonthRepeat(int months, const QDate& from) { m_monthRepeat = MonthRepeat(months, from); }

    // The longest a run may take, in seconds; 0 is no limit. The hour and minute views are derived
    // from it, so they can never disagree with it.
    quint64 stopAfter() const { return m_stopAfter; }
    void setStopAfter(quint64 seconds) { m_stopAfter = seconds; }
    bool isStopAfterEnabled() const { return m_stopAfter > 0; }
    quint64 stopAfterHours() const { return m_stopAfter / 3600; }
    quint64 stopAfterMinutes() const { return (m_stopAfter % 3600) / 60; }

    static QString WeekNumberString(WeekNumber week);

    // Equal settings; the role is the plan's business and is not compared.
    bool operator==(const Schedule& other) const;
    bool operator!=(const Schedule& other) const { return !(*this == other); }

    void write(Platform::PlanWriter& writer) const;
    void read(const Platform::PlanXmlReader& reader);

private:
    ScheduleType m_scheduleType;
    bool m_enable = false;
    Type m_type = Recurring;
    QDateTime m_specificDate;
    FrequencyType m_frequencyType = Daily;
    bool m_dailyRecurrence = false;
    QTime m_occursAt = QTime(0, 0);
    OccursEvery m_occursEvery = OccursEvery(QTime(0, 0), QTime(23, 59), 60);
    QBitArray m_weeklyFrequency = QBitArray(7);
    MonthlyFrequency m_monthlyFrequency;
    int m_dayOfMonthFrequency = 1;
    MonthRepeat m_monthRepeat;
    quint64 m_stopAfter = 0;
};

} // namespace ZUN::Info::Plan
