#include "platform/service/PlanSummaries.h"

#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"

#include <QFile>
#include <QJsonDocument>

#include <memory>
#include <sys/stat.h>

namespace Platform {

namespace {

const QString Entries = QStringLiteral("plans");
const QString Format = QStringLiteral("format");
// Changes when what a summary holds changes, so that older files are read again.
constexpr int FormatVersion = 1;
const QString Stamp = QStringLiteral("stamp");
const QString Valid = QStringLiteral("valid");
const QString Name = QStringLiteral("name");
const QString Type = QStringLiteral("type");
const QString SubType = QStringLiteral("subtype");
const QString Storage = QStringLiteral("storage");
const QString ScheduleKey = QStringLiteral("schedule");

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A short description of when the plan runs, for the plan lists.
QString scheduleText(const ZUN::Info::Plan::Schedule& schedule) {
    using ZUN::Info::Plan::Schedule;
    if (!schedule.isEnable())
        return QStringLiteral("No schedule");
    if (schedule.type() == Schedule::Once)
        return QStringLiteral("Once at ") +
               schedule.specificDate().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    QString when;
    if (schedule.dailyRecurrence()) {
        const Schedule::OccursEvery window = schedule.occursEvery();
        when = QStringLiteral("every %1 minutes from %2 till %3")
                   .arg(window.period)
                   .arg(window.from.toString(QStringLiteral("hh:mm")),
                        window.till.toString(QStringLiteral("hh:mm")));
    } else {
        when = QStringLiteral("at ") + twoDigits(schedule.occursAt().hour()) + QLatin1Char(':') +
               twoDigits(schedule.occursAt().minute());
    }
    switch (schedule.frequencyType()) {
    case Schedule::Daily:
        return QStringLiteral("Daily, ") + when;
    case Schedule::Weekly:
        return QStringLiteral("Weekly, ") + when;
    case Schedule::Monthly:
    case Schedule::DayOfMonth:
        return QStringLiteral("Monthly, ") + when;
    case Schedule::No:
        break;
    }
    return QStringLiteral("No schedule");
}

QJsonObject entryOf(const QJsonObject& stamp, const PlanSummaries::Summary& summary) {
    return QJsonObject{{Stamp, stamp},
                       {Valid, summary.valid},
                       {Name, summary.name},
                       {Type, summary.type},
                       {SubType, summary.subtype},
                       {Storage, summary.storageId.toString()},
                       {ScheduleKey, summary.schedule}};
}

} // namespace

PlanSummaries::PlanSummaries() {
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    if (stored.value(Format).toInt() == FormatVersion)
        m_entries = stored.value(Entries).toObject();
}

QString PlanSummaries::path() {
    return ZUN::Defines::AppPath::to().service() + QStringLiteral("/plan-summaries.json");
}

QJsonObject PlanSummaries::stamp(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QJsonObject();
    // Doubles carry integers up to 2^53 exactly; nanoseconds of this century need two numbers.
    return QJsonObject{{QStringLiteral("size"), double(status.st_size)},
                       {QStringLiteral("inode"), double(status.st_ino)},
                       {QStringLiteral("seconds"), double(status.st_mtim.tv_sec)},
                       {QStringLiteral("nanoseconds"), double(status.st_mtim.tv_nsec)}};
}

PlanSummaries::Summary PlanSummaries::read(const QUuid& id, const QString& xml) {
    Summary result;
    const std::unique_ptr<ZUN::Info::Plan::Base> plan(ZUN::Info::Plan::Factory::create(xml));
    if (!plan || plan->id() != id)
        return result;
    result.valid = true;
    result.name = plan->name();
    result.type = plan->type();
    result.subtype = plan->subtype();
    result.storageId = plan->storage();
    result.schedule = scheduleText(plan->schedule());
    return result;
}

bool PlanSummaries::summary(const QUuid& id, const QString& path, Summary* summary) {
    const QString key = id.toString(QUuid::WithBraces).toLower();
    m_asked.insert(key);
    const QJsonObject current = stamp(path);
    if (current.isEmpty())
        return false;
    const QJsonObject entry = m_entries.value(key).toObject();
    if (entry.value(Stamp).toObject() == current) {
        summary->valid = entry.value(Valid).toBool();
        summary->name = entry.value(Name).toString();
        summary->type = entry.value(Type).toInt();
        summary->subtype = entry.value(SubType).toInt();
        summary->storageId = QUuid(entry.value(Storage).toString());
        summary->schedule = entry.value(ScheduleKey).toString();
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *summary = read(id, QString::fromUtf8(file.readAll()));
    m_entries.insert(key, entryOf(current, *summary));
    m_changed = true;
    return true;
}

void PlanSummaries::store(const QUuid& id, const QString& path, const QString& xml) {
    const QJsonObject current = stamp(path);
    if (current.isEmpty())
        return;
    m_entries.insert(id.toString(QUuid::WithBraces).toLower(), entryOf(current, read(id, xml)));
    m_changed = true;
}

void PlanSummaries::save(bool forgetUnasked) {
    if (forgetUnasked) {
        for (const QString& key : m_entries.keys()) {
            if (!m_asked.contains(key)) {
                m_entries.remove(key);
                m_changed = true;
            }
        }
    }
    if (!m_changed)
        return;
    // A summary that could not be written is read from its plan file again next time.
    JsonFile::writeAtomic(path(), QJsonObject{{Format, FormatVersion}, {Entries, m_entries}}, nullptr, true);
    m_changed = false;
}

} // namespace Platform
