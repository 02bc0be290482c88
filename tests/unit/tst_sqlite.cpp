/*
 * Drives the SQLite wrapper against real database files. Each test opens its own file in a
 * temporary folder, creates a table with exec, and then prepares, binds, runs and steps
 * statements, so no state passes from one test to the next. The declarations go folder,
 * connection, statement; destruction runs the other way, so statements end before their connection
 * and the connection before its file is removed.
 */
#include "platform/sql/Sqlite.h"

#include <QTemporaryDir>
#include <QtTest>

using ZUN::SQL::SqliteConnection;
using ZUN::SQL::SqliteStatement;

// The connections through SQLite's C API: values read back as they were bound (a missing text is
// not an empty one), a failure gives SQLite's primary code, and a file held by a writer answers
// busy once the wait is over.
class TestSqlite : public QObject {
    Q_OBJECT
private slots:
    void textsReadBackAsBound_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << QString();
        QTest::newRow("empty") << QString(QLatin1String(""));
        QTest::newRow("ascii") << QStringLiteral("Daily, at 10:00");
        // Covers two-byte and three-byte UTF-8 as well as a character that takes a surrogate pair
        // in QString.
        QTest::newRow("beyond latin-1") << QStringLiteral("Pl\u00e4ne \u65e5\u672c \U0001F600");
    }
    void textsReadBackAsBound() {
        QFETCH(QString, text);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        SqliteConnection database;
        QVERIFY2(database.open(folder.filePath(QStringLiteral("t.db")), 1000),
                 qPrintable(database.errorString()));
        QVERIFY(database.exec(QStringLiteral("create table t (v text)")));
        SqliteStatement insert = database.prepare(QStringLiteral("insert into t values (?)"));
        // Parameters are counted from 0 here, like columns, whereas SQLite's own bind functions
        // count from 1.
        insert.bind(0, text);
        QVERIFY(insert.run());
        SqliteStatement select = database.prepare(QStringLiteral("select v from t"));
        QVERIFY(select.next());
        const QString read = select.text(0);
        QCOMPARE(read, text);
        // QString's comparison treats null and empty as equal, so the line above cannot tell them
        // apart; this one can.
        QCOMPARE(read.isNull(), text.isNull());
        QVERIFY(!select.next());
        // next() returns false both at the end of the rows and on an error, so failed() is needed
        // to know which it was.
        QVERIFY(!select.failed());
    }

    void numbersAndBlobsReadBackAsBound() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        SqliteConnection database;
        QVERIFY(database.open(folder.filePath(QStringLiteral("t.db")), 1000));
        QVERIFY(database.exec(QStringLiteral("create table t (i integer, r real, b blob)")));
        SqliteStatement insert = database.prepare(QStringLiteral("insert into t values (?, ?, ?)"));
        // Starts with a zero byte, so the blob has to be carried by its length and not as a
        // terminated string.
        const QByteArray bytes = QByteArray::fromHex("00ff10203040506070809000a0b0c0d0");
        // This is -(2^53 + 1), which a double cannot hold; a detour through floating point would
        // come back as -9007199254740992.
        insert.bind(0, qint64(Q_INT64_C(-9007199254740993)));
        insert.bind(1, 2.5);
        insert.bindBlob(2, bytes);
        QVERIFY(insert.run());
        // The statement runs again with new values once it has run.
        insert.bind(0, 7);
        insert.bind(1, 0.0);
        insert.bindBlob(2, QByteArray());
        QVERIFY(insert.run());
        // Without the order clause SQL promises no row order, and the checks below rely on the
        // order of insertion.
        SqliteStatement select = database.prepare(QStringLiteral("select i, r, b from t order by rowid"));
        QVERIFY(select.next());
        QCOMPARE(select.integer(0), Q_INT64_C(-9007199254740993));
        QCOMPARE(select.real(1), 2.5);
        QCOMPARE(select.blobView(2), bytes);
        QVERIFY(select.next());
        QCOMPARE(select.integer(0), qint64(7));
        QVERIFY(select.blobView(2).isEmpty());
        QVERIFY(!select.next());
    }

    void failuresGiveTheirCode() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        SqliteConnection database;
        QVERIFY(database.open(folder.filePath(QStringLiteral("t.db")), 1000));
        // SQLITE_ERROR: no such table.
        SqliteStatement missing = database.prepare(QStringLiteral("select * from nothing"));
        // prepare() does not report the missing table by itself; the caller learns of it at the
        // first step, from the statement and the connection alike.
        QVERIFY(!missing.next());
        QCOMPARE(missing.code(), 1);
        QCOMPARE(database.lastCode(), 1);
        QVERIFY(!database.errorString().isEmpty());
        QVERIFY(database.exec(QStringLiteral("create table t (v integer primary key)")));
        QVERIFY(database.exec(QStringLiteral("insert into t values (1)")));
        // SQLITE_CONSTRAINT, a primary code whatever the extended one.
        QVERIFY(!database.exec(QStringLiteral("insert into t values (1)")));
        // The second insert repeats primary key 1. SQLite has a more specific extended code for
        // that, and 19 is the primary one.
        QCOMPARE(database.lastCode(), 19);
    }

    void aFileHeldByAWriterIsBusy() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("t.db"));
        SqliteConnection writer;
        SqliteConnection other;
        QVERIFY(writer.open(file, 1000) && other.open(file, 50));
        QVERIFY(writer.exec(QStringLiteral("create table t (v integer)")));
        // Takes the write lock at once, without waiting for a first write, so the second
        // connection meets it on its own begin.
        QVERIFY(writer.exec(QStringLiteral("begin immediate")));
        QVERIFY(!other.exec(QStringLiteral("begin immediate")));
        // 5 is SQLITE_BUSY.
        QCOMPARE(other.lastCode(), 5);
        QVERIFY(writer.commit());
        // The same statement now succeeds, so the busy failure left no half-open transaction on
        // this connection.
        QVERIFY(other.exec(QStringLiteral("begin immediate")));
        QVERIFY(other.rollback());
    }
};

QTEST_GUILESS_MAIN(TestSqlite)
#include "tst_sqlite.moc"
