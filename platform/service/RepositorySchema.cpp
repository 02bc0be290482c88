#include "platform/service/RepositorySql.h"

#include "platform/core/KorDebug.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/PlanValues.h"
#include "platform/service/StateStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QSqlError>

#include <cstring>

// The schema of the repository database, its migration from the state, and the steps that every
// reading and writing of it shares.
namespace Platform {

using ZUN::SQL::DatabaseConnection;
using ZUN::SQL::DatabasePool;

namespace RepositorySql {

const QString Repositories = QStringLiteral("repositories");
const QString Bunches = QStringLiteral("bunches");
const QString Generations = QStringLiteral("generations");
const QString RestorePoints = QStringLiteral("restorePoints");
const QString Files = QStringLiteral("Files");
const QString Id = QStringLiteral("ID");
const QString StartDate = QStringLiteral("StartDate");
const QString Folder = QStringLiteral("Folder");
const QString File = QStringLiteral("File");

namespace {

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

// Moves repository content that an older version kept in the state into the tables.
bool migrate(DatabaseConnection& connection, StateStore& records, QString* error) {
    QJsonObject state;
    if (!records.read(&state) || !state.contains(Repositories))
        return true;
    bool failed = false;
    records.update(
        [&](QJsonObject& current) {
            const QJsonObject repositories = current.value(Repositories).toObject();
            if (!current.contains(Repositories))
                return false;
            const bool stored = transaction(
                connection,
                [&](QString* reason) {
                    for (auto it = repositories.constBegin(); it != repositories.constEnd(); ++it) {
                        if (!store(connection, RepositoryStore::key(QUuid(it.key())), it.value().toObject(),
                                   reason))
                            return false;
                    }
                    return true;
                },
                error);
            failed = !stored;
            if (stored)
                current.remove(Repositories);
            return stored;
        },
        error);
    return !failed;
}

} // namespace

// Every failure names the database file, so that whoever reads it knows which file to look at.
QString failure(const QString& what, const QString& reason) {
    return QStringLiteral("The repository database %1 cannot be %2: %3")
        .arg(RepositoryStore::databasePath(), what, reason);
}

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
    const QUuid id(text);
    return id.isNull() ? text : id.toString(QUuid::WithBraces).toLower();
}

QString normalId(const QUuid& id) {
    return id.toString(QUuid::WithBraces).toLower();
}

// A path without trailing slashes; the root folder stands for the whole restore point.
QString normalPath(QString path) {
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QByteArray sortKey(const QString& path) {
    QByteArray key = normalPath(path).toUtf8();
    key.replace('/', '\0');
    return key;
}

QString pathOf(QByteArray key) {
    key.replace('\0', '/');
    return QString::fromUtf8(key);
}

bool keyLess(const QByteArray& a, const QByteArray& b) {
    const int common = std::memcmp(a.constData(), b.constData(), size_t(qMin(a.size(), b.size())));
    return common != 0 ? common < 0 : a.size() < b.size();
}

QString recordText(QJsonObject record, const QString& children) {
    record.remove(children);
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

QJsonObject recordOf(const QVariant& text) {
    return QJsonDocument::fromJson(text.toString().toUtf8()).object();
}

qint64 startMs(const QJsonObject& point) {
    const QDateTime start = PlanValues::toDateTime(point.value(StartDate).toString());
    return start.isValid() ? start.toMSecsSinceEpoch() : 0;
}

// The connections of this process to the database, whose folder and private file are made first.
DatabasePool* pool() {
    static QPointer<DatabasePool> pool;
    if (pool.isNull()) {
        const QString path = RepositoryStore::databasePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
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
    if (query.lastError().type() == QSqlError::NoError)
        return true;
    note(error, readFailure(query.lastError().text()));
    return false;
}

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
    database.rollback();
    return false;
}

// Checks the connection and makes the tables, once a process.
bool ready(DatabaseConnection& connection, StateStore& records, QString* error) {
    static bool prepared = false;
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
    probe.finish();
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
    prepared = made && migrate(connection, records, &why);
    if (!prepared)
        note(error, why);
    return prepared;
}

bool pointRow(DatabaseConnection& connection, const QUuid& accountId, const QUuid& bunchId,
              const QUuid& generationId, const QDateTime& startDate, qint64* row, QString* error) {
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

} // namespace RepositorySql

QString RepositoryStore::key(const QUuid& accountId) {
    return accountId.toString(QUuid::WithBraces).toUpper();
}

QString RepositoryStore::databasePath() {
    return ZUN::Defines::AppPath::to().db() + QStringLiteral("/repository.db");
}

QString RepositoryStore::pageStatement() {
    return QStringLiteral("select sort_key, folder from content"
                          " where point = ? and ordinal >= ? and ordinal < ? order by ordinal limit ?");
}

QString RepositoryStore::rangeStartStatement() {
    return QStringLiteral("select ordinal, sort_key from content where point = ? and sort_key > ?"
                          " order by sort_key limit 1");
}

QString RepositoryStore::rangeEndStatement() {
    return QStringLiteral("select ordinal from content where point = ? and sort_key < ?"
                          " order by sort_key desc limit 1");
}

} // namespace Platform
