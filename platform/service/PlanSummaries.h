#pragma once

#include "platform/service/PackedIndex.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <vector>

namespace Platform {

// What the plan lists show of a plan's XML: its name, kind, storage account and schedule text.
// Reading and parsing every plan's XML costs far more than a list takes, so the summaries are
// remembered in service/plan-summaries, each with the size, modification time and inode of
// the file it was read from; a file that changed in any of these (an edit, a file put in place by
// hand) is read again. The file is only a memory: when it is lost or unreadable it is rebuilt.
// A remembered summary is read from the file's bytes only when it is asked for, so that a lookup
// by name among thousands of plans compares the stored names as they are.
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

    PlanSummaries();

    // The stamps of the files `names` of the open folder `folder`, in their order. Asking for the
    // status of each of thousands of files is most of a walk's time, and the system answers several
    // threads at once, so a long list is shared out among a few.
    static std::vector<Stamp> stampsIn(int folder, const std::vector<const char*>& names);

    // The summary of the plan stored in `path`, read from the file when the remembered one is
    // stale; false when the file cannot be read or is no regular file.
    bool summary(const QUuid& id, const QString& path, Summary* summary);
    // As summary(), for the file `name` of the folder `folderPath` whose stamp stampsIn() gave as
    // `current`: a walk through every plan file looks at each by its name alone.
    bool summaryIn(const Stamp& current, const char* name, const QUuid& id, const QString& folderPath,
                   Summary* summary);
    // As summaryIn(), for a lookup by name: `*named` tells whether the plan is named `wanted`, and
    // the summary is filled in only then, or when the file does not read as a plan.
    bool summaryIn(const Stamp& current, const char* name, const QUuid& id, const QString& folderPath,
                   const QString& wanted, Summary* summary, bool* named);
    // Remembers what `xml`, just stored in `path`, holds.
    void store(const QUuid& id, const QString& path, const QString& xml);
    // Writes the remembered summaries back when any changed. After a walk through every plan file,
    // `forgetUnasked` drops the summaries of plans that are gone.
    void save(bool forgetUnasked = false);

    static QString path();

private:
    struct Entry {
        Stamp stamp;
        Summary summary;
    };

    static Summary read(const QUuid& id, const QString& xml);
    static bool stampOf(const QString& path, Stamp* stamp);
    static bool stampIn(int folder, const char* name, Stamp* stamp);
    Stamp storedStamp(int position) const;
    Summary storedSummary(int position) const;
    bool storedNameIs(int position, const QString& name) const;
    // The remembered summary when `current` is the stamp it was read at (its position in the file,
    // or -1 when it was read again), else the one read from the file `path` (followed by `name`
    // when there is one): the path is made only when needed.
    bool summaryAt(const QUuid& id, const Stamp& current, const QString& path, const char* name,
                   Summary* summary, int* stored);

    // The remembered summaries as the file holds them, and which of them were asked for.
    PackedIndex m_stored;
    std::vector<bool> m_asked;
    // The summaries read or stored in this run, in place of the remembered ones.
    QHash<QUuid, Entry> m_fresh;
    // The schedule text read last: most plans share one with many others.
    mutable QString m_lastSchedule;
    bool m_changed = false;
};

} // namespace Platform
