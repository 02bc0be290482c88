#include "platform/service/CacheDatabase.h"

#include "platform/defines/AppPath.h"
#include "platform/plan/PlanRecord.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace Platform {

namespace {

using ZUN::Info::Plan::PlanRecord;
using ZUN::SQL::SqliteConnection;
using ZUN::SQL::SqliteStatement;

// A writer holds the file for a few milliseconds; a wait far longer than that means something is
// wrong, and the sources are read instead.
constexpr int BusyTimeoutMs = 5000;

QString sqlType(PlanRecord::Kind kind) {
    switch (kind) {
    case PlanRecord::Kind::Number:
        return QStringLiteral("integer");
    case PlanRecord::Kind::Text:
        return QStringLiteral("text");
    case PlanRecord::Kind::Real:
        break;
    }
    return QStringLiteral("real");
}

// The tables: the plan summaries with the stamp of each plan file; the stamp of the state the
// digest was taken from (one row, with the generation its figures were written in and their
// count), and the figures of each plan's record, a column a field of the
// record's declaration.
QStringList schema() {
    QString figures = QStringLiteral("create table plan_figures (id blob primary key");
    for (const PlanRecord::Field& field : PlanRecord::fields())
        figures += QStringLiteral(", \"%1\" %2").arg(field.key, sqlType(field.kind));
    figures += QStringLiteral(") without rowid");
    return {
        QStringLiteral("create table plan_summaries (id blob primary key, size integer, inode integer,"
                       " seconds integer, nanoseconds integer, valid integer, name text, type integer,"
                       " subtype integer, storage blob, schedule text) without rowid"),
        QStringLiteral("create table state_stamp (one integer primary key check (one = 0), present integer,"
                       " inode integer, size integer, modified integer, modified_ns integer,"
                       " changed integer, changed_ns integer, checksum integer, settled integer,"
                       " running integer, rest text, generation integer, plans integer)"),
        figures};
}

// Set as the file's user version when the tables are made: a file of another schema (an older
// version, a field added to the record) is set up again.
int schemaMark(const QStringList& statements) {
    const QByteArray text = statements.join(QLatin1Char(';')).toUtf8();
    const uLong sum = crc32_z(0, reinterpret_cast<const Bytef*>(text.constData()), size_t(text.size()));
    return int(sum & 0x7fffffff) | 1;
}

bool busy(int code) {
    constexpr int Busy = 5;
    constexpr int Locked = 6;
    return code == Busy || code == Locked;
}

struct Connection {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    SqliteConnection database;
    bool damaged = false;

    void close() { database.close(); }

    // Whether the open connection is to the file now at `at`.
    bool sameFile(const QString& at) const {
        struct stat status {};
        return database.isOpen() && at == path && ::stat(QFile::encodeName(at).constData(), &status) == 0 &&
               status.st_dev == device && status.st_ino == inode;
    }
};

thread_local Connection t_connection;

// Makes the file private before SQLite opens it; SQLite gives its journal the same mode.
bool createPrivate(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            return false;
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const int descriptor = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

// The user version of the open file; false when it cannot be read (`damaged` when not for a writer).
bool userVersion(SqliteConnection& database, int* version, bool* damaged) {
    SqliteStatement query = database.prepare(QStringLiteral("pragma user_version"));
    if (!query.next()) {
        *damaged = !busy(query.code());
        return false;
    }
    *version = int(query.integer(0));
    return true;
}

// Drops every table of the file, whatever version made it, and makes those of this schema; the
// result code of the statement that failed, 0 when none did.
int makeTables(SqliteConnection& database, const QStringList& statements, int mark) {
    QStringList tables;
    SqliteStatement names =
        database.prepare(QStringLiteral("select name from sqlite_master where type = 'table'"));
    while (names.next())
        tables << names.text(0);
    if (names.failed())
        return names.code();
    for (const QString& table : tables)
        if (!database.exec(QStringLiteral("drop table \"%1\"").arg(table)))
            return database.lastCode();
    for (const QString& statement : statements)
        if (!database.exec(statement))
            return database.lastCode();
    return database.exec(QStringLiteral("pragma user_version = %1").arg(mark)) ? 0 : database.lastCode();
}

// Opens the file and makes its tables when they are not those of this schema. False when the file
// cannot be opened; `damaged` tells whether it is no database of ours that can be read.
bool connect(Connection& connection, const QString& file, bool* damaged) {
    *damaged = false;
    if (!createPrivate(file))
        return false;
    connection.path = file;
    SqliteConnection& database = connection.database;
    struct stat status {};
    if (!database.open(file, BusyTimeoutMs) || ::stat(QFile::encodeName(file).constData(), &status) != 0)
        return false;
    connection.device = status.st_dev;
    connection.inode = status.st_ino;
    // A lost write costs only a reading of the sources: no waiting for the disk.
    if (!database.exec(QStringLiteral("pragma synchronous = off"))) {
        *damaged = !busy(database.lastCode());
        return false;
    }
    const QStringList statements = schema();
    const int mark = schemaMark(statements);
    int version = 0;
    if (!userVersion(database, &version, damaged))
        return false;
    if (version == mark)
        return true;
    if (!database.exec(QStringLiteral("begin immediate")))
        return false;
    // Another run may have made the tables while this one waited for the lock.
    bool ignored = false;
    if (userVersion(database, &version, &ignored) && version == mark)
        return database.commit();
    int failure = makeTables(database, statements, mark);
    if (failure == 0 && database.commit())
        return true;
    *damaged = !busy(failure != 0 ? failure : database.lastCode());
    database.rollback();
    return false;
}

} // namespace

QString CacheDatabase::path() {
    return ZUN::Defines::AppPath::to().db() + QStringLiteral("/cache.db");
}

bool CacheDatabase::planBefore(const QUuid& a, const QUuid& b) {
    if (a.data1 != b.data1)
        return a.data1 < b.data1;
    if (a.data2 != b.data2)
        return a.data2 < b.data2;
    if (a.data3 != b.data3)
        return a.data3 < b.data3;
    return std::memcmp(a.data4, b.data4, sizeof a.data4) < 0;
}

SqliteConnection* CacheDatabase::open() {
    Connection& connection = t_connection;
    const QString file = path();
    if (!connection.damaged && connection.sameFile(file))
        return &connection.database;
    const bool discard = connection.damaged;
    connection.close();
    connection.damaged = false;
    // A damaged file is replaced by a new one; runs that still have it open keep theirs.
    if (discard)
        QFile::remove(file);
    bool damaged = false;
    if (connect(connection, file, &damaged))
        return &connection.database;
    connection.close();
    if (!damaged || !QFile::remove(file) || !connect(connection, file, &damaged)) {
        connection.close();
        return nullptr;
    }
    return &connection.database;
}

void CacheDatabase::close() {
    t_connection.close();
}

void CacheDatabase::failed(const SqliteStatement& statement) {
    if (statement.failed() && !busy(statement.code()))
        t_connection.damaged = true;
}

bool CacheDatabase::firstRow(SqliteStatement& statement) {
    if (statement.next())
        return true;
    failed(statement);
    return false;
}

bool CacheDatabase::write(const std::function<bool(SqliteConnection&)>& work) {
    SqliteConnection* database = open();
    if (!database)
        return false;
    if (!database->exec(QStringLiteral("begin immediate"))) {
        if (!busy(database->lastCode()))
            t_connection.damaged = true;
        return false;
    }
    if (work(*database) && database->commit())
        return true;
    database->rollback();
    return false;
}

} // namespace Platform
