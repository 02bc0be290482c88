/*
 * Turns repository JSON into rows of four nested SQLite tables, bunches, generations,
 * restore_points and content, where a child row carries the rid of its parent. Whole-repository
 * writes and new restore points go through writeAccount, which refuses a null account id, while
 * the removals and setDeepSync open the database themselves. Parents are written before children
 * because the child needs the parent's rid, and deletes run the other way because their
 * sub-selects find children through the parent rows. Helpers report failure by false or a zero rid
 * and pass it up at once, so that the surrounding transaction ends as failed.
 */
#include "platform/service/RepositorySql.h"

#include "platform/plan/PlanValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

#include <algorithm>

// The writing side of the repository: each change is one transaction.
namespace Platform {

using ZUN::SQL::DatabaseConnection;
using namespace RepositorySql;

namespace {

// Removes the account's whole repository.
bool clear(DatabaseConnection& connection, const QString& account, QString* error) {
    // Deepest table first: the sub-selects reach content through restore_points, generations and
    // bunches, so deleting a parent earlier would leave its children unreachable for the
    // statements that follow. Each statement takes the account as its single value, which lets one
    // loop bind them all.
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
    // The table and owner names are put into the SQL text with arg, since identifiers cannot be
    // bound; they must come from constants in the code, never from data. If several rows share the
    // id under one owner, the one with the lowest rid is taken, so repeated calls keep updating
    // the same row.
    QSqlQuery query = connection.query();
    query.prepare(
        QStringLiteral("select rid from %1 where %2 = ? and id = ? order by rid limit 1").arg(table, owner));
    query.addBindValue(ownerValue);
    query.addBindValue(id);
    if (!exec(query, error))
        return 0;
    if (query.next()) {
        // The rid is read before the query is prepared again, because preparing discards the
        // result of the select.
        const qint64 row = query.value(0).toLongLong();
        query.prepare(QStringLiteral("update %1 set record = ? where rid = ?").arg(table));
        query.addBindValue(record);
        query.addBindValue(row);
        return exec(query, error) ? row : 0;
    }
    // next() returns false both at the end of the rows and when reading fails. Without this check
    // a failed read would pass for a missing row and a second row with the same id would be
    // inserted.
    if (!walked(query, error))
        return 0;
    query.prepare(QStringLiteral("insert into %1 (%2, id, record) values (?, ?, ?)").arg(table, owner));
    query.addBindValue(ownerValue);
    query.addBindValue(id);
    query.addBindValue(record);
    return exec(query, error) ? query.lastInsertId().toLongLong() : 0;
}

// Stores one restore point and its content, and gives back the rid of the point. Entries whose
// normalised path is empty are dropped, the rest are sorted by key and numbered without gaps. For
// example, entries with the keys K2, K1, K1 become K1 (the first one given) with ordinal 0 and K2
// with ordinal 1, and content_count is 2. The generation row must exist already.
bool insertPoint(DatabaseConnection& connection, qint64 generation, const QJsonObject& point,
                 QList<RepositoryStore::Entry> content, qint64* row, QString* error) {
    struct Keyed {
        QByteArray key;
        // Points into content, which is this function's own copy of the list; content must not be
        // changed while keyed is in use.
        const RepositoryStore::Entry* entry;
    };
    // Keys are computed once per entry here instead of again in each comparison of the sort.
    QList<Keyed> keyed;
    keyed.reserve(content.size());
    for (const RepositoryStore::Entry& entry : content) {
        if (!normalPath(entry.path).isEmpty())
            keyed.append(Keyed{sortKey(entry.path), &entry});
    }
    // The sort brings equal keys together, which std::unique needs as it compares neighbours only.
    // It is stable so that among entries with the same key the first in the caller's order is the
    // one kept.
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
    // Counted after the empty paths and duplicates are gone, so it equals the number of content
    // rows and the last ordinal plus one, and may be lower than the size of the list handed in.
    query.addBindValue(keyed.size());
    query.addBindValue(recordText(point, Files));
    if (!exec(query, error))
        return false;
    *row = query.lastInsertId().toLongLong();
    // The content rows refer to the point by its rid, so they can be written only after the
    // point's own insert has given it.
    query.prepare(QStringLiteral("insert into content (point, ordinal, sort_key, folder, size, modified) "
                                 "values (?, ?, ?, ?, ?, ?)"));
    // The statement is prepared once and run for each entry; binding by position replaces the
    // values of the previous round, where addBindValue would be meant for a fresh statement.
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

// Reads the "Files" array of a restore point in JSON into the form insertPoint takes. A missing
// field becomes a default instead of an error: without a "Path" the path is empty, and insertPoint
// then drops the entry.
QList<RepositoryStore::Entry> entriesOf(const QJsonArray& files) {
    QList<RepositoryStore::Entry> entries;
    for (const QJsonValue& value : files) {
        const QJsonObject file = value.toObject();
        RepositoryStore::Entry entry;
        entry.path = file.value(QStringLiteral("Path")).toString();
        entry.folder = file.value(QStringLiteral("TypeName")).toString() == Folder;
        // JSON numbers are read as doubles, and casting one outside the range of qint64 is
        // undefined, so the value is bounded first: -5 becomes 0 and 1e19 becomes 9.0e15. That
        // limit lies below 2^53, so whole numbers up to it are held exactly.
        entry.size = static_cast<qint64>(qBound(0.0, file.value(QStringLiteral("Size")).toDouble(), 9.0e15));
        entry.modified = PlanValues::toDateTime(file.value(QStringLiteral("Modified")).toString());
        entries.append(entry);
    }
    return entries;
}

// Runs `work` in one write transaction of the repository database, for the account `accountId`,
// which must be a valid id.
bool writeAccount(StateStore& records, const QUuid& accountId,
                  const std::function<bool(DatabaseConnection&, QString*)>& work, QString* error) {
    // Refused before the database is opened, so no rows can be filed under the key of a null id.
    if (accountId.isNull()) {
        if (error)
            *error = QStringLiteral("The account id is not valid");
        return false;
    }
    DatabaseConnection connection(pool());
    if (!ready(connection, records, error))
        return false;
    // The work reports its failure through the reason it is handed by the transaction, not through
    // the caller's error pointer, which may be null.
    return transaction(
        connection, [&](QString* reason) { return work(connection, reason); }, error);
}

} // namespace

// Replaces all that is stored for the account with the given repository. It opens no transaction
// itself and begins by deleting, so it must be called inside one: a failure halfway leaves the old
// rows gone and the new ones incomplete until that transaction is rolled back.
bool RepositorySql::store(DatabaseConnection& connection, const QString& account,
                          const QJsonObject& repository, QString* error) {
    if (!clear(connection, account, error))
        return false;
    for (const QJsonValue& bunchValue : repository.value(Bunches).toArray()) {
        const QJsonObject bunch = bunchValue.toObject();
        // The account was just cleared, so upsert finds a row here only if the same id occurs
        // twice in the document. The later record then replaces the earlier one, and the
        // generations of both end up under one bunch row.
        const qint64 bunchRow =
            upsert(connection, QStringLiteral("bunches"), QStringLiteral("account"), account,
                   normalId(bunch.value(Id).toString()), recordText(bunch, Generations), error);
        if (bunchRow == 0)
            return false;
        for (const QJsonValue& generationValue : bunch.value(Generations).toArray()) {
            const QJsonObject generation = generationValue.toObject();
            QSqlQuery query = connection.query();
            // A plain insert, unlike for the bunches: generations that repeat an id within a bunch
            // stay separate rows, each with its own restore points. The removals and setDeepSync
            // therefore match by id and reach all such rows.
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

// Stores the repository in place of the account's present one; nothing is merged. An object
// without bunches leaves the account with no rows.
bool RepositoryStore::put(const QUuid& accountId, const QJsonObject& repository, QString* error) {
    return writeAccount(
        m_state, accountId,
        [&](DatabaseConnection& connection, QString* reason) {
            return store(connection, key(accountId), repository, reason);
        },
        error);
}

// Adds one point without touching the other points. The bunch and the generation are found by id
// and get the records given here, or are made if absent, so the caller must pass their complete
// current records: what is missing from them is lost.
bool RepositoryStore::addRestorePoint(const QUuid& accountId, const QJsonObject& bunch,
                                      const QJsonObject& generation, const QJsonObject& restorePoint,
                                      const QList<Entry>& content, QString* error) {
    return writeAccount(
        m_state, accountId,
        [&](DatabaseConnection& connection, QString* reason) {
            const qint64 bunchRow =
                upsert(connection, QStringLiteral("bunches"), QStringLiteral("account"), key(accountId),
                       normalId(bunch.value(Id).toString()), recordText(bunch, Generations), reason);
            if (bunchRow == 0)
                return false;
            const qint64 generationRow = upsert(
                connection, QStringLiteral("generations"), QStringLiteral("bunch"), bunchRow,
                normalId(generation.value(Id).toString()), recordText(generation, RestorePoints), reason);
            qint64 row = 0;
            // The test for 0 comes first, so that no point is written under a generation that
            // could not be stored.
            return generationRow != 0 &&
                   insertPoint(connection, generationRow, restorePoint, content, &row, reason);
        },
        error);
}

// Removes one point and then its parents if they are left empty. A point that does not exist
// counts as removed, so the call can be repeated. If a generation has two points, removing one
// keeps the generation and its bunch; removing the second deletes the generation too, and the
// bunch if it has no other generation.
bool RepositoryStore::removeRestorePoint(const QUuid& accountId, const QUuid& bunchId,
                                         const QUuid& generationId, const QDateTime& startDate,
                                         QString* error) {
    DatabaseConnection connection(pool());
    if (!ready(connection, m_state, error))
        return false;
    qint64 point = 0;
    if (!pointRow(connection, accountId, bunchId, generationId, startDate, &point, error))
        return false;
    if (point == 0)
        return true;
    return transaction(
        connection,
        [&](QString* reason) {
            // The parents are looked up before anything is deleted, since the point's row is the
            // link to them.
            QSqlQuery query = connection.query();
            query.prepare(QStringLiteral("select g.rid, g.bunch from restore_points p"
                                         " join generations g on p.generation = g.rid where p.rid = ?"));
            query.addBindValue(point);
            if (!exec(query, reason) || !query.next())
                return false;
            const qint64 generation = query.value(0).toLongLong();
            const qint64 bunch = query.value(1).toLongLong();
            // The order matters: the check for remaining points must see the point already
            // deleted, and the check for remaining generations must see the generation already
            // deleted, or the emptied parents would stay.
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
                // Binds the same value once per placeholder: once for the first two statements,
                // twice for those with a "not exists" part. A statement added here can thus use
                // one value only, and must not contain a question mark in a literal.
                for (int i = text.count(QLatin1Char('?')); i > 0; --i)
                    query.addBindValue(statement.second);
                if (!exec(query, reason))
                    return false;
            }
            return true;
        },
        error);
}

// Removes a bunch with all below it, children first as in clear. An unknown id matches no rows and
// is a success.
bool RepositoryStore::removeBunch(const QUuid& accountId, const QUuid& bunchId, QString* error) {
    DatabaseConnection connection(pool());
    if (!ready(connection, m_state, error))
        return false;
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
                // All four statements expect the account and then the bunch id, in this order.
                query.addBindValue(key(accountId));
                query.addBindValue(normalId(bunchId));
                if (!exec(query, reason))
                    return false;
            }
            return true;
        },
        error);
}

// Removes the generation with its points and their content. The bunch's row stays even if this was
// its last generation, in contrast to removeRestorePoint.
bool RepositoryStore::removeGeneration(const QUuid& accountId, const QUuid& bunchId,
                                       const QUuid& generationId, QString* error) {
    DatabaseConnection connection(pool());
    if (!ready(connection, m_state, error))
        return false;
    // Shared by the three statements, which gives each the same three placeholders in the order
    // account, bunch, generation. It reads the generations table, so the delete from that table
    // has to be the last.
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

// Sets the "DeepSync" field in the stored JSON of a generation and of all its restore points, so
// the two levels agree. If no generation matches, nothing is changed and the call succeeds.
bool RepositoryStore::setDeepSync(const QUuid& accountId, const QUuid& bunchId, const QUuid& generationId,
                                  int state, QString* error) {
    DatabaseConnection connection(pool());
    if (!ready(connection, m_state, error))
        return false;
    // The records of the generation's rows and of their restore points, as (table, rid, record).
    QSqlQuery rows = connection.query();
    // The table's name travels as the first column, so one walk covers both tables and the updates
    // below know where each rid belongs; a rid alone could mean a row in either.
    rows.prepare(
        QStringLiteral("select 'generations', g.rid, g.record from generations g"
                       " join bunches b on g.bunch = b.rid where b.account = ? and b.id = ? and g.id = ?"
                       " union all select 'restore_points', p.rid, p.record from restore_points p"
                       " join generations g on p.generation = g.rid join bunches b on g.bunch = b.rid"
                       " where b.account = ? and b.id = ? and g.id = ?"));
    // Each half of the union has its own three placeholders, so the same three values are bound
    // twice, six in all.
    for (int i = 0; i < 2; ++i) {
        rows.addBindValue(key(accountId));
        rows.addBindValue(normalId(bunchId));
        rows.addBindValue(normalId(generationId));
    }
    return transaction(
        connection,
        [&](QString* reason) {
            // Prepared outside but run inside the transaction, so the records read and the updates
            // made from them belong to the same one.
            if (!exec(rows, reason))
                return false;
            struct Row {
                QString table;
                qint64 rid;
                QJsonObject record;
            };
            // The rows are collected before the first update, so that the select is not being
            // walked while the tables it reads are changed.
            QList<Row> found;
            while (rows.next())
                found.append(
                    Row{rows.value(0).toString(), rows.value(1).toLongLong(), recordOf(rows.value(2))});
            // A walk that broke off must end the change here; otherwise only the rows read so far
            // would get the new state.
            if (!walked(rows, reason))
                return false;
            rows.finish();
            QSqlQuery update = connection.query();
            for (Row& row : found) {
                row.record.insert(QStringLiteral("DeepSync"), state);
                // The table name comes from the two literals of the select above, not from stored
                // data, so it can go into the text. It may differ from row to row, hence the new
                // prepare each time.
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

} // namespace Platform
