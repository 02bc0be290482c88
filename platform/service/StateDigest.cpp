#include "platform/service/StateDigest.h"

#include "platform/core/JsonNumber.h"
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

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace Platform {

namespace {

// The file's own format (PackedWriter): a tag, a version that changes with what the digest holds
// or how it is written, the state's stamp and checksum, the rest of the state as compact JSON, the
// count of plans and their figures.
constexpr quint32 FileTag = 0x7a505344;
constexpr quint32 FormatVersion = 1;

const QString Plans = QStringLiteral("plans");

// One version of the state file. Every write of the state replaces the file, so a new version
// has another inode and times; the checksum covers what a stamp alone could miss.
struct Stamp {
    bool exists = false;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0;
    qint64 modifiedNs = 0;
    qint64 changed = 0;
    qint64 changedNs = 0;
    quint32 checksum = 0;

    bool operator==(const Stamp& other) const {
        return exists == other.exists && inode == other.inode && size == other.size &&
               modified == other.modified && modifiedNs == other.modifiedNs && changed == other.changed &&
               changedNs == other.changedNs && checksum == other.checksum;
    }
    bool operator!=(const Stamp& other) const { return !(*this == other); }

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

// The stamp of the state file as it is now; a file that cannot be read has none (false). `held`
// takes a descriptor of the file read, for the run's memory.
bool stampOf(const QString& path, Stamp* stamp, int* held = nullptr) {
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
    const QByteArray content = file.readAll();
    if (content.size() != status.st_size)
        return false;
    stamp->exists = true;
    stamp->inode = qint64(status.st_ino);
    stamp->size = qint64(status.st_size);
    stamp->modified = qint64(status.st_mtim.tv_sec);
    stamp->modifiedNs = qint64(status.st_mtim.tv_nsec);
    stamp->changed = qint64(status.st_ctim.tv_sec);
    stamp->changedNs = qint64(status.st_ctim.tv_nsec);
    stamp->checksum = quint32(
        crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(content.constData()), size_t(content.size())));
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
           qint64(status.st_ino) == known.inode &&
           qint64(status.st_size) == known.size && qint64(status.st_mtim.tv_sec) == known.modified &&
           qint64(status.st_mtim.tv_nsec) == known.modifiedNs && qint64(status.st_ctim.tv_sec) == known.changed &&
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

void readFigures(PackedReader& in, StateDigest::PlanFigures* figures) {
    in.read(&figures->status);
    in.read(&figures->lastRunStatus);
    in.read(&figures->lastRunTime);
    in.read(&figures->lastDuration);
    in.read(&figures->lastFileCount);
    in.read(&figures->lastFileSize);
    in.read(&figures->lastUploadedCount);
    in.read(&figures->lastFailedCount);
    in.read(&figures->lastRunMessage);
    in.read(&figures->progressSteps);
    in.read(&figures->created);
    in.read(&figures->order);
    in.read(&figures->profile);
    in.read(&figures->lastUploadedSize);
}

// The remembered digest, when it was taken from the state of this stamp.
bool remembered(const Stamp& stamp, StateDigest* digest) {
    QFile file(StateDigest::path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    PackedReader in(bytes);
    quint32 tag = 0, version = 0, count = 0;
    in.read(&tag);
    in.read(&version);
    Stamp from;
    from.read(in);
    if (!in.ok() || tag != FileTag || version != FormatVersion || from != stamp)
        return false;
    QString rest;
    in.read(&rest);
    in.read(&count);
    StateDigest result;
    result.rest = QJsonDocument::fromJson(rest.toUtf8()).object();
    result.plans.reserve(int(qMin<quint32>(count, 1000000)));
    for (quint32 i = 0; i < count && in.ok(); ++i) {
        QUuid id;
        StateDigest::PlanFigures entry;
        in.read(&id);
        readFigures(in, &entry);
        result.plans.insert(id, entry);
    }
    // A file cut short, or longer than its entries, is no memory at all.
    if (!in.ok() || !in.atEnd())
        return false;
    *digest = result;
    return true;
}

// A memory that cannot be written costs the next request a reading of the state.
void remember(const Stamp& stamp, const StateDigest& digest) {
    PackedWriter out;
    out.add(FileTag);
    out.add(FormatVersion);
    stamp.write(out);
    out.add(QString::fromUtf8(QJsonDocument(digest.rest).toJson(QJsonDocument::Compact)));
    out.add(quint32(digest.plans.size()));
    for (auto it = digest.plans.constBegin(); it != digest.plans.constEnd(); ++it) {
        out.add(it.key());
        writeFigures(out, it.value());
    }
    QDir().mkpath(QFileInfo(StateDigest::path()).absolutePath());
    QSaveFile file(StateDigest::path());
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(out.bytes()) == out.bytes().size())
        file.commit();
}

} // namespace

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

namespace {
bool anyRunning(const StateDigest& digest) {
    for (const StateDigest::PlanFigures& figures : digest.plans) {
        if (figures.status == ZUN::Info::Plan::PlanStatus::Running)
            return true;
    }
    return false;
}
} // namespace

StateDigest StateDigest::current() {
    const QString statePath = Service::instance().state().path();
    // A digest of a running plan is never kept, so this one needs no full read.
    const RunMemory& memory = runMemory();
    if (sameVersion(statePath, memory))
        return memory.digest;
    Stamp before;
    int held = -1;
    const bool stamped = stampOf(statePath, &before, &held);
    StateDigest digest;
    // While a plan runs, the state is read in full: that read is where a run whose worker is
    // gone gets ended, whatever the memory says.
    if (stamped && remembered(before, &digest) && !anyRunning(digest)) {
        keepForRun(statePath, held, before, digest);
        return digest;
    }
    digest = StateDigest();
    QJsonObject state;
    QString error;
    if (!Service::instance().state().read(&state, &error))
        throw ServiceError{error};
    const QJsonObject plans = state.take(Plans).toObject();
    digest.rest = state;
    digest.plans.reserve(plans.size());
    for (auto it = plans.constBegin(); it != plans.constEnd(); ++it) {
        // A record belongs to a plan only under the plan's own id text.
        const QUuid id(it.key());
        if (!id.isNull() && PlanStore::idText(id) == it.key())
            digest.plans.insert(id, figuresOf(it.value().toObject()));
    }
    // Remembered only when the state read is the one stamped before: a state replaced meanwhile is
    // read again next time.
    Stamp after;
    if (stamped && stampOf(statePath, &after) && after == before) {
        remember(before, digest);
        if (!anyRunning(digest)) {
            keepForRun(statePath, held, before, digest);
            held = -1;
        }
    }
    if (held >= 0)
        ::close(held);
    return digest;
}

} // namespace Platform
