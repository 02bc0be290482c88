#pragma once

#include "platform/storage/ContentObject.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace Platform {

class StateStore;

// What each storage account's repository holds, in SQLite tables of the state folder's database
// folder (db/repository.db): backup sets (bunches), their generations, the restore points of each
// generation, and the content objects of each restore point. Plan runs add to it; the repository
// queries serve it.
//
// The whole-repository JSON form, as get() gives and put() takes it:
//   {"bunches": [{<Bunch>, "generations": [{<Generation>, "restorePoints": [{<RestorePoint>,
//     "FileCount", "FileSize"}]}]}]}
// The Bunch, Generation and RestorePoint members are the records' own JSON forms. put() also takes
// a restore point's content as "Files": [{"Path", "TypeName" ("File" or "Folder"), "Size",
// "Modified"}]; get() leaves the content out: it is read a page at a time with content().
//
// A restore point's content is kept in depth-first order of the paths, numbered from 0, so the
// objects under any path are one run of numbers: a page is found by index in the same time
// whatever its offset. Repository content that older versions kept in service/state.json
// ("repositories") moves here the first time a process opens the repository.
//
// Every call opens the database itself; none may be made while holding the state's lock. A store
// is handed the state it moves the older content from; the state outlives it.
class RepositoryStore {
public:
    explicit RepositoryStore(StateStore& state)
        : m_state(state) {}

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
    QJsonObject get(const QUuid& accountId, QString* error = nullptr) const;
    // Replaces the account's repository; an empty object removes it. False (with the reason) when
    // the repository cannot be written.
    bool put(const QUuid& accountId, const QJsonObject& repository, QString* error = nullptr);

    // The record of the bunch's newest generation (the last one added), without its restore
    // points; an empty object when the account holds no such bunch or generation. Reads that one
    // row, whatever else the repository holds.
    QJsonObject newestGeneration(const QUuid& accountId, const QUuid& bunchId,
                                 QString* error = nullptr) const;

    // Adds a restore point with its content to a generation of a bunch. The bunch and the
    // generation are added when the repository does not hold them yet (matched by their "ID"),
    // and their records replaced when it does; a new one comes after those already there.
    bool addRestorePoint(const QUuid& accountId, const QJsonObject& bunch, const QJsonObject& generation,
                         const QJsonObject& restorePoint, const QList<Entry>& content,
                         QString* error = nullptr);

    // Removes a restore point with its content, and its generation and bunch when they hold
    // nothing else then.
    bool removeRestorePoint(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                            const QDateTime& startDate, QString* error = nullptr);

    // Removes a bunch with everything it holds. False (with the reason) when it cannot be written.
    bool removeBunch(const QUuid& accountId, const QUuid& bunchId, QString* error = nullptr);
    // Removes a generation of a bunch with its restore points and their content; the bunch stays,
    // also when it holds no generation then.
    bool removeGeneration(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                          QString* error = nullptr);
    // Sets the deep-synchronisation state ("DeepSync") of a generation and of each of its restore
    // points.
    bool setDeepSync(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId, int state,
                     QString* error = nullptr);

    // A page of the content under `path` (every object of the restore point when it is empty) of
    // the restore point that started at `startDate` in the generation of the bunch: at most
    // `limit` objects from `offset` on, in depth-first order. False (with the reason) when no such
    // restore point exists; a page past the end is empty.
    bool content(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                 const QDateTime& startDate, const QString& path, qint64 offset, int limit,
                 QList<ZUN::Info::Repository::ContentObject>* page, QString* error = nullptr) const;
    // Which of the paths the restore point holds, in the order asked.
    QStringList existingPaths(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                              const QDateTime& startDate, const QStringList& paths,
                              QString* error = nullptr) const;

    // One object of a restore point's content with the record of that restore point.
    struct Stored {
        Entry entry;
        QJsonObject restorePoint;
    };
    // The objects directly under `path` (the top level for an empty path) in every restore point
    // of the account: oldest restore point first, by path within one. False (with the reason)
    // when the repository cannot be read.
    bool children(const QUuid& accountId, const QString& path, QList<Stored>* found,
                  QString* error = nullptr) const;
    // The object at `path` in every restore point of the account that holds it, oldest first.
    bool occurrences(const QUuid& accountId, const QString& path, QList<Stored>* found,
                     QString* error = nullptr) const;

    // The database file, and the statements that read a page (for the checks of their query plans).
    static QString databasePath();
    static QString pageStatement();
    static QString rangeStartStatement();
    static QString rangeEndStatement();

    static QString key(const QUuid& accountId);

private:
    StateStore& m_state;
};

} // namespace Platform
