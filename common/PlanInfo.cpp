/*
 * Builds the detail text of a plan from a plan object it only reads. create() picks the class by
 * type and subtype, and the constructor looks up the destination account and leaves its name and
 * kind flags for the summaries. summary() then joins labelled lines and ends with the notification
 * block, to which the derived classes append their own. The schedule helpers are static and work
 * on whichever schedule they are given: scheduleInfo() picks one by frequency, and the weekly and
 * monthly forms append the daily one for the time of day.
 */
#include "common/PlanInfo.h"

#include "common/PlanInfoBackupFile.h"
#include "common/PlanInfoRestoreFile.h"
#include "definitions/ClassicCommands.h"
#include "definitions/CloudTypes.h"
#include "platform/communication/Sync.h"
#include "platform/core/ControlText.h"
#include "platform/plan/Base.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/RestoreFile.h"
#include "platform/settings/DefaultSettings.h"

#include <QJsonObject>
#include <QLocale>

namespace ZUN::CLI {

namespace {
namespace Reply = ZUN::Common::Communication::Commands::Format::Storage::GetConnection::Reply;
using ZUN::Info::Plan::Schedule;

// The system locale's own forms, as the rest of the product shows dates and times to the user.
QString shortTime(const QTime& time) {
    return QLocale::system().toString(time, QLocale::ShortFormat);
}
QString longDateTime(const QDateTime& moment) {
    return QLocale::system().toString(moment, QLocale::LongFormat);
}
QString longDate(const QDate& date) {
    return QLocale::system().toString(date, QLocale::LongFormat);
}
// Days are numbered as QLocale does it, from 1 for Monday to 7 for Sunday.
QString longDayName(int day) {
    return QLocale::system().dayName(day, QLocale::LongFormat);
}
} // namespace

QString boolToString(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QSharedPointer<PlanInfo> PlanInfo::create(QSharedPointer<const ZUN::Info::Plan::Base> plan) {
    using ZUN::Info::Plan::Base;
    if (plan && plan->type() == Base::FileType) {
        // dynamicCast gives a null pointer when the object's class does not match its subtype; the
        // detail object then holds no plan and its text is empty.
        if (plan->subtype() == Base::BackupSubType)
            return QSharedPointer<PlanInfo>(
                new PlanInfoBackupFile(plan.dynamicCast<const ZUN::Info::Plan::BackupFile>()));
        if (plan->subtype() == Base::RestoreSubType)
            return QSharedPointer<PlanInfo>(
                new PlanInfoRestoreFile(plan.dynamicCast<const ZUN::Info::Plan::RestoreFile>()));
    }
    return QSharedPointer<PlanInfo>(new PlanInfo(plan));
}

PlanInfo::PlanInfo(QSharedPointer<const ZUN::Info::Plan::Base> plan)
    : plan(plan) {
    // Without a plan there is no account to look up: the name stays empty and the flags false, and
    // the text methods test the plan again themselves.
    if (!plan)
        return;
    const QJsonObject account =
        ZUN::Common::Communication::Commands::Sync::getConnectionByNameOrId(plan->storage().toString());
    destinationName = KOR::ControlText::visible(account.value(Reply::DisplayName).toString());
    // An empty object counts as an account that was not found. The early return matters, because
    // toInt() on the missing type field would give 0 and the switch would take that for a real
    // type.
    if (account.isEmpty()) {
        destinationName = QStringLiteral("Unknown");
        return;
    }
    // At most one flag is set. For other destination types all three stay false, and the lines
    // that depend on them are left out of the backup details.
    switch (static_cast<KOR::Cloud::Type>(account.value(Reply::Type).toInt())) {
    case KOR::Cloud::Type::AmazonS3:
        amazonS3Destination = true;
        break;
    case KOR::Cloud::Type::AmazonS3Chinese:
        amazonS3ChinaDestination = true;
        break;
    case KOR::Cloud::Type::AzureBlob:
        azureDestination = true;
        break;
    default:
        break;
    }
}

PlanInfo::~PlanInfo() = default;

QString PlanInfo::line(const QString& label, const QString& value) {
    return label + value + QLatin1Char('\n');
}

QString PlanInfo::list(const QString& heading, const QStringList& entries) {
    QString text;
    // An empty heading is dropped instead of leaving a blank line, so the entries can stand alone.
    if (!heading.isEmpty())
        text += heading + QLatin1Char('\n');
    for (const QString& entry : entries)
        text += QLatin1Char('\t') + entry + QLatin1Char('\n');
    return text;
}

QString PlanInfo::summary() const {
    if (!plan)
        return QString();
    const bool backup = plan->subtype() == ZUN::Info::Plan::Base::BackupSubType;
    QString text;
    // The plan name is made visible here; the destination name already was in the constructor.
    text += line(QStringLiteral("Name                 : "), KOR::ControlText::visible(plan->name()));
    text += line(QStringLiteral("Type                 : "),
                 backup ? QStringLiteral("Backup") : QStringLiteral("Restore"));
    text += line(QStringLiteral("ID                   : "), plan->id().toString());
    text += line(QStringLiteral("Destination ID       : "), plan->storage().toString());
    text += line(QStringLiteral("Destination name     : "), destinationName);
    text += notification();
    return text;
}

QString PlanInfo::notification() const {
    if (!plan)
        return QString();
    using ZUN::Info::Plan::Notification;
    const Notification& settings = plan->notification();
    QString text = tr("Notification: ");
    if (settings.isEnabled()) {
        if (settings.type() == Notification::ErrorOnly)
            text += tr("when plan fails\n");
        else if (settings.type() == Notification::On)
            text += tr("in all cases\n");
        // The address and user name come from the default settings, only the subject from the plan
        // itself.
        text += tr("\tEmail: ") + ZUN::DefaultSettings::getNotifEmail() + QLatin1Char('\n');
        text += tr("\tUser Name: ") + ZUN::DefaultSettings::getNotifUserName() + QLatin1Char('\n');
        text += tr("\tSubject: ") + settings.subject() + QLatin1Char('\n');
        if (plan->type() == ZUN::Info::Plan::Base::FileType)
            text += tr("\tGenerate detailed report: %1\n")
                        .arg(settings.generateDetailedReport() ? tr("yes") : tr("no"));
    } else {
        // This text has no line end of its own; the one added at the return closes the line. After
        // the enabled block, whose lines are already closed, the same character leaves a blank
        // line.
        text += tr("disabled");
    }
    return text + QLatin1Char('\n');
}

QString PlanInfo::stopAfter(const Schedule& schedule) {
    if (!schedule.isStopAfterEnabled())
        return QStringLiteral("false");
    // Passing all values in one arg() call fills the places in a single pass, so a percent sign in
    // a translated word is never taken for a place. A limit of 2 hours and 30 minutes reads "2
    // hour(s) 30 minutes(s)" when untranslated.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QString::number(schedule.stopAfterHours()), tr("hour(s)"),
             QString::number(schedule.stopAfterMinutes()), tr("minutes(s)"));
}

QString PlanInfo::scheduleInfo(const Schedule& schedule) {
    // The order of the tests matters: the date is read only for a single run and the frequency
    // only for a recurring one. A type or frequency that is not handled gives an empty text.
    if (!schedule.isEnable())
        return tr("Not scheduled");
    if (schedule.type() == Schedule::Once)
        return QStringLiteral("%1 %2").arg(tr("Occurs on"), longDateTime(schedule.specificDate()));
    if (schedule.type() != Schedule::Recurring)
        return QString();
    switch (schedule.frequencyType()) {
    case Schedule::Daily:
        return scheduleDailyInfo(schedule);
    case Schedule::Weekly:
        return scheduleWeeklyInfo(schedule);
    // Both monthly kinds share one method, which tells them apart again by the frequency type.
    case Schedule::Monthly:
    case Schedule::DayOfMonth:
        return scheduleMonthlyInfo(schedule);
    default:
        return QString();
    }
}

QString PlanInfo::scheduleDailyInfo(const Schedule& schedule) {
    // The weekly and monthly texts end with this one, so "Occurs every day" is written only for a
    // daily schedule. A period of 30 from 9:00 to 17:00 gives "every 30 minute(s) between 9:00 and
    // 17:00" after a weekly list, with the times in the locale's form.
    const bool daily = schedule.frequencyType() == Schedule::Daily;
    if (schedule.dailyRecurrence()) {
        const Schedule::OccursEvery window = schedule.occursEvery();
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(daily ? tr("Occurs every day every") : tr("every"), QString::number(window.period),
                 tr("minute(s) between"), shortTime(window.from), tr("and"), shortTime(window.till));
    }
    return QStringLiteral("%1 %2").arg(daily ? tr("Occurs every day at") : tr("at"),
                                       shortTime(schedule.occursAt()));
}

QString PlanInfo::scheduleWeeklyInfo(const Schedule& schedule) {
    // Only the seven days of the week count, whatever the size of the stored set.
    const QBitArray days = schedule.weeklyFrequency();
    const int dayCount = qMin(days.size(), 7);
    // The set days are counted first so that the second loop knows which one is last and needs no
    // comma.
    int setDays = 0;
    for (int bit = 0; bit < dayCount; ++bit)
        setDays += days.testBit(bit) ? 1 : 0;

    QString text = tr("Occurs every week on: ");
    int written = 0;
    for (int bit = 0; bit < dayCount; ++bit) {
        if (!days.testBit(bit))
            continue;
        // Bit 0 stands for Monday, hence the step to QLocale's numbering from 1.
        text += longDayName(bit + 1);
        // With Monday and Wednesday set, setDays is 2: written becomes 1 after Monday, which gets
        // a comma, and 2 after Wednesday, which gets none.
        if (++written != setDays)
            text += QStringLiteral(", ");
    }
    return text + QLatin1Char(' ') + scheduleDailyInfo(schedule);
}

QString PlanInfo::scheduleMonthlyInfo(const Schedule& schedule) {
    QString text;
    // A day of the month is given by its number, so 15 reads "Occurs every month on 15 day."; the
    // other kind names a week and a weekday.
    if (schedule.frequencyType() == Schedule::DayOfMonth) {
        text =
            QStringLiteral("%1 %2 %3.")
                .arg(tr("Occurs every month on"), QString::number(schedule.dayOfMonthFrequency()), tr("day"));
    } else {
        // dayOfWeek goes to longDayName() unchanged, so it must already count from 1 for Monday,
        // unlike the zero-based bits of the weekly set.
        const Schedule::MonthlyFrequency frequency = schedule.monthlyFrequency();
        text =
            QStringLiteral("%1 %2 %3.")
                .arg(tr("Occurs every month on"), Schedule::WeekNumberString(frequency.weekNumber).toLower(),
                     longDayName(frequency.dayOfWeek));
    }
    const Schedule::MonthRepeat repeat = schedule.monthRepeat();
    text += QLatin1Char(' ') + QStringLiteral("%1 %2 %3 %4")
                                   .arg(tr("Repeat every"), QString::number(repeat.months),
                                        tr("month. Start from:"), longDate(repeat.from));
    return text + QLatin1Char(' ') + scheduleDailyInfo(schedule);
}

QTextStream& operator<<(QTextStream& stream, QSharedPointer<const PlanInfo> info) {
    // A null pointer writes nothing. summary() is virtual, so the text is that of the object's own
    // class.
    if (info)
        stream << info->summary();
    return stream;
}

} // namespace ZUN::CLI
