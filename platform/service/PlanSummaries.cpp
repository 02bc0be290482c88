#include "platform/service/PlanSummaries.h"

#include "platform/core/PackedReader.h"
#include "platform/core/PackedWriter.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <fcntl.h>
#include <sys/stat.h>

namespace Platform {

namespace {

// The file's own format (PackedWriter): a tag, a version that changes with what a summary holds
// or how it is written (so that older files are read again), the count and the entries.
constexpr quint32 FileTag = 0x7a50534d;
constexpr quint32 FormatVersion = 2;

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

} // namespace

PlanSummaries::PlanSummaries() {
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    PackedReader in(bytes);
    quint32 tag = 0, version = 0, count = 0;
    in.read(&tag);
    in.read(&version);
    in.read(&count);
    if (!in.ok() || tag != FileTag || version != FormatVersion)
        return;
    QHash<QUuid, Entry> entries;
    entries.reserve(int(qMin<quint32>(count, 1000000)));
    for (quint32 i = 0; i < count && in.ok(); ++i) {
        QUuid id;
        Entry entry;
        qint64 inode = 0;
        in.read(&id);
        in.read(&entry.stamp.size);
        in.read(&inode);
        in.read(&entry.stamp.seconds);
        in.read(&entry.stamp.nanoseconds);
        in.read(&entry.summary.valid);
        in.read(&entry.summary.name);
        in.read(&entry.summary.type);
        in.read(&entry.summary.subtype);
        in.read(&entry.summary.storageId);
        in.read(&entry.summary.schedule);
        entry.stamp.inode = quint64(inode);
        entries.insert(id, entry);
    }
    // A file cut short, or longer than its entries, is no memory at all.
    if (in.ok() && in.atEnd())
        m_entries = entries;
}

QString PlanSummaries::path() {
    return ZUN::Defines::AppPath::to().service() + QStringLiteral("/plan-summaries");
}

namespace {
bool stampFrom(int result, const struct stat& status, qint64* size, quint64* inode, qint64* seconds,
               qint64* nanoseconds) {
    if (result != 0 || !S_ISREG(status.st_mode))
        return false;
    *size = status.st_size;
    *inode = status.st_ino;
    *seconds = status.st_mtim.tv_sec;
    *nanoseconds = status.st_mtim.tv_nsec;
    return true;
}
} // namespace

bool PlanSummaries::stampOf(const QString& path, Stamp* stamp) {
    struct stat status {};
    const int result = ::stat(QFile::encodeName(path).constData(), &status);
    return stampFrom(result, status, &stamp->size, &stamp->inode, &stamp->seconds, &stamp->nanoseconds);
}

bool PlanSummaries::stampIn(int folder, const char* name, Stamp* stamp) {
    struct stat status {};
    const int result = ::fstatat(folder, name, &status, 0);
    return stampFrom(result, status, &stamp->size, &stamp->inode, &stamp->seconds, &stamp->nanoseconds);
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
    m_asked.insert(id);
    Stamp current;
    return stampOf(path, &current) && summaryAt(id, current, path, nullptr, summary);
}

bool PlanSummaries::summaryIn(int folder, const char* name, const QUuid& id, const QString& folderPath,
                              Summary* summary) {
    m_asked.insert(id);
    Stamp current;
    return stampIn(folder, name, &current) && summaryAt(id, current, folderPath, name, summary);
}

bool PlanSummaries::summaryAt(const QUuid& id, const Stamp& current, const QString& path, const char* name,
                              Summary* summary) {
    const auto known = m_entries.constFind(id);
    if (known != m_entries.constEnd() && known->stamp == current) {
        *summary = known->summary;
        return true;
    }
    QFile file(name ? path + QLatin1String(name) : path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *summary = read(id, QString::fromUtf8(file.readAll()));
    m_entries.insert(id, Entry{current, *summary});
    m_changed = true;
    return true;
}

void PlanSummaries::store(const QUuid& id, const QString& path, const QString& xml) {
    Stamp current;
    if (!stampOf(path, &current))
        return;
    m_entries.insert(id, Entry{current, read(id, xml)});
    m_changed = true;
}

void PlanSummaries::save(bool forgetUnasked) {
    if (forgetUnasked) {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (m_asked.contains(it.key())) {
                ++it;
            } else {
                it = m_entries.erase(it);
                m_changed = true;
            }
        }
    }
    if (!m_changed)
        return;
    m_changed = false;
    // A summary that could not be written is read from its plan file again next time.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    PackedWriter out;
    out.add(FileTag);
    out.add(FormatVersion);
    out.add(quint32(m_entries.size()));
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        const Entry& entry = it.value();
        out.add(it.key());
        out.add(entry.stamp.size);
        out.add(qint64(entry.stamp.inode));
        out.add(entry.stamp.seconds);
        out.add(entry.stamp.nanoseconds);
        out.add(entry.summary.valid);
        out.add(entry.summary.name);
        out.add(qint64(entry.summary.type));
        out.add(qint64(entry.summary.subtype));
        out.add(entry.summary.storageId);
        out.add(entry.summary.schedule);
    }
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(out.bytes()) == out.bytes().size())
        file.commit();
}

} // namespace Platform
