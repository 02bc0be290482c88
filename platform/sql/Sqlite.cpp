#include "platform/sql/Sqlite.h"

#include "platform/core/OnDemandLibrary.h"

#include <sqlite3.h>

#include <utility>

namespace ZUN::SQL {

namespace {

// The functions of libsqlite3 the connections use, each declared as SQLite declares it.
struct Library {
    decltype(&::sqlite3_open_v2) open_v2 = nullptr;
    decltype(&::sqlite3_close_v2) close_v2 = nullptr;
    decltype(&::sqlite3_busy_timeout) busy_timeout = nullptr;
    decltype(&::sqlite3_errmsg) errmsg = nullptr;
    decltype(&::sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&::sqlite3_step) step = nullptr;
    decltype(&::sqlite3_reset) reset = nullptr;
    decltype(&::sqlite3_finalize) finalize = nullptr;
    decltype(&::sqlite3_bind_int64) bind_int64 = nullptr;
    decltype(&::sqlite3_bind_double) bind_double = nullptr;
    decltype(&::sqlite3_bind_text) bind_text = nullptr;
    decltype(&::sqlite3_bind_blob) bind_blob = nullptr;
    decltype(&::sqlite3_bind_null) bind_null = nullptr;
    decltype(&::sqlite3_column_type) column_type = nullptr;
    decltype(&::sqlite3_column_int64) column_int64 = nullptr;
    decltype(&::sqlite3_column_double) column_double = nullptr;
    decltype(&::sqlite3_column_text) column_text = nullptr;
    decltype(&::sqlite3_column_blob) column_blob = nullptr;
    decltype(&::sqlite3_column_bytes) column_bytes = nullptr;
    // Empty when every function was found; otherwise what failed, naming the library.
    QString error;
};

Library load() {
    Library table;
    Platform::OnDemandLibrary library(QStringLiteral(ZUN_LIBSQLITE_SONAME));
    // SQLite binds hundreds of its own functions (the table it hands extensions) when it is loaded.
    library.bindOwnSymbolsFirst();
    // Each name is written once, so the function looked up is the one the pointer is declared as.
#define ZUN_RESOLVE(member) library.resolve("sqlite3_" #member, table.member)
    const bool found = library.open() && ZUN_RESOLVE(open_v2) && ZUN_RESOLVE(close_v2) &&
                       ZUN_RESOLVE(busy_timeout) && ZUN_RESOLVE(errmsg) && ZUN_RESOLVE(prepare_v2) &&
                       ZUN_RESOLVE(step) && ZUN_RESOLVE(reset) && ZUN_RESOLVE(finalize) &&
                       ZUN_RESOLVE(bind_int64) && ZUN_RESOLVE(bind_double) && ZUN_RESOLVE(bind_text) &&
                       ZUN_RESOLVE(bind_blob) && ZUN_RESOLVE(bind_null) && ZUN_RESOLVE(column_type) &&
                       ZUN_RESOLVE(column_int64) && ZUN_RESOLVE(column_double) && ZUN_RESOLVE(column_text) &&
                       ZUN_RESOLVE(column_blob) && ZUN_RESOLVE(column_bytes);
#undef ZUN_RESOLVE
    if (!found)
        table = Library{};
    table.error = library.errorString();
    return table;
}

// The library, loaded at the first connection of the process.
const Library& sqlite() {
    static const Library library = load();
    return library;
}

// SQLite's primary result code: SQLITE_BUSY for every kind of busy.
int primary(int code) {
    return code & 0xff;
}

// What a failed step left: its code, 0 for none.
int failure(int code) {
    return code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE ? 0 : primary(code);
}

} // namespace

SqliteConnection::~SqliteConnection() {
    close();
}

bool SqliteConnection::open(const QString& path, int busyTimeoutMs) {
    close();
    m_code = 0;
    m_error.clear();
    const Library& library = sqlite();
    if (!library.error.isEmpty()) {
        m_code = SQLITE_CANTOPEN;
        m_error = library.error;
        return false;
    }
    const int code = library.open_v2(path.toUtf8().constData(), &m_database,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        fail(code);
        close();
        return false;
    }
    library.busy_timeout(m_database, busyTimeoutMs);
    return true;
}

void SqliteConnection::close() {
    if (m_database)
        sqlite().close_v2(m_database);
    m_database = nullptr;
}

void SqliteConnection::fail(int code) {
    m_code = primary(code);
    m_error = m_database ? QString::fromUtf8(sqlite().errmsg(m_database)) : QString();
}

bool SqliteConnection::exec(const QString& statement) {
    SqliteStatement prepared = prepare(statement);
    const bool done = prepared.run();
    if (!done)
        fail(prepared.code());
    return done;
}

SqliteStatement SqliteConnection::prepare(const QString& statement) {
    if (!m_database) {
        m_code = SQLITE_MISUSE;
        return SqliteStatement(nullptr, SQLITE_MISUSE);
    }
    const QByteArray text = statement.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const int code = sqlite().prepare_v2(m_database, text.constData(), int(text.size()), &prepared, nullptr);
    if (code != SQLITE_OK) {
        fail(code);
        return SqliteStatement(nullptr, primary(code));
    }
    return SqliteStatement(prepared, 0);
}

SqliteStatement::SqliteStatement(sqlite3_stmt* statement, int code)
    : m_statement(statement)
    , m_code(code) {}

SqliteStatement::~SqliteStatement() {
    if (m_statement)
        sqlite().finalize(m_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
    , m_code(other.m_code) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        if (m_statement)
            sqlite().finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_code = other.m_code;
    }
    return *this;
}

void SqliteStatement::bind(int place, qint64 value) {
    if (m_statement)
        sqlite().bind_int64(m_statement, place + 1, value);
}

void SqliteStatement::bind(int place, double value) {
    if (m_statement)
        sqlite().bind_double(m_statement, place + 1, value);
}

void SqliteStatement::bind(int place, const QString& text) {
    if (!m_statement)
        return;
    if (text.isNull()) {
        sqlite().bind_null(m_statement, place + 1);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    sqlite().bind_text(m_statement, place + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bindBlob(int place, const QByteArray& bytes) {
    if (m_statement)
        sqlite().bind_blob(m_statement, place + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

bool SqliteStatement::next() {
    if (!m_statement) {
        if (!m_code)
            m_code = SQLITE_MISUSE;
        return false;
    }
    const int code = sqlite().step(m_statement);
    m_code = failure(code);
    return code == SQLITE_ROW;
}

bool SqliteStatement::run() {
    while (next()) {
    }
    if (m_statement)
        sqlite().reset(m_statement);
    return !failed();
}

void SqliteStatement::reset() {
    if (!m_statement)
        return;
    sqlite().reset(m_statement);
    m_code = 0;
}

qint64 SqliteStatement::integer(int column) const {
    return sqlite().column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const {
    return sqlite().column_double(m_statement, column);
}

QString SqliteStatement::text(int column) const {
    const Library& library = sqlite();
    if (library.column_type(m_statement, column) == SQLITE_NULL)
        return QString();
    const auto* characters = reinterpret_cast<const char*>(library.column_text(m_statement, column));
    const int size = library.column_bytes(m_statement, column);
    // An empty text is not a missing one.
    return size > 0 ? QString::fromUtf8(characters, size) : QString(QLatin1String(""));
}

QByteArray SqliteStatement::blobView(int column) const {
    const Library& library = sqlite();
    const auto* bytes = static_cast<const char*>(library.column_blob(m_statement, column));
    const int size = library.column_bytes(m_statement, column);
    return bytes ? QByteArray::fromRawData(bytes, size) : QByteArray();
}

} // namespace ZUN::SQL
