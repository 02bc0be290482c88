#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace Platform {

// Plan files written together, each replaced atomically as a QSaveFile replaces one, but with one
// wait for the disk for all of them instead of one a file: every file is first written to a
// temporary beside it, then the temporaries are brought to the disk together, and only then is
// each put in place by a rename, and the folder's new entries are brought to the disk once. No file ever
// stands in place before its whole content is on the disk, and a file that could not be written
// leaves the one in place as it was and no temporary behind.
class PlanFileBatch {
public:
    // The files of the batch all go into `folder`, which is made when missing.
    explicit PlanFileBatch(const QString& folder);
    // Removes the temporaries of the files not put in place.
    ~PlanFileBatch();
    PlanFileBatch(const PlanFileBatch&) = delete;
    PlanFileBatch& operator=(const PlanFileBatch&) = delete;

    // Writes `content` to a temporary of the file `name` of the folder, which is private to the
    // user, or keeps the permissions of the file it replaces. False, with the reason, when the
    // temporary cannot be made or does not take every byte (a full disk, a file size limit); the
    // file is then not part of the batch. `*replacing` tells whether a file of that name is there.
    bool add(const QString& name, const QByteArray& content, bool* replacing, QString* error);
    // Brings the temporaries to the disk and puts each in place. Answers, in the order they were
    // added, why a file could not be put in place, or an empty text when it was.
    QStringList place();

private:
    struct Pending {
        int fd = -1;
        QByteArray temporary;
        QByteArray target;
    };

    void discard(Pending& file);
    // Brings every temporary to the disk and closes it; each that did not reach it is discarded,
    // with the reason at its place in `reasons`.
    void syncAll(QStringList& reasons);

    QString m_folder;
    std::vector<Pending> m_pending;
};

} // namespace Platform
