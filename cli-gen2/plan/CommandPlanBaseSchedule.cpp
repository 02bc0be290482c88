/*
 * Checks the schedule options of a command line and applies them to a Schedule.
 * checkScheduleParameters() tests each option by itself; setSchedule() then parses the values
 * again, mostly without testing them, so the check belongs first. It applies stop time, one-time
 * date, daily, weekly and monthly settings in that order, and later steps read the type and
 * frequency that earlier ones set. When editing, values not given come from the stored schedule. A
 * false result can leave the schedule partly changed, so it should not be used then.
 */
#include "cli-gen2/plan/CommandPlanBase.h"

#include "definitions/CliTables.h"
#include "platform/core/KorDebug.h"

#include <QBitArray>

#include <climits>

namespace ZUN::CLI {

using ZUN::Info::Plan::Schedule;

namespace {

// The date and time formats below are the two halves of this one, split at the space;
// readSpecificDate() depends on that when it reads the halves separately.
const QString DateTimeFormat = QStringLiteral("dd.MM.yyyy hh:mm");
const QString TimeFormat = QStringLiteral("hh:mm");
const QString DateFormat = QStringLiteral("dd.MM.yyyy");

QString bracketed(const QCommandLineOption& option) {
    return QLatin1Char('[') + option.names().join(QLatin1Char(',')) + QLatin1Char(']');
}

// The date and time of a run at a specific date. A local time that a daylight-saving change skips
// does not read as a date-time; it is taken as the same wall time an hour later, when the clocks
// show it again.
QDateTime readSpecificDate(const QString& text) {
    QDateTime time = QDateTime::fromString(text, DateTimeFormat);
    if (time.isValid())
        return time;
    // Reading the halves apart tells a mistyped text from a skipped hour: only if both are valid
    // can the clock change be the cause.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 2)
        return QDateTime();
    const QDate date = QDate::fromString(parts.at(0), DateFormat);
    const QTime clock = QTime::fromString(parts.at(1), TimeFormat);
    if (!date.isValid() || !clock.isValid())
        return QDateTime();
    time = QDateTime(date, clock);
    // Where clocks jump from 02:00 to 03:00, a typed 02:30 is rejected as a date-time and becomes
    // 03:30 on the same day.
    if (!time.isValid())
        time = QDateTime(date, clock.addSecs(3600));
    return time;
}

bool isTime(const QString& text) {
    return QTime::fromString(text, TimeFormat).isValid();
}

// The day numbers of a week-day list: spaces removed, split at commas with empty parts kept.
QStringList weekDayParts(const QString& text) {
    // Works on a copy, since remove() changes the string in place.
    return QString(text).remove(QLatin1Char(' ')).split(QLatin1Char(','));
}

} // namespace

// Stops at the first bad option, writes a hint for most of them and returns false. Options that
// were not given are skipped, and rules that tie options together are left to setSchedule().
bool CommandPlanBase::checkScheduleParameters(const ScheduleGroup& group) {
    const auto integer = [this](const QCommandLineOption& option, int low, int high) {
        bool ok = false;
        const int number = value(option).toInt(&ok, 10);
        // The ok flag matters because unreadable text converts to 0, which is inside some of the
        // ranges. Both limits are included.
        return ok && number >= low && number <= high;
    };
    for (const QCommandLineOption* option : {&group.enable, &group.specificDateSwitch}) {
        if (isSet(*option) && !setSwitchModeOption(*option, false))
            return false;
    }
    if (isSet(group.specificDate) && !readSpecificDate(value(group.specificDate)).isValid()) {
        KOR::KorDebug("").output() << tr("Use \"dd.MM.yyyy hh:mm\" format for schedule specific date\n");
        return false;
    }
    if (isSet(group.stopSwitch) && !setSwitchModeOption(group.stopSwitch, false))
        return false;
    if (isSet(group.stopHours) && !integer(group.stopHours, 0, 99)) {
        KOR::KorDebug("").output() << tr("Set hours for stop auto (\"0\" - \"99\")");
        return false;
    }
    if (isSet(group.stopMinutes) && !integer(group.stopMinutes, 0, 59)) {
        KOR::KorDebug("").output() << tr("Set minutes for stop auto (\"0\" - \"59\")");
        return false;
    }
    // The daily switches too: a word that is neither true nor false is never read as false.
    for (const QCommandLineOption* option :
         {&group.recurringSwitch, &group.occursAtSwitch, &group.occursEverySwitch}) {
        if (isSet(*option) && !setSwitchModeOption(*option, false))
            return false;
    }
    if (isSet(group.frequency) && !m_frequencyTypeValue.contains(value(group.frequency))) {
        KOR::KorDebug("").output() << tr(
            "Wrong frequency type. Possible values: Monthly, Weekly and Daily (for "
            "cbf).\n)");
        return false;
    }
    if (isSet(group.occursAtTime) && !isTime(value(group.occursAtTime))) {
        KOR::KorDebug("").output() << tr("Use \"HH:mm\" format for occurs at value\n");
        return false;
    }
    if (isSet(group.occursEveryTo) && !isTime(value(group.occursEveryTo))) {
        KOR::KorDebug("").output() << tr("Use \"HH:mm\" format for occurs every to\n");
        return false;
    }
    if (isSet(group.occursEveryFrom) && !isTime(value(group.occursEveryFrom))) {
        KOR::KorDebug("").output() << tr("Use \"HH:mm\" format for occurs every from\n");
        return false;
    }
    if (isSet(group.occursEveryPeriod) && !integer(group.occursEveryPeriod, 1, 60)) {
        KOR::KorDebug("").output() << tr("Set valid value for occurs every (\"1\" - \"60\")");
        return false;
    }
    if (isSet(group.weekDays)) {
        for (const QString& part : weekDayParts(value(group.weekDays))) {
            // An empty or unreadable part converts to 0 and fails the range test, so "1,,3" is
            // refused while "1, 3" passes.
            const int day = part.toInt(nullptr, 10);
            if (day < 1 || day > 7) {
                KOR::KorDebug("").output() << tr("Set valid value for week day number (\"1\" - \"7\")");
                return false;
            }
        }
    }
    // 0 stands for a day of the month; 1 to 6 choose a week, which applyMonthly() stores as the
    // number less one.
    if (isSet(group.monthlyType) && !integer(group.monthlyType, 0, 6)) {
        KOR::KorDebug("").output() << tr("Option ") << bracketed(group.monthlyType)
                                   << tr(" must be in range [0-6]\n");
        return false;
    }
    // Tests only that the value is a whole number. The upper limit is 31 or 7 depending on the
    // monthly type, so applyMonthly() checks the range.
    if (isSet(group.monthlyDay) && !integer(group.monthlyDay, INT_MIN, INT_MAX)) {
        KOR::KorDebug("").output() << tr("Set valid value for option ") << bracketed(group.monthlyDay)
                                   << tr(" - (\"1\" - \"7\")\n");
        return false;
    }
    if (isSet(group.monthlyEvery) && !integer(group.monthlyEvery, 1, 12)) {
        KOR::KorDebug("").output() << tr("Set valid value for option ") << bracketed(group.monthlyEvery)
                                   << tr(" - (\"1\" - \"12\")\n");
        return false;
    }
    if (isSet(group.monthlyRepeatFrom) &&
        !QDate::fromString(value(group.monthlyRepeatFrom), DateFormat).isValid()) {
        KOR::KorDebug("").output() << tr("Use \"dd.MM.yyyy\" format for option ")
                                   << bracketed(group.monthlyRepeatFrom) << "\n";
        return false;
    }
    return true;
}

// The inherited time is used only for a forced full schedule with isNbf set, when the plan's own
// occurs-at option is absent.
bool CommandPlanBase::setSchedule(Schedule& schedule, bool isNbf, const ScheduleGroup& group,
                                  const QTime& inheritedTime) {
    if (!applyStopAfter(schedule, group))
        return false;
    // Applied before the date and recurring switches, which may override it: enable false together
    // with recurring true ends enabled.
    if (isSet(group.enable))
        schedule.setEnable(isTrue(group.enable));
    if (!applySpecificDate(schedule, group))
        return false;
    // Runs after the one-time step, so Recurring wins when both switches are true. A false value
    // changes nothing here.
    if (isSet(group.recurringSwitch) && isTrue(group.recurringSwitch)) {
        schedule.setEnable(true);
        schedule.setType(Schedule::Recurring);
    }
    const bool nbfForcedFull = schedule.scheduleType() == Schedule::ForceFullSchedule && isNbf;
    if (!applyDaily(schedule, nbfForcedFull, group, inheritedTime))
        return false;
    // Set before applyMonthly(), which reads the resulting frequency to decide whether a monthly
    // type is allowed.
    if (value(group.frequency) == m_frequencyTypeName.value(Schedule::Weekly))
        schedule.setFrequencyType(Schedule::Weekly);
    if (isSet(group.weekDays)) {
        // Days are compared by number, so "01" is Monday as "1" is.
        QBitArray days(7);
        // "1,3,3" sets bits 0 and 2; a repeated day does no harm. The array starts empty, so days
        // not named are switched off, on an edit too.
        for (const QString& part : weekDayParts(value(group.weekDays))) {
            const int day = part.toInt(nullptr, 10);
            if (day >= 1 && day <= 7)
                days.setBit(day - 1);
        }
        schedule.setWeeklyFrequency(days);
    }
    return applyMonthly(schedule, group);
}

// Works out the stop limit in seconds. The switch set to true stores it; when editing, false
// clears it and an absent switch keeps it with any new numbers merged in; when creating, numbers
// without a true switch are refused.
bool CommandPlanBase::applyStopAfter(Schedule& schedule, const ScheduleGroup& group) {
    const quint64 stored = schedule.stopAfter();
    // Splits the stored seconds so that one part can be replaced alone: 9000 is 2 hours 30
    // minutes, and with only 45 minutes given the result is 2 * 3600 + 45 * 60 = 9900.
    quint64 hours = stored / 3600;
    quint64 minutes = (stored % 3600) / 60;
    if (isSet(group.stopHours))
        hours = value(group.stopHours).toULongLong(nullptr, 10);
    if (isSet(group.stopMinutes))
        minutes = value(group.stopMinutes).toULongLong(nullptr, 10);
    const quint64 candidate = hours * 3600 + minutes * 60;
    const bool numbers = isSet(group.stopHours) || isSet(group.stopMinutes);
    const bool edit = m_actionType == EditAction;
    if (isSet(group.stopSwitch) && isTrue(group.stopSwitch)) {
        schedule.setStopAfter(candidate);
        return true;
    }
    if (edit) {
        // A true switch has already returned above, so a switch that is set here means false, and
        // 0 stands for no limit.
        schedule.setStopAfter(isSet(group.stopSwitch) ? 0 : candidate);
        return true;
    }
    if (numbers) {
        KOR::KorDebug("").output() << tr("Options ") << bracketed(group.stopMinutes) << tr(" or ")
                                   << bracketed(group.stopHours) << tr(" should be used with option ")
                                   << bracketed(group.stopSwitch) << tr(" equal 'true'.") << "\n";
        schedule.setStopAfter(0);
        return false;
    }
    return true;
}

// Handles the one-time run. Setting the switch to false disables the schedule but leaves its type,
// so a stored one-time schedule still accepts a new date.
bool CommandPlanBase::applySpecificDate(Schedule& schedule, const ScheduleGroup& group) {
    const QDateTime current = schedule.specificDate();
    if (isSet(group.specificDateSwitch)) {
        if (isTrue(group.specificDateSwitch)) {
            schedule.setEnable(true);
            schedule.setType(Schedule::Once);
        } else {
            schedule.setEnable(false);
        }
    }
    const auto mandatory = [&group] {
        KOR::KorDebug("").output() << tr("Usage of ") << bracketed(group.specificDate)
                                   << tr(" is mandatory with  ") << bracketed(group.specificDateSwitch)
                                   << tr(" true.") << "\n";
        return false;
    };
    // Tests the type after the switch was applied, so a date is accepted both with the switch true
    // and on an edit of a schedule that already runs once.
    if (schedule.type() == Schedule::Once) {
        if (isSet(group.specificDate)) {
            QDateTime date = readSpecificDate(value(group.specificDate));
            if (!date.isValid()) {
                KOR::KorDebug("").output()
                    << tr("Use \"dd.MM.yyyy hh:mm\" format for schedule specific date\n");
                return false;
            }
            const QTime time = date.time();
            date.setTime(QTime(time.hour(), time.minute()));
            schedule.setSpecificDate(date);
        } else if (m_actionType == CreateAction) {
            // A new one-time schedule has no earlier date to fall back on, unlike an edited one.
            return mandatory();
        } else {
            schedule.setSpecificDate(current);
        }
    } else if (isSet(group.specificDate)) {
        // A date for a schedule that does not run once is refused instead of being silently
        // ignored.
        return mandatory();
    }
    return true;
}

// Decides between one run a day at a fixed time and repeated runs inside a time window; the daily
// recurrence flag is true for the second. The options are applied in sequence, so the occurs-every
// switch has the last word over the occurs-at options.
bool CommandPlanBase::applyDaily(Schedule& schedule, bool nbfForcedFull, const ScheduleGroup& group,
                                 const QTime& inheritedTime) {
    const auto refusedWithNbf =
        [](const QCommandLineOption& option) {
            KOR::KorDebug("").output()
                << bracketed(option)
                << tr(" can't be used with NBF. Inherited from recurring schedule settings.") << "\n";
            return false;
        };
    if (value(group.frequency) == m_frequencyTypeName.value(Schedule::Daily))
        schedule.setFrequencyType(Schedule::Daily);
    if (isSet(group.occursAtSwitch)) {
        if (nbfForcedFull)
            return refusedWithNbf(group.occursAtSwitch);
        // Inverted, because occurring at one time is the opposite of repeating through the day.
        schedule.setDailyRecurrence(!isTrue(group.occursAtSwitch));
    }
    if (nbfForcedFull) {
        // The forced full backups of the new format run at the time of the plan's own schedule.
        if (isSet(m_schedule.occursAtTime)) {
            schedule.setDailyRecurrence(false);
            schedule.setOccursAt(QTime::fromString(value(m_schedule.occursAtTime), TimeFormat));
        } else {
            schedule.setOccursAt(inheritedTime);
        }
    }
    if (isSet(group.occursAtTime)) {
        if (nbfForcedFull)
            return refusedWithNbf(group.occursAtTime);
        // Giving a time is enough to choose the single daily run, even without the switch.
        schedule.setDailyRecurrence(false);
        schedule.setOccursAt(QTime::fromString(value(group.occursAtTime), TimeFormat));
    }
    if (isSet(group.occursEverySwitch)) {
        if (nbfForcedFull)
            return refusedWithNbf(group.occursEverySwitch);
        schedule.setDailyRecurrence(isTrue(group.occursEverySwitch));
    }
    // Starts from the stored window, so an edit that gives only a new start keeps the old period
    // and end.
    Schedule::OccursEvery window = schedule.occursEvery();
    // Read after the switches above, so the window options are accepted when repeating was just
    // turned on or was already on in the stored schedule.
    const bool repeating = schedule.dailyRecurrence();
    bool changed = false;
    const auto mandatory = [&group](const QCommandLineOption& option) {
        KOR::KorDebug("").output() << tr("Usage of ") << bracketed(option) << tr(" is mandatory with  ")
                                   << bracketed(group.occursEverySwitch) << tr(" true.") << "\n";
        return false;
    };
    if (isSet(group.occursEveryPeriod)) {
        if (nbfForcedFull)
            return refusedWithNbf(group.occursEveryPeriod);
        if (!repeating)
            return mandatory(group.occursEveryPeriod);
        window.period = value(group.occursEveryPeriod).toInt(nullptr, 10);
        changed = true;
    }
    if (isSet(group.occursEveryFrom)) {
        if (nbfForcedFull)
            return refusedWithNbf(group.occursEveryFrom);
        if (!repeating)
            return mandatory(group.occursEveryFrom);
        window.from = QTime::fromString(value(group.occursEveryFrom), TimeFormat);
        changed = true;
    }
    if (isSet(group.occursEveryTo)) {
        if (!repeating)
            return mandatory(group.occursEveryTo);
        window.till = QTime::fromString(value(group.occursEveryTo), TimeFormat);
        changed = true;
    }
    if (changed) {
        // Compared once all window options are merged, so a new end is also tested against a
        // stored start: with 09:00 stored, an end of 08:00 is refused. Equal times pass.
        if (window.till < window.from) {
            KOR::KorDebug("").output()
                << tr("Option ") << bracketed(group.occursEveryTo) << tr(" value cannot be less than option ")
                << bracketed(group.occursEveryFrom) << "."
                << "\n";
            return false;
        }
        schedule.setDailyRecurrence(true);
        schedule.setOccursEvery(window);
    }
    return true;
}

// Sets the monthly pattern, either a day of the month or a weekday in a chosen week, and then how
// many months lie between runs and from which date. Creating begins with fixed defaults, editing
// with the stored values.
bool CommandPlanBase::applyMonthly(Schedule& schedule, const ScheduleGroup& group) {
    if (value(group.frequency) == m_frequencyTypeName.value(Schedule::Monthly))
        schedule.setFrequencyType(Schedule::Monthly);
    const Schedule::FrequencyType frequency = schedule.frequencyType();
    const bool typeGiven = isSet(group.monthlyType);
    // A type that was not given can read as 0, the same number as the day-of-month choice, so each
    // test of it below is paired with typeGiven.
    const int type = value(group.monthlyType).toInt(nullptr, 10);
    // DayOfMonth is a frequency of its own, so editing such a schedule with a new monthly type
    // also needs the frequency option set to Monthly.
    if (typeGiven && frequency != Schedule::Monthly) {
        KOR::KorDebug("").output() << tr("Option ") << bracketed(group.monthlyType)
                                   << tr(" option is mandatory with ") << names(group.frequency)
                                   << tr(" Monthly.\n");
        return false;
    }
    // The same option means a day of the month or a day of the week; 15 is valid for the first and
    // refused for the second.
    const auto dayInRange = [&group](int day, bool dayOfMonth) {
        const int high = dayOfMonth ? 31 : 7;
        if (day >= 1 && day <= high)
            return true;
        KOR::KorDebug("").output() << tr("Option ") << bracketed(group.monthlyDay)
                                   << (dayOfMonth ? tr(" must be in range [1-31]\n")
                                                  : tr(" must be in range [1-7]\n"));
        return false;
    };
    Schedule::MonthRepeat repeat;
    if (m_actionType == CreateAction) {
        Schedule::WeekNumber week = Schedule::First;
        int day = 1;
        if (typeGiven && type != 0)
            week = Schedule::WeekNumber(type - 1);
        // Without a monthly type the day is not applied, but a day no week has is refused rather
        // than dropped in silence.
        if (isSet(group.monthlyDay)) {
            day = value(group.monthlyDay).toInt(nullptr, 10);
            if (!dayInRange(day, typeGiven && type == 0))
                return false;
        }
        if (typeGiven) {
            if (type == 0) {
                schedule.setFrequencyType(Schedule::DayOfMonth);
                schedule.setDayOfMonthFrequency(day);
            } else {
                // Type 3 with day 2 is stored as WeekNumber(2) and weekday 2. If no day is given,
                // day 1 is used.
                schedule.setMonthlyFrequency(week, day);
            }
        }
        // Every month with no start date, unless the options below say otherwise.
        repeat = Schedule::MonthRepeat(1, QDate());
    } else {
        Schedule::WeekNumber week = schedule.monthlyFrequency().weekNumber;
        // Uses the frequency from before the type is applied, since that tells which of the two
        // stored values was in use.
        int day = frequency == Schedule::DayOfMonth ? schedule.dayOfMonthFrequency()
                                                    : schedule.monthlyFrequency().dayOfWeek;
        if (typeGiven) {
            if (type == 0)
                schedule.setFrequencyType(Schedule::DayOfMonth);
            else
                week = Schedule::WeekNumber(type - 1);
        }
        // Asked again because type 0 may just have changed the frequency, and the new one decides
        // both the allowed range and the setter used.
        const bool dayOfMonth = schedule.frequencyType() == Schedule::DayOfMonth;
        if (isSet(group.monthlyDay)) {
            day = value(group.monthlyDay).toInt(nullptr, 10);
            if (!dayInRange(day, dayOfMonth))
                return false;
        }
        if (dayOfMonth)
            schedule.setDayOfMonthFrequency(day);
        else
            schedule.setMonthlyFrequency(week, day);
        // Taken from the stored schedule, so changing only the interval keeps the start date, and
        // the other way round.
        repeat = schedule.monthRepeat();
    }
    if (isSet(group.monthlyRepeatFrom)) {
        repeat.from = QDate::fromString(value(group.monthlyRepeatFrom), DateFormat);
        if (!repeat.from.isValid())
            return false;
    }
    if (isSet(group.monthlyEvery))
        repeat.months = value(group.monthlyEvery).toInt(nullptr, 10);
    // Written on each successful pass, so a new schedule gets its defaults even when neither
    // repeat option is given.
    schedule.setMonthRepeat(repeat.months, repeat.from);
    return true;
}

} // namespace ZUN::CLI
