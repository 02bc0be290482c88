#include "platform/sql/Database.h"

#include "platform/defines/AppPath.h"
#include "platform/sql/SqliteDriver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QVariant>
#include <QtEndian>

#include <cstring>

#include <fcntl.h>

namespace ZUN::SQL {

namespace {

const char* const schema[] = {
    "create table if not exists metadata ("
    " repository_version integer not null,"
    " product_version text not null,"
    " date_created_utc text not null)",
    "create table if not exists plan_name ("
    " plan_id text primary key,"
    " name text not null,"
    " type integer not null default 0)",
    "create table if not exists session_history ("
    " id integer primary key autoincrement,"
    " plan_id text not null,"
    " date_start_utc text not null,"
    " duration integer not null default 0,"
    " result integer not null default 0,"
    " uploaded_count integer not null default 0,"
    " uploaded_size integer not null default 0,"
    " scanned_size integer not null default 0,"
    " scanned_count integer not null default 0,"
    " purged_count integer not null default 0,"
    " total_count integer not null default 0,"
    " total_size integer not null default 0,"
    " failed_count integer not null default 0,"
    " error_message text not null default '',"
    " detailed_report_url text not null default '')",
    "create index if not exists session_history_plan on session_history (plan_id, date_start_utc)",
    "create table if not exists destinations ("
    " id integer primary key autoincrement,"
    " location text not null unique,"
    " last_sync_time_utc text not null default '',"
    " file_count integer not null default 0,"
    " folder_count integer not null default 0,"
    " used_space integer not null default 0)",
};

constexpr int RepositoryVersion = 1;

// Set as the file's user version when the tables are made: a mark of this schema, so that a
// change of the statements above makes the next start-up set the file up again.
qint32 schemaMark() {
    QByteArray statements;
    for (const char* statement : schema)
        statements += statement;
    return qint32(qHash(statements) & 0x7fffffff) | 1;
}

// SQLite's lock byte that a connection holds while it writes (its reserved lock), from the start
// of its transaction until the transaction's journal is gone.
constexpr off_t ReservedByte = 0x40000001;

// Whether another process holds the reserved lock of the open database file: then a journal next
// to it belongs to that transaction. One that nobody writes is a transaction that did not end.
bool someoneWrites(int fd) {
    struct flock probe;
    std::memset(&probe, 0, sizeof probe);
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = ReservedByte;
    probe.l_len = 1;
    return ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// A file that an earlier run set up carries the mark in its header (the user version, at byte
// 60). Reading the header spares loading SQLite in the many runs that never touch the database. A
// journal next to the file that no writer holds means a transaction did not end: then SQLite must
// look. While another process writes, the journal is its own: taking the write lock here to set
// the tables up again would make every program that starts meanwhile wait in line for it.
bool setUpBefore(const QString& path) {
    if (QFileInfo::exists(path + QStringLiteral("-wal")))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (QFileInfo::exists(path + QStringLiteral("-journal")) && !someoneWrites(file.handle()))
        return false;
    const QByteArray header = file.read(100);
    return header.size() == 100 && header.startsWith(QByteArray("SQLite format 3\0", 16)) &&
           qFromBigEndian<qint32>(header.constData() + 60) == schemaMark();
}

} // namespace

bool Database::init(QString* error) {
    const QString path = connectionString();
    if (setUpBefore(path))
        return true;
    const auto failed = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return failed(QStringLiteral("its folder cannot be made"));
    QPointer<DatabasePool>& pool = DatabasePool::defaultPool();
    if (pool.isNull())
        return failed(QStringLiteral("no connection pool"));
    DatabaseConnection connection(pool);
    if (!connection.isOpen())
        return failed(connection.lastErrorText());
    QSqlDatabase database = connection.database();
    QString reason;
    if (!connection.beginWrite(&reason))
        return failed(reason);
    {
        QSqlQuery query = connection.query();
        const auto rolledBack = [&] {
            const QString text = query.lastError().text();
            database.rollback();
            return failed(text);
        };
        for (const char* statement : schema) {
            if (!query.exec(QString::fromLatin1(statement)))
                return rolledBack();
        }
        if (!query.exec(QStringLiteral("select count(*) from metadata")) || !query.next())
            return rolledBack();
        if (query.value(0).toLongLong() == 0) {
            query.prepare(QStringLiteral("insert into metadata (repository_version, product_version, "
                                         "date_created_utc) values (?, ?, ?)"));
            query.addBindValue(RepositoryVersion);
            query.addBindValue(QStringLiteral(ZUN_VERSION));
            query.addBindValue(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")));
            if (!query.exec())
                return rolledBack();
        }
        if (!query.exec(QStringLiteral("pragma user_version = %1").arg(schemaMark())))
            return rolledBack();
    }
    if (database.commit())
        return true;
    const QString text = database.lastError().text();
    database.rollback();
    return failed(text);
}

QString Database::connectionString() {
    return Defines::AppPath::to().database();
}

DatabasePool::DatabasePool(const QString& path, QObject* parent)
    : QObject(parent)
    , m_path(path) {}

QString DatabasePool::nextConnectionName() {
    return QStringLiteral("zun-db-%1-%2").arg(reinterpret_cast<quintptr>(this)).arg(++m_counter);
}

DatabaseConnection::DatabaseConnection(DatabasePool* pool) {
    if (!pool)
        return;
    m_name = pool->nextConnectionName();
    m_database = SqliteDriver::addDatabase(m_name);
    m_database.setDatabaseName(pool->path());
    // Readers and the service's writers run in different processes: wait for a lock rather than
    // failing at once.
    m_database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (QFileInfo(pool->path()).absoluteDir().exists())
        m_database.open();
}

DatabaseConnection::~DatabaseConnection() {
    if (m_name.isEmpty())
        return;
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool DatabaseConnection::beginWrite(QString* error) {
    QSqlQuery begin(m_database);
    if (begin.exec(QStringLiteral("begin immediate")))
        return true;
    if (error)
        *error = begin.lastError().text();
    return false;
}

QString DatabaseConnection::lastErrorText() const {
    return m_database.lastError().text();
}

} // namespace ZUN::SQL
