#include "platform/service/PlanStore.h"

#include "definitions/PlanRecordKeys.h"
#include "platform/core/JsonFile.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/Base.h"
#include "platform/plan/PlanRecord.h"
#include "platform/plan/PlanValues.h"
#include "platform/service/CacheDatabase.h"
#include "platform/service/PlanIdText.h"
#include "platform/service/PlanSummaries.h"
#include "platform/service/StateDigest.h"

#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QStringBuilder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace Platform {

using ZUN::Info::Plan::PlanObject;

namespace {

namespace Key = ZUN::PlanRecordKey;

const QString Plans = QStringLiteral("plans");

struct Entry {
    PlanObject plan;
    ZUN::Info::Plan::PlanFigures record;
};

// Names the plan file that cannot be read on the console; the other plans still list. A file that
// is not there (no plan of that id, or one removed meanwhile) is no damaged plan and is not named.
void reportUnreadablePlan(const QString& path, bool opened) {
    struct stat status {};
    if (!opened && ::lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT)
        return;
    const QString reason =
        opened ? QStringLiteral("not the plan its file names") : QStringLiteral("the file cannot be opened");
    KOR::KorDebug("ZUN").warning() << "The stored plan cannot be read:" << path << reason;
    JsonFile::reportUnreadable(path, reason);
}

// The summary of the plan stored in `path`. A plan file that cannot be read is named on the console
// and left out (false).
bool summaryOf(const QUuid& id, const QString& path, PlanSummaries& summaries,
               PlanSummaries::Summary* summary) {
    const bool opened = summaries.summary(id, path, summary);
    if (!opened || !summary->valid) {
        reportUnreadablePlan(path, opened);
        return false;
    }
    return true;
}

// The list entry of one plan: its summary and the figures of its record; the XML stays in its file
// until asked for.
Entry entryFrom(const QUuid& id, const QString& path, const PlanSummaries::Summary& summary,
                const ZUN::Info::Plan::PlanFigures& record) {
    Entry entry;
    PlanObject& object = entry.plan;
    object.setId(id);
    object.setDisplayName(summary.name);
    object.setPlanXmlFile(path);
    object.setType(ZUN::Info::Plan::PlanType(summary.type, summary.subtype));
    object.setStorageId(summary.storageId);
    object.setSchedule(summary.schedule);
    object.setFigures(record);
    object.setStatus(record.status == ZUN::Info::Plan::PlanStatus::Running
                         ? ZUN::Info::Plan::PlanStatus(ZUN::Info::Plan::PlanStatus::Running)
                         : ZUN::Info::Plan::PlanStatus(ZUN::Info::Plan::PlanStatus::Stopped));
    entry.record = record;
    if (entry.record.created.isEmpty())
        entry.record.created = PlanValues::fromDateTime(QFileInfo(path).lastModified().toUTC());
    return entry;
}

// One file of the plans folder named as a plan's file: "{id}.zun" with the id in lower case.
struct PlanFile {
    static constexpr size_t NameLength = 42;
    QUuid id;
    char name[NameLength + 1];
};

// The number that `count` lower-case hex digits at `at` write; false when one of them is none.
bool hexNumber(const char* at, int count, quint64* number) {
    quint64 result = 0;
    for (int i = 0; i < count; ++i) {
        const char c = at[i];
        quint64 digit = 0;
        if (c >= '0' && c <= '9')
            digit = quint64(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = quint64(c - 'a' + 10);
        else
            return false;
        result = result << 4 | digit;
    }
    *number = result;
    return true;
}

// The id of a plan's file name, "{id}.zun" with the id's text in the form PlanStore::idText gives;
// false for any other name.
bool planFileId(const char* name, size_t length, QUuid* id) {
    constexpr size_t IdLength = 38;
    if (length != PlanFile::NameLength || name[0] != '{' || name[IdLength - 1] != '}' ||
        std::memcmp(name + IdLength, ".zun", 4) != 0 || name[9] != '-' || name[14] != '-' ||
        name[19] != '-' || name[24] != '-')
        return false;
    quint64 first = 0, second = 0, third = 0, fourth = 0, last = 0;
    if (!hexNumber(name + 1, 8, &first) || !hexNumber(name + 10, 4, &second) ||
        !hexNumber(name + 15, 4, &third) || !hexNumber(name + 20, 4, &fourth) ||
        !hexNumber(name + 25, 12, &last))
        return false;
    *id = QUuid(uint(first), ushort(second), ushort(third), uchar(fourth >> 8), uchar(fourth),
                uchar(last >> 40), uchar(last >> 32), uchar(last >> 24), uchar(last >> 16), uchar(last >> 8),
                uchar(last));
    return true;
}

// The plan files of the open plans folder, in name order. Only names are read here: the summaries
// look at each file themselves.
std::vector<PlanFile> planFiles(DIR* folder) {
    std::vector<PlanFile> files;
    while (const dirent* entry = ::readdir(folder)) {
        PlanFile file;
        if (!planFileId(entry->d_name, std::strlen(entry->d_name), &file.id))
            continue;
        std::memcpy(file.name, entry->d_name, PlanFile::NameLength + 1);
        if (!file.id.isNull())
            files.push_back(file);
    }
    std::sort(files.begin(), files.end(),
              [](const PlanFile& a, const PlanFile& b) { return CacheDatabase::planBefore(a.id, b.id); });
    return files;
}

// The stamps of the plan files `files` of the open plans folder, in their order.
std::vector<PlanSummaries::Stamp> stampsOf(DIR* folder, const std::vector<PlanFile>& files) {
    std::vector<const char*> names;
    names.reserve(files.size());
    for (const PlanFile& file : files)
        names.push_back(file.name);
    return PlanSummaries::stampsIn(::dirfd(folder), names);
}

// The entries of the stored plans whose name is `name`, or of every plan for a null name, oldest
// first. The records' figures come from StateDigest and the plans' names, kinds and schedules from
// PlanSummaries: neither the state nor a plan's XML is parsed when they are remembered.
std::vector<Entry> entries(const StateStore& state, const QString& name = QString()) {
    const StateDigest records = StateDigest::current(state);
    // The plans folder decides which plans exist: a plan file put there without a record (a test
    // fixture, a state file that was lost) is a plan that never ran.
    std::vector<Entry> found;
    PlanSummaries summaries(name);
    const QString folderPath = ZUN::Defines::AppPath::to().plans() + QLatin1Char('/');
    if (DIR* folder = ::opendir(QFile::encodeName(folderPath).constData())) {
        const std::vector<PlanFile> files = planFiles(folder);
        const std::vector<PlanSummaries::Stamp> stamps = stampsOf(folder, files);
        // A walk through every plan reads every record's figures at once.
        std::vector<ZUN::Info::Plan::PlanFigures> figures;
        if (name.isNull()) {
            std::vector<QUuid> ids;
            ids.reserve(files.size());
            for (const PlanFile& file : files)
                ids.push_back(file.id);
            figures = records.figures(ids);
            found.reserve(files.size());
        }
        for (size_t i = 0; i < files.size(); ++i) {
            const PlanFile& file = files[i];
            PlanSummaries::Summary summary;
            bool named = true;
            const bool opened =
                name.isNull()
                    ? summaries.summaryIn(stamps[i], file.name, file.id, folderPath, &summary)
                    : summaries.namedSummaryIn(stamps[i], file.name, file.id, folderPath, &summary, &named);
            if (!opened || !summary.valid) {
                reportUnreadablePlan(folderPath + QLatin1String(file.name), opened);
                continue;
            }
            if (named)
                found.push_back(entryFrom(file.id, folderPath % QLatin1String(file.name), summary,
                                          name.isNull() ? figures[i] : records.figures(file.id)));
        }
        ::closedir(folder);
    }
    summaries.save(true);
    // Sorted by place, so that the entries themselves move once. Many plans share a creation
    // time text (made in one go, or recorded before times had milliseconds): each distinct text is
    // compared once, and the places by its rank.
    QHash<QString, int> ranks;
    for (const Entry& entry : found)
        ranks.insert(entry.record.created, 0);
    QStringList times = ranks.keys();
    std::sort(times.begin(), times.end());
    for (int i = 0; i < times.size(); ++i)
        ranks[times.at(i)] = i;
    struct Place {
        int rank;
        qint64 order;
        int index;
    };
    std::vector<Place> places;
    places.reserve(found.size());
    for (int i = 0; i < int(found.size()); ++i)
        places.push_back(
            Place{ranks.value(found[size_t(i)].record.created), found[size_t(i)].record.order, i});
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.order < b.order;
    });
    // The entries move into their places in the vector itself, one cycle of places at a time.
    std::vector<bool> placed(found.size(), false);
    for (size_t start = 0; start < places.size(); ++start) {
        if (placed[start])
            continue;
        Entry held = std::move(found[start]);
        size_t at = start;
        for (;;) {
            placed[at] = true;
            const size_t from = size_t(places[at].index);
            if (from == start) {
                found[at] = std::move(held);
                break;
            }
            found[at] = std::move(found[from]);
            at = from;
        }
    }
    return found;
}

// One plan's entry, without walking the others.
bool entryOf(const StateStore& state, const QUuid& id, Entry* entry) {
    if (id.isNull())
        return false;
    const StateDigest records = StateDigest::current(state);
    const QString path = PlanStore::fileFor(id);
    PlanSummaries summaries;
    PlanSummaries::Summary summary;
    const bool found = summaryOf(id, path, summaries, &summary);
    if (found)
        *entry = entryFrom(id, path, summary, records.figures(id));
    summaries.save();
    return found;
}

// The keys of PlanObject::toJson but "PlanXMLFile"; the XML where the entry holds it or it is asked for.
QJsonObject infoOf(const Entry& entry, bool withXml) {
    return entry.plan.toJson(withXml || entry.plan.planXmlFile().isEmpty(),
                             {{Key::LastUploadedSize, entry.record.lastUploadedSize},
                              {QStringLiteral("ForceFullSupported"), entry.plan.type().isBackup()},
                              {Key::Profile, entry.record.profile}});
}

} // namespace

QString PlanStore::idText(const QUuid& id) {
    return planIdText(id);
}

QString PlanStore::fileFor(const QUuid& id) {
    return ZUN::Defines::AppPath::to().plans() + QLatin1Char('/') + idText(id) + QStringLiteral(".zun");
}

QJsonObject PlanStore::record(const QJsonObject& state, const QUuid& id) {
    return state.value(Plans).toObject().value(idText(id)).toObject();
}

void PlanStore::setRecord(QJsonObject& state, const QUuid& id, const QJsonObject& record) {
    QJsonObject plans = state.value(Plans).toObject();
    if (record.isEmpty())
        plans.remove(idText(id));
    else
        plans.insert(idText(id), record);
    state.insert(Plans, plans);
}

QList<PlanObject> PlanStore::list() const {
    QList<PlanObject> plans;
    std::vector<Entry> found = entries(m_state);
    plans.reserve(int(found.size()));
    for (Entry& entry : found)
        plans.append(std::move(entry.plan));
    return plans;
}

QList<PlanObject> PlanStore::listNamed(const QString& name) const {
    QList<PlanObject> plans;
    for (Entry& entry : entries(m_state, name.isNull() ? QStringLiteral("") : name))
        plans.append(std::move(entry.plan));
    return plans;
}

bool PlanStore::find(const QUuid& id, PlanObject* plan) const {
    Entry entry;
    if (!entryOf(m_state, id, &entry))
        return false;
    if (plan)
        *plan = entry.plan;
    return true;
}

bool PlanStore::readXml(const QUuid& id, QString* xml) const {
    PlanObject plan;
    if (!find(id, &plan))
        return false;
    *xml = QString::fromUtf8(plan.planXml());
    return true;
}

QList<QJsonObject> PlanStore::infoList(bool withXml) const {
    QList<QJsonObject> result;
    std::vector<Entry> found = entries(m_state);
    result.reserve(int(found.size()));
    // Each entry goes once it is written, so that the entries and the objects are not all held.
    for (Entry& entry : found) {
        result.append(infoOf(entry, withXml));
        entry = Entry();
    }
    return result;
}

QVector<ZUN::Common::Communication::PlanListAnswer::Row> PlanStore::classicRows() const {
    QVector<ZUN::Common::Communication::PlanListAnswer::Row> rows;
    std::vector<Entry> found = entries(m_state);
    rows.reserve(int(found.size()));
    for (Entry& entry : found)
        rows.append({std::move(entry.plan), entry.record.lastUploadedSize, entry.record.profile});
    return rows;
}

QJsonObject PlanStore::xmlByIdText() const {
    return ZUN::Common::Communication::PlansXmlAnswer(xmlFiles()).toJson();
}

QVector<ZUN::Common::Communication::PlansXmlAnswer::File> PlanStore::xmlFiles() const {
    // The plans a list shows, and a state that cannot be read refuses this as it refuses a list;
    // neither the records' figures nor the order of the list matter here.
    StateDigest::current(m_state);
    QVector<ZUN::Common::Communication::PlansXmlAnswer::File> plans;
    PlanSummaries summaries;
    const QString folderPath = ZUN::Defines::AppPath::to().plans() + QLatin1Char('/');
    if (DIR* folder = ::opendir(QFile::encodeName(folderPath).constData())) {
        const std::vector<PlanFile> files = planFiles(folder);
        const std::vector<PlanSummaries::Stamp> stamps = stampsOf(folder, files);
        plans.reserve(int(files.size()));
        for (size_t i = 0; i < files.size(); ++i) {
            const PlanFile& file = files[i];
            PlanSummaries::Summary summary;
            const bool opened = summaries.summaryIn(stamps[i], file.name, file.id, folderPath, &summary);
            if (!opened || !summary.valid) {
                reportUnreadablePlan(folderPath + QLatin1String(file.name), opened);
                continue;
            }
            // The files come in the order of their names, which is that of the keys. A file gone
            // since its summary holds no XML, as when a list's entry reads it.
            plans.append({QLatin1String(file.name, int(PlanFile::NameLength) - 4),
                          folderPath + QLatin1String(file.name)});
        }
        ::closedir(folder);
    }
    summaries.save(true);
    return plans;
}

bool PlanStore::info(const QUuid& id, QJsonObject* info, bool withXml) const {
    Entry entry;
    if (!entryOf(m_state, id, &entry))
        return false;
    *info = infoOf(entry, withXml);
    return true;
}

} // namespace Platform
