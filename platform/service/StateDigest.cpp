#include "platform/service/StateDigest.h"

#include "platform/plan/PlanStatus.h"
#include "platform/service/CacheDatabase.h"
#include "platform/service/Outcome.h"
#include "platform/service/PlanIdText.h"
#include "platform/service/StateStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace Platform {

namespace {

using ZUN::SQL::SqliteConnection;
using ZUN::SQL::SqliteStatement;

const QString PlansKey = QStringLiteral("plans");

// One version of the state file. Every write of the state replaces the file, so a new version
// has another inode and times. The times are those of the system's coarse clock, though: a file
// changed again within the same tick keeps them, and its inode may be that of a file just gone.
// The checksum covers what a stamp alone could miss; it is needed only while the state has not
// settled, that is while the moment a digest was taken is not clearly past the state's last
// change (any later change then gets later times).
struct Stamp {
    bool exists = false;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0;
    qint64 modifiedNs = 0;
    qint64 changed = 0;
    qint64 changedNs = 0;
    quint32 checksum = 0;

    bool sameVersion(const Stamp& other) const {
        return exists == other.exists && inode == other.inode && size == other.size &&
               modified == other.modified && modifiedNs == other.modifiedNs && changed == other.changed &&
               changedNs == other.changedNs;
    }

    // Whether a change made at `now` or later gets other times than this version has.
    bool settledBy(const timespec& now) const {
        constexpr qint64 Margin = 1000000000;
        const qint64 last = qMax(modified * 1000000000 + modifiedNs, changed * 1000000000 + changedNs);
        return !exists || last + Margin < qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    // The columns of state_stamp that hold it, in the order of bind() and read().
    static QString columns() {
        return QStringLiteral("present, inode, size, modified, modified_ns, changed, changed_ns, checksum");
    }
    static constexpr int ColumnCount = 8;
    void bind(SqliteStatement& query) const {
        query.bind(0, int(exists));
        query.bind(1, inode);
        query.bind(2, size);
        query.bind(3, modified);
        query.bind(4, modifiedNs);
        query.bind(5, changed);
        query.bind(6, changedNs);
        query.bind(7, qint64(checksum));
    }
    void read(const SqliteStatement& query) {
        exists = query.integer(0) != 0;
        inode = query.integer(1);
        size = query.integer(2);
        modified = query.integer(3);
        modifiedNs = query.integer(4);
        changed = query.integer(5);
        changedNs = query.integer(6);
        checksum = quint32(query.integer(7));
    }
};

timespec clockNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// The checksum of the `size` bytes of the open file; false when it holds another count of bytes.
bool checksumOf(int file, qint64 size, quint32* checksum) {
    std::vector<char> buffer(65536);
    uLong sum = crc32_z(0, nullptr, 0);
    qint64 done = 0;
    for (;;) {
        const ssize_t got = ::pread(file, buffer.data(), buffer.size(), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        sum = crc32_z(sum, reinterpret_cast<const Bytef*>(buffer.data()), size_t(got));
        done += got;
    }
    *checksum = quint32(sum);
    return done == size;
}

// The stamp of the state file as it is now, with its checksum when asked for; a file that cannot
// be read has none (false). `held` takes a descriptor of the file read, for the run's memory and
// a checksum taken later.
bool stampOf(const QString& path, Stamp* stamp, bool withChecksum, int* held = nullptr) {
    QFile file(path);
    if (!file.exists()) {
        *stamp = Stamp();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    struct stat status {};
    if (::fstat(file.handle(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    stamp->exists = true;
    stamp->inode = qint64(status.st_ino);
    stamp->size = qint64(status.st_size);
    stamp->modified = qint64(status.st_mtim.tv_sec);
    stamp->modifiedNs = qint64(status.st_mtim.tv_nsec);
    stamp->changed = qint64(status.st_ctim.tv_sec);
    stamp->changedNs = qint64(status.st_ctim.tv_nsec);
    if (withChecksum && !checksumOf(file.handle(), stamp->size, &stamp->checksum))
        return false;
    if (held)
        *held = ::dup(file.handle());
    return true;
}

// The digest this run took last. Requests of one run often read the state several times (a plan
// lookup, then the account query); reading and checking the memory file each time costs as much
// as the first. The state file it came from stays open: while it is, no other file can get its
// inode, and every write of the state puts a new file in place, so a state file with the same
// inode, size and times is the version the digest was taken from.
struct RunMemory {
    bool valid = false;
    QString path;
    int file = -1;
    qint64 device = 0;
    Stamp stamp;
    StateDigest digest;
};

RunMemory& runMemory() {
    static RunMemory memory;
    return memory;
}

bool sameVersion(const QString& path, const RunMemory& memory) {
    if (!memory.valid || path != memory.path)
        return false;
    const Stamp& known = memory.stamp;
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return !known.exists && errno == ENOENT;
    return known.exists && S_ISREG(status.st_mode) && qint64(status.st_dev) == memory.device &&
           qint64(status.st_ino) == known.inode && qint64(status.st_size) == known.size &&
           qint64(status.st_mtim.tv_sec) == known.modified &&
           qint64(status.st_mtim.tv_nsec) == known.modifiedNs &&
           qint64(status.st_ctim.tv_sec) == known.changed &&
           qint64(status.st_ctim.tv_nsec) == known.changedNs;
}

void forget(RunMemory& memory) {
    if (memory.file >= 0)
        ::close(memory.file);
    memory = RunMemory();
}

void keepForRun(const QString& path, int file, const Stamp& stamp, const StateDigest& digest) {
    RunMemory& memory = runMemory();
    forget(memory);
    struct stat status {};
    if (file >= 0 && ::fstat(file, &status) != 0) {
        ::close(file);
        return;
    }
    memory.valid = true;
    memory.path = path;
    memory.device = qint64(status.st_dev);
    memory.file = file;
    memory.stamp = stamp;
    memory.digest = digest;
}

using ZUN::Info::Plan::PlanRecord;

struct Plan {
    QUuid id;
    StateDigest::PlanFigures figures;
};

// The figure columns of plan_figures, named by their keys, in the order of the declaration.
const QString& figureColumns() {
    static const QString columns = [] {
        QStringList names;
        for (const PlanRecord::Field& field : PlanRecord::fields())
            names << QLatin1Char('"') + field.key + QLatin1Char('"');
        return names.join(QStringLiteral(", "));
    }();
    return columns;
}

// Binds the figures from the place `first` on.
void bindFigures(SqliteStatement& query, int first, const StateDigest::PlanFigures& figures) {
    int place = first;
    for (const PlanRecord::Field& field : PlanRecord::fields()) {
        switch (field.kind) {
        case PlanRecord::Kind::Number:
            query.bind(place++, figures.*field.number);
            break;
        case PlanRecord::Kind::Text:
            query.bind(place++, figures.*field.text);
            break;
        case PlanRecord::Kind::Real:
            query.bind(place++, figures.*field.real);
            break;
        }
    }
}

// The figures of the row from the column `first` on. The texts equal to those of `last`, the
// figures read before, share them.
void readFigures(const SqliteStatement& row, int first, StateDigest::PlanFigures* figures,
                 StateDigest::PlanFigures* last) {
    int column = first;
    for (const PlanRecord::Field& field : PlanRecord::fields()) {
        switch (field.kind) {
        case PlanRecord::Kind::Number:
            figures->*field.number = row.integer(column++);
            break;
        case PlanRecord::Kind::Text: {
            const QString text = row.text(column++);
            QString& shared = last->*field.text;
            if (text != shared || text.isNull() != shared.isNull())
                shared = text;
            figures->*field.text = shared;
            break;
        }
        case PlanRecord::Kind::Real:
            figures->*field.real = row.real(column++);
            break;
        }
    }
}

// Remembers the digest of the state of `stamp` in one transaction: the stamp with a new generation
// that the figures' readers check, and the plans' figures. A memory that cannot be written costs
// the next request a reading of the state.
void remember(const Stamp& stamp, bool settled, const QJsonObject& rest, const std::vector<Plan>& plans) {
    CacheDatabase::write([&](SqliteConnection& database) {
        for (const QString& statement :
             {QStringLiteral("delete from state_stamp"), QStringLiteral("delete from plan_figures")}) {
            SqliteStatement clear = database.prepare(statement);
            if (!clear.run()) {
                CacheDatabase::failed(clear);
                return false;
            }
        }
        SqliteStatement stampRow = database.prepare(
            QStringLiteral("insert into state_stamp (one, %1, settled, running, rest, generation, plans)"
                           " values (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(Stamp::columns()));
        stamp.bind(stampRow);
        int place = Stamp::ColumnCount;
        stampRow.bind(place++, int(settled));
        // Only a digest in which no plan runs is remembered; a memory that says one runs (written by
        // an earlier version) is read as none.
        stampRow.bind(place++, 0);
        stampRow.bind(place++, QString::fromUtf8(QJsonDocument(rest).toJson(QJsonDocument::Compact)));
        stampRow.bind(place++, qint64(QRandomGenerator::global()->generate64() >> 1));
        stampRow.bind(place, qint64(plans.size()));
        if (!stampRow.run()) {
            CacheDatabase::failed(stampRow);
            return false;
        }
        QString marks = QStringLiteral("?");
        for (size_t i = 0; i < PlanRecord::fields().size(); ++i)
            marks += QStringLiteral(", ?");
        SqliteStatement insert = database.prepare(
            QStringLiteral("insert into plan_figures (id, %1) values (%2)").arg(figureColumns(), marks));
        for (const Plan& plan : plans) {
            insert.bindBlob(0, CacheDatabase::key(plan.id));
            bindFigures(insert, 1, plan.figures);
            if (!insert.run()) {
                CacheDatabase::failed(insert);
                return false;
            }
        }
        return true;
    });
}

// The plans' figures of the state, in the order of their ids. A record belongs to a plan only
// under the plan's own id text.
std::vector<Plan> plansOf(const QJsonObject& plans) {
    std::vector<Plan> records;
    records.reserve(size_t(plans.size()));
    for (auto it = plans.constBegin(); it != plans.constEnd(); ++it) {
        const QUuid id(it.key());
        if (!id.isNull() && planIdText(id) == it.key())
            records.push_back(Plan{id, PlanRecord::figuresOf(it.value().toObject())});
    }
    std::sort(records.begin(), records.end(),
              [](const Plan& a, const Plan& b) { return CacheDatabase::planBefore(a.id, b.id); });
    return records;
}

} // namespace

// The figures of a digest: read from the state (`read`), or from the memory of the generation
// `generation` with `count` plans. When the memory was rewritten meanwhile by another run, the
// figures are read from the state as it is then.
struct StateDigest::Plans {
    bool fromMemory = false;
    qint64 generation = 0;
    qint64 count = 0;
    std::vector<Plan> read;
    // The figures read last: the next ones share the texts they repeat.
    PlanFigures last;

    const PlanFigures* find(const QUuid& id) const {
        const auto at =
            std::lower_bound(read.begin(), read.end(), id, [](const Plan& plan, const QUuid& wanted) {
                return CacheDatabase::planBefore(plan.id, wanted);
            });
        return at != read.end() && at->id == id ? &at->figures : nullptr;
    }

    // Gives up the memory for the state as it is now.
    void readState(const StateStore& records) {
        fromMemory = false;
        QJsonObject state;
        QString error;
        if (!records.read(&state, &error))
            throw ServiceError{error};
        read = plansOf(state.value(PlansKey).toObject());
    }

    bool one(const QUuid& id, PlanFigures* figures) {
        SqliteConnection* database = CacheDatabase::open();
        if (!database)
            return false;
        SqliteStatement query = database->prepare(
            QStringLiteral("select s.generation = ?, f.id is not null, %1 from state_stamp s"
                           " left join plan_figures f on f.id = ?")
                .arg(figureColumns()));
        query.bind(0, generation);
        query.bindBlob(1, CacheDatabase::key(id));
        if (!CacheDatabase::firstRow(query))
            return false;
        if (query.integer(0) == 0)
            return false;
        if (query.integer(1) != 0)
            readFigures(query, 2, figures, &last);
        return true;
    }

    bool all(const std::vector<QUuid>& ids, std::vector<PlanFigures>* figures) {
        SqliteConnection* database = CacheDatabase::open();
        if (!database)
            return false;
        SqliteStatement query = database->prepare(QStringLiteral("select f.id, %1 from state_stamp s join"
                                                                 " plan_figures f where s.generation = ?"
                                                                 " order by f.id")
                                                      .arg(figureColumns()));
        query.bind(0, generation);
        figures->assign(ids.size(), PlanFigures());
        qint64 rows = 0;
        size_t next = 0;
        while (query.next()) {
            ++rows;
            const QUuid id = QUuid::fromRfc4122(query.blobView(0));
            while (next < ids.size() && CacheDatabase::planBefore(ids[next], id))
                ++next;
            if (next < ids.size() && ids[next] == id)
                readFigures(query, 1, &(*figures)[next++], &last);
        }
        if (query.failed()) {
            CacheDatabase::failed(query);
            return false;
        }
        return rows == count;
    }
};

void StateDigest::forgetRun() {
    forget(runMemory());
    CacheDatabase::close();
}

StateDigest::PlanFigures StateDigest::figures(const QUuid& id) const {
    PlanFigures figures;
    if (!m_plans)
        return figures;
    if (m_plans->fromMemory && m_plans->one(id, &figures))
        return figures;
    if (m_plans->fromMemory)
        m_plans->readState(*m_records);
    if (const PlanFigures* found = m_plans->find(id))
        figures = *found;
    return figures;
}

std::vector<StateDigest::PlanFigures> StateDigest::figures(const std::vector<QUuid>& ids) const {
    std::vector<PlanFigures> figures;
    if (m_plans && m_plans->fromMemory && m_plans->all(ids, &figures))
        return figures;
    figures.clear();
    if (m_plans && m_plans->fromMemory)
        m_plans->readState(*m_records);
    figures.reserve(ids.size());
    for (const QUuid& id : ids) {
        const PlanFigures* found = m_plans ? m_plans->find(id) : nullptr;
        figures.push_back(found ? *found : PlanFigures());
    }
    return figures;
}

namespace {

// The digest remembered of the state of `stamp`, with the checksum of the state it was taken
// from (`from`) and whether that had settled.
bool takeRemembered(const Stamp& stamp, StateDigest* digest, Stamp* from, bool* settled, bool* running,
                    const std::function<void(qint64, qint64)>& plans) {
    SqliteConnection* database = CacheDatabase::open();
    if (!database)
        return false;
    SqliteStatement query = database->prepare(
        QStringLiteral("select %1, settled, running, rest, generation, plans from state_stamp")
            .arg(Stamp::columns()));
    if (!CacheDatabase::firstRow(query))
        return false;
    Stamp taken;
    taken.read(query);
    if (!taken.sameVersion(stamp))
        return false;
    *from = taken;
    int column = Stamp::ColumnCount;
    *settled = query.integer(column++) != 0;
    *running = query.integer(column++) != 0;
    digest->rest = QJsonDocument::fromJson(query.text(column++).toUtf8()).object();
    const qint64 generation = query.integer(column++);
    plans(generation, query.integer(column));
    return true;
}

// Marks the remembered digest as taken from a state that has settled: the next runs need no checksum.
void markSettled(const Stamp& stamp) {
    CacheDatabase::write([&](SqliteConnection& database) {
        SqliteStatement query = database.prepare(
            QStringLiteral("update state_stamp set settled = 1 where inode = ? and size = ?"));
        query.bind(0, stamp.inode);
        query.bind(1, stamp.size);
        if (query.run())
            return true;
        CacheDatabase::failed(query);
        return false;
    });
}

} // namespace

StateDigest StateDigest::current(const StateStore& records) {
    const QString statePath = records.path();
    // A digest of a running plan is never kept, so this one needs no full read.
    const RunMemory& memory = runMemory();
    if (sameVersion(statePath, memory)) {
        StateDigest kept = memory.digest;
        kept.m_records = &records;
        return kept;
    }
    const timespec now = clockNow();
    Stamp before;
    int held = -1;
    bool stamped = stampOf(statePath, &before, false, &held);
    StateDigest digest;
    digest.m_records = &records;
    // While a plan runs, the state is read in full: that read is where a run whose worker is
    // gone gets ended, whatever the memory says.
    Stamp taken;
    bool settled = false;
    bool running = false;
    const auto fromMemory = [&digest](qint64 generation, qint64 count) {
        digest.m_plans = std::make_shared<Plans>();
        digest.m_plans->fromMemory = true;
        digest.m_plans->generation = generation;
        digest.m_plans->count = count;
    };
    if (stamped && takeRemembered(before, &digest, &taken, &settled, &running, fromMemory) && !running) {
        bool same = settled || !before.exists;
        if (!same && checksumOf(held, before.size, &before.checksum))
            same = before.checksum == taken.checksum;
        if (same) {
            // Checked once more now that no change can keep the stamp: the next runs need no checksum.
            if (!settled && before.settledBy(now))
                markSettled(before);
            keepForRun(statePath, held, before, digest);
            return digest;
        }
    }
    if (stamped && before.exists && !checksumOf(held, before.size, &before.checksum))
        stamped = false;
    QJsonObject state;
    QString error;
    if (!records.read(&state, &error)) {
        if (held >= 0)
            ::close(held);
        throw ServiceError{error};
    }
    digest = StateDigest();
    digest.m_records = &records;
    digest.m_plans = std::make_shared<Plans>();
    digest.m_plans->read = plansOf(state.take(PlansKey).toObject());
    for (const Plan& plan : digest.m_plans->read)
        digest.m_anyRunning =
            digest.m_anyRunning || plan.figures.status == ZUN::Info::Plan::PlanStatus::Running;
    digest.rest = state;
    settled = before.settledBy(now);
    // Remembered only when the state read is the one stamped before: a state replaced meanwhile is
    // read again next time. A state in which a plan runs is read in full by every request (above),
    // so its digest is neither remembered nor kept: writing it would cost each request while plans
    // run, and no request would read it.
    Stamp after;
    if (stamped && !digest.anyRunning() && stampOf(statePath, &after, !settled) &&
        after.sameVersion(before) && after.checksum == (settled ? 0 : before.checksum)) {
        remember(before, settled, state, digest.m_plans->read);
        keepForRun(statePath, held, before, digest);
        held = -1;
    }
    if (held >= 0)
        ::close(held);
    return digest;
}

} // namespace Platform
