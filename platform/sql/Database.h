#pragma once

#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace ZUN::SQL {

// The product database: one SQLite file (db/zun.db) that the service fills with what it knows of
// plans, sessions and destinations, and the programs read for the diagnostic summary.
class Database {
public:
    // Creates the file and its tables when they are missing and sets up the default pool; a file
    // set up before is known from its header, without loading SQLite. False (with the reason)
    // when the database cannot be opened or its tables cannot be made.
    static bool init(QString* error = nullptr);
    // The path of the database file.
    static QString connectionString();
};

// Hands out connections to one database file. Every connection is its own Qt SQL connection, so
// connections may be opened and closed in any order.
class DatabasePool : public QObject {
    Q_OBJECT
public:
    static QPointer<DatabasePool>& defaultPool() {
        static QPointer<DatabasePool> pool(new DatabasePool(Database::connectionString()));
        return pool;
    }

    explicit DatabasePool(const QString& path, QObject* parent = nullptr);
    QString path() const { return m_path; }
    // A name no other connection of this process uses.
    QString nextConnectionName();

private:
    QString m_path;
    quint64 m_counter = 0;
};

// One open connection, closed when the object goes away. Queries made with query() must be gone
// before the connection is.
class DatabaseConnection {
public:
    explicit DatabaseConnection(DatabasePool* pool);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    bool isOpen() const { return m_database.isOpen(); }
    QSqlQuery query() const { return QSqlQuery(m_database); }
    QSqlDatabase database() const { return m_database; }
    QString lastErrorText() const;
    // Starts a transaction that will write, holding the write lock from its start. A transaction
    // that first reads and then writes would have to upgrade its lock, and SQLite refuses that at
    // once ("database is locked") while another connection writes, without waiting; taking the
    // lock first makes it wait like any other lock.
    bool beginWrite(QString* error = nullptr);

private:
    QString m_name;
    QSqlDatabase m_database;
};

} // namespace ZUN::SQL
