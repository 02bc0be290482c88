#include "TestHome.h"

#include "platform/sql/Database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

// The product database's set-up: a file set up before is known from its header alone, and every
// other file is set up (or refused) by SQLite itself.
class DatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTemporaryHome(); }

    void cleanup() {
        QFile::remove(ZUN::SQL::Database::connectionString());
        QFile::remove(ZUN::SQL::Database::connectionString() + QStringLiteral("-journal"));
    }

    void freshFileGetsTheTablesAndKeepsThem() {
        QVERIFY(ZUN::SQL::Database::init());
        QVERIFY(tableExists(QStringLiteral("plan_name")));
        QVERIFY(ZUN::SQL::Database::init());
        QCOMPARE(rowCount(QStringLiteral("metadata")), 1);
    }

    // A file whose mark is not this schema's (an older program, a file made by hand) is set up
    // again, so that missing tables come back.
    void unmarkedFileIsSetUpAgain_data() {
        QTest::addColumn<bool>("keepMark");
        QTest::addColumn<bool>("journal");
        QTest::newRow("mark cleared") << false << false;
        QTest::newRow("marked, but a transaction did not end") << true << true;
    }
    void unmarkedFileIsSetUpAgain() {
        QFETCH(bool, keepMark);
        QFETCH(bool, journal);
        QVERIFY(ZUN::SQL::Database::init());
        {
            ZUN::SQL::DatabaseConnection connection(ZUN::SQL::DatabasePool::defaultPool());
            QVERIFY(connection.isOpen());
            QSqlQuery query = connection.query();
            QVERIFY(query.exec(QStringLiteral("drop table plan_name")));
            if (!keepMark)
                QVERIFY(query.exec(QStringLiteral("pragma user_version = 0")));
        }
        QVERIFY(!tableExists(QStringLiteral("plan_name")));
        if (journal) {
            QFile stale(ZUN::SQL::Database::connectionString() + QStringLiteral("-journal"));
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.close();
        }
        QVERIFY(ZUN::SQL::Database::init());
        QVERIFY(tableExists(QStringLiteral("plan_name")));
        QCOMPARE(rowCount(QStringLiteral("metadata")), 1);
    }

    void fileThatIsNoDatabaseIsRefused() {
        QFile file(ZUN::SQL::Database::connectionString());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        QVERIFY(!ZUN::SQL::Database::init());
    }

private:
    static bool tableExists(const QString& name) {
        ZUN::SQL::DatabaseConnection connection(ZUN::SQL::DatabasePool::defaultPool());
        QSqlQuery query = connection.query();
        query.prepare(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"));
        query.addBindValue(name);
        return query.exec() && query.next() && query.value(0).toInt() == 1;
    }

    static int rowCount(const QString& table) {
        ZUN::SQL::DatabaseConnection connection(ZUN::SQL::DatabasePool::defaultPool());
        QSqlQuery query = connection.query();
        return query.exec(QStringLiteral("select count(*) from ") + table) && query.next() ? query.value(0).toInt()
                                                                                       : -1;
    }
};

QTEST_GUILESS_MAIN(DatabaseTest)
#include "tst_database.moc"
