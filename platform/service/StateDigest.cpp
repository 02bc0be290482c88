#include "platform/service/StateDigest.h"

#include "platform/core/JsonNumber.h"
#include "platform/core/PackedFile.h"
#include "platform/core/PackedReader.h"
#include "platform/core/PackedWriter.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/PlanObject.h"
#include "platform/plan/PlanStatus.h"
#include "platform/service/Outcome.h"
#include "platform/service/PlanStore.h"
#include "platform/service/Service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace Platform {

namespace {

// The file's own format (PackedWriter): a tag, a version that changes with what the digest holds
// or how it is written, the state's stamp and checksum, whether the state had settled, whether any
// plan runs, the rest of the state as compact JSON, the count of plans, and their table by id
// (PackedIndex) and figures.
constexpr quint32 FileTag = 0x7a505344;
constexpr quint32 FormatVersion = 3;
// Where the settled flag is: after the tag, the version and the stamp.
constexpr int SettledAt = 4 + 4 + 1 + 6 * 8 + 4;
constexpr int RecordSize = PackedIndex::IdSize + PackedIndex::OffsetSize;
// The figures as writeFigures() puts them.
constexpr char FiguresLayout[] = "nntnnnnntttntn";

const QString Plans = QStringLiteral("plans");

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

    void write(PackedWriter& out) const {
        out.add(exists);
        out.add(inode);
        out.add(size);
        out.add(modified);
        out.add(modifiedNs);
        out.add(changed);
        out.add(changedNs);
        out.add(checksum);
    }
    void read(PackedReader& in) {
        in.read(&exists);
        in.read(&inode);
        in.read(&size);
        in.read(&modified);
        in.read(&modifiedNs);
        in.read(&changed);
        in.read(&changedNs);
        in.read(&checksum);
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

void writeFigures(PackedWriter& out, const StateDigest::PlanFigures& figures) {
    out.add(qint64(figures.status));
    out.add(qint64(figures.lastRunStatus));
    out.add(figures.lastRunTime);
    out.add(figures.lastDuration);
    out.add(figures.lastFileCount);
    out.add(figures.lastFileSize);
    out.add(figures.lastUploadedCount);
    out.add(figures.lastFailedCount);
    out.add(figures.lastRunMessage);
    out.add(figures.progressSteps);
    out.add(figures.created);
    out.add(figures.order);
    out.add(figures.profile);
    out.add(figures.lastUploadedSize);
}

// The texts equal to those of `last`, the figures read before, share them.
void readFigures(PackedReader& in, StateDigest::PlanFigures* figures, StateDigest::PlanFigures* last) {
    in.read(&figures->status);
    in.read(&figures->lastRunStatus);
    in.read(&figures->lastRunTime, &last->lastRunTime);
    in.read(&figures->lastDuration);
    in.read(&figures->lastFileCount);
    in.read(&figures->lastFileSize);
    in.read(&figures->lastUploadedCount);
    in.read(&figures->lastFailedCount);
    in.read(&figures->lastRunMessage, &last->lastRunMessage);
    in.read(&figures->progressSteps, &last->progressSteps);
    in.read(&figures->created, &last->created);
    in.read(&figures->order);
    in.read(&figures->profile, &last->profile);
    in.read(&figures->lastUploadedSize);
}

// A memory that cannot be written costs the next request a reading of the state.
void remember(const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(StateDigest::path()).absolutePath());
    QSaveFile file(StateDigest::path());
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) == bytes.size())
        file.commit();
}

} // namespace

struct StateDigest::Packed {
    struct Plan {
        QUuid id;
        PlanFigures figures;
    };

    // The digest of the state of `stamp` in its packed form; `plans` in the order of their ids.
    static QByteArray make(const Stamp& stamp, bool settled, const QJsonObject& rest,
                           const std::vector<Plan>& plans) {
        bool running = false;
        for (const Plan& plan : plans)
            running = running || plan.figures.status == ZUN::Info::Plan::PlanStatus::Running;
        PackedWriter out;
        out.add(FileTag);
        out.add(FormatVersion);
        stamp.write(out);
        out.add(settled);
        out.add(running);
        out.add(QString::fromUtf8(QJsonDocument(rest).toJson(QJsonDocument::Compact)));
        out.add(quint32(plans.size()));
        PackedIndex::write(
            out, int(plans.size()), RecordSize, [&](int i) { return plans[size_t(i)].id; },
            [](PackedWriter&, int) {},
            [&](PackedWriter& body, int i) { writeFigures(body, plans[size_t(i)].figures); });
        return out.bytes();
    }

    // The digest the bytes hold, when it was taken from a state of this stamp (whose checksum
    // `from` gives, with whether it had settled). A file cut short, or longer than its entries, is
    // no memory at all.
    static bool take(const PackedFile& file, const Stamp& stamp, StateDigest* digest, Stamp* from = nullptr,
                     bool* settled = nullptr) {
        PackedReader in(file.bytes());
        quint32 tag = 0, version = 0, count = 0;
        in.read(&tag);
        in.read(&version);
        Stamp taken;
        bool wasSettled = false;
        taken.read(in);
        in.read(&wasSettled);
        if (!in.ok() || tag != FileTag || version != FormatVersion || !taken.sameVersion(stamp))
            return false;
        StateDigest result;
        QString rest;
        in.read(&result.m_anyRunning);
        in.read(&rest);
        in.read(&count);
        if (!in.ok() || !result.m_plans.take(file, in.position(), count, RecordSize, FiguresLayout))
            return false;
        result.rest = QJsonDocument::fromJson(rest.toUtf8()).object();
        *digest = result;
        if (from)
            *from = taken;
        if (settled)
            *settled = wasSettled;
        return true;
    }
};

void StateDigest::forgetRun() {
    forget(runMemory());
}

QString StateDigest::path() {
    return ZUN::Defines::AppPath::to().service() + QStringLiteral("/state-digest");
}

StateDigest::PlanFigures StateDigest::figuresOf(const QJsonObject& record) {
    const ZUN::Info::Plan::PlanObject plan = ZUN::Info::Plan::PlanObject::fromJson(record);
    PlanFigures figures;
    figures.status = plan.status().value();
    figures.lastRunStatus = plan.lastRunStatus().code();
    figures.lastRunTime = record.value(QStringLiteral("LastRunTime")).toString();
    figures.lastDuration = plan.lastDuration();
    figures.lastFileCount = plan.lastFileCount();
    figures.lastFileSize = plan.lastFileSize();
    figures.lastUploadedCount = plan.lastUploadedCount();
    figures.lastFailedCount = plan.lastFailedCount();
    figures.lastRunMessage = plan.lastRunMessage();
    figures.progressSteps = plan.lastProgressSteps();
    figures.created = record.value(QStringLiteral("Created")).toString();
    figures.order = JsonNumber::toInt64(record, QStringLiteral("Order"), 0, 0, JsonNumber::ExactLimit);
    figures.profile = record.value(QStringLiteral("Profile")).toString();
    figures.lastUploadedSize = record.value(QStringLiteral("LastUploadedSize")).toDouble();
    return figures;
}

StateDigest::PlanFigures StateDigest::figures(const QUuid& id) const {
    PlanFigures figures;
    const int position = m_plans.find(id);
    if (position >= 0) {
        PackedReader in = m_plans.body(position);
        readFigures(in, &figures, &m_last);
    }
    return figures;
}

StateDigest StateDigest::current() {
    const QString statePath = Service::instance().state().path();
    // A digest of a running plan is never kept, so this one needs no full read.
    const RunMemory& memory = runMemory();
    if (sameVersion(statePath, memory))
        return memory.digest;
    const timespec now = clockNow();
    Stamp before;
    int held = -1;
    bool stamped = stampOf(statePath, &before, false, &held);
    StateDigest digest;
    // While a plan runs, the state is read in full: that read is where a run whose worker is
    // gone gets ended, whatever the memory says.
    Stamp taken;
    bool settled = false;
    const PackedFile remembered = PackedFile::map(path());
    if (stamped && Packed::take(remembered, before, &digest, &taken, &settled) && !digest.anyRunning()) {
        bool same = settled || !before.exists;
        if (!same && checksumOf(held, before.size, &before.checksum))
            same = before.checksum == taken.checksum;
        if (same) {
            // Checked once more now that no change can keep the stamp: the next runs need no checksum.
            if (!settled && before.settledBy(now)) {
                QByteArray marked = remembered.bytes();
                marked[SettledAt] = 1;
                remember(marked);
            }
            keepForRun(statePath, held, before, digest);
            return digest;
        }
    }
    if (stamped && before.exists && !checksumOf(held, before.size, &before.checksum))
        stamped = false;
    QJsonObject state;
    QString error;
    if (!Service::instance().state().read(&state, &error)) {
        if (held >= 0)
            ::close(held);
        throw ServiceError{error};
    }
    const QJsonObject plans = state.take(Plans).toObject();
    std::vector<Packed::Plan> records;
    records.reserve(size_t(plans.size()));
    for (auto it = plans.constBegin(); it != plans.constEnd(); ++it) {
        // A record belongs to a plan only under the plan's own id text.
        const QUuid id(it.key());
        if (!id.isNull() && PlanStore::idText(id) == it.key())
            records.push_back(Packed::Plan{id, figuresOf(it.value().toObject())});
    }
    std::sort(records.begin(), records.end(),
              [](const Packed::Plan& a, const Packed::Plan& b) { return PackedIndex::before(a.id, b.id); });
    settled = before.settledBy(now);
    const QByteArray bytes = Packed::make(before, settled, state, records);
    Packed::take(PackedFile(bytes), before, &digest);
    digest.rest = state;
    // Remembered only when the state read is the one stamped before: a state replaced meanwhile is
    // read again next time.
    Stamp after;
    if (stamped && stampOf(statePath, &after, !settled) && after.sameVersion(before) &&
        after.checksum == (settled ? 0 : before.checksum)) {
        remember(bytes);
        if (!digest.anyRunning()) {
            keepForRun(statePath, held, before, digest);
            held = -1;
        }
    }
    if (held >= 0)
        ::close(held);
    return digest;
}

} // namespace Platform
