#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace ZUN::SQL {

class SqliteStatement;

// A connection to an SQLite file through SQLite's own C API, for a file whose statements are a few
// of ours (the service's cache), where Qt's SQL layer would cost more than the work: its driver
// plugin to load, a variant and a copy for every value of every row. libsqlite3 is opened at the
// first connection of the process, so a command that reads no such file never loads it. Result
// codes are SQLite's primary ones (SQLITE_BUSY is 5 whatever the reason it was busy).
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens the file, made when missing, with a writer waited for up to `busyTimeoutMs`; false when
    // it cannot be opened (errorString() says why).
    bool open(const QString& path, int busyTimeoutMs);
    // Closes the connection; one with statements still alive is let go when the last of them ends
    // (they are not to be stepped again).
    void close();
    bool isOpen() const { return m_database != nullptr; }

    // Runs one statement that takes no values, passing over any rows; false when it fails.
    bool exec(const QString& statement);
    // The statement prepared; one that could not be prepared fails at its first step.
    SqliteStatement prepare(const QString& statement);
    bool commit() { return exec(QStringLiteral("commit")); }
    bool rollback() { return exec(QStringLiteral("rollback")); }

    // The result code of the last failure of this connection's own calls, 0 when none failed.
    int lastCode() const { return m_code; }
    QString errorString() const { return m_error; }

private:
    void fail(int code);

    sqlite3* m_database = nullptr;
    int m_code = 0;
    QString m_error;
};

// A prepared statement. Values are bound by their place, counted from 0; a null QString binds
// NULL, as Qt's driver binds it, and a NULL column reads as a null QString.
class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bind(int place, qint64 value);
    void bind(int place, int value) { bind(place, qint64(value)); }
    void bind(int place, double value);
    void bind(int place, const QString& text);
    void bindBlob(int place, const QByteArray& bytes);

    // Steps to the next row: true on a row, false at the end or on a failure (failed()).
    bool next();
    // Runs the statement to its end and makes it ready to run again with new values.
    bool run();
    // Ready to run again from the start, with the values bound kept.
    void reset();

    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The bytes of a blob column, valid until the next step; empty for NULL.
    QByteArray blobView(int column) const;

    // Whether the last step failed, and its result code (0 when none did).
    bool failed() const { return m_code != 0; }
    int code() const { return m_code; }

private:
    friend class SqliteConnection;
    SqliteStatement(sqlite3_stmt* statement, int code);

    sqlite3_stmt* m_statement = nullptr;
    int m_code = 0;
};

} // namespace ZUN::SQL
