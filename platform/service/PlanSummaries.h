#pragma once

#include "platform/sql/Sqlite.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <vector>

struct stat;

namespace ZUN::Info::Plan {
class Base;
struct PlanHead;
} // namespace ZUN::Info::Plan

namespace Platform {

// What the plan lists show of a plan's XML: its name, kind, storage account and schedule text.
// Reading and parsing every plan's XML costs far more than a list takes, so the summaries are
// remembered in a table of the cache database (CacheDatabase), each with the size, modification
// time and inode of the file it was read from; a file that changed in any of these (an edit, a
// file put in place by hand) is read again. A walk through the plan files in the order of their
// ids reads the table once, in the same order; a lookup of one plan reads only its row.
// A lookup by name reads of each row only its stamp and whether it carries the name (compared by
// the database), and reads in full only the rows that do.
class PlanSummaries {
public:
    struct Summary {
        // False when the file does not read as the plan it names.
        bool valid = false;
        QString name;
        int type = 0;
        int subtype = 0;
        QUuid storageId;
        QString schedule;
    };

    // What identifies one version of a file; a size below zero when there is no regular file.
    struct Stamp {
        qint64 size = -1;
        quint64 inode = 0;
        qint64 seconds = 0;
        qint64 nanoseconds = 0;
        bool operator==(const Stamp& other) const {
            return size == other.size && inode == other.inode && seconds == other.seconds &&
                   nanoseconds == other.nanoseconds;
        }
    };

    // The summaries for a walk through every plan file, or with a non-null `wanted` for a lookup of
    // the plans named so (namedSummaryIn()).
    explicit PlanSummaries(const QString& wanted = QString());
    ~PlanSummaries();
    PlanSummaries(const PlanSummaries&) = delete;
    PlanSummaries& operator=(const PlanSummaries&) = delete;

    // The stamps of the files `names` of the open folder `folder`, in their order. Asking for the
    // status of each of thousands of files is most of a walk's time, and the system answers several
    // threads at once, so a long list is shared out among a few.
    static std::vector<Stamp> stampsIn(int folder, const std::vector<const char*>& names);
    // The stamp of the file whose status is `status`; a size below zero when it is no regular file.
    static Stamp stampOf(const struct stat& status);

    // The summary of the plan stored in `path`, read from the file when the remembered one is
    // stale; false when the file cannot be read or is no regular file.
    bool summary(const QUuid& id, const QString& path, Summary* summary);
    // As summary(), for the file `name` of the folder `folderPath` whose stamp stampsIn() gave as
    // `current`: a walk through every plan file looks at each by its name alone (the summaries made
    // without a name).
    bool summaryIn(const Stamp& current, const char* name, const QUuid& id, const QString& folderPath,
                   Summary* summary);
    // As summaryIn(), for the lookup by the name given at construction: `*named` tells whether the
    // plan carries it, and the summary is filled in only then, or when the file does not read as a
    // plan.
    bool namedSummaryIn(const Stamp& current, const char* name, const QUuid& id, const QString& folderPath,
                        Summary* summary, bool* named);
    // Remembers what the plan file just stored holds: `plan`, whose XML it was written from. A plan
    // reads back from its XML as it was, so the file is not read again. `stamp` is that of the file
    // as it was written, taken from the file itself and not from its name: a name looked at later
    // may already be another file (an edit that came after), and a summary remembered with that
    // file's stamp would look fresh while it tells of the one before.
    void store(const QUuid& id, const Stamp& stamp, const ZUN::Info::Plan::Base& plan);
    // Writes the remembered summaries back when any changed. After a walk through every plan file,
    // `forgetUnasked` drops the summaries of plans that are gone.
    void save(bool forgetUnasked = false);

private:
    struct Entry {
        Stamp stamp;
        Summary summary;
    };

    static Summary read(const QUuid& id, const QString& xml);
    static Summary summaryOf(const ZUN::Info::Plan::Base& plan);
    static Summary summaryOf(const ZUN::Info::Plan::PlanHead& head);
    static bool stampOf(const QString& path, Stamp* stamp);
    static bool stampIn(int folder, const char* name, Stamp* stamp);
    // The summary read from the file `path`, remembered with the stamp `current` it was read at;
    // false when the file cannot be opened.
    bool readFile(const QUuid& id, const Stamp& current, const QString& path, Summary* summary);
    // The remembered summary of the plan when `current` is the stamp it was read at (`*stored`
    // true, with the summary's columns on the walk's row or in m_found), else the one read from
    // the file `path` (followed by `name` when there is one): the path is made only when needed.
    bool summaryAt(const QUuid& id, const Stamp& current, const QString& path, const char* name,
                   Summary* summary, bool* stored);
    // Moves the walk through the remembered summaries up to the row of `id`; true when there is one.
    bool walkTo(const QUuid& id);
    // The walk's next row; false at the end, where the walk ends.
    bool advance();
    // Ends the walk; `toTheEnd` first passes over the rows not reached.
    void endWalk(bool toTheEnd);
    // The remembered summary of one plan (into m_found) and its stamp; false when there is none.
    bool lookUp(const QUuid& id, Stamp* stamp);

    // The name a lookup asks for; null for a walk through every plan.
    const QString m_wanted;
    // The walk through the table in the order of the ids, and the id of its row.
    ZUN::SQL::SqliteStatement m_walk;
    bool m_walking = false;
    bool m_walked = false;
    QUuid m_walkId;
    // Whether the row of the walk was asked for.
    bool m_rowAsked = false;
    // The remembered summaries passed over by the walk: plans that are gone when the walk covered
    // every plan file.
    std::vector<QByteArray> m_unasked;
    // The summary read by a lookup of one plan.
    Summary m_found;
    // The summaries read or stored in this run, to be remembered.
    QHash<QUuid, Entry> m_fresh;
    // The schedule text read last: most plans share one with many others.
    QString m_lastSchedule;
    bool m_changed = false;
};

} // namespace Platform
