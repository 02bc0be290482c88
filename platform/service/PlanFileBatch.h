#pragma once

#include "platform/service/PlanSummaries.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace Platform {

// Plan files written together, each replaced atomically as a QSaveFile replaces one, but with one
// wait for the disk for all of them instead of one a file: every file is first written to a
// temporary beside it, then the temporaries are brought to the disk together, and only then is
// each put in place by a rename, and the folder's new entries are brought to the disk once. No file
// ever stands in place before its whole content is on the disk, and a file that could not be
// written leaves the one in place as it was and no temporary behind. The two steps can be taken
// apart (sync(), then place()), so that whatever must be recorded of the files is recorded between
// them: once the temporaries are on the disk, nothing is left to fail but the renames.
//
// A file of the batch whose name is a symbolic link replaces the link and is never written through
// it: the plans folder is the service's own, and a link in it must not make the service write
// wherever the link points (outside the state folder, a file of another user).
class PlanFileBatch {
public:
    // The files of the batch all go into `folder`, which is made when missing.
    explicit PlanFileBatch(const QString& folder);
    // Removes the temporaries of the files not put in place.
    ~PlanFileBatch();
    PlanFileBatch(const PlanFileBatch&) = delete;
    PlanFileBatch& operator=(const PlanFileBatch&) = delete;

    // Writes `content` to a temporary of the file `name` of the folder, which is private to the
    // user, or keeps the permissions of the regular file it replaces. False, with the reason, when
    // the temporary cannot be made or does not take every byte (a full disk, a file size limit);
    // the file is then not part of the batch. `*replacing` tells whether anything of that name is
    // there.
    bool add(const QString& name, const QByteArray& content, bool* replacing, QString* error);
    // Brings the temporaries to the disk. Answers, in the order they were added, why a file did not
    // reach it, or an empty text when it did; a file that did not is no longer part of the batch.
    QStringList sync();
    // Brings the temporaries to the disk when sync() has not, and puts each in place. Answers, in
    // the order they were added, why a file could not be put in place, or an empty text when it was.
    QStringList place();
    // The stamp of the file added `index`th, as it stands once put in place: a rename keeps it.
    PlanSummaries::Stamp stamp(int index) const { return m_pending.at(size_t(index)).stamp; }

private:
    struct Pending {
        int fd = -1;
        QByteArray temporary;
        QByteArray target;
        PlanSummaries::Stamp stamp;
        QString failure;
    };

    void discard(Pending& file);

    QString m_folder;
    std::vector<Pending> m_pending;
    bool m_synced = false;
};

} // namespace Platform
