#include "platform/service/RepositorySql.h"

#include "platform/plan/PlanValues.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QSqlQuery>

#include <functional>
#include <memory>

#include <sys/stat.h>

// The reading side of the repository.
namespace Platform {

using ZUN::Info::Repository::ContentObject;
using ZUN::SQL::DatabaseConnection;
using ZUN::SQL::DatabasePool;
using namespace RepositorySql;

namespace {

// Which file a path names: a file replaced or removed and made again is another one, even where
// its name and size are the same.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
};

FileIdentity identityOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return FileIdentity();
    return FileIdentity{status.st_dev, status.st_ino};
}

// A connection kept open by the thread that reads through it, with each statement it ran kept
// prepared: a listing asked for page after page opens the file, reads its schema and parses its
// statements once. It is opened again when the path names another file than the one it holds
// (replaced, or removed and made again), and after any failure. The restore points it found stay
// known until another connection commits a change (SQLite's data_version), so that a restore
// point removed or replaced in the meantime is looked up again, never served from memory.
class Reader {
public:
    // This thread's reader, ready to read; null (with the reason) when the database cannot be
    // read.
    static Reader* open(StateStore& records, QString* error) {
        DatabasePool* const databases = pool();
        const FileIdentity file = identityOf(databases->path());
        std::unique_ptr<Reader>& reader = current();
        if (reader && (reader->m_pool != databases || file == FileIdentity() || !(reader->m_file == file)))
            reader.reset();
        if (!reader) {
            std::unique_ptr<Reader> made(new Reader(databases));
            if (!ready(made->m_connection, records, error))
                return nullptr;
            made->m_file = identityOf(databases->path());
            reader = std::move(made);
        }
        return reader.get();
    }

    // Ends a reading: no statement keeps the file's read lock after it, and a reading that failed
    // leaves no connection behind.
    static void close(bool succeeded) {
        std::unique_ptr<Reader>& reader = current();
        if (!reader)
            return;
        for (QSqlQuery& statement : reader->m_statements)
            statement.finish();
        if (!succeeded)
            reader.reset();
    }

    // The statement prepared once on this connection.
    QSqlQuery& statement(const QString& text) {
        auto found = m_statements.find(text);
        if (found == m_statements.end()) {
            QSqlQuery query = m_connection.query();
            query.setForwardOnly(true);
            query.prepare(text);
            found = m_statements.insert(text, query);
        }
        return found.value();
    }

    // The row of the restore point with the number of objects it holds; a row of 0 when there is
    // none. False when it cannot be read.
    bool point(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
               const QDateTime& startDate, qint64* row, qint64* count, QString* error) {
        QSqlQuery& version = statement(QStringLiteral("pragma data_version"));
        if (!read(version, error))
            return false;
        const qint64 now = version.next() ? version.value(0).toLongLong() : -1;
        if (!walked(version, error))
            return false;
        version.finish();
        if (now != m_version) {
            m_points.clear();
            m_version = now;
        }
        const QString key = RepositoryStore::key(accountId) + normalId(bunchId) + normalId(generationId) +
                            QString::number(startDate.toMSecsSinceEpoch());
        const auto known = m_points.constFind(key);
        if (known != m_points.constEnd()) {
            *row = known->first;
            *count = known->second;
            return true;
        }
        QSqlQuery& query = statement(
            QStringLiteral("select p.rid, p.content_count from restore_points p"
                           " join generations g on p.generation = g.rid join bunches b on g.bunch = b.rid"
                           " where b.account = ? and b.id = ? and g.id = ? and p.start_ms = ?"
                           " order by p.rid desc limit 1"));
        query.bindValue(0, RepositoryStore::key(accountId));
        query.bindValue(1, normalId(bunchId));
        query.bindValue(2, normalId(generationId));
        query.bindValue(3, startDate.toMSecsSinceEpoch());
        if (!read(query, error))
            return false;
        *row = 0;
        *count = 0;
        if (query.next()) {
            *row = query.value(0).toLongLong();
            *count = query.value(1).toLongLong();
        }
        if (!walked(query, error))
            return false;
        query.finish();
        if (*row != 0)
            m_points.insert(key, {*row, *count});
        return true;
    }

private:
    explicit Reader(DatabasePool* databases)
        : m_pool(databases)
        , m_connection(databases) {}

    static std::unique_ptr<Reader>& current() {
        thread_local std::unique_ptr<Reader> reader;
        return reader;
    }

    DatabasePool* m_pool;
    FileIdentity m_file;
    DatabaseConnection m_connection;
    // After the connection: the statements go first.
    QHash<QString, QSqlQuery> m_statements;
    qint64 m_version = -1;
    QHash<QString, std::pair<qint64, qint64>> m_points;
};

} // namespace

namespace {

// What a record of a repository row gets under it: its children, read under the row's id.
using Children = std::function<bool(const QVariant& row, QJsonObject* record, QString* error)>;

// The records of the rows that `query` (row id, record) selects under the owner `owner`, in
// `records`, each with what `children` puts under it (nothing when it is empty).
bool recordsUnder(QSqlQuery& query, const QVariant& owner, const Children& children, QJsonArray* records,
                  QString* error) {
    query.bindValue(0, owner);
    if (!read(query, error))
        return false;
    while (query.next()) {
        QJsonObject record = recordOf(query.value(1));
        if (children && !children(query.value(0), &record, error))
            return false;
        records->append(record);
    }
    return walked(query, error);
}

// The children that `query` selects under a row, as the list `key` of its record.
Children listedAs(QSqlQuery& query, const QString& key, const Children& grandchildren = Children()) {
    return [&query, key, grandchildren](const QVariant& row, QJsonObject* record, QString* error) {
        QJsonArray list;
        if (!recordsUnder(query, row, grandchildren, &list, error))
            return false;
        record->insert(key, list);
        return true;
    };
}

} // namespace

QJsonObject RepositoryStore::get(const QUuid& accountId, QString* error) const {
    Reader* reader = Reader::open(m_state, error);
    if (!reader)
        return QJsonObject();
    QSqlQuery& bunches =
        reader->statement(QStringLiteral("select rid, record from bunches where account = ? order by rid"));
    QSqlQuery& generations =
        reader->statement(QStringLiteral("select rid, record from generations where bunch = ? order by rid"));
    QSqlQuery& points = reader->statement(
        QStringLiteral("select rid, record from restore_points where generation = ? order by rid"));
    QJsonArray bunchList;
    const bool succeeded =
        recordsUnder(bunches, key(accountId),
                     listedAs(generations, Generations, listedAs(points, RestorePoints)), &bunchList, error);
    Reader::close(succeeded);
    if (!succeeded || bunchList.isEmpty())
        return QJsonObject();
    return QJsonObject{{Bunches, bunchList}};
}

QJsonObject RepositoryStore::newestGeneration(const QUuid& accountId, const QUuid& bunchId,
                                              QString* error) const {
    DatabaseConnection connection(pool());
    if (!ready(connection, m_state, error))
        return QJsonObject();
    QSqlQuery query = connection.query();
    query.prepare(QStringLiteral("select g.record from generations g join bunches b on g.bunch = b.rid"
                                 " where b.account = ? and b.id = ? order by g.rid desc limit 1"));
    query.addBindValue(key(accountId));
    query.addBindValue(normalId(bunchId));
    if (!read(query, error))
        return QJsonObject();
    const QJsonObject newest = query.next() ? recordOf(query.value(0)) : QJsonObject();
    return walked(query, error) ? newest : QJsonObject();
}

bool RepositoryStore::content(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                              const QDateTime& startDate, const QString& path, qint64 offset, int limit,
                              QList<ContentObject>* page, QString* error) const {
    page->clear();
    Reader* reader = Reader::open(m_state, error);
    if (!reader)
        return false;
    const bool succeeded = [&] {
        // The objects under the path are the ordinals [first, end).
        qint64 point = 0;
        qint64 first = 0;
        qint64 end = 0;
        if (!reader->point(accountId, bunchId, generationId, startDate, &point, &end, error))
            return false;
        if (point == 0) {
            if (error)
                *error = QStringLiteral("The repository holds no such restore point");
            return false;
        }
        if (!normalPath(path).isEmpty()) {
            end = 0;
            const QByteArray lower = sortKey(path) + QByteArray(1, '\0');
            const QByteArray upper = sortKey(path) + QByteArray(1, '\1');
            QSqlQuery& start = reader->statement(rangeStartStatement());
            start.bindValue(0, point);
            start.bindValue(1, lower);
            if (!read(start, error))
                return false;
            const bool under = start.next() && keyLess(start.value(1).toByteArray(), upper);
            if (!walked(start, error))
                return false;
            if (under) {
                first = start.value(0).toLongLong();
                QSqlQuery& last = reader->statement(rangeEndStatement());
                last.bindValue(0, point);
                last.bindValue(1, upper);
                if (!read(last, error))
                    return false;
                if (last.next())
                    end = last.value(0).toLongLong() + 1;
                if (!walked(last, error))
                    return false;
            }
        }
        const qint64 from = first + qMax<qint64>(0, offset);
        if (limit <= 0 || from >= end)
            return true;
        QSqlQuery& query = reader->statement(pageStatement());
        query.bindValue(0, point);
        query.bindValue(1, from);
        query.bindValue(2, end);
        query.bindValue(3, limit);
        if (!read(query, error))
            return false;
        while (query.next())
            page->append(
                ContentObject(pathOf(query.value(0).toByteArray()), query.value(1).toInt() ? Folder : File));
        return walked(query, error);
    }();
    Reader::close(succeeded);
    if (!succeeded)
        page->clear();
    return succeeded;
}

QStringList RepositoryStore::existingPaths(const QUuid& accountId, const QUuid& bunchId,
                                           const QUuid& generationId, const QDateTime& startDate,
                                           const QStringList& paths, QString* error) const {
    QStringList found;
    DatabaseConnection connection(pool());
    qint64 point = 0;
    if (!ready(connection, m_state, error) ||
        !pointRow(connection, accountId, bunchId, generationId, startDate, &point, error) || point == 0)
        return found;
    QSqlQuery query = connection.query();
    query.prepare(QStringLiteral("select 1 from content where point = ? and sort_key = ?"));
    for (const QString& path : paths) {
        query.bindValue(0, point);
        query.bindValue(1, sortKey(path));
        if (!read(query, error))
            return QStringList();
        if (query.next())
            found.append(path);
        if (!walked(query, error))
            return QStringList();
    }
    return found;
}

namespace {

// Reads the rows of a listing statement: the restore point's record, then the content columns.
bool readStored(QSqlQuery& query, QList<RepositoryStore::Stored>* found, QString* error) {
    if (!read(query, error))
        return false;
    while (query.next()) {
        RepositoryStore::Stored stored;
        stored.restorePoint = recordOf(query.value(0));
        stored.entry.path = pathOf(query.value(1).toByteArray());
        stored.entry.folder = query.value(2).toInt() != 0;
        stored.entry.size = query.value(3).toLongLong();
        stored.entry.modified = PlanValues::toDateTime(query.value(4).toString());
        found->append(stored);
    }
    if (walked(query, error))
        return true;
    found->clear();
    return false;
}

const QString AccountContent = QStringLiteral(
    "select p.record, c.sort_key, c.folder, c.size, c.modified from bunches b"
    " join generations g on g.bunch = b.rid join restore_points p on p.generation = g.rid"
    " join content c on c.point = p.rid where b.account = ? and %1 order by p.start_ms, p.rid, c.sort_key");

} // namespace

bool RepositoryStore::children(const QUuid& accountId, const QString& path, QList<Stored>* found,
                               QString* error) const {
    found->clear();
    DatabaseConnection connection(pool());
    if (!ready(connection, m_state, error))
        return false;
    // Directly under the folder: past its key and a separator, with no further separator.
    const QByteArray lower = sortKey(path) + QByteArray(1, '\0');
    const QByteArray upper = sortKey(path) + QByteArray(1, '\1');
    QSqlQuery query = connection.query();
    query.prepare(AccountContent.arg(
        QStringLiteral("c.sort_key > ? and c.sort_key < ? and instr(substr(c.sort_key, ?), x'00') = 0")));
    query.addBindValue(key(accountId));
    query.addBindValue(lower);
    query.addBindValue(upper);
    query.addBindValue(lower.size() + 1);
    return readStored(query, found, error);
}

bool RepositoryStore::occurrences(const QUuid& accountId, const QString& path, QList<Stored>* found,
                                  QString* error) const {
    found->clear();
    DatabaseConnection connection(pool());
    if (!ready(connection, m_state, error))
        return false;
    if (normalPath(path).isEmpty())
        return true;
    QSqlQuery query = connection.query();
    query.prepare(AccountContent.arg(QStringLiteral("c.sort_key = ?")));
    query.addBindValue(key(accountId));
    query.addBindValue(sortKey(path));
    return readStored(query, found, error);
}

} // namespace Platform
