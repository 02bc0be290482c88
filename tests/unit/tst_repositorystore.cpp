/*
 * Writes restore points into the service's repository store and reads them back as JSON records,
 * content pages, path lookups and SQLite query plans. The tests share one account in one database,
 * so those that add to it empty it again before they end. The order matters at the start:
 * initTestCase() lays down an old state file, and the test of its migration has to be the first to
 * use the repository. Two tests go past the store to the database file itself, one to examine how
 * the page statements run, the other to damage the file and put it back.
 */
#include "TestHome.h"

#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/service/RepositoryStore.h"
#include "platform/service/Service.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

using Platform::RepositoryStore;
using ZUN::Info::Repository::ContentObject;

namespace {

const QUuid Account(QStringLiteral("{6a1f0c3e-2b4d-4e5f-8a9b-0c1d2e3f4a5b}"));
const QUuid Bunch(QStringLiteral("{1b2c3d4e-5f60-4718-9a0b-1c2d3e4f5a6b}"));
const QUuid Generation(QStringLiteral("{2c3d4e5f-6071-4829-8b1c-2d3e4f5a6b7c}"));
// With milliseconds, because a restore point is found by its exact start: one millisecond more is
// already an unknown point.
const QDateTime Start(QDate(2026, 3, 4), QTime(5, 6, 7, 890), Qt::UTC);

// The same ID in each call makes repeated adds meet in one bunch; a test that needs another name
// changes the returned object.
QJsonObject bunchRecord() {
    return {{QStringLiteral("ID"), Bunch.toString()},
            {QStringLiteral("DisplayName"), QStringLiteral("Docs")}};
}

QJsonObject generationRecord(const QUuid& id = Generation) {
    return {{QStringLiteral("ID"), id.toString()}, {QStringLiteral("IsEncrypted"), false}};
}

// GenerationId stays at Generation even where a test files the point under another one. Which
// generation takes the point is decided by the generation record handed over beside it.
QJsonObject pointRecord(const QDateTime& start = Start) {
    return {{QStringLiteral("StartDate"), start.toString(Qt::ISODateWithMs)},
            {QStringLiteral("GenerationId"), Generation.toString()},
            {QStringLiteral("FileCount"), 3}};
}

// A trailing slash marks a folder and is cut off before storing: "/r/a/" becomes the folder /r/a,
// "/r/a/x" stays a file. The text "/" alone would give an empty path.
QList<RepositoryStore::Entry> entries(const QStringList& paths) {
    QList<RepositoryStore::Entry> list;
    for (const QString& path : paths) {
        RepositoryStore::Entry entry;
        entry.folder = path.endsWith(QLatin1Char('/'));
        entry.path = entry.folder ? path.chopped(1) : path;
        entry.size = 1;
        list.append(entry);
    }
    return list;
}

// The reverse of entries(): folders get their slash back, so comparing the texts checks the type
// of an object along with its path and position.
QStringList pathsOf(const QList<ContentObject>& objects) {
    QStringList paths;
    for (const ContentObject& object : objects)
        paths.append(object.typeName() == QLatin1String("Folder") ? object.path() + QLatin1Char('/')
                                                                  : object.path());
    return paths;
}

// Expects the connection "plan-check" to be open; pagesAreReadByIndexWhateverTheOffset() opens it
// and removes it again.
QStringList queryPlan(const QString& statement, const QVariantList& values) {
    QSqlDatabase database = QSqlDatabase::database(QStringLiteral("plan-check"));
    QSqlQuery query(database);
    // With this prefix SQLite describes how it would run the statement and returns no rows of the
    // statement itself. The values are bound by position, so they have to come in the order of the
    // placeholders.
    query.prepare(QStringLiteral("explain query plan ") + statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    QStringList steps;
    // The text becomes the one step of the plan. It does not begin with SEARCH, so the caller's
    // check fails and prints the statement.
    if (!query.exec())
        return {QStringLiteral("failed: ") + statement};
    // Column 3 holds the wording of a step, such as "SEARCH ... USING INDEX ...".
    while (query.next())
        steps.append(query.value(3).toString());
    return steps;
}

// A reading of the repository; the reason it gave for failing, empty when it did not fail.
using Reading = std::function<QString()>;

} // namespace

// Lets a test table have a column of this type and QFETCH take it out again. The macro has to
// stand at global scope, hence outside the namespace above.
Q_DECLARE_METATYPE(Reading)

// The repository tables: what plan runs and fixtures store reads back the same, content pages
// come by index in depth-first order, and content an older state file held moves in.
class RepositoryStoreTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useTemporaryHome();
        // An older state file: repository content inside service/state.json.
        const QJsonObject legacy{
            {QStringLiteral("bunches"),
             QJsonArray{
                 QJsonObject{{QStringLiteral("ID"), Bunch.toString()},
                             {QStringLiteral("DisplayName"), QStringLiteral("Old")},
                             {QStringLiteral("generations"),
                              QJsonArray{QJsonObject{
                                  {QStringLiteral("ID"), Generation.toString()},
                                  {QStringLiteral("restorePoints"),
                                   QJsonArray{QJsonObject{
                                       {QStringLiteral("StartDate"), Start.toString(Qt::ISODateWithMs)},
                                       {QStringLiteral("FileCount"), 1},
                                       {QStringLiteral("Files"),
                                        QJsonArray{QJsonObject{{QStringLiteral("Path"), "/old/file"},
                                                               {QStringLiteral("Size"), 4}}}}}}}}}}}}}};
        // The plans entry stands beside the repositories so that the test can show that the move
        // takes its own part and leaves the rest of the file.
        QVERIFY(Platform::JsonFile::writeAtomic(
            ZUN::Defines::AppPath::to().service() + QStringLiteral("/state.json"),
            QJsonObject{
                {QStringLiteral("plans"), QJsonObject{{QStringLiteral("p"), 1}}},
                {QStringLiteral("repositories"), QJsonObject{{RepositoryStore::key(Account), legacy}}}}));
    }

    // Runs first: the first use of the repository in this process moves the old content.
    void contentOfAnOlderStateFileMovesIntoTheTables() {
        // This reading is what sets off the move; no separate call asks for it.
        const QJsonObject repository = Platform::Service::instance().parts().repository().get(Account);
        const QJsonArray bunches = repository.value(QStringLiteral("bunches")).toArray();
        QCOMPARE(bunches.size(), 1);
        QCOMPARE(bunches.first().toObject().value(QStringLiteral("DisplayName")).toString(),
                 QStringLiteral("Old"));
        QList<ContentObject> page;
        // The old file kept its objects in the point's Files array. Now they have to come out of
        // the page reading, found by the same four keys as a point added by a run.
        QVERIFY(Platform::Service::instance().parts().repository().content(Account, Bunch, Generation, Start,
                                                                           QString(), 0, 10, &page));
        QCOMPARE(pathsOf(page), QStringList{QStringLiteral("/old/file")});
        QJsonObject state;
        QVERIFY(Platform::Service::instance().state().read(&state));
        // The old copy has to go once its content is in the tables, or the state file would still
        // hold a second version of the repository.
        QVERIFY(!state.contains(QStringLiteral("repositories")));
        QCOMPARE(state.value(QStringLiteral("plans")).toObject().value(QStringLiteral("p")).toInt(), 1);
        // Leaves the account empty for the tests that follow. An empty object put in comes back as
        // an empty object, not as a record with empty lists.
        QVERIFY(Platform::Service::instance().parts().repository().put(Account, QJsonObject()));
        QVERIFY(Platform::Service::instance().parts().repository().get(Account).isEmpty());
    }

    void databaseFileIsPrivate() {
        // Makes sure the database has been opened and its file exists, also when this test is run
        // alone.
        Platform::Service::instance().parts().repository().get(Account);
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        const QFileDevice::Permissions mode = QFileInfo(RepositoryStore::databasePath()).permissions();
        // Masks out the owner's rights; what is left for group and others must be nothing.
        QCOMPARE(mode & others, QFileDevice::Permissions());
        // A file that does not exist reports no permissions and would pass the comparison above,
        // so this shows that a real mode was read.
        QVERIFY(mode & QFileDevice::ReadOwner);
    }

    void pagesFollowTheTreeInDepthFirstOrder_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected");
        // Everything under /r/a comes before "/r/a b" and "/r/a-b", although a space and a hyphen
        // sort before a slash as characters. Comparing the plain paths would put those two between
        // the folder and its content.
        const QStringList all{"/r/",    "/r/a/",  "/r/a/x", "/r/a/y/", "/r/a/y/z",
                              "/r/a b", "/r/a-b", "/r/ab",  "/s"};
        QTest::newRow("everything") << QString() << 0 << 100 << all;
        QTest::newRow("the root folder stands for everything") << QStringLiteral("/") << 0 << 100 << all;
        // Positions 2, 3 and 4: /r/a/x, /r/a/y/ and /r/a/y/z.
        QTest::newRow("a page") << QString() << 2 << 3 << QStringList(all.mid(2, 3));
        // Nine objects from position 7 leave two, /r/ab and /s, of the five asked for.
        QTest::newRow("the last page is short") << QString() << 7 << 5 << QStringList(all.mid(7));
        QTest::newRow("past the end") << QString() << 9 << 5 << QStringList();
        // Two objects from the top: the four positions before the beginning do not use up the
        // limit.
        QTest::newRow("a negative offset starts at the beginning")
            << QString() << -4 << 2 << QStringList(all.mid(0, 2));
        QTest::newRow("no limit, no objects") << QString() << 0 << 0 << QStringList();
        // The folder itself is not part of its page. "/r/a b", "/r/a-b" and "/r/ab" begin with the
        // same text but are not below it.
        QTest::newRow("under a folder, not its neighbours of the same prefix")
            << QStringLiteral("/r/a") << 0 << 100 << QStringList{"/r/a/x", "/r/a/y/", "/r/a/y/z"};
        // The offset counts inside the folder and not in the whole restore point: 1 skips /r/a/x.
        QTest::newRow("one trailing slash is the same folder")
            << QStringLiteral("/r/a/") << 1 << 100 << QStringList{"/r/a/y/", "/r/a/y/z"};
        QTest::newRow("a folder that is not stored itself")
            << QStringLiteral("/r/a/y") << 0 << 100 << QStringList{"/r/a/y/z"};
        QTest::newRow("a file has nothing under it") << QStringLiteral("/s") << 0 << 100 << QStringList();
        QTest::newRow("a path the point does not hold") << QStringLiteral("/q") << 0 << 100 << QStringList();
    }
    // Each row stores ten entries, /s among them twice, and expects its page to be cut out of the
    // nine that remain.
    void pagesFollowTheTreeInDepthFirstOrder() {
        QFETCH(QString, path);
        QFETCH(int, offset);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        // Stored out of order, with a duplicate: the store keeps each path once, in tree order.
        QVERIFY(Platform::Service::instance().parts().repository().addRestorePoint(
            Account, bunchRecord(), generationRecord(), pointRecord(),
            entries(
                {"/s", "/r/ab", "/r/a-b", "/r/a b", "/r/a/y/z", "/r/a/y/", "/r/a/x", "/r/a/", "/r/", "/s"})));
        QList<ContentObject> page;
        // A page without objects is still a success: the rows past the end, without a limit or
        // with an unknown path return true and an empty list. False is kept for a restore point
        // that is not found or cannot be read.
        QVERIFY(Platform::Service::instance().parts().repository().content(Account, Bunch, Generation, Start,
                                                                           path, offset, limit, &page));
        QCOMPARE(pathsOf(page), expected);
        QVERIFY(Platform::Service::instance().parts().repository().put(Account, QJsonObject()));
    }

    // Changes one key at a time, start, account and generation, while the others stay valid, so
    // each of them is shown to count.
    void unknownRestorePointIsRefused() {
        QVERIFY(Platform::Service::instance().parts().repository().addRestorePoint(
            Account, bunchRecord(), generationRecord(), pointRecord(), entries({"/a"})));
        QList<ContentObject> page;
        QString error;
        // One millisecond beside the stored start: the nearest point must not be taken in its
        // place.
        QVERIFY(!Platform::Service::instance().parts().repository().content(
            Account, Bunch, Generation, Start.addMSecs(1), QString(), 0, 10, &page, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!Platform::Service::instance().parts().repository().content(
            QUuid::createUuid(), Bunch, Generation, Start, QString(), 0, 10, &page));
        QVERIFY(!Platform::Service::instance().parts().repository().content(
            Account, Bunch, QUuid::createUuid(), Start, QString(), 0, 10, &page));
        // Three refused readings have put nothing into the list.
        QVERIFY(page.isEmpty());
        QVERIFY(Platform::Service::instance().parts().repository().put(Account, QJsonObject()));
    }

    void existingPathsAnswerInTheOrderAsked() {
        QVERIFY(Platform::Service::instance().parts().repository().addRestorePoint(
            Account, bunchRecord(), generationRecord(), pointRecord(), entries({"/d/", "/d/one", "/d/two"})));
        // The answer follows the question and not the tree: /d/two comes before its folder.
        // Missing paths are dropped without an error, and the folder asked for as "/d/" is
        // answered in that spelling.
        QCOMPARE(Platform::Service::instance().parts().repository().existingPaths(
                     Account, Bunch, Generation, Start, {"/d/two", "/d/three", "/d/", "/d/one", "/e"}),
                 (QStringList{"/d/two", "/d/", "/d/one"}));
        // An unknown account gives an empty list, as if none of the paths existed.
        QVERIFY(Platform::Service::instance()
                    .parts()
                    .repository()
                    .existingPaths(QUuid::createUuid(), Bunch, Generation, Start, {"/d"})
                    .isEmpty());
        QVERIFY(Platform::Service::instance().parts().repository().put(Account, QJsonObject()));
    }

    void restorePointsGoIntoTheirGenerationAndBunch() {
        const QUuid second = QUuid::createUuid();
        QVERIFY(Platform::Service::instance().parts().repository().addRestorePoint(
            Account, bunchRecord(), generationRecord(), pointRecord(), entries({"/a"})));
        // The same bunch and generation with another start: this adds a second point to the
        // generation instead of a second generation.
        QVERIFY(Platform::Service::instance().parts().repository().addRestorePoint(
            Account, bunchRecord(), generationRecord(), pointRecord(Start.addSecs(60)), entries({"/b"})));
        // Same ID, other name: the bunch is found by its ID and takes over the newer name.
        QJsonObject renamed = bunchRecord();
        renamed.insert(QStringLiteral("DisplayName"), QStringLiteral("Renamed"));
        QVERIFY(Platform::Service::instance().parts().repository().addRestorePoint(
            Account, renamed, generationRecord(second), pointRecord(Start.addSecs(120)), entries({"/c"})));
        const QJsonArray bunches = Platform::Service::instance()
                                       .parts()
                                       .repository()
                                       .get(Account)
                                       .value(QStringLiteral("bunches"))
                                       .toArray();
        // Three adds with one bunch ID, the last of them under the new name, have made one bunch.
        QCOMPARE(bunches.size(), 1);
        QCOMPARE(bunches.first().toObject().value(QStringLiteral("DisplayName")).toString(),
                 QStringLiteral("Renamed"));
        const QJsonArray generations =
            bunches.first().toObject().value(QStringLiteral("generations")).toArray();
        QCOMPARE(generations.size(), 2);
        // Generations are listed in the order they were added, so the new one is at index 1 and
        // the one with two points at index 0.
        QCOMPARE(QUuid(generations.at(1).toObject().value(QStringLiteral("ID")).toString()), second);
        QCOMPARE(generations.at(0).toObject().value(QStringLiteral("restorePoints")).toArray().size(), 2);

        // Taking a point back removes what holds nothing else.
        QVERIFY(Platform::Service::instance().parts().repository().removeRestorePoint(Account, Bunch, second,
                                                                                      Start.addSecs(120)));
        // The second generation had one point, so it went with it; the first is untouched.
        QCOMPARE(Platform::Service::instance()
                     .parts()
                     .repository()
                     .get(Account)
                     .value(QStringLiteral("bunches"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QStringLiteral("generations"))
                     .toArray()
                     .size(),
                 1);
        // One of two points goes, so the generation and the bunch stay until the next removal.
        QVERIFY(Platform::Service::instance().parts().repository().removeRestorePoint(
            Account, Bunch, Generation, Start.addSecs(60)));
        QVERIFY(Platform::Service::instance().parts().repository().removeRestorePoint(Account, Bunch,
                                                                                      Generation, Start));
        // The last point took the generation and the bunch with it. The account is empty again, so
        // this test needs no put() to clean up.
        QVERIFY(Platform::Service::instance().parts().repository().get(Account).isEmpty());
    }

    // A run adds its restore point to the newest generation of its plan's bunch: that one, of
    // that account.
    void newestGenerationIsTheLastOneAdded() {
        // An account without bunches answers with an empty object; this relies on the test before
        // it having cleaned up.
        QVERIFY(
            Platform::Service::instance().parts().repository().newestGeneration(Account, Bunch).isEmpty());
        const QUuid second = QUuid::createUuid();
        QVERIFY(Platform::Service::instance().parts().repository().addRestorePoint(
            Account, bunchRecord(), generationRecord(), pointRecord(), entries({"/a"})));
        QCOMPARE(QUuid(Platform::Service::instance()
                           .parts()
                           .repository()
                           .newestGeneration(Account, Bunch)
                           .value(QStringLiteral("ID"))
                           .toString()),
                 Generation);
        // The flag differs from the first generation's, so the answer below shows that the whole
        // record is the newer one's and not just its ID.
        QJsonObject encrypted = generationRecord(second);
        encrypted.insert(QStringLiteral("IsEncrypted"), true);
        QVERIFY(Platform::Service::instance().parts().repository().addRestorePoint(
            Account, bunchRecord(), encrypted, pointRecord(Start.addSecs(60)), entries({"/b"})));
        // An older generation that takes another point stays the older one.
        QVERIFY(Platform::Service::instance().parts().repository().addRestorePoint(
            Account, bunchRecord(), generationRecord(), pointRecord(Start.addSecs(120)), entries({"/c"})));
        // By now the first generation holds the latest point, at +120 s against +60 s. Newest
        // therefore means added last, not having the latest restore point.
        const QJsonObject newest =
            Platform::Service::instance().parts().repository().newestGeneration(Account, Bunch);
        QCOMPARE(QUuid(newest.value(QStringLiteral("ID")).toString()), second);
        QCOMPARE(newest.value(QStringLiteral("IsEncrypted")), QJsonValue(true));
        // The answer is the generation's own record; its points have to be read through get().
        QVERIFY(!newest.contains(QStringLiteral("restorePoints")));
        // An existing bunch under an unknown account, then an unknown bunch under the existing
        // account: both ids have to match.
        QVERIFY(Platform::Service::instance()
                    .parts()
                    .repository()
                    .newestGeneration(QUuid::createUuid(), Bunch)
                    .isEmpty());
        QVERIFY(Platform::Service::instance()
                    .parts()
                    .repository()
                    .newestGeneration(Account, QUuid::createUuid())
                    .isEmpty());
        QVERIFY(Platform::Service::instance().parts().repository().put(Account, QJsonObject()));
    }

    // A page is found through the table's indexes: the first and the last page of a large
    // restore point take the same steps, and none of them reads the table through.
    void pagesAreReadByIndexWhateverTheOffset() {
        // The folder takes index 0, so file number i is at index i + 1 and there are 20001 entries
        // in all. Five digits keep the order of the texts equal to that of the numbers.
        QStringList paths{QStringLiteral("/big/")};
        for (int i = 0; i < 20000; ++i)
            paths.append(QStringLiteral("/big/file%1").arg(i, 5, 10, QLatin1Char('0')));
        QVERIFY(Platform::Service::instance().parts().repository().addRestorePoint(
            Account, bunchRecord(), generationRecord(), pointRecord(), entries(paths)));
        QList<ContentObject> first;
        QList<ContentObject> last;
        QVERIFY(Platform::Service::instance().parts().repository().content(
            Account, Bunch, Generation, Start, QStringLiteral("/big"), 0, 500, &first));
        // 19500 + 500 is 20000, the number of files, so this page ends exactly at the last one.
        QVERIFY(Platform::Service::instance().parts().repository().content(
            Account, Bunch, Generation, Start, QStringLiteral("/big"), 19500, 500, &last));
        // Position 0 under /big is the first file and not the folder, hence the shift by one:
        // offset 0 is index 1 and offset 19500 is index 19501.
        QCOMPARE(pathsOf(first), paths.mid(1, 500));
        QCOMPARE(pathsOf(last), paths.mid(19501));

        {
            // A second connection to the same file, used for plans alone. The handle lives in this
            // block because removeDatabase() expects no copy of the connection to be left when it
            // is called.
            QSqlDatabase database =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plan-check"));
            database.setDatabaseName(RepositoryStore::databasePath());
            QVERIFY(database.open());
            // The two calls differ in the second value alone, the position the page begins at:
            // offset 0 gives 1 and offset 19500 gives 19501. Equal plans mean that a late page is
            // not reached by walking over the earlier ones.
            const QStringList firstPage = queryPlan(RepositoryStore::pageStatement(), {1, 1, 20001, 500});
            const QStringList lastPage = queryPlan(RepositoryStore::pageStatement(), {1, 19501, 20001, 500});
            QCOMPARE(firstPage, lastPage);
            // The range values write /big with zero bytes in place of slashes. Texts under the
            // folder begin with "\0big\0" and so sort below "\0big\1", which closes the range. The
            // length 5 has to be given, as a C string would end at its first zero byte.
            const QStringList plans[] = {
                firstPage,
                queryPlan(RepositoryStore::rangeStartStatement(), {1, QByteArray("\0big\0", 5)}),
                queryPlan(RepositoryStore::rangeEndStatement(), {1, QByteArray("\0big\1", 5)}),
            };
            for (const QStringList& plan : plans) {
                // An empty plan would pass the loop below without a single check.
                QVERIFY2(!plan.isEmpty(), "no query plan");
                for (const QString& step : plan) {
                    // SQLite writes SEARCH for a lookup through an index or key and SCAN for
                    // reading a table or index through.
                    QVERIFY2(step.startsWith(QLatin1String("SEARCH")), qPrintable(step));
                    // This wording would mean that the rows are collected and sorted first, which
                    // costs more the larger the restore point is, even for a short page.
                    QVERIFY2(!step.contains(QLatin1String("TEMP B-TREE")), qPrintable(step));
                }
            }
            database.close();
        }
        // After the block, when the handle in it is gone; Qt warns about a connection that is
        // still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("plan-check"));
        QVERIFY(Platform::Service::instance().parts().repository().put(Account, QJsonObject()));
    }

    void damagedDatabaseFailsEveryReading_data() {
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<Reading>("reading");
        // Each reading hides its own parameters and result and hands back the error text alone, so
        // one test body serves them all. A new way of reading the store is covered by adding it
        // here.
        const QList<QPair<const char*, Reading>> readings{
            {"repository",
             [] {
                 QString error;
                 Platform::Service::instance().parts().repository().get(Account, &error);
                 return error;
             }},
            {"newest generation",
             [] {
                 QString error;
                 Platform::Service::instance().parts().repository().newestGeneration(Account, Bunch, &error);
                 return error;
             }},
            {"existing paths",
             [] {
                 QString error;
                 Platform::Service::instance().parts().repository().existingPaths(
                     Account, Bunch, Generation, Start, {QStringLiteral("/d/f")}, &error);
                 return error;
             }},
            {"content page",
             [] {
                 QList<ContentObject> page;
                 QString error;
                 Platform::Service::instance().parts().repository().content(Account, Bunch, Generation, Start,
                                                                            QString(), 0, 10, &page, &error);
                 return error;
             }},
            {"children",
             [] {
                 QList<RepositoryStore::Stored> found;
                 QString error;
                 Platform::Service::instance().parts().repository().children(Account, QStringLiteral("/d"),
                                                                             &found, &error);
                 return error;
             }},
            {"occurrences",
             [] {
                 QList<RepositoryStore::Stored> found;
                 QString error;
                 Platform::Service::instance().parts().repository().occurrences(
                     Account, QStringLiteral("/d/f"), &found, &error);
                 return error;
             }},
        };
        // Six readings with two kinds of damage make twelve rows, tagged for example "truncated,
        // children". The damage is named in the tag because the expected reason depends on it.
        for (const bool truncated : {false, true}) {
            for (const auto& reading : readings)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                    truncated ? QStringLiteral("truncated") : QStringLiteral("not a database"),
                    QString::fromLatin1(reading.first))))
                    << truncated << reading.second;
        }
    }

    // A database cut short, or one that is no database, is never read as an empty repository:
    // every reading fails with the name of the file.
    void damagedDatabaseFailsEveryReading() {
        QFETCH(bool, truncated);
        QFETCH(Reading, reading);
        // Starts from an empty account, so that the database holds the two entries below whatever
        // ran before.
        QVERIFY(Platform::Service::instance().parts().repository().put(Account, QJsonObject()));
        QVERIFY(Platform::Service::instance().parts().repository().addRestorePoint(
            Account, bunchRecord(), generationRecord(), pointRecord(),
            entries({QStringLiteral("/d/"), QStringLiteral("/d/f")})));
        // The same reading works on the sound file, so the error further down comes from the
        // damage and not from the reading itself.
        QCOMPARE(reading(), QString());

        const QString path = RepositoryStore::databasePath();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Kept in memory as the one copy from which the file is put back.
        const QByteArray sound = file.readAll();
        file.close();
        // Otherwise left(4096) would return the whole file and nothing would be cut off.
        QVERIFY(sound.size() > 4096);
        // The first kind keeps the beginning of the file with its valid SQLite header and loses
        // what follows; the second is 32 characters 64 times, 2048 bytes without such a header.
        // SQLite reports the two differently.
        const QByteArray damaged =
            truncated ? sound.left(4096) : QByteArray("Not a database, only some text.\n").repeated(64);
        // commit() puts a new file in the place of the old one instead of changing its bytes, so a
        // connection that stayed on the old file would not see the damage. It is reached only
        // after a complete write; otherwise the old file stays.
        const auto writeAs = [&path](const QByteArray& content) {
            QSaveFile out(path);
            return out.open(QIODevice::WriteOnly) && out.write(content) == content.size() && out.commit();
        };
        QVERIFY(writeAs(damaged));
        // The error is kept and the sound bytes go back before anything is compared: a failed
        // check returns from the function at once and would leave the damaged file to the rows
        // after it.
        const QString error = reading();
        QVERIFY(writeAs(sound));

        // SQLite's own wording for the two kinds of damage.
        const QString reason = truncated ? QStringLiteral("database disk image is malformed")
                                         : QStringLiteral("file is not a database");
        // Compares the beginning only, so further detail may follow the reason.
        QVERIFY2(error.startsWith(
                     QStringLiteral("The repository database %1 cannot be read: %2").arg(path, reason)),
                 qPrintable(error));
        // Also shows that the store can write again once the file is whole; a failed reading does
        // not put it out of use.
        QVERIFY(Platform::Service::instance().parts().repository().put(Account, QJsonObject()));
    }
};

// As the tests need no window, a QCoreApplication is enough.
QTEST_GUILESS_MAIN(RepositoryStoreTest)
#include "tst_repositorystore.moc"
