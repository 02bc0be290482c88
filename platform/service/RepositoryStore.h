#pragma once

#include "platform/service/Repository.h"

#include <QString>
#include <QUuid>

namespace Platform {

class StateStore;

// The repositories of the storage accounts in SQLite tables of the state folder's database folder
// (db/repository.db). A restore point's content is kept in depth-first order of the paths,
// numbered from 0, so the objects under any path are one run of numbers: a page is found by index
// in the same time whatever its offset. Repository content that older versions kept in
// service/state.json ("repositories") moves here the first time a process opens the repository.
//
// Every call opens the database itself; none may be made while holding the state's lock. A store
// is handed the state it moves the older content from; the state outlives it.
class RepositoryStore : public Repository {
public:
    explicit RepositoryStore(StateStore& state)
        : m_state(state) {}

    QJsonObject get(const QUuid& accountId, QString* error) const override;
    bool put(const QUuid& accountId, const QJsonObject& repository, QString* error) override;
    QJsonObject newestGeneration(const QUuid& accountId, const QUuid& bunchId, QString* error) const override;
    bool addRestorePoint(const QUuid& accountId, const QJsonObject& bunch, const QJsonObject& generation,
                         const QJsonObject& restorePoint, const QList<Entry>& content,
                         QString* error) override;
    bool removeRestorePoint(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                            const QDateTime& startDate, QString* error) override;
    bool removeBunch(const QUuid& accountId, const QUuid& bunchId, QString* error) override;
    bool removeGeneration(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                          QString* error) override;
    bool setDeepSync(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId, int state,
                     QString* error) override;
    bool content(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                 const QDateTime& startDate, const QString& path, qint64 offset, int limit,
                 QList<ZUN::Info::Repository::ContentObject>* page, QString* error) const override;
    QStringList existingPaths(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                              const QDateTime& startDate, const QStringList& paths,
                              QString* error) const override;
    bool children(const QUuid& accountId, const QString& path, QList<Stored>* found,
                  QString* error) const override;
    bool occurrences(const QUuid& accountId, const QString& path, QList<Stored>* found,
                     QString* error) const override;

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
