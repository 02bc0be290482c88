#pragma once

#include <QSqlDatabase>
#include <QString>

namespace ZUN::SQL {

// Every SQLite connection of the programs comes from here. Asked for a driver by its name, Qt
// first lists its plugin folders and reads the description of every plugin there; the SQLite
// driver's file is known when the programs are built, so it is loaded from that path, once a
// process and only when a connection is first made. Where it cannot be loaded from there (Qt's
// plugins moved), Qt looks for the driver by name as it always does.
class SqliteDriver {
public:
    // A new connection named `name` to be opened with the SQLite driver, as
    // QSqlDatabase::addDatabase("QSQLITE", name) makes it.
    static QSqlDatabase addDatabase(const QString& name);
};

} // namespace ZUN::SQL
