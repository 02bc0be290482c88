/*
 * Checks how ParseCommand turns a flat listing of typed JSON elements into the object for a folder
 * and the object for a file with its versions. Each test has a data function that builds listings
 * with element() and the arrays expected from them; the test wraps these arrays with a path and an
 * info text and compares the whole object. Both converters take the same listing format but pick
 * different element types: 2 and 0 for folders and files, 1 for versions.
 */
#include "cli-classic/ParseCommand.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// The defaults give size 0, an empty date and both flags 0, so a row spells out just what it
// tests. The flags are integers here and booleans in the converted objects.
QJsonObject element(int type, const QString& name, const QJsonValue& size = 0,
                    const QString& date = QString(), int compressed = 0, int encrypted = 0) {
    return {{"Type", type},
            {"Name", name},
            {"size", size},
            {"date_modified_utc", date},
            {"is_compressed", compressed},
            {"is_encrypted", encrypted}};
}

} // namespace

// The folder and file objects of zun list, made from the service's listings.
class ClassicListTest : public QObject {
    Q_OBJECT
private slots:
    // Fixing the zone to UTC keeps the result independent of the machine: "20190131235959" must
    // come out as "2019-01-31T23:59:59", with the clock time unshifted.
    void initTestCase() { qputenv("TZ", "UTC"); }

    void folderObject_data() {
        QTest::addColumn<QJsonArray>("listing");
        QTest::addColumn<QJsonArray>("folders");
        QTest::addColumn<QJsonArray>("files");
        QTest::addColumn<QString>("info");
        QTest::newRow("empty") << QJsonArray() << QJsonArray() << QJsonArray() << "Folders: 0, Files: 0";
        // The types alternate, so the row shows that both output arrays keep the listing order
        // after the split. The value 2 in is_compressed of a.txt gives false, while 1 gives true.
        QTest::newRow("folders and files in listing order")
            << QJsonArray{element(0, "b.txt", 12, "20190131235959", 1, 1), element(2, "sub"),
                          element(0, "a.txt", 3, "20190101000000", 2, 0), element(2, "more")}
            << QJsonArray{QJsonObject{{"Name", "sub"}}, QJsonObject{{"Name", "more"}}}
            << QJsonArray{QJsonObject{{"Name", "b.txt"},
                                      {"Size", 12},
                                      {"Date", "2019-01-31T23:59:59"},
                                      {"IsCompressed", true},
                                      {"IsEncrypted", true}},
                          QJsonObject{{"Name", "a.txt"},
                                      {"Size", 3},
                                      {"Date", "2019-01-01T00:00:00"},
                                      {"IsCompressed", false},
                                      {"IsEncrypted", false}}}
            << "Folders: 2, Files: 2";
        // Type 1, which the file view counts as a version, is left out of a folder view just like
        // the type 7.
        QTest::newRow("other types only count nothing")
            << QJsonArray{element(1, "a.txt", 3), element(7, "odd")} << QJsonArray() << QJsonArray()
            << "Folders: 0, Files: 0";
        // "2019-01-31" is not in the 14-digit form, so the date becomes empty and the file is
        // still listed. The size passes through as a JSON value: "12" stays a string and 1.5 a
        // fraction.
        QTest::newRow("a malformed or empty date is empty; the size is copied as it came")
            << QJsonArray{element(0, "x", "12", "2019-01-31"), element(0, "y", 1.5, QString())}
            << QJsonArray()
            << QJsonArray{QJsonObject{{"Name", "x"},
                                      {"Size", "12"},
                                      {"Date", ""},
                                      {"IsCompressed", false},
                                      {"IsEncrypted", false}},
                          QJsonObject{{"Name", "y"},
                                      {"Size", 1.5},
                                      {"Date", ""},
                                      {"IsCompressed", false},
                                      {"IsEncrypted", false}}}
            << "Folders: 0, Files: 2";
    }
    void folderObject() {
        QFETCH(QJsonArray, listing);
        QFETCH(QJsonArray, folders);
        QFETCH(QJsonArray, files);
        QFETCH(QString, info);
        const QJsonObject expected{{"Path", "/p"}, {"Folders", folders}, {"Files", files}, {"Info", info}};
        // The order in which object keys are written does not matter in this comparison, but the
        // order inside the arrays does.
        QCOMPARE(ParseCommand::convertRestoreContentDirToWin("/p", listing), expected);
    }

    void fileObject_data() {
        QTest::addColumn<QJsonArray>("listing");
        QTest::addColumn<QJsonArray>("versions");
        QTest::addColumn<QString>("info");
        QTest::newRow("no version") << QJsonArray() << QJsonArray() << "Not found";
        // A listing without a type 1 element gives "Not found" instead of a count of zero.
        QTest::newRow("only other types")
            << QJsonArray{element(0, "f", 1), element(2, "d")} << QJsonArray() << "Not found";
        // The type 0 element between the two versions is skipped, so the count is 2, not 3.
        QTest::newRow("two versions") << QJsonArray{element(1, "f", 3, "20190131235959"), element(0, "f", 1),
                                                    element(1, "f", 4, "20190201080000", 1, 1)}
                                      << QJsonArray{QJsonObject{{"Size", 3},
                                                                {"Date", "2019-01-31T23:59:59"},
                                                                {"IsCompressed", false},
                                                                {"IsEncrypted", false}},
                                                    QJsonObject{{"Size", 4},
                                                                {"Date", "2019-02-01T08:00:00"},
                                                                {"IsCompressed", true},
                                                                {"IsEncrypted", true}}}
                                      << "Versions: 2";
    }
    void fileObject() {
        QFETCH(QJsonArray, listing);
        QFETCH(QJsonArray, versions);
        QFETCH(QString, info);
        const QJsonObject expected{{"Path", "/p/f"}, {"Versions", versions}, {"Info", info}};
        QCOMPARE(ParseCommand::convertRestoreContentVersionsToWin("/p/f", listing), expected);
    }
};

QTEST_GUILESS_MAIN(ClassicListTest)
#include "tst_classiclist.moc"
