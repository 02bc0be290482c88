#pragma once

#include "platform/sql/Sqlite.h"

#include <QString>
#include <QUuid>

#include <functional>

namespace Platform {

// The service's cache database (db/cache.db): what the plan lists take from the plan files (the
// summaries) and from the state (its digest), each row with the stamp of the file it was read
// from. It is only a memory: a file that is missing, damaged or cut short is made anew, and
// whatever cannot be read from it is read from the plan files and the state. Every change is
// written in one transaction; concurrent runs share the file through SQLite's own locks, waiting
// a bounded time for a writer. The rows are keyed by the plan's id as its 16 bytes, whose order
// is that of planBefore().
class CacheDatabase {
public:
    // This thread's connection to the cache with its tables made, or null when the cache cannot be
    // opened (the caller then reads the sources). The connection stays open while the file is the
    // one it opened.
    static ZUN::SQL::SqliteConnection* open();
    // Closes this thread's connection: the next open() opens the file as a new run does.
    static void close();
    // After a statement failed: a cache that is damaged (not merely busy) is made anew next time.
    static void failed(const ZUN::SQL::SqliteStatement& statement);
    // Runs `work` in one transaction that writes; false, with nothing written, when any of it fails.
    static bool write(const std::function<bool(ZUN::SQL::SqliteConnection&)>& work);

    // Steps the statement to its first row; false when it has none or failed (a failure is taken
    // as failed() takes it).
    static bool firstRow(ZUN::SQL::SqliteStatement& statement);

    static QString path();

    // The key of a plan's rows, and the order of the keys (that of the ids' 16 bytes).
    static QByteArray key(const QUuid& id) { return id.toRfc4122(); }
    static bool planBefore(const QUuid& a, const QUuid& b);
};

} // namespace Platform
