#pragma once

#include "platform/storage/ContentObject.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace Platform {

// What each storage account's repository holds: backup sets (bunches), their generations, the
// restore points of each generation, and the content objects of each restore point. Plan runs add
// to it; the repository queries serve it. An interface, so that the runs and the handlers depend
// on what a repository answers, not on the database that keeps it (RepositoryStore).
//
// The whole-repository JSON form, as get() gives and put() takes it:
//   {"bunches": [{<Bunch>, "generations": [{<Generation>, "restorePoints": [{<RestorePoint>,
//     "FileCount", "FileSize"}]}]}]}
// The Bunch, Generation and RestorePoint members are the records' own JSON forms. put() also takes
// a restore point's content as "Files": [{"Path", "TypeName" ("File" or "Folder"), "Size",
// "Modified"}]; get() leaves the content out: it is read a page at a time with content(), in
// depth-first order of the paths.
class Repository {
public:
    virtual ~Repository() = default;

    // One object of a restore point's content.
    struct Entry {
        QString path;
        bool folder = false;
        qint64 size = 0;
        QDateTime modified;
    };

    // The account's repository; an empty object when it holds nothing. The reading functions that
    // answer a value (get, newestGeneration, existingPaths) answer an empty one when the database
    // cannot be read, with the reason in `error` (logged when `error` is null). Every reason names
    // the database file.
    virtual QJsonObject get(const QUuid& accountId, QString* error = nullptr) const = 0;
    // Replaces the account's repository; an empty object removes it. False (with the reason) when
    // the repository cannot be written.
    virtual bool put(const QUuid& accountId, const QJsonObject& repository, QString* error = nullptr) = 0;

    // The record of the bunch's newest generation (the last one added), without its restore
    // points; an empty object when the account holds no such bunch or generation. Reads that one
    // row, whatever else the repository holds.
    virtual QJsonObject newestGeneration(const QUuid& accountId, const QUuid& bunchId,
                                         QString* error = nullptr) const = 0;

    // Adds a restore point with its content to a generation of a bunch. The bunch and the
    // generation are added when the repository does not hold them yet (matched by their "ID"),
    // and their records replaced when it does; a new one comes after those already there.
    virtual bool addRestorePoint(const QUuid& accountId, const QJsonObject& bunch,
                                 const QJsonObject& generation, const QJsonObject& restorePoint,
                                 const QList<Entry>& content, QString* error = nullptr) = 0;

    // Removes a restore point with its content, and its generation and bunch when they hold
    // nothing else then.
    virtual bool removeRestorePoint(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                                    const QDateTime& startDate, QString* error = nullptr) = 0;

    // Removes a bunch with everything it holds. False (with the reason) when it cannot be written.
    virtual bool removeBunch(const QUuid& accountId, const QUuid& bunchId, QString* error = nullptr) = 0;
    // Removes a generation of a bunch with its restore points and their content; the bunch stays,
    // also when it holds no generation then.
    virtual bool removeGeneration(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                                  QString* error = nullptr) = 0;
    // Sets the deep-synchronisation state ("DeepSync") of a generation and of each of its restore
    // points.
    virtual bool setDeepSync(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                             int state, QString* error = nullptr) = 0;

    // A page of the content under `path` (every object of the restore point when it is empty) of
    // the restore point that started at `startDate` in the generation of the bunch: at most
    // `limit` objects from `offset` on, in depth-first order. False (with the reason) when no such
    // restore point exists; a page past the end is empty.
    virtual bool content(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                         const QDateTime& startDate, const QString& path, qint64 offset, int limit,
                         QList<ZUN::Info::Repository::ContentObject>* page,
                         QString* error = nullptr) const = 0;
    // Which of the paths the restore point holds, in the order asked.
    virtual QStringList existingPaths(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                                      const QDateTime& startDate, const QStringList& paths,
                                      QString* error = nullptr) const = 0;

    // One object of a restore point's content with the record of that restore point.
    struct Stored {
        Entry entry;
        QJsonObject restorePoint;
    };
    // The objects directly under `path` (the top level for an empty path) in every restore point
    // of the account: oldest restore point first, by path within one. False (with the reason)
    // when the repository cannot be read.
    virtual bool children(const QUuid& accountId, const QString& path, QList<Stored>* found,
                          QString* error = nullptr) const = 0;
    // The object at `path` in every restore point of the account that holds it, oldest first.
    virtual bool occurrences(const QUuid& accountId, const QString& path, QList<Stored>* found,
                             QString* error = nullptr) const = 0;
};

} // namespace Platform
