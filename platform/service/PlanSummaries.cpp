/*
 * Answers what a plan file holds (name, type, storage, schedule text) without parsing it again
 * while its size, inode and modification time stay the same. A question is tried against the
 * summaries not yet saved (m_fresh), then against the row in the cache database, and last on the
 * file itself, whose summary waits in m_fresh for save(). summary() finds its row by id, while
 * summaryIn() and namedSummaryIn() share one pass over the table in id order, so their ids have to
 * come in that order too. The pass also gathers the rows that were not asked for, which save(true)
 * deletes.
 */
#include "platform/service/PlanSummaries.h"

#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"
#include "platform/plan/PlanHeadReader.h"
#include "platform/service/CacheDatabase.h"

#include <QFile>

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>

namespace Platform {

namespace {

using ZUN::SQL::SqliteConnection;
using ZUN::SQL::SqliteStatement;

// The columns of a row, as every query of the table reads them.
const QString Columns = QStringLiteral("id, size, inode, seconds, nanoseconds, valid, name, type, subtype, "
                                       "storage, schedule from plan_summaries");
// The values are both the result columns of a select and the places bound by the insert in save(),
// so this order, Columns and the insert's column list have to change together.
enum Column { Id, Size, Inode, Seconds, Nanoseconds, Valid, Name, Type, Subtype, Storage, Schedule };
// The columns of a row as a lookup by name walks the table: the stamp, whether the file read as a
// plan, and whether the plan carries the name bound to the statement. Converting every column of
// every row is most of a lookup's time; a null name reads as an empty one, as texts compare.
const QString NamedColumns = QStringLiteral("id, size, inode, seconds, nanoseconds, valid,"
                                            " coalesce(name, '') = coalesce(?, '') from plan_summaries");
// Column 6, where Columns has the name. The six columns before it stand alike in both lists, so
// stampOfRow() and Valid work on either kind of walk.
constexpr int Named = Valid + 1;

PlanSummaries::Stamp stampOfRow(const SqliteStatement& row) {
    PlanSummaries::Stamp stamp;
    stamp.size = row.integer(Size);
    // SQLite integers are signed 64 bit numbers: save() casts the inode to qint64, and this cast
    // brings the same bits back.
    stamp.inode = quint64(row.integer(Inode));
    stamp.seconds = row.integer(Seconds);
    stamp.nanoseconds = row.integer(Nanoseconds);
    return stamp;
}

// The summary of the row; a schedule text equal to `shared` shares it.
PlanSummaries::Summary summaryOfRow(const SqliteStatement& row, QString* shared) {
    PlanSummaries::Summary summary;
    summary.valid = row.integer(Valid) != 0;
    summary.name = row.text(Name);
    summary.type = int(row.integer(Type));
    summary.subtype = int(row.integer(Subtype));
    summary.storageId = QUuid::fromRfc4122(row.blobView(Storage));
    const QString schedule = row.text(Schedule);
    // Neighbouring rows often repeat a text such as "No schedule"; handing out the previous
    // QString lets their summaries share one buffer instead of holding a copy each.
    if (schedule != *shared)
        *shared = schedule;
    summary.schedule = *shared;
    return summary;
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A short description of when the plan runs, for the plan lists.
QString scheduleText(const ZUN::Info::Plan::Schedule& schedule) {
    using ZUN::Info::Plan::Schedule;
    // The text is saved with the row, so a row whose stamp still matches goes on giving the
    // wording it was saved with, even after the wording here changes.
    if (!schedule.isEnable())
        return QStringLiteral("No schedule");
    if (schedule.type() == Schedule::Once)
        return QStringLiteral("Once at ") +
               schedule.specificDate().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    QString when;
    // A daily window of period 30 from 08:00 till 18:00 gives "every 30 minutes from 08:00 till
    // 18:00"; otherwise a single time is given, 7 hours 5 minutes as "at 07:05".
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

PlanSummaries::PlanSummaries(const QString& wanted)
    : m_wanted(wanted) {}

// Only ends the walk: summaries that save() has not written are dropped, and their files are read
// again another time.
PlanSummaries::~PlanSummaries() {
    endWalk(false);
}

// Moves the walk forward to the row of `id` and tells whether there is one. It cannot go back:
// with rows A, C and E, asking for B passes A as unasked and stops on C with false; asking for C
// then succeeds, and asking for A after that fails although its row exists.
bool PlanSummaries::walkTo(const QUuid& id) {
    if (!m_walking) {
        if (m_walked)
            return false;
        // Set before the database is opened, so that a failed start is not tried again for every
        // plan; the plans are then read from their files.
        m_walked = true;
        SqliteConnection* database = CacheDatabase::open();
        if (!database)
            return false;
        // Null, not empty, means that no name is wanted: an empty name still walks with
        // NamedColumns.
        const bool byName = !m_wanted.isNull();
        m_walk = database->prepare(QStringLiteral("select ") + (byName ? NamedColumns : Columns) +
                                   QStringLiteral(" order by id"));
        if (byName)
            m_walk.bind(0, m_wanted);
        m_walking = true;
        if (!advance())
            return false;
    }
    while (CacheDatabase::planBefore(m_walkId, id)) {
        if (!m_rowAsked)
            m_unasked.push_back(CacheDatabase::key(m_walkId));
        if (!advance())
            return false;
    }
    // Stays set once the row was asked for; stopping here on behalf of an id without a row does
    // not mark it.
    m_rowAsked = m_rowAsked || m_walkId == id;
    return m_walkId == id;
}

bool PlanSummaries::advance() {
    if (m_walk.next()) {
        m_walkId = QUuid::fromRfc4122(m_walk.blobView(Id));
        m_rowAsked = false;
        return true;
    }
    // Reached at the end of the table as well as on a failure. Either way the walk is over for
    // this object, since m_walked stays set.
    CacheDatabase::failed(m_walk);
    endWalk(false);
    return false;
}

// With `toTheEnd`, the rows left are passed too, so that m_unasked covers the whole table. The
// statement is dropped in both cases.
void PlanSummaries::endWalk(bool toTheEnd) {
    if (toTheEnd) {
        // Starts the walk if no plan was asked for at all; no row sorts before the null id, so
        // none is passed here.
        walkTo(QUuid());
        while (m_walking) {
            if (!m_rowAsked)
                m_unasked.push_back(CacheDatabase::key(m_walkId));
            advance();
        }
    }
    m_walking = false;
    m_walk = SqliteStatement();
}

// Leaves the row's summary in m_found and its stamp in `stamp`. The caller has to compare the
// stamp with the file's before it uses m_found.
bool PlanSummaries::lookUp(const QUuid& id, Stamp* stamp) {
    SqliteConnection* database = CacheDatabase::open();
    if (!database)
        return false;
    SqliteStatement query =
        database->prepare(QStringLiteral("select ") + Columns + QStringLiteral(" where id = ?"));
    query.bindBlob(0, CacheDatabase::key(id));
    if (!CacheDatabase::firstRow(query))
        return false;
    *stamp = stampOfRow(query);
    m_found = summaryOfRow(query, &m_lastSchedule);
    return true;
}

namespace {
bool stampFrom(int result, const struct stat& status, qint64* size, quint64* inode, qint64* seconds,
               qint64* nanoseconds) {
    // Folders, devices and the like get no stamp, and the output values are then left untouched.
    if (result != 0 || !S_ISREG(status.st_mode))
        return false;
    *size = status.st_size;
    *inode = status.st_ino;
    *seconds = status.st_mtim.tv_sec;
    *nanoseconds = status.st_mtim.tv_nsec;
    return true;
}
} // namespace

PlanSummaries::Stamp PlanSummaries::stampOf(const struct stat& status) {
    Stamp stamp;
    // `status` has to come from a stat call that succeeded. A size of -1 marks the lack of a
    // stamp, which summaryIn(), namedSummaryIn() and store() test for.
    if (!stampFrom(0, status, &stamp.size, &stamp.inode, &stamp.seconds, &stamp.nanoseconds))
        stamp.size = -1;
    return stamp;
}

bool PlanSummaries::stampOf(const QString& path, Stamp* stamp) {
    struct stat status {};
    const int result = ::stat(QFile::encodeName(path).constData(), &status);
    return stampFrom(result, status, &stamp->size, &stamp->inode, &stamp->seconds, &stamp->nanoseconds);
}

bool PlanSummaries::stampIn(int folder, const char* name, Stamp* stamp) {
    struct stat status {};
    // Without flags, fstatat() follows symbolic links as stat() does, so both ways give the same
    // stamp for a file.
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
    // 1000 names on four cores make 1000 / 256 = 3 parts: helpers take 0 to 332 and 333 to 665,
    // and this thread the rest. The outer max also covers hardware_concurrency() returning 0.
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
        // Moves on only once the helper runs, so after a failed start the last range begins with
        // the names that helper would have taken. No two ranges overlap, so the threads write to
        // `stamps` without a lock.
        from = to;
    }
    stampRange(from, names.size());
    for (std::thread& helper : helpers)
        helper.join();
    return stamps;
}

PlanSummaries::Summary PlanSummaries::read(const QUuid& id, const QString& xml) {
    using ZUN::Info::Plan::PlanHeadReader;
    ZUN::Info::Plan::PlanHead head;
    switch (PlanHeadReader::read(xml, &head)) {
    case PlanHeadReader::Result::Plan:
        // A file that describes another plan than its name says counts as no plan, here and in the
        // document parser's branch below.
        return head.id == id ? summaryOf(head) : Summary();
    case PlanHeadReader::Result::NoPlan:
        return Summary();
    case PlanHeadReader::Result::Undecided:
        break;
    }
    // XML the stream reader cannot judge as the document parser does is read as a document.
    const std::unique_ptr<ZUN::Info::Plan::Base> plan(ZUN::Info::Plan::Factory::create(xml));
    if (!plan || plan->id() != id)
        return Summary();
    return summaryOf(*plan);
}

PlanSummaries::Summary PlanSummaries::summaryOf(const ZUN::Info::Plan::Base& plan) {
    ZUN::Info::Plan::PlanHead head;
    head.type = plan.type();
    head.subtype = plan.subtype();
    head.id = plan.id();
    head.name = plan.name();
    head.storage = plan.storage();
    head.schedule = plan.schedule();
    return summaryOf(head);
}

PlanSummaries::Summary PlanSummaries::summaryOf(const ZUN::Info::Plan::PlanHead& head) {
    Summary result;
    result.valid = true;
    result.name = head.name;
    result.type = head.type;
    result.subtype = head.subtype;
    result.storageId = head.storage;
    result.schedule = scheduleText(head.schedule);
    return result;
}

bool PlanSummaries::summary(const QUuid& id, const QString& path, Summary* summary) {
    Stamp current;
    bool stored = false;
    if (!stampOf(path, &current) || !summaryAt(id, current, path, nullptr, summary, &stored))
        return false;
    if (stored)
        *summary = m_found;
    return true;
}

// For an object made without a wanted name: summaryOfRow() needs the full Columns on the walk. A
// file without a stamp returns before the walk is asked, so its row can end up among the unasked
// ones.
bool PlanSummaries::summaryIn(const Stamp& current, const char* name, const QUuid& id,
                              const QString& folderPath, Summary* summary) {
    bool stored = false;
    if (current.size < 0 || !summaryAt(id, current, folderPath, name, summary, &stored))
        return false;
    if (stored)
        *summary = summaryOfRow(m_walk, &m_lastSchedule);
    return true;
}

// For an object made with a wanted name, as it reads the Named column of the walk. When `named`
// comes out false, the summary may hold nothing but `valid`.
bool PlanSummaries::namedSummaryIn(const Stamp& current, const char* name, const QUuid& id,
                                   const QString& folderPath, Summary* summary, bool* named) {
    bool stored = false;
    if (current.size < 0 || !summaryAt(id, current, folderPath, name, summary, &stored))
        return false;
    if (stored && m_walk.integer(Named) == 0) {
        // Only whether it reads as a plan.
        *summary = Summary();
        summary->valid = m_walk.integer(Valid) != 0;
        *named = false;
        return true;
    }
    if (stored) {
        // Only a row that carries the name is read in full, by its id; from the file when the row
        // cannot be read.
        Stamp remembered;
        if (lookUp(id, &remembered) && remembered == current)
            *summary = m_found;
        else if (!readFile(id, current, folderPath + QLatin1String(name), summary))
            return false;
    }
    *named = summary->valid && summary->name == m_wanted;
    return true;
}

// With `name`, `path` is the folder and has to end in a slash, since the two are simply joined;
// without it, `path` is the whole file. When `stored` comes back true, `summary` is not filled:
// the caller takes it from m_walk or m_found.
bool PlanSummaries::summaryAt(const QUuid& id, const Stamp& current, const QString& path, const char* name,
                              Summary* summary, bool* stored) {
    *stored = false;
    // The walk passes the row in any case, so that it counts as asked for.
    const bool onRow = name && walkTo(id);
    const auto fresh = m_fresh.constFind(id);
    if (fresh != m_fresh.constEnd() && fresh->stamp == current) {
        *summary = fresh->summary;
        return true;
    }
    // A fresh entry with another stamp means the file changed since this object learned of it, so
    // the row is not consulted and the file is read.
    if (fresh == m_fresh.constEnd()) {
        Stamp remembered;
        if (name ? onRow && stampOfRow(m_walk) == current
                 : lookUp(id, &remembered) && remembered == current) {
            *stored = true;
            return true;
        }
    }
    return readFile(id, current, name ? path + QLatin1String(name) : path, summary);
}

bool PlanSummaries::readFile(const QUuid& id, const Stamp& current, const QString& path, Summary* summary) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *summary = read(id, QString::fromUtf8(file.readAll()));
    // The stamp was taken before the file was read. If the file is replaced in between, its new
    // stamp differs from this one and the next question reads it again.
    m_fresh.insert(id, Entry{current, *summary});
    m_changed = true;
    return true;
}

void PlanSummaries::store(const QUuid& id, const Stamp& stamp, const ZUN::Info::Plan::Base& plan) {
    if (stamp.size < 0)
        return;
    m_fresh.insert(id, Entry{stamp, plan.id() == id ? summaryOf(plan) : Summary()});
    m_changed = true;
}

// Pass true only after every plan in the folder was asked for through the walk: the rows it passed
// unasked are deleted. summary() and store() do not mark a row as asked for.
void PlanSummaries::save(bool forgetUnasked) {
    // Comes first because it completes m_unasked, and because it closes the walk's select before
    // the table is written.
    endWalk(forgetUnasked);
    if (!forgetUnasked)
        m_unasked.clear();
    if (!m_changed && m_unasked.empty())
        return;
    // A summary that could not be written is read from its plan file again next time.
    CacheDatabase::write([&](SqliteConnection& database) {
        SqliteStatement insert =
            database.prepare(QStringLiteral("insert or replace into plan_summaries (id, size, inode, seconds,"
                                            " nanoseconds, valid, name, type, subtype, storage, schedule)"
                                            " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (auto it = m_fresh.constBegin(); it != m_fresh.constEnd(); ++it) {
            const Stamp& stamp = it->stamp;
            const Summary& summary = it->summary;
            insert.bindBlob(Id, CacheDatabase::key(it.key()));
            insert.bind(Size, stamp.size);
            insert.bind(Inode, qint64(stamp.inode));
            insert.bind(Seconds, stamp.seconds);
            insert.bind(Nanoseconds, stamp.nanoseconds);
            insert.bind(Valid, int(summary.valid));
            insert.bind(Name, summary.name);
            insert.bind(Type, summary.type);
            insert.bind(Subtype, summary.subtype);
            insert.bindBlob(Storage, summary.storageId.toRfc4122());
            insert.bind(Schedule, summary.schedule);
            if (!insert.run()) {
                CacheDatabase::failed(insert);
                return false;
            }
        }
        SqliteStatement remove = database.prepare(QStringLiteral("delete from plan_summaries where id = ?"));
        for (const QByteArray& key : m_unasked) {
            remove.bindBlob(0, key);
            if (!remove.run()) {
                CacheDatabase::failed(remove);
                return false;
            }
        }
        return true;
    });
    // Cleared whether or not the write succeeded, so the object starts empty again; its walk,
    // however, is not repeated.
    m_fresh.clear();
    m_unasked.clear();
    m_changed = false;
}

} // namespace Platform
