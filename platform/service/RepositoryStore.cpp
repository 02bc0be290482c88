/*
 * Keeps each account's repository in SQLite as a tree of bunches, generations, restore points and
 * content rows, and turns it back into JSON or pages of paths. Each row but content holds its JSON
 * record without the list of children, which live in the next table. Writers open a
 * DatabaseConnection on the shared pool, call ready first, then do their changes inside
 * transaction. get and content go through the thread's Reader instead, and must end with
 * Reader::close. Content is numbered in the byte order of its sort keys, so whatever lies under a
 * folder is one run of ordinals.
 */
#include "platform/service/RepositoryStore.h"

#include "platform/core/KorDebug.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/PlanValues.h"
#include "platform/service/Service.h"
#include "platform/sql/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include <sys/stat.h>

namespace Platform {

using ZUN::Info::Repository::ContentObject;
using ZUN::SQL::DatabaseConnection;
using ZUN::SQL::DatabasePool;

namespace {

// These are keys and type names of the JSON form, not table names, although some read alike:
// "restorePoints" is the key, while the table is restore_points. Stored records carry ID and
// StartDate under these names, so a changed value would no longer match them.
const QString Repositories = QStringLiteral("repositories");
const QString Bunches = QStringLiteral("bunches");
const QString Generations = QStringLiteral("generations");
const QString RestorePoints = QStringLiteral("restorePoints");
const QString Files = QStringLiteral("Files");
const QString Id = QStringLiteral("ID");
const QString StartDate = QStringLiteral("StartDate");
const QString Folder = QStringLiteral("Folder");
const QString File = QStringLiteral("File");

// The statements run in this order, each index after its table. No foreign keys tie the tables
// together, so every removal has to delete the child rows itself. Because of "if not exists", a
// changed column here does not reach a database that already has the table.
const char* const schema[] = {
    "create table if not exists bunches ("
    " rid integer primary key,"
    " account text not null,"
    " id text not null,"
    " record text not null)",
    "create unique index if not exists bunches_account on bunches (account, id)",
    "create table if not exists generations ("
    " rid integer primary key,"
    " bunch integer not null,"
    " id text not null,"
    " record text not null)",
    "create index if not exists generations_bunch on generations (bunch, id)",
    "create table if not exists restore_points ("
    " rid integer primary key,"
    " generation integer not null,"
    " start_ms integer not null,"
    " content_count integer not null,"
    " record text not null)",
    "create index if not exists restore_points_generation on restore_points (generation, start_ms)",
    // The path is kept as its sort key: UTF-8 with every '/' as a 0 byte, so that the objects
    // under a folder follow it directly in byte order, whatever characters their names hold.
    "create table if not exists content ("
    " point integer not null,"
    " ordinal integer not null,"
    " sort_key blob not null,"
    " folder integer not null,"
    " size integer not null,"
    " modified text,"
    " primary key (point, ordinal)) without rowid",
    "create index if not exists content_key on content (point, sort_key)",
};

// Every failure names the database file, so that whoever reads it knows which file to look at.
QString failure(const QString& what, const QString& reason) {
    return QStringLiteral("The repository database %1 cannot be %2: %3")
        .arg(RepositoryStore::databasePath(), what, reason);
}

// The word passed on completes the sentence in failure, giving "cannot be written: ..." with the
// reason after it.
QString writeFailure(const QString& reason) {
    return failure(QStringLiteral("written"), reason);
}

QString readFailure(const QString& reason) {
    return failure(QStringLiteral("read"), reason);
}

void note(QString* error, const QString& text) {
    if (error)
        *error = text;
    else
        KOR::KorDebug("ZUN").warning() << text;
}

// A bunch or generation id as the tables keep it, so that every spelling of a UUID finds it.
QString normalId(const QString& text) {
    // Text that is no UUID is kept as it stands, so such an id can still be stored, but it then
    // matches only the very same spelling.
    const QUuid id(text);
    return id.isNull() ? text : id.toString(QUuid::WithBraces).toLower();
}

// Lower case here, while RepositoryStore::key spells accounts in upper case. SQLite compares text
// by its bytes by default, so an account bound through this method, or a bunch id through key,
// would find no row.
QString normalId(const QUuid& id) {
    return id.toString(QUuid::WithBraces).toLower();
}

// A path without trailing slashes; the root folder stands for the whole restore point.
QString normalPath(QString path) {
    // Removes every trailing slash: "/a//" becomes "/a", and "/" becomes empty, which callers test
    // to recognise the root.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QByteArray sortKey(const QString& path) {
    // "/a/b" becomes the bytes 00 'a' 00 'b'. With the slash kept as 2F, "/a b" (20) would sort
    // between "/a" and "/a/b" and break up the run of objects under "/a".
    QByteArray key = normalPath(path).toUtf8();
    key.replace('/', '\0');
    return key;
}

QString pathOf(QByteArray key) {
    // Undoes sortKey except for the trailing slashes, which were dropped there: "/a/" comes back
    // as "/a".
    key.replace('\0', '/');
    return QString::fromUtf8(key);
}

// Orders keys as SQLite orders blobs: by unsigned bytes, and the shorter first when one begins the
// other. Ordinals come from this order and ranges from SQLite's, so the two must agree or content
// would cut its ranges at the wrong rows.
bool keyLess(const QByteArray& a, const QByteArray& b) {
    const int common = std::memcmp(a.constData(), b.constData(), size_t(qMin(a.size(), b.size())));
    return common != 0 ? common < 0 : a.size() < b.size();
}

// Takes the record by value, so the children are removed from a copy and the caller's object still
// has them.
QString recordText(QJsonObject record, const QString& children) {
    record.remove(children);
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

// Text that does not parse as a JSON object gives an empty object, not an error.
QJsonObject recordOf(const QVariant& text) {
    return QJsonDocument::fromJson(text.toString().toUtf8()).object();
}

qint64 startMs(const QJsonObject& point) {
    const QDateTime start = PlanValues::toDateTime(point.value(StartDate).toString());
    // A missing or invalid start time is stored as 0, the start of 1970 in UTC, since start_ms may
    // not be null.
    return start.isValid() ? start.toMSecsSinceEpoch() : 0;
}

// The connections of this process to the database, whose folder and private file are made first.
DatabasePool* pool() {
    // QPointer turns null when the pool object is destroyed, so the next call makes a new one.
    // Reader::open notices this by comparing the pool it was made with.
    static QPointer<DatabasePool> pool;
    if (pool.isNull()) {
        const QString path = RepositoryStore::databasePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        // SQLite takes an empty file as a new database, so the file can be created with owner-only
        // access before the pool is made for it. A file that already exists keeps the permissions
        // it has.
        if (!QFile::exists(path)) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        pool = new DatabasePool(path);
    }
    return pool;
}

// Runs a prepared statement. One that did not prepare (a file that is no database, a damaged
// schema) keeps the reason as its error; running it would only say that there is no query.
bool run(QSqlQuery& query) {
    return query.lastError().type() == QSqlError::NoError && query.exec();
}

// Unlike read, this logs nothing when the caller passes no error, and it words the reason as a
// write failure even for a select that is part of a write.
bool exec(QSqlQuery& query, QString* error) {
    if (run(query))
        return true;
    if (error)
        *error = writeFailure(query.lastError().text());
    return false;
}

// Runs a statement that reads.
bool read(QSqlQuery& query, QString* error) {
    if (run(query))
        return true;
    note(error, readFailure(query.lastError().text()));
    return false;
}

// Whether the rows of a statement were walked to their end: a walk that stops at a damaged page
// is a failure, not the last row.
bool walked(const QSqlQuery& query, QString* error) {
    // next() returns false both at the last row and on an error, so only the statement's error
    // tells them apart. Call this after the loop and before the query is prepared or run again,
    // which would replace that error.
    if (query.lastError().type() == QSqlError::NoError)
        return true;
    note(error, readFailure(query.lastError().text()));
    return false;
}

// Removes the account's whole repository.
bool clear(DatabaseConnection& connection, const QString& account, QString* error) {
    // Goes from the leaves to the root, because each delete finds its rows through the parents.
    // With the bunches deleted first, the joins would match nothing and the rows below would stay
    // behind without an owner.
    const char* const statements[] = {
        "delete from content where point in (select p.rid from restore_points p"
        " join generations g on p.generation = g.rid join bunches b on g.bunch = b.rid where b.account = ?)",
        "delete from restore_points where generation in (select g.rid from generations g"
        " join bunches b on g.bunch = b.rid where b.account = ?)",
        "delete from generations where bunch in (select rid from bunches where account = ?)",
        "delete from bunches where account = ?",
    };
    QSqlQuery query = connection.query();
    for (const char* statement : statements) {
        query.prepare(QString::fromLatin1(statement));
        query.addBindValue(account);
        if (!exec(query, error))
            return false;
    }
    return true;
}

// The row of the bunch or generation with this id under its owner, made or with its record
// replaced; 0 on failure.
qint64 upsert(DatabaseConnection& connection, const QString& table, const QString& owner,
              const QVariant& ownerValue, const QString& id, const QString& record, QString* error) {
    // Table and owner become part of the SQL text, since names cannot be bound as values; pass
    // only fixed names from the code. The id must already be in its normalId form, or a second row
    // is made for the same thing.
    QSqlQuery query = connection.query();
    query.prepare(
        QStringLiteral("select rid from %1 where %2 = ? and id = ? order by rid limit 1").arg(table, owner));
    query.addBindValue(ownerValue);
    query.addBindValue(id);
    if (!exec(query, error))
        return 0;
    // An existing row keeps its rid and so its children, which refer to it by that number; only
    // the record text changes. Deleting and inserting again would cut them off.
    if (query.next()) {
        const qint64 row = query.value(0).toLongLong();
        query.prepare(QStringLiteral("update %1 set record = ? where rid = ?").arg(table));
        query.addBindValue(record);
        query.addBindValue(row);
        return exec(query, error) ? row : 0;
    }
    // Without this check a search that broke off would look like "no such row" and lead to a
    // second insert.
    if (!walked(query, error))
        return 0;
    query.prepare(QStringLiteral("insert into %1 (%2, id, record) values (?, ?, ?)").arg(table, owner));
    query.addBindValue(ownerValue);
    query.addBindValue(id);
    query.addBindValue(record);
    // Row numbers that SQLite hands out start at 1, which leaves 0 free to mean failure.
    return exec(query, error) ? query.lastInsertId().toLongLong() : 0;
}

// Writes one restore point and its content, and returns the new row in `row`. Call it inside a
// transaction, because a failure halfway leaves the point with only part of its content until the
// rollback.
bool insertPoint(DatabaseConnection& connection, qint64 generation, const QJsonObject& point,
                 QList<RepositoryStore::Entry> content, qint64* row, QString* error) {
    // Pairs an entry with its computed key, so that sorting does not build the key again for each
    // comparison. The pointer leads into `content`, which must not change until the rows are
    // written.
    struct Keyed {
        QByteArray key;
        const RepositoryStore::Entry* entry;
    };
    QList<Keyed> keyed;
    keyed.reserve(content.size());
    for (const RepositoryStore::Entry& entry : content) {
        // The root has no row of its own, so a path such as "/" or "" is left out and takes no
        // ordinal.
        if (!normalPath(entry.path).isEmpty())
            keyed.append(Keyed{sortKey(entry.path), &entry});
    }
    // A stable sort leaves entries with equal keys in the order they came in, so unique keeps the
    // first of them: given "/a/" and then "/a", both with the key of "/a", the "/a/" entry is the
    // one stored.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return keyLess(a.key, b.key); });
    keyed.erase(std::unique(keyed.begin(), keyed.end(),
                            [](const Keyed& a, const Keyed& b) { return a.key == b.key; }),
                keyed.end());

    QSqlQuery query = connection.query();
    query.prepare(QStringLiteral("insert into restore_points (generation, start_ms, content_count, record) "
                                 "values (?, ?, ?, ?)"));
    query.addBindValue(generation);
    query.addBindValue(startMs(point));
    // The count is taken after duplicates and the root are gone, so it equals the highest ordinal
    // plus one. content uses it as the end of the range for the whole restore point.
    query.addBindValue(keyed.size());
    query.addBindValue(recordText(point, Files));
    if (!exec(query, error))
        return false;
    *row = query.lastInsertId().toLongLong();
    // Preparing again drops the result of the first insert, so its row number has to be read
    // before this.
    query.prepare(QStringLiteral("insert into content (point, ordinal, sort_key, folder, size, modified) "
                                 "values (?, ?, ?, ?, ?, ?)"));
    // The position in sorted order is the ordinal, running from 0 without gaps. For "a", "a b",
    // "a/x" and "a/y" the ordinals are a 0, a/x 1, a/y 2, a b 3, so everything under "a" is 1 to
    // 2.
    for (int i = 0; i < keyed.size(); ++i) {
        const RepositoryStore::Entry& entry = *keyed.at(i).entry;
        query.bindValue(0, *row);
        query.bindValue(1, i);
        query.bindValue(2, keyed.at(i).key);
        query.bindValue(3, entry.folder ? 1 : 0);
        query.bindValue(4, entry.size);
        query.bindValue(5, PlanValues::fromDateTime(entry.modified));
        if (!exec(query, error))
            return false;
    }
    return true;
}

// Turns the "Files" list of a JSON restore point into entries, in list order. Missing fields give
// an empty path, size 0 or an invalid time, and an entry with an empty path is later dropped by
// insertPoint.
QList<RepositoryStore::Entry> entriesOf(const QJsonArray& files) {
    QList<RepositoryStore::Entry> entries;
    for (const QJsonValue& value : files) {
        const QJsonObject file = value.toObject();
        RepositoryStore::Entry entry;
        entry.path = file.value(QStringLiteral("Path")).toString();
        // Whatever is not exactly the folder type name counts as a file, a missing type included.
        entry.folder = file.value(QStringLiteral("TypeName")).toString() == Folder;
        // JSON numbers arrive as doubles. The upper bound lies just below 2^53, up to which a
        // double holds every whole number exactly, and within it the cast cannot overflow; a
        // negative size becomes 0.
        entry.size = static_cast<qint64>(qBound(0.0, file.value(QStringLiteral("Size")).toDouble(), 9.0e15));
        entry.modified = PlanValues::toDateTime(file.value(QStringLiteral("Modified")).toString());
        entries.append(entry);
    }
    return entries;
}

// Replaces the account's repository by clearing it and inserting the tree from the top down, since
// each child row needs the rid of its parent. It opens no transaction itself: callers must hold
// one, or a failure after clear would lose the old content.
bool store(DatabaseConnection& connection, const QString& account, const QJsonObject& repository,
           QString* error) {
    if (!clear(connection, account, error))
        return false;
    for (const QJsonValue& bunchValue : repository.value(Bunches).toArray()) {
        const QJsonObject bunch = bunchValue.toObject();
        // An upsert, because (account, id) is unique: two bunches with the same id in the JSON
        // share one row, the later record wins, and the generations of both hang under it.
        const qint64 bunchRow =
            upsert(connection, QStringLiteral("bunches"), QStringLiteral("account"), account,
                   normalId(bunch.value(Id).toString()), recordText(bunch, Generations), error);
        if (bunchRow == 0)
            return false;
        for (const QJsonValue& generationValue : bunch.value(Generations).toArray()) {
            const QJsonObject generation = generationValue.toObject();
            // Generations are inserted without a search, since their index is not unique and clear
            // has already removed the earlier ones. A repeated id therefore gives separate rows
            // here.
            QSqlQuery query = connection.query();
            query.prepare(QStringLiteral("insert into generations (bunch, id, record) values (?, ?, ?)"));
            query.addBindValue(bunchRow);
            query.addBindValue(normalId(generation.value(Id).toString()));
            query.addBindValue(recordText(generation, RestorePoints));
            if (!exec(query, error))
                return false;
            const qint64 generationRow = query.lastInsertId().toLongLong();
            for (const QJsonValue& point : generation.value(RestorePoints).toArray()) {
                qint64 pointRow = 0;
                if (!insertPoint(connection, generationRow, point.toObject(),
                                 entriesOf(point.toObject().value(Files).toArray()), &pointRow, error))
                    return false;
            }
        }
    }
    return true;
}

// The work reports its own reason through the pointer it is given, and returning false undoes all
// it wrote. The work must not commit or begin a transaction on this connection itself.
bool transaction(DatabaseConnection& connection, const std::function<bool(QString*)>& work, QString* error) {
    QSqlDatabase database = connection.database();
    QString failure;
    if (!connection.beginWrite(&failure)) {
        if (error)
            *error = writeFailure(failure);
        return false;
    }
    if (!work(error)) {
        database.rollback();
        return false;
    }
    if (database.commit())
        return true;
    if (error)
        *error = writeFailure(database.lastError().text());
    // A commit that failed, for instance on a busy file, can leave the transaction open; the
    // rollback ends it so that the connection can be used again.
    database.rollback();
    return false;
}

// Moves repository content that an older version kept in the state into the tables.
bool migrate(DatabaseConnection& connection, QString* error) {
    QJsonObject state;
    // A state that cannot be read, or that holds no repositories, counts as nothing to move, so
    // ready can go on.
    if (!Service::instance().state().read(&state) || !state.contains(Repositories))
        return true;
    bool failed = false;
    Service::instance().state().update(
        [&](QJsonObject& current) {
            const QJsonObject repositories = current.value(Repositories).toObject();
            // Checked again on the state that the update hands over, because it may have changed
            // since the separate read above.
            if (!current.contains(Repositories))
                return false;
            const bool stored = transaction(
                connection,
                [&](QString* reason) {
                    for (auto it = repositories.constBegin(); it != repositories.constEnd(); ++it) {
                        // The key is parsed and spelled again through RepositoryStore::key, so
                        // that later lookups by account find the rows whatever spelling the state
                        // used.
                        if (!store(connection, RepositoryStore::key(QUuid(it.key())), it.value().toObject(),
                                   reason))
                            return false;
                    }
                    return true;
                },
                error);
            failed = !stored;
            // The content leaves the state only after the tables have committed, so a failed
            // transaction leaves it where it was, to be tried again.
            if (stored)
                current.remove(Repositories);
            return stored;
        },
        error);
    return !failed;
}

// Checks the connection and makes the tables, once a process.
bool ready(DatabaseConnection& connection, QString* error) {
    static bool prepared = false;
    // Tested on every call, even once the tables are made, because each connection can fail to
    // open by itself.
    if (!connection.isOpen()) {
        note(error, failure(QStringLiteral("opened"), connection.lastErrorText()));
        return false;
    }
    if (prepared)
        return true;
    // A file that is no database, or one whose schema is damaged, is told apart from one that
    // cannot take the tables: it cannot be read at all.
    QSqlQuery probe = connection.query();
    probe.prepare(QStringLiteral("select count(*) from sqlite_master"));
    if (!read(probe, error))
        return false;
    // Ends the probe's read before the write transaction begins on the same connection.
    probe.finish();
    // Collected locally because exec says nothing without a place for its reason; note then hands
    // it on, or logs it when the caller passed no error.
    QString why;
    const bool made = transaction(
        connection,
        [&](QString* reason) {
            QSqlQuery query = connection.query();
            for (const char* statement : schema) {
                query.prepare(QString::fromLatin1(statement));
                if (!exec(query, reason))
                    return false;
            }
            return true;
        },
        &why);
    // Set only when both the tables and the move succeeded. After a failure it stays false, and
    // the next call goes through all the steps again.
    prepared = made && migrate(connection, &why);
    if (!prepared)
        note(error, why);
    return prepared;
}

// The row of the restore point in `row`, 0 when there is none; false when it cannot be read.
bool pointRow(DatabaseConnection& connection, const QUuid& accountId, const QUuid& bunchId,
              const QUuid& generationId, const QDateTime& startDate, qint64* row, QString* error) {
    // Start times are compared in whole milliseconds. Several rows can share one, as nothing makes
    // (generation, start_ms) unique; the highest rid wins, which is the one added last.
    QSqlQuery query = connection.query();
    query.prepare(
        QStringLiteral("select p.rid from restore_points p join generations g on p.generation = g.rid"
                       " join bunches b on g.bunch = b.rid"
                       " where b.account = ? and b.id = ? and g.id = ? and p.start_ms = ?"
                       " order by p.rid desc limit 1"));
    query.addBindValue(RepositoryStore::key(accountId));
    query.addBindValue(normalId(bunchId));
    query.addBindValue(normalId(generationId));
    query.addBindValue(startDate.toMSecsSinceEpoch());
    if (!read(query, error))
        return false;
    *row = query.next() ? query.value(0).toLongLong() : 0;
    return walked(query, error);
}

// Which file a path names: a file replaced or removed and made again is another one, even where
// its name and size are the same.
struct FileIdentity {
    // Both fields 0 stand for "no file", the value identityOf gives when stat fails. Reader::open
    // never accepts that value as a match.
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
    static Reader* open(QString* error) {
        // Call pool before looking at the file, because the first call creates it.
        DatabasePool* const databases = pool();
        const FileIdentity file = identityOf(databases->path());
        std::unique_ptr<Reader>& reader = current();
        // Any of three things drops the old connection: another pool object, a path that names no
        // file now, or one that names another file. Without the last check, a reader would go on
        // reading a replaced file through its open handle.
        if (reader && (reader->m_pool != databases || file == FileIdentity() || !(reader->m_file == file)))
            reader.reset();
        if (!reader) {
            // Held in a local pointer until ready succeeds, so that a connection that failed is
            // never left as this thread's reader.
            std::unique_ptr<Reader> made(new Reader(databases));
            if (!ready(made->m_connection, error))
                return nullptr;
            // Taken again rather than reusing `file`, since opening the connection can itself
            // create a file that was absent above.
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
        // A select that stopped before its last row still holds the read lock, which would hinder
        // writers. finish releases it and keeps the statement prepared for the next reading.
        for (QSqlQuery& statement : reader->m_statements)
            statement.finish();
        if (!succeeded)
            reader.reset();
    }

    // The statement prepared once on this connection.
    QSqlQuery& statement(const QString& text) {
        // The SQL text is the key, so use fixed texts with bound values. A text with values
        // written into it would add a new entry for each value, kept as long as the connection.
        auto found = m_statements.find(text);
        if (found == m_statements.end()) {
            QSqlQuery query = m_connection.query();
            // Forward only must be set before the statement runs; the driver then need not hold on
            // to rows already passed, so callers can only step with next().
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
        // data_version changes when another connection commits, and is only comparable on the same
        // connection. It is read before the row: a commit between the two leaves the new row filed
        // under the old number, and the next call clears it. Read afterwards, an old row could be
        // filed under the new number.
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
        // The normalised ids all have the same length, so joining them without separators cannot
        // make two different restore points share a key.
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
        // Only points that were found are remembered; one that is absent is searched for again on
        // each call.
        if (*row != 0)
            m_points.insert(key, {*row, *count});
        return true;
    }

private:
    explicit Reader(DatabasePool* databases)
        : m_pool(databases)
        , m_connection(databases) {}

    // One reader per thread, because a Qt SQL connection may only be used from the thread that
    // made it. It is destroyed with the thread.
    static std::unique_ptr<Reader>& current() {
        thread_local std::unique_ptr<Reader> reader;
        return reader;
    }

    DatabasePool* m_pool;
    FileIdentity m_file;
    DatabaseConnection m_connection;
    // After the connection: the statements go first.
    QHash<QString, QSqlQuery> m_statements;
    // Starts at a number SQLite does not report, so the first lookup always takes the version from
    // the database.
    qint64 m_version = -1;
    // From the joined key to the row and the object count of the restore point, valid only for
    // m_version.
    QHash<QString, std::pair<qint64, qint64>> m_points;
};

} // namespace

// The one spelling of an account in the tables: upper case with braces. Each statement that names
// an account must bind this form.
QString RepositoryStore::key(const QUuid& accountId) {
    return accountId.toString(QUuid::WithBraces).toUpper();
}

QString RepositoryStore::databasePath() {
    return ZUN::Defines::AppPath::to().db() + QStringLiteral("/repository.db");
}

// Seeks by ordinal within the primary key instead of using an SQL offset, so a page far into a
// long listing costs no more than the first one.
QString RepositoryStore::pageStatement() {
    return QStringLiteral("select sort_key, folder from content"
                          " where point = ? and ordinal >= ? and ordinal < ? order by ordinal limit ?");
}

// The first object after a folder's lower bound, found through the index on (point, sort_key). The
// row can lie outside the folder, so content compares its key with the upper bound.
QString RepositoryStore::rangeStartStatement() {
    return QStringLiteral("select ordinal, sort_key from content where point = ? and sort_key > ?"
                          " order by sort_key limit 1");
}

QString RepositoryStore::rangeEndStatement() {
    return QStringLiteral("select ordinal from content where point = ? and sort_key < ?"
                          " order by sort_key desc limit 1");
}

QJsonObject RepositoryStore::get(const QUuid& accountId, QString* error) {
    Reader* reader = Reader::open(error);
    if (!reader)
        return QJsonObject();
    QJsonArray bunchList;
    // Wrapped in a lambda so that every early return still passes through Reader::close, which
    // ends the statements and drops the connection after a failure.
    const bool succeeded = [&] {
        QSqlQuery& bunches = reader->statement(
            QStringLiteral("select rid, record from bunches where account = ? order by rid"));
        QSqlQuery& generations = reader->statement(
            QStringLiteral("select rid, record from generations where bunch = ? order by rid"));
        QSqlQuery& points = reader->statement(
            QStringLiteral("select record from restore_points where generation = ? order by rid"));
        bunches.bindValue(0, key(accountId));
        if (!read(bunches, error))
            return false;
        while (bunches.next()) {
            QJsonObject bunch = recordOf(bunches.value(1));
            // The statement is bound and run anew for each bunch while the outer one is still
            // being walked; the same goes for the points of each generation. All three are
            // separate statements, so the outer walks keep their place.
            generations.bindValue(0, bunches.value(0));
            if (!read(generations, error))
                return false;
            QJsonArray generationList;
            while (generations.next()) {
                QJsonObject generation = recordOf(generations.value(1));
                points.bindValue(0, generations.value(0));
                if (!read(points, error))
                    return false;
                QJsonArray pointList;
                while (points.next())
                    pointList.append(recordOf(points.value(0)));
                if (!walked(points, error))
                    return false;
                // The stored record lacks its children, so the list is put back here. A generation
                // without points gets an empty list, and the points come without their content.
                generation.insert(RestorePoints, pointList);
                generationList.append(generation);
            }
            if (!walked(generations, error))
                return false;
            bunch.insert(Generations, generationList);
            bunchList.append(bunch);
        }
        return walked(bunches, error);
    }();
    Reader::close(succeeded);
    // An account without bunches and a failed read both return an empty object; only the error
    // tells them apart.
    if (!succeeded || bunchList.isEmpty())
        return QJsonObject();
    return QJsonObject{{Bunches, bunchList}};
}

QJsonObject RepositoryStore::newestGeneration(const QUuid& accountId, const QUuid& bunchId, QString* error) {
    DatabaseConnection connection(pool());
    if (!ready(connection, error))
        return QJsonObject();
    // Newest means added last, by rid, not by any date in the record. A generation updated through
    // upsert keeps its place. The record comes without its list of restore points.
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

bool RepositoryStore::put(const QUuid& accountId, const QJsonObject& repository, QString* error) {
    // A null id would otherwise be stored under the all-zero UUID, as if that were an account.
    if (accountId.isNull()) {
        if (error)
            *error = QStringLiteral("The account id is not valid");
        return false;
    }
    DatabaseConnection connection(pool());
    if (!ready(connection, error))
        return false;
    // Since store clears first, a repository without bunches empties the account, and on failure
    // the rollback brings the earlier content back.
    return transaction(
        connection, [&](QString* reason) { return store(connection, key(accountId), repository, reason); },
        error);
}

bool RepositoryStore::addRestorePoint(const QUuid& accountId, const QJsonObject& bunch,
                                      const QJsonObject& generation, const QJsonObject& restorePoint,
                                      const QList<Entry>& content, QString* error) {
    if (accountId.isNull()) {
        if (error)
            *error = QStringLiteral("The account id is not valid");
        return false;
    }
    DatabaseConnection connection(pool());
    if (!ready(connection, error))
        return false;
    // Bunch, generation and point land together, so a failure leaves no new bunch or generation
    // without its restore point. Lists of children inside the given records are ignored; only
    // `restorePoint` and `content` are added.
    return transaction(
        connection,
        [&](QString* reason) {
            const qint64 bunchRow =
                upsert(connection, QStringLiteral("bunches"), QStringLiteral("account"), key(accountId),
                       normalId(bunch.value(Id).toString()), recordText(bunch, Generations), reason);
            if (bunchRow == 0)
                return false;
            const qint64 generationRow = upsert(
                connection, QStringLiteral("generations"), QStringLiteral("bunch"), bunchRow,
                normalId(generation.value(Id).toString()), recordText(generation, RestorePoints), reason);
            qint64 row = 0;
            return generationRow != 0 &&
                   insertPoint(connection, generationRow, restorePoint, content, &row, reason);
        },
        error);
}

bool RepositoryStore::removeRestorePoint(const QUuid& accountId, const QUuid& bunchId,
                                         const QUuid& generationId, const QDateTime& startDate,
                                         QString* error) {
    DatabaseConnection connection(pool());
    if (!ready(connection, error))
        return false;
    qint64 point = 0;
    if (!pointRow(connection, accountId, bunchId, generationId, startDate, &point, error))
        return false;
    // A restore point that is already gone counts as removed, so the call can be repeated.
    if (point == 0)
        return true;
    return transaction(
        connection,
        [&](QString* reason) {
            // The owners are looked up first, because once the point's row is deleted nothing
            // leads to them any more.
            QSqlQuery query = connection.query();
            query.prepare(QStringLiteral("select g.rid, g.bunch from restore_points p"
                                         " join generations g on p.generation = g.rid where p.rid = ?"));
            query.addBindValue(point);
            if (!exec(query, reason) || !query.next())
                return false;
            const qint64 generation = query.value(0).toLongLong();
            const qint64 bunch = query.value(1).toLongLong();
            // The order matters: the generation goes only when the point just deleted was its
            // last, and the bunch only when no generation is left after that. With two points in a
            // generation, removing one deletes the point and its content and leaves both owners.
            const std::pair<const char*, qint64> statements[] = {
                {"delete from content where point = ?", point},
                {"delete from restore_points where rid = ?", point},
                {"delete from generations where rid = ?"
                 " and not exists (select 1 from restore_points where generation = ?)",
                 generation},
                {"delete from bunches where rid = ? and not exists (select 1 from generations where bunch = "
                 "?)",
                 bunch},
            };
            for (const auto& statement : statements) {
                const QString text = QString::fromLatin1(statement.first);
                query.prepare(text);
                // Binds the same number once for each question mark: once for the first two
                // statements, twice for the last two. A new statement here may therefore use only
                // one value.
                for (int i = text.count(QLatin1Char('?')); i > 0; --i)
                    query.addBindValue(statement.second);
                if (!exec(query, reason))
                    return false;
            }
            return true;
        },
        error);
}

bool RepositoryStore::removeBunch(const QUuid& accountId, const QUuid& bunchId, QString* error) {
    DatabaseConnection connection(pool());
    if (!ready(connection, error))
        return false;
    // Children first, as in clear, since the joins need the parents still in place. A bunch that
    // does not exist matches nothing and the removal succeeds.
    const char* const statements[] = {
        ("delete from content where point in (select p.rid from restore_points p"
         " join generations g on p.generation = g.rid join bunches b on g.bunch = b.rid"
         " where b.account = ? and b.id = ?)"),
        ("delete from restore_points where generation in (select g.rid from generations g"
         " join bunches b on g.bunch = b.rid where b.account = ? and b.id = ?)"),
        "delete from generations where bunch in (select rid from bunches where account = ? and id = ?)",
        "delete from bunches where account = ? and id = ?",
    };
    return transaction(
        connection,
        [&](QString* reason) {
            QSqlQuery query = connection.query();
            for (const char* statement : statements) {
                query.prepare(QString::fromLatin1(statement));
                query.addBindValue(key(accountId));
                query.addBindValue(normalId(bunchId));
                if (!exec(query, reason))
                    return false;
            }
            return true;
        },
        error);
}

bool RepositoryStore::removeGeneration(const QUuid& accountId, const QUuid& bunchId,
                                       const QUuid& generationId, QString* error) {
    DatabaseConnection connection(pool());
    if (!ready(connection, error))
        return false;
    // Placed exactly once in each statement below, so the same three values, in the same order,
    // fit all of them. The row of the generation is deleted last, because the other two find their
    // rows through it. The bunch stays, even when this was its last generation.
    const QString generations =
        QStringLiteral("select g.rid from generations g join bunches b on g.bunch = b.rid"
                       " where b.account = ? and b.id = ? and g.id = ?");
    const QString statements[] = {
        QStringLiteral(
            "delete from content where point in (select rid from restore_points where generation in (") +
            generations + QStringLiteral("))"),
        QStringLiteral("delete from restore_points where generation in (") + generations +
            QStringLiteral(")"),
        QStringLiteral("delete from generations where rid in (") + generations + QStringLiteral(")"),
    };
    return transaction(
        connection,
        [&](QString* reason) {
            QSqlQuery query = connection.query();
            for (const QString& statement : statements) {
                query.prepare(statement);
                query.addBindValue(key(accountId));
                query.addBindValue(normalId(bunchId));
                query.addBindValue(normalId(generationId));
                if (!exec(query, reason))
                    return false;
            }
            return true;
        },
        error);
}

bool RepositoryStore::setDeepSync(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                                  int state, QString* error) {
    DatabaseConnection connection(pool());
    if (!ready(connection, error))
        return false;
    // The records of the generation's rows and of their restore points, as (table, rid, record).
    QSqlQuery rows = connection.query();
    rows.prepare(
        QStringLiteral("select 'generations', g.rid, g.record from generations g"
                       " join bunches b on g.bunch = b.rid where b.account = ? and b.id = ? and g.id = ?"
                       " union all select 'restore_points', p.rid, p.record from restore_points p"
                       " join generations g on p.generation = g.rid join bunches b on g.bunch = b.rid"
                       " where b.account = ? and b.id = ? and g.id = ?"));
    // The three values are bound twice, once for each half of the union.
    for (int i = 0; i < 2; ++i) {
        rows.addBindValue(key(accountId));
        rows.addBindValue(normalId(bunchId));
        rows.addBindValue(normalId(generationId));
    }
    return transaction(
        connection,
        [&](QString* reason) {
            // Run inside the write transaction, so no other connection can change a record between
            // its reading here and its update below.
            if (!exec(rows, reason))
                return false;
            struct Row {
                QString table;
                qint64 rid;
                QJsonObject record;
            };
            // All rows are gathered and the select is finished before the first update, so that
            // nothing is changed in tables still being walked.
            QList<Row> found;
            while (rows.next())
                found.append(
                    Row{rows.value(0).toString(), rows.value(1).toLongLong(), recordOf(rows.value(2))});
            if (!walked(rows, reason))
                return false;
            rows.finish();
            QSqlQuery update = connection.query();
            for (Row& row : found) {
                row.record.insert(QStringLiteral("DeepSync"), state);
                // The table name comes from the literals in the select above, never from the
                // caller. No matching row means no update, and the call still succeeds.
                update.prepare(QStringLiteral("update %1 set record = ? where rid = ?").arg(row.table));
                update.addBindValue(
                    QString::fromUtf8(QJsonDocument(row.record).toJson(QJsonDocument::Compact)));
                update.addBindValue(row.rid);
                if (!exec(update, reason))
                    return false;
            }
            return true;
        },
        error);
}

bool RepositoryStore::content(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                              const QDateTime& startDate, const QString& path, qint64 offset, int limit,
                              QList<ContentObject>* page, QString* error) {
    page->clear();
    Reader* reader = Reader::open(error);
    if (!reader)
        return false;
    const bool succeeded = [&] {
        // The objects under the path are the ordinals [first, end).
        qint64 point = 0;
        qint64 first = 0;
        qint64 end = 0;
        // `end` receives the number of objects in the restore point, so for the root the range is
        // already complete: [0, count).
        if (!reader->point(accountId, bunchId, generationId, startDate, &point, &end, error))
            return false;
        if (point == 0) {
            if (error)
                *error = QStringLiteral("The repository holds no such restore point");
            return false;
        }
        if (!normalPath(path).isEmpty()) {
            // From here an empty range stands until objects under the path are found, so a file,
            // an empty folder or an unknown path gives an empty page and success.
            end = 0;
            // Everything below the folder has its key followed by a 0 byte, so it lies between
            // key+00 and key+01. For "a" that takes in "a/x" (61 00 78), but neither "a" itself
            // (61) nor "a b" (61 20 62).
            const QByteArray lower = sortKey(path) + QByteArray(1, '\0');
            const QByteArray upper = sortKey(path) + QByteArray(1, '\1');
            QSqlQuery& start = reader->statement(rangeStartStatement());
            start.bindValue(0, point);
            start.bindValue(1, lower);
            if (!read(start, error))
                return false;
            // The next key after the lower bound may belong to something else, as when "a" is
            // empty and "b" follows; the upper bound rules that out.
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
        // Offset counts from the folder's first object, and a negative one counts as 0. With "a"
        // covering ordinals 1 and 2, first is 1 and end is 3, so offset 1 starts at 2 and offset 2
        // is past the end.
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
    // Must come after the last use of any statement, since a failure destroys the reader and its
    // statements. A partly filled page is then emptied, so the caller never gets half a page.
    Reader::close(succeeded);
    if (!succeeded)
        page->clear();
    return succeeded;
}

QStringList RepositoryStore::existingPaths(const QUuid& accountId, const QUuid& bunchId,
                                           const QUuid& generationId, const QDateTime& startDate,
                                           const QStringList& paths, QString* error) {
    // Returns the paths as the caller spelled them and in the same order, although they are
    // compared by sort key: "/a/" is returned as "/a/" when "/a" is stored. A failure or an
    // unknown restore point gives an empty list.
    QStringList found;
    DatabaseConnection connection(pool());
    qint64 point = 0;
    if (!ready(connection, error) ||
        !pointRow(connection, accountId, bunchId, generationId, startDate, &point, error) || point == 0)
        return found;
    QSqlQuery query = connection.query();
    query.prepare(QStringLiteral("select 1 from content where point = ? and sort_key = ?"));
    for (const QString& path : paths) {
        query.bindValue(0, point);
        query.bindValue(1, sortKey(path));
        if (!read(query, error))
            return QStringList();
        // One row at most can match, because insertPoint keeps each key once per restore point.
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
    // The columns are read by position and must stay in the order that AccountContent selects
    // them. An error halfway empties the list, so a partial result is never taken for a full one.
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

// %1 takes the condition on the content row; the account is the first value to bind, before those
// of the condition. Results run from the oldest restore point to the newest, and by path within
// each, so the same path appears once for each point that holds it.
const QString AccountContent = QStringLiteral(
    "select p.record, c.sort_key, c.folder, c.size, c.modified from bunches b"
    " join generations g on g.bunch = b.rid join restore_points p on p.generation = g.rid"
    " join content c on c.point = p.rid where b.account = ? and %1 order by p.start_ms, p.rid, c.sort_key");

} // namespace

bool RepositoryStore::children(const QUuid& accountId, const QString& path, QList<Stored>* found,
                               QString* error) {
    found->clear();
    DatabaseConnection connection(pool());
    if (!ready(connection, error))
        return false;
    // Directly under the folder: past its key and a separator, with no further separator.
    const QByteArray lower = sortKey(path) + QByteArray(1, '\0');
    // For the root the key is empty and the bounds are 00 and 01, which takes in paths stored with
    // a leading slash, such as "/home".
    const QByteArray upper = sortKey(path) + QByteArray(1, '\1');
    QSqlQuery query = connection.query();
    query.prepare(AccountContent.arg(
        QStringLiteral("c.sort_key > ? and c.sort_key < ? and instr(substr(c.sort_key, ?), x'00') = 0")));
    query.addBindValue(key(accountId));
    query.addBindValue(lower);
    query.addBindValue(upper);
    // substr counts from 1, so this is the first byte after the separator. For "a" the lower bound
    // has 2 bytes and the rest starts at 3: "a/x" leaves "x" and is kept, while "a/x/y" leaves a 0
    // byte in the rest and is not.
    query.addBindValue(lower.size() + 1);
    return readStored(query, found, error);
}

bool RepositoryStore::occurrences(const QUuid& accountId, const QString& path, QList<Stored>* found,
                                  QString* error) {
    found->clear();
    DatabaseConnection connection(pool());
    if (!ready(connection, error))
        return false;
    // The root is never stored as an entry, so the answer is an empty list, not a failure.
    if (normalPath(path).isEmpty())
        return true;
    QSqlQuery query = connection.query();
    query.prepare(AccountContent.arg(QStringLiteral("c.sort_key = ?")));
    query.addBindValue(key(accountId));
    query.addBindValue(sortKey(path));
    return readStored(query, found, error);
}

} // namespace Platform
