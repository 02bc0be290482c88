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

const QStringList dayWords{QStringLiteral("mo"), QStringLiteral("tu"), QStringLiteral("we"),
                           QStringLiteral("th"), QStringLiteral("fr"), QStringLiteral("sa"),
                           QStringLiteral("su")};
const QStringList weekWords{QStringLiteral("first"),  QStringLiteral("second"),      QStringLiteral("third"),
                            QStringLiteral("fourth"), QStringLiteral("penultimate"), QStringLiteral("last")};

QString wrong(const QString& word, const QString& value) {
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
    return *period > 0 ? QString() : wrong(word, QString::number(*period));
}

QString readTime(const QString& value, const QString& word, QTime* time) {
    *time = QTime::fromString(value, QStringLiteral("h:m"));
    return time->isValid() ? QString() : wrong(word, value);
}

// A day of the month: no month has more than 31.
QString readDayOfMonth(const QString& value, const QString& word, int* day) {
    *day = value.toInt();
    return *day >= 1 && *day <= 31 ? QString() : wrong(word, value);
}

// A list of day words, spaces anywhere.
QString readWeekDays(const QString& value, const QString& word, QBitArray* days) {
    *days = QBitArray(7);
    const QStringList parts = QString(value).remove(QLatin1Char(' ')).split(QLatin1Char(','));
    for (const QString& part : parts) {
        const int day = dayWords.indexOf(part);
        if (day < 0)
            return wrong(word, part);
        days->setBit(day);
    }
    return QString();
}

QString readWeekNumber(const QString& value, const QString& word, int* week) {
    *week = weekWords.indexOf(value);
    if (*week >= 0)
        return QString();
    return QObject::tr("Wrong %1 specifed: ").arg(word) + value + QStringLiteral("\n");
}

// Every so many months: 1 to 12.
QString readMonths(const QString& value, const QString& word, int* months) {
    *months = value.toInt();
    return *months >= 1 && *months <= 12 ? QString() : wrong(word, value);
}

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
    const auto unread = [&read](int key, const QString& value) {
        return !read.contains(key) && !value.isEmpty();
    };
    QTime from;
    QTime till;
    int number = 0;
    QBitArray days;
    QDate date;
    QString refusal;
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
            print(QStringLiteral(
                "Wrong \"-runMissed\" value specified. The value should be \"yes\" or \"no\""));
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
    const std::function<QString(int)> word = [&optionWords](int key) { return optionWords.value(key); };
    // The values a form has read; the others are read before the step succeeds.
    QSet<int> read;
    // Prints the refusal, if there is one; true when there is none.
    const auto accepted = [](const QString& refusal) {
        if (refusal.isEmpty())
            return true;
        print(refusal);
        return false;
    };
    const auto succeed = [&] {
        if (accepted(unreadRefusal(data, read, word)))
            m_failed = false;
    };

    if (!data.forceStop.isEmpty()) {
        static const QRegularExpression duration(
            QRegularExpression::anchoredPattern("[0-9][0-9]:[0-5][0-9]"));
        if (data.forceStop == QLatin1String("no")) {
            schedule.setStopAfter(0);
        } else if (duration.match(data.forceStop).hasMatch()) {
            const quint64 hours = data.forceStop.leftRef(2).toULongLong();
            const quint64 minutes = data.forceStop.midRef(3, 2).toULongLong();
            schedule.setStopAfter(hours * 3600 + minutes * 60);
        } else {
            print(QObject::tr(
                      "Wrong %1 value specified. The value should either be set to \"no\" or string with "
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
        read.insert(Options::ScheduleAt);
        if (schedule.scheduleType() == Schedule::PlanSchedule) {
            schedule.setType(Schedule::Once);
            const QDateTime date = QDateTime::fromString(data.at, QStringLiteral("dd.MM.yyyy h:m"));
            if (!date.isValid()) {
                print(QObject::tr(
                    "Incorrect specific date format. To set it use following parameters: -en yes -at "
                    "\"16.08.2018 23:00\"\n"));
                return;
            }
            schedule.setSpecificDate(date);
        } else if (schedule.scheduleType() == Schedule::ForceFullSchedule) {
            print(QObject::tr("Full schedule backup does not support specific date\n"));
            return;
        }
        succeed();
        return;
    }
    if (data.every.isEmpty()) {
        print(QObject::tr("Wrong schedule specified, -every or -at must be specified\n"));
        return;
    }

    schedule.setType(Schedule::Recurring);
    // Every so many months from a date; the month forms only.
    const auto monthRepeat = [&]() {
        read.insert(Options::ScheduleRepeatEvery);
        read.insert(Options::ScheduleRepeatFrom);
        int months = 1;
        QDate from = QDateTime::fromMSecsSinceEpoch(Platform::Clock::instance().now()).date();
        if (!data.repeatEvery.isEmpty() &&
            !accepted(readMonths(data.repeatEvery, word(Options::ScheduleRepeatEvery), &months)))
            return false;
        if (!data.repeatFrom.isEmpty() &&
            !accepted(readRepeatFrom(data.repeatFrom, word(Options::ScheduleRepeatFrom), &from)))
            return false;
        schedule.setMonthRepeat(months, from);
        return true;
    };

    if (data.every == RecurringType::Day) {
        schedule.setFrequencyType(Schedule::Daily);
    } else if (data.every == RecurringType::Week) {
        schedule.setFrequencyType(Schedule::Weekly);
        read.insert(Options::ScheduleWeekDay);
        if (data.weekday.isEmpty()) {
            print(mustBeSpecified(word(Options::ScheduleWeekDay)));
            return;
        }
        QBitArray days;
        if (!accepted(readWeekDays(data.weekday, word(Options::ScheduleWeekDay), &days)))
            return;
        schedule.setWeeklyFrequency(days);
    } else if (data.every == RecurringType::Month) {
        schedule.setFrequencyType(Schedule::Monthly);
        read.insert(Options::ScheduleWeekNumber);
        read.insert(Options::ScheduleWeekDay);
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
        int week = 0;
        if (!accepted(readWeekNumber(data.weeknumber, word(Options::ScheduleWeekNumber), &week)))
            return;
        schedule.setMonthlyFrequency(static_cast<Schedule::WeekNumber>(week), day + 1);
        if (!monthRepeat())
            return;
    } else if (data.every == RecurringType::DayOfManth) {
        schedule.setFrequencyType(Schedule::DayOfMonth);
        read.insert(Options::ScheduleDay);
        int day = 0;
        if (!accepted(readDayOfMonth(data.day, word(Options::ScheduleDay), &day)))
            return;
        schedule.setDayOfMonthFrequency(day);
        if (!monthRepeat())
            return;
    } else {
        print(wrong(word(Options::ScheduleEvery), data.every));
        return;
    }

    if (!data.worktime.isEmpty()) {
        schedule.setDailyRecurrence(true);
        read.insert(Options::ScheduleWorkTime);
        read.insert(Options::ScheduleRecurrencePeriod);
        QTime from;
        QTime till;
        if (!accepted(readWindow(data.worktime, word(Options::ScheduleWorkTime), &from, &till)))
            return;
        if (data.recurrencePeriod.isEmpty()) {
            print(mustBeSpecified(word(Options::ScheduleRecurrencePeriod)));
            return;
        }
        int period = 0;
        if (!accepted(readPeriod(data.recurrencePeriod, word(Options::ScheduleRecurrencePeriod), &period)))
            return;
        schedule.setOccursEvery(Schedule::OccursEvery(from, till, period));
    } else if (data.at.isEmpty()) {
        print(QObject::tr("%1 or %2 must be specified.\n")
                  .arg(word(Options::ScheduleWorkTime), word(Options::ScheduleAt)));
        return;
    } else {
        schedule.setDailyRecurrence(false);
        read.insert(Options::ScheduleAt);
        QTime at;
        if (!accepted(readTime(data.at, word(Options::ScheduleAt), &at)))
            return;
        schedule.setOccursAt(at);
    }
    succeed();
}
