#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

namespace Platform {

class StateStore;

// The one rule by which every change of the plans lands whole: a plan's file and its record in the
// state change together, or neither does, whatever fails on the way (a full disk, a file size
// limit, a failed sync, rename or unlink). The files are written to synced temporaries first; then,
// under the state's lock, the records are changed and the state written, and only then are the
// files put in place (renamed or unlinked), still under the lock, so that no other change of the
// state comes between and every reader finds one of the two. The record goes first because a
// record alone is harmless: a new plan's record without its file is ignored by every read, and a
// removed plan's file without its record is a plan that never ran. When a file cannot be put in
// place, its record is put back as it was.
//
// The store writes the state only after a change returns, and lets go of its lock at once: so the
// change writes the state itself, puts the files in place, and then declines the store's own write.
class PlanCommit {
public:
    // Changes the records in the state; false declines, and nothing is written.
    using Change = std::function<bool(QJsonObject& state)>;
    // Puts the files in place once the changed state is on the disk. The records of files it could
    // not put in place it puts back in `state`, and answers whether it did: the state is then
    // written again.
    using Complete = std::function<bool(QJsonObject& state)>;

    // True when the changed state was written and `complete` ran; false with the reason when the
    // state could not be read, locked or written (nothing changed then), or with no reason when
    // `change` declined.
    static bool apply(StateStore& store, const Change& change, const Complete& complete, QString* error);
    // Brings the entries of the folder `path` to the disk: after a power cut, a rename or unlink that
    // completed a change is there, or the change is not.
    static void syncFolder(const QString& path);
};

} // namespace Platform
