#include "platform/sql/SqliteDriver.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using ZUN::SQL::SqliteDriver;

// The programs' SQLite connections come from the driver loaded from its file, not from Qt's search
// of its plugin folders by the driver's name.
class TestSqliteDriver : public QObject {
    Q_OBJECT
private slots:
    void connectionsComeFromTheDriverFile() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        {
            QSqlDatabase database = SqliteDriver::addDatabase(QStringLiteral("first"));
            // A connection Qt made by the driver's name would carry the name.
            QVERIFY(database.driverName().isEmpty());
            QVERIFY(database.driver() != nullptr);
            database.setDatabaseName(folder.filePath(QStringLiteral("test.db")));
            QVERIFY(database.open());
            QSqlQuery query(database);
            QVERIFY(query.exec(QStringLiteral("create table t (v integer)")));
            QVERIFY(query.exec(QStringLiteral("insert into t values (42)")));
            QVERIFY(query.exec(QStringLiteral("select v from t")) && query.next());
            QCOMPARE(query.value(0).toInt(), 42);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("first"));
    }

    // Each connection has its own driver, so connections may be opened and closed in any order.
    void everyConnectionHasItsOwnDriver() {
        {
            QSqlDatabase first = SqliteDriver::addDatabase(QStringLiteral("one"));
            QSqlDatabase second = SqliteDriver::addDatabase(QStringLiteral("two"));
            QVERIFY(first.driver() != nullptr && second.driver() != nullptr);
            QVERIFY(first.driver() != second.driver());
            first.setDatabaseName(QStringLiteral(":memory:"));
            second.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY(first.open() && second.open());
            first.close();
            QSqlQuery query(second);
            QVERIFY(query.exec(QStringLiteral("select 1")) && query.next());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("one"));
        QSqlDatabase::removeDatabase(QStringLiteral("two"));
    }
};

QTEST_GUILESS_MAIN(TestSqliteDriver)
#include "tst_sqlitedriver.moc"
