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

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>

namespace Platform {

namespace {

// The file's own format (PackedWriter): a tag, a version that changes with what a summary holds
// or how it is written (so that older files are read again), the count, and the entries' table
// (PackedIndex) and bodies.
constexpr quint32 FileTag = 0x7a50534d;
constexpr quint32 FormatVersion = 3;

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

namespace {
// Each record: the id, the file's size, inode and modification time (seconds, nanoseconds), the
// body's offset. Each body: whether the file read as the plan, its name, type, subtype, storage
// account and schedule text.
constexpr int RecordSize = PackedIndex::IdSize + 4 * 8 + PackedIndex::OffsetSize;
constexpr char BodyLayout[] = "btnnut";
} // namespace

PlanSummaries::PlanSummaries() {
    const PackedFile file = PackedFile::map(path());
    PackedReader in(file.bytes());
    quint32 tag = 0, version = 0, count = 0;
    in.read(&tag);
    in.read(&version);
    in.read(&count);
    // A file cut short, or longer than its entries, is no memory at all.
    if (!in.ok() || tag != FileTag || version != FormatVersion ||
        !m_stored.take(file, in.position(), count, RecordSize, BodyLayout))
        return;
    m_asked.assign(size_t(m_stored.count()), false);
}

PlanSummaries::Stamp PlanSummaries::storedStamp(int position) const {
    const char* fields = m_stored.fields(position);
    Stamp stamp;
    stamp.size = PackedIndex::number(fields);
    stamp.inode = quint64(PackedIndex::number(fields + 8));
    stamp.seconds = PackedIndex::number(fields + 16);
    stamp.nanoseconds = PackedIndex::number(fields + 24);
    return stamp;
}

PlanSummaries::Summary PlanSummaries::storedSummary(int position) const {
    PackedReader in = m_stored.body(position);
    Summary summary;
    in.read(&summary.valid);
    in.read(&summary.name);
    in.read(&summary.type);
    in.read(&summary.subtype);
    in.read(&summary.storageId);
    in.read(&summary.schedule, &m_lastSchedule);
    return summary;
}

bool PlanSummaries::storedNameIs(int position, const QString& name) const {
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return storedSummary(position).name == name;
    PackedReader in = m_stored.body(position);
    bool valid = false;
    quint32 length = 0;
    in.read(&valid);
    in.read(&length);
    // A null name reads as an empty one, as texts compare.
    if (length == 0xffffffff)
        return name.isEmpty();
    // The code units follow; the table was checked to hold them all.
    return length == quint32(name.size()) &&
           std::memcmp(m_stored.at(in.position()), name.utf16(), size_t(length) * 2) == 0;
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

std::vector<PlanSummaries::Stamp> PlanSummaries::stampsIn(int folder, const std::vector<const char*>& names) {
    // Below a few hundred files, starting a thread costs more than it saves; past four the
    // answers come no faster.
    constexpr size_t PerThread = 256;
    constexpr size_t MaxThreads = 4;
    std::vector<Stamp> stamps(names.size());
    const auto stampRange = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            stampIn(folder, names[i], &stamps[i]);
    };
    const size_t parts = std::max<size_t>(
        1, std::min({MaxThreads, size_t(std::thread::hardware_concurrency()), names.size() / PerThread}));
    std::vector<std::thread> helpers;
    size_t from = 0;
    for (size_t part = 1; part < parts; ++part) {
        const size_t to = names.size() * part / parts;
        try {
            helpers.emplace_back(stampRange, from, to);
        } catch (const std::system_error&) {
            // No more threads to be had (a process limit): the rest is done here.
            break;
        }
        from = to;
    }
    stampRange(from, names.size());
    for (std::thread& helper : helpers)
        helper.join();
    return stamps;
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
    Stamp current;
    int stored = -1;
    if (!stampOf(path, &current) || !summaryAt(id, current, path, nullptr, summary, &stored))
        return false;
    if (stored >= 0)
        *summary = storedSummary(stored);
    return true;
}

bool PlanSummaries::summaryIn(const Stamp& current, const char* name, const QUuid& id,
                              const QString& folderPath, Summary* summary) {
    int stored = -1;
    if (current.size < 0 || !summaryAt(id, current, folderPath, name, summary, &stored))
        return false;
    if (stored >= 0)
        *summary = storedSummary(stored);
    return true;
}

bool PlanSummaries::summaryIn(const Stamp& current, const char* name, const QUuid& id,
                              const QString& folderPath, const QString& wanted, Summary* summary,
                              bool* named) {
    int stored = -1;
    if (current.size < 0 || !summaryAt(id, current, folderPath, name, summary, &stored))
        return false;
    if (stored < 0) {
        *named = summary->valid && summary->name == wanted;
        return true;
    }
    *named = storedNameIs(stored, wanted);
    if (*named) {
        *summary = storedSummary(stored);
    } else {
        // Only whether it reads as a plan: the body begins with that.
        *summary = Summary();
        summary->valid = *m_stored.at(m_stored.body(stored).position()) != 0;
    }
    return true;
}

bool PlanSummaries::summaryAt(const QUuid& id, const Stamp& current, const QString& path, const char* name,
                              Summary* summary, int* stored) {
    *stored = -1;
    const auto fresh = m_fresh.constFind(id);
    if (fresh != m_fresh.constEnd() && fresh->stamp == current) {
        *summary = fresh->summary;
        return true;
    }
    const int position = m_stored.find(id);
    if (position >= 0) {
        m_asked[size_t(position)] = true;
        if (fresh == m_fresh.constEnd() && storedStamp(position) == current) {
            *stored = position;
            return true;
        }
    }
    QFile file(name ? path + QLatin1String(name) : path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *summary = read(id, QString::fromUtf8(file.readAll()));
    m_fresh.insert(id, Entry{current, *summary});
    m_changed = true;
    return true;
}

void PlanSummaries::store(const QUuid& id, const QString& path, const QString& xml) {
    Stamp current;
    if (!stampOf(path, &current))
        return;
    m_fresh.insert(id, Entry{current, read(id, xml)});
    m_changed = true;
}

void PlanSummaries::save(bool forgetUnasked) {
    // What the file will hold: the remembered entries not read again (and, after a walk, only
    // those of plans that are still there), and the fresh ones.
    struct Item {
        QUuid id;
        int stored;
        const Entry* fresh;
    };
    const bool noneGone =
        !forgetUnasked || std::all_of(m_asked.begin(), m_asked.end(), [](bool asked) { return asked; });
    if (!m_changed && noneGone)
        return;
    std::vector<Item> items;
    items.reserve(size_t(m_stored.count() + m_fresh.size()));
    for (int i = 0; i < m_stored.count(); ++i) {
        const QUuid id = m_stored.id(i);
        if (m_fresh.contains(id))
            continue;
        if (forgetUnasked && !m_asked[size_t(i)]) {
            m_changed = true;
            continue;
        }
        items.push_back(Item{id, i, nullptr});
    }
    if (!m_changed)
        return;
    m_changed = false;
    for (auto it = m_fresh.constBegin(); it != m_fresh.constEnd(); ++it)
        items.push_back(Item{it.key(), -1, &it.value()});
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return PackedIndex::before(a.id, b.id); });
    // A summary that could not be written is read from its plan file again next time.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    PackedWriter out;
    out.add(FileTag);
    out.add(FormatVersion);
    out.add(quint32(items.size()));
    PackedIndex::write(
        out, int(items.size()), RecordSize, [&](int i) { return items[size_t(i)].id; },
        [&](PackedWriter& record, int i) {
            const Item& item = items[size_t(i)];
            const Stamp stamp = item.fresh ? item.fresh->stamp : storedStamp(item.stored);
            record.add(stamp.size);
            record.add(qint64(stamp.inode));
            record.add(stamp.seconds);
            record.add(stamp.nanoseconds);
        },
        [&](PackedWriter& body, int i) {
            const Item& item = items[size_t(i)];
            if (!item.fresh) {
                body.addPacked(m_stored.rawBody(item.stored));
                return;
            }
            const Summary& summary = item.fresh->summary;
            body.add(summary.valid);
            body.add(summary.name);
            body.add(qint64(summary.type));
            body.add(qint64(summary.subtype));
            body.add(summary.storageId);
            body.add(summary.schedule);
        });
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(out.bytes()) == out.bytes().size())
        file.commit();
}

} // namespace Platform
