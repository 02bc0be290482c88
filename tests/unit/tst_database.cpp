#include "TestHome.h"

#include "platform/sql/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

const char* const WriteMode = "--write";

// Another program that writes to the database: it holds a write transaction (and its journal)
// open until a line comes on stdin.
int write(const char* path) {
    int status = 3;
    {
        QSqlDatabase database =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        database.setDatabaseName(QString::fromLocal8Bit(path));
        QSqlQuery query(database);
        if (database.open() && query.exec(QStringLiteral("begin immediate")) &&
            query.exec(QStringLiteral("update metadata set product_version = product_version || '.'"))) {
            std::printf("writing\n");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
            status = query.exec(QStringLiteral("commit")) ? 0 : 4;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    return status;
}

} // namespace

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

    // The journal of a transaction that another program is writing is no sign of a transaction
    // that did not end: a set-up file is known as before, without waiting for the writer's lock.
    void journalOfARunningWriterIsNoUnfinishedTransaction() {
        QVERIFY(ZUN::SQL::Database::init());
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(),
                     {QLatin1String(WriteMode), ZUN::SQL::Database::connectionString()});
        QVERIFY(writer.waitForReadyRead(30000));
        QCOMPARE(writer.readLine(), QByteArray("writing\n"));
        QVERIFY(QFile::exists(ZUN::SQL::Database::connectionString() + QStringLiteral("-journal")));
        QVERIFY(ZUN::SQL::Database::init());
        writer.write("done\n");
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitCode(), 0);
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
        return query.exec(QStringLiteral("select count(*) from ") + table) && query.next()
                   ? query.value(0).toInt()
                   : -1;
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], WriteMode) == 0)
        return write(argv[2]);
    DatabaseTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_database.moc"
