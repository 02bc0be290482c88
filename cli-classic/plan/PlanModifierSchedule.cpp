#include "cli-classic/plan/PlanModifier.h"

#include "platform/core/Clock.h"
#include "platform/plan/Base.h"

#include <QBitArray>
#include <QDateTime>
#include <QObject>
#include <QRegularExpression>

namespace {
namespace RecurringType = ParseCommand::BackupPlan::Schedule::RecurringType;
using ZUN::Info::Plan::Schedule;

const QStringList dayWords{QStringLiteral("mo"), QStringLiteral("tu"), QStringLiteral("we"), QStringLiteral("th"),
                           QStringLiteral("fr"), QStringLiteral("sa"), QStringLiteral("su")};
const QStringList weekWords{QStringLiteral("first"),  QStringLiteral("second"),      QStringLiteral("third"),
                            QStringLiteral("fourth"), QStringLiteral("penultimate"), QStringLiteral("last")};

QString wrong(const QString& word, const QString& value) {
    return QObject::tr("Wrong %1 specified: ").arg(word) + value + QStringLiteral("\n");
}

QString mustBeSpecified(const QString& word) {
    return QObject::tr("%1 must be specified\n").arg(word);
}
} // namespace

const int PlanModifier::FullScheduleOffset = Options::ScheduleFullEnable - Options::ScheduleEnable;
static_assert(Options::ScheduleFullForceStop - Options::ScheduleForceStop ==
                  Options::ScheduleFullEnable - Options::ScheduleEnable,
              "the full-backup schedule keys follow the ordinary ones in the same order");

PlanModifier::ScheduleData PlanModifier::scheduleData(int offset) const {
    const auto read = [this, offset](int key) { return value(key + offset).toLower(); };
    ScheduleData data;
    data.enable = read(Options::ScheduleEnable);
    data.every = read(Options::ScheduleEvery);
    data.worktime = read(Options::ScheduleWorkTime);
    data.recurrencePeriod = read(Options::ScheduleRecurrencePeriod);
    data.at = read(Options::ScheduleAt);
    data.day = read(Options::ScheduleDay);
    data.weekday = read(Options::ScheduleWeekDay).trimmed();
    data.weeknumber = read(Options::ScheduleWeekNumber);
    data.repeatFrom = read(Options::ScheduleRepeatFrom);
    data.repeatEvery = read(Options::ScheduleRepeatEvery);
    data.forceStop = read(Options::ScheduleForceStop);
    return data;
}

bool PlanModifier::scheduleOptionGiven(int offset, bool countForceStop) const {
    for (int key = Options::ScheduleEvery; key <= Options::ScheduleRepeatFrom; ++key)
        if (contains(key + offset))
            return true;
    return countForceStop && contains(Options::ScheduleForceStop + offset);
}

QMap<int, QString> PlanModifier::scheduleWords(bool full) {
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
    if (contains(Options::ScheduleRunMissed)) {
        const QString runMissed = value(Options::ScheduleRunMissed);
        if (runMissed == QLatin1String("no")) {
            m_plan.setRunMissedPlan(false);
        } else if (runMissed == QLatin1String("yes")) {
            m_plan.setRunMissedPlan(true);
        } else {
            m_failed = true;
            print(QStringLiteral("Wrong \"-runMissed\" value specified. The value should be \"yes\" or \"no\""));
            return;
        }
    }
    ScheduleData data = scheduleData(0);
    if (data.isEmpty())
        return;
    if (!contains(Options::ScheduleEnable) && scheduleOptionGiven(0, false))
        data.enable = QStringLiteral("yes");
    setSchedule(data, m_plan.schedule(), scheduleWords(false));
}

void PlanModifier::setSchedule(ScheduleData data, Schedule& schedule, QMap<int, QString> optionWords) {
    m_failed = true;
    const auto word = [&optionWords](int key) { return optionWords.value(key); };

    if (!data.forceStop.isEmpty()) {
        static const QRegularExpression duration(QRegularExpression::anchoredPattern("[0-9][0-9]:[0-5][0-9]"));
        if (data.forceStop == QLatin1String("no")) {
            schedule.setStopAfter(0);
        } else if (duration.match(data.forceStop).hasMatch()) {
            const quint64 hours = data.forceStop.leftRef(2).toULongLong();
            const quint64 minutes = data.forceStop.midRef(3, 2).toULongLong();
            schedule.setStopAfter(hours * 3600 + minutes * 60);
        } else {
            print(QObject::tr("Wrong %1 value specified. The value should either be set to \"no\" or string with "
                              "time \"hh:mm\"\n")
                      .arg(word(Options::ScheduleForceStop)));
            return;
        }
    }

    if (!data.enable.isEmpty()) {
        if (data.enable == QLatin1String("yes") || data.enable == QLatin1String("true")) {
            schedule.setEnable(true);
        } else if (data.enable == QLatin1String("no") || data.enable == QLatin1String("false")) {
            schedule.setEnable(false);
        } else {
            print(wrong(word(Options::ScheduleEnable), data.enable));
            return;
        }
    }

    if (data.every.isEmpty() && !data.at.isEmpty()) {
        if (schedule.scheduleType() == Schedule::PlanSchedule) {
            schedule.setType(Schedule::Once);
            const QDateTime date = QDateTime::fromString(data.at, QStringLiteral("dd.MM.yyyy h:m"));
            if (!date.isValid()) {
                print(QObject::tr("Incorrect specific date format. To set it use following parameters: -en yes -at "
                                  "\"16.08.2018 23:00\"\n"));
                return;
            }
            schedule.setSpecificDate(date);
        } else if (schedule.scheduleType() == Schedule::ForceFullSchedule) {
            print(QObject::tr("Full schedule backup does not support specific date\n"));
            return;
        }
        m_failed = false;
        return;
    }
    if (data.every.isEmpty()) {
        print(QObject::tr("Wrong schedule specified, -every or -at must be specified\n"));
        return;
    }

    schedule.setType(Schedule::Recurring);
    // Every so many months from a date; the month forms only.
    const auto monthRepeat = [&]() {
        int months = 1;
        QDate from = QDateTime::fromMSecsSinceEpoch(Platform::Clock::instance().now()).date();
        if (!data.repeatEvery.isEmpty()) {
            months = data.repeatEvery.toInt();
            if (months < 1 || months > 12) {
                print(wrong(word(Options::ScheduleRepeatEvery), data.repeatEvery));
                return false;
            }
        }
        if (!data.repeatFrom.isEmpty()) {
            from = QDate::fromString(data.repeatFrom, QStringLiteral("dd.MM.yyyy"));
            if (!from.isValid()) {
                print(QObject::tr("Wrong %1 value specified: ").arg(word(Options::ScheduleRepeatFrom)) +
                      data.repeatFrom + QStringLiteral("\n"));
                return false;
            }
        }
        schedule.setMonthRepeat(months, from);
        return true;
    };

    if (data.every == RecurringType::Day) {
        schedule.setFrequencyType(Schedule::Daily);
    } else if (data.every == RecurringType::Week) {
        schedule.setFrequencyType(Schedule::Weekly);
        if (data.weekday.isEmpty()) {
            print(mustBeSpecified(word(Options::ScheduleWeekDay)));
            return;
        }
        QBitArray days(7);
        const QStringList parts = QString(data.weekday).remove(QLatin1Char(' ')).split(QLatin1Char(','));
        for (const QString& part : parts) {
            const int day = dayWords.indexOf(part);
            if (day < 0) {
                print(wrong(word(Options::ScheduleWeekDay), part));
                return;
            }
            days.setBit(day);
        }
        schedule.setWeeklyFrequency(days);
    } else if (data.every == RecurringType::Month) {
        schedule.setFrequencyType(Schedule::Monthly);
        if (data.weeknumber.isEmpty()) {
            print(mustBeSpecified(word(Options::ScheduleWeekNumber)));
            return;
        }
        if (data.weekday.isEmpty()) {
            print(mustBeSpecified(word(Options::ScheduleWeekDay)));
            return;
        }
        const int day = dayWords.indexOf(data.weekday);
        if (day < 0) {
            print(wrong(word(Options::ScheduleWeekDay), data.weekday));
            return;
        }
        const int week = weekWords.indexOf(data.weeknumber);
        if (week < 0) {
            print(QObject::tr("Wrong %1 specifed: ").arg(word(Options::ScheduleWeekNumber)) + data.weeknumber +
                  QStringLiteral("\n"));
            return;
        }
        schedule.setMonthlyFrequency(static_cast<Schedule::WeekNumber>(week), day + 1);
        if (!monthRepeat())
            return;
    } else if (data.every == RecurringType::DayOfManth) {
        schedule.setFrequencyType(Schedule::DayOfMonth);
        const int day = data.day.toInt();
        if (day == 0) {
            print(wrong(word(Options::ScheduleDay), data.day));
            return;
        }
        schedule.setDayOfMonthFrequency(day);
        if (!monthRepeat())
            return;
    } else {
        print(wrong(word(Options::ScheduleEvery), data.every));
        return;
    }

    if (!data.worktime.isEmpty()) {
        schedule.setDailyRecurrence(true);
        const QStringList window = data.worktime.split(QLatin1Char('-'));
        if (window.size() != 2) {
            print(wrong(word(Options::ScheduleWorkTime), data.worktime));
            return;
        }
        const QTime from = QTime::fromString(window.at(0), QStringLiteral("h:m"));
        if (!from.isValid()) {
            print(QObject::tr("Wrong %1 from specified: ").arg(word(Options::ScheduleWorkTime)) + window.at(0) +
                  QStringLiteral("\n"));
            return;
        }
        const QTime till = QTime::fromString(window.at(1), QStringLiteral("h:m"));
        if (!till.isValid()) {
            print(QObject::tr("Wrong %1 till specified: ").arg(word(Options::ScheduleWorkTime)) + window.at(1) +
                  QStringLiteral("\n"));
            return;
        }
        if (data.recurrencePeriod.isEmpty()) {
            print(mustBeSpecified(word(Options::ScheduleRecurrencePeriod)));
            return;
        }
        const int period = data.recurrencePeriod.toInt();
        if (period <= 0) {
            print(wrong(word(Options::ScheduleRecurrencePeriod), QString::number(period)));
            return;
        }
        schedule.setOccursEvery(Schedule::OccursEvery(from, till, period));
    } else if (data.at.isEmpty()) {
        print(QObject::tr("%1 or %2 must be specified.\n")
                  .arg(word(Options::ScheduleWorkTime), word(Options::ScheduleAt)));
        return;
    } else {
        schedule.setDailyRecurrence(false);
        const QTime at = QTime::fromString(data.at, QStringLiteral("h:m"));
        if (!at.isValid()) {
            print(wrong(word(Options::ScheduleAt), data.at));
            return;
        }
        schedule.setOccursAt(at);
    }
    m_failed = false;
}
