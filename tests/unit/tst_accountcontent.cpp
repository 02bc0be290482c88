/*
 * Fills temporary repository tables with restore points of two accounts and checks what
 * Sync::getAccountContent() lists from them. initTestCase() stores three points for Account and
 * one for Other, and the tests only read them, so a change to these points shifts the expected
 * values of several rows. entry() builds the stored input, while file() and folder() build the
 * JSON expected back.
 */
#include "TestHome.h"

#include "platform/communication/Sync.h"
#include "platform/core/JsonFile.h"
#include "platform/service/AccountStore.h"
#include "platform/service/RepositoryStore.h"
#include "platform/service/Service.h"

#include <QJsonArray>
#include <QtTest>

using Platform::RepositoryStore;
using ZUN::Common::Communication::Commands::Sync;

namespace {

const QUuid Account(QStringLiteral("{0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0}"));
const QUuid Other(QStringLiteral("{9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d}"));
const QUuid Bunch(QStringLiteral("{1b2c3d4e-5f60-4718-9a0b-1c2d3e4f5a6b}"));
const QUuid Generation(QStringLiteral("{2c3d4e5f-6071-4829-8b1c-2d3e4f5a6b7c}"));

// The last second of a month in UTC: a shift to a zone east of it would turn the expected
// "20190131235959" into a February date.
const QDateTime Jan31(QDate(2019, 1, 31), QTime(23, 59, 59), Qt::UTC);
const QDateTime Feb1(QDate(2019, 2, 1), QTime(8, 0, 0), Qt::UTC);

// A negative size marks a folder, which is stored with size 0: entry("/data") is a folder,
// entry("/data/a.txt", 3) a file of 3 bytes.
RepositoryStore::Entry entry(const QString& path, qint64 size = -1, const QDateTime& modified = Jan31) {
    RepositoryStore::Entry made;
    made.path = path;
    made.folder = size < 0;
    made.size = made.folder ? 0 : size;
    made.modified = modified;
    return made;
}

// The points share one bunch and one generation, also across the two accounts, so they differ only
// in account, start time, encryption and content.
bool addPoint(const QUuid& account, const QDateTime& start, bool encrypted,
              const QList<RepositoryStore::Entry>& content) {
    const QJsonObject bunch{{QStringLiteral("ID"), Bunch.toString()},
                            {QStringLiteral("DisplayName"), "Docs"}};
    const QJsonObject generation{{QStringLiteral("ID"), Generation.toString()}};
    const QJsonObject point{{QStringLiteral("StartDate"), start.toString(Qt::ISODateWithMs)},
                            {QStringLiteral("GenerationId"), Generation.toString()},
                            {QStringLiteral("IsEncrypted"), encrypted}};
    return Platform::Service::instance().parts().repository().addRestorePoint(account, bunch, generation,
                                                                              point, content);
}

// Writes the account's file directly where AccountStore places it, with no save request.
bool addAccount(const QUuid& id) {
    return Platform::JsonFile::writeAtomic(Platform::AccountStore::fileFor(id.toString()),
                                           QJsonObject{{QStringLiteral("ID"), id.toString()},
                                                       {QStringLiteral("DisplayName"), id.toString()},
                                                       {QStringLiteral("Type"), 1},
                                                       {QStringLiteral("DetailParams"), QJsonObject()}});
}

// Type 2 marks a folder, which is listed without size, date or flags.
QJsonObject folder(const QString& name) {
    return {{"Type", 2}, {"Name", name}};
}

// In the expected rows, type is 0 for a file in a folder's listing and 1 for a stored version of a
// file.
QJsonObject file(int type, const QString& name, qint64 size, const QString& date, int encrypted) {
    return {{"Type", type},       {"Name", name},
            {"size", size},       {"date_modified_utc", date},
            {"is_compressed", 0}, {"is_encrypted", encrypted}};
}

} // namespace

// The service's listing of what an account's backups hold, over the repository tables: each name
// under a folder once, as the newest restore point has it, and each stored version of a file once.
class AccountContentTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useTemporaryHome();
        QVERIFY(addAccount(Account));
        QVERIFY(addAccount(Other));
        const QDateTime first(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC);
        // Only this point holds old.txt, data2 and data.txt. The last two begin with the letters
        // of "/data" without lying in it, so a listing that matched by bare prefix would show them
        // or their content.
        QVERIFY(addPoint(Account, first, false,
                         {entry("/data"), entry("/data/a.txt", 3), entry("/data/sub"),
                          entry("/data/sub/deep.txt", 5), entry("/data/empty"), entry("/data/old.txt", 1),
                          entry("/data2"), entry("/data2/beside.txt", 7), entry("/data.txt", 9)}));
        // Here a.txt has a new size and date, new.txt appears, and the point is encrypted, so
        // names last seen in it are expected with is_encrypted 1.
        QVERIFY(addPoint(Account, first.addDays(1), true,
                         {entry("/data"), entry("/data/a.txt", 4, Feb1), entry("/data/sub"),
                          entry("/data/sub/deep.txt", 5), entry("/data/empty"), entry("/data/new.txt", 2)}));
        // a.txt returns to its first size and date. This point holds nothing else in the folder,
        // so the other names have to come from the older points.
        QVERIFY(addPoint(Account, first.addDays(2), false, {entry("/data"), entry("/data/a.txt", 3)}));
        QVERIFY(addPoint(Other, first, false, {entry("/data"), entry("/data/other.txt", 8)}));
    }

    void listing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("versions");
        QTest::addColumn<QJsonArray>("expected");
        // a.txt is taken from the third point, new.txt from the encrypted second and old.txt from
        // the first. The comparison of arrays includes their order, here by name with files and
        // folders mixed.
        const QJsonArray data{file(0, "a.txt", 3, "20190131235959", 0), folder("empty"),
                              file(0, "new.txt", 2, "20190131235959", 1),
                              file(0, "old.txt", 1, "20190131235959", 0), folder("sub")};
        QTest::newRow("the top level")
            << "" << false
            << QJsonArray{folder("data"), file(0, "data.txt", 9, "20190131235959", 0), folder("data2")};
        QTest::newRow("a folder: every name once, as the newest point has it") << "/data" << false << data;
        QTest::newRow("a final slash lists the same") << "/data/" << false << data;
        // deep.txt was last held by the encrypted second point, hence the flag 1.
        QTest::newRow("a deeper folder")
            << "/data/sub" << false << QJsonArray{file(0, "deep.txt", 5, "20190131235959", 1)};
        QTest::newRow("an empty folder") << "/data/empty" << false << QJsonArray();
        QTest::newRow("a folder no point holds") << "/data/missing" << false << QJsonArray();
        QTest::newRow("a file is no folder") << "/data/a.txt" << false << QJsonArray();
        // A version is compared with the one before it, not with all earlier ones: 3 bytes, 4
        // bytes and 3 bytes again make three versions, though the first and third are equal.
        QTest::newRow("versions: each change, oldest first, also one back to what it was")
            << "/data/a.txt" << true
            << QJsonArray{file(1, "a.txt", 3, "20190131235959", 0), file(1, "a.txt", 4, "20190201080000", 1),
                          file(1, "a.txt", 3, "20190131235959", 0)};
        // Two points hold deep.txt with the same size and date, which makes one version. Its flag
        // is 0, from the first point, although the folder's listing shows 1; a change of
        // encryption alone makes no new version.
        QTest::newRow("versions of an unchanged file")
            << "/data/sub/deep.txt" << true << QJsonArray{file(1, "deep.txt", 5, "20190131235959", 0)};
        QTest::newRow("versions of a folder") << "/data/sub" << true << QJsonArray();
        QTest::newRow("versions of a file no point holds") << "/data/none.txt" << true << QJsonArray();
    }
    void listing() {
        QFETCH(QString, path);
        QFETCH(bool, versions);
        QFETCH(QJsonArray, expected);
        const QPair<bool, QJsonArray> listing = Sync::getAccountContent(Account, path, versions);
        // A path that is missing or is no folder still succeeds, with an empty array; false is
        // expected only for an unknown account.
        QVERIFY(listing.first);
        QCOMPARE(listing.second, expected);
    }

    // Both accounts have a folder "/data" under the same bunch and generation ids, so only the
    // account id can keep other.txt apart from the files of Account.
    void accountsAreApart() {
        const QPair<bool, QJsonArray> listing = Sync::getAccountContent(Other, "/data", false);
        QVERIFY(listing.first);
        QCOMPARE(listing.second, QJsonArray{file(0, "other.txt", 8, "20190131235959", 0)});
    }

    void unknownAccountIsRefused() {
        // Neither a fresh random id nor the null id has an account file, and both kinds of listing
        // are tried.
        QCOMPARE(Sync::getAccountContent(QUuid::createUuid(), "/data", false).first, false);
        QCOMPARE(Sync::getAccountContent(QUuid(), "/data", true).first, false);
    }
};

QTEST_GUILESS_MAIN(AccountContentTest)
#include "tst_accountcontent.moc"
