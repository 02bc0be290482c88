/*
 * Runs listings against a small folder tree on the file-system storage and compares the entries,
 * their order and the errors. initTestCase() builds the tree once and the tests only read it, so a
 * file added there changes the expected lists. Each test asks the OperationManager for a listing,
 * passes it to runOperation() and then reads the result through the Listing class. Failures are
 * expected to arrive as finished operations with an error, not as a missing operation.
 */
#include "CloudTestSupport.h"
#include "TestHome.h"

#include "definitions/CloudConfig.h"
#include "definitions/CloudTypes.h"
#include "platform/cloud/Listing.h"
#include "platform/cloud/OperationManager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using ConfigMap = QMap<QString, QVariant>;

namespace {

// The container key is present even when the container is empty; the path alone then names the
// folder to list.
ConfigMap fileSystemConfig(const QString& path, const QString& container = QString()) {
    return {{KOR::Cloud::Config::Type, KOR::Cloud::Name::FileSystem},
            {QStringLiteral("Path"), path},
            {KOR::Cloud::OperationConfig::ContainerName, container}};
}

// Creates the parent folders first, since QFile does not. Returns true only if the whole content
// was accepted, so empty content succeeds with 0 of 0 bytes.
bool writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Keeps the order of the entries, so comparing the result also checks the sorting. An entry
// without a name becomes an empty string and makes the comparison fail.
QStringList namesOf(const QJsonArray& entries) {
    QStringList names;
    for (const QJsonValue& entry : entries)
        names << entry.toObject().value(QStringLiteral("Name")).toString();
    return names;
}

} // namespace

// The listing operation of the cloud library, on the file-system storage.
class TestCloudListing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useTemporaryHome();
        // The tree has two folders and one file that start with ZUN_, and one file that does not,
        // so that a prefix has something to leave out. One file lies two levels deep to tell a
        // listing of one level from a listing of all levels.
        const QString box = m_dir.filePath(QStringLiteral("box"));
        QVERIFY(writeFile(box + "/ZUN_alpha/data", "12345"));
        QVERIFY(writeFile(box + "/ZUN_beta/deep/more", "1"));
        QVERIFY(writeFile(box + "/ZUN_file", "123"));
        QVERIFY(writeFile(box + "/other", ""));
    }

    // With the delimiter "/" one level is listed and folder names end in a slash. With an empty
    // delimiter the files of all levels are listed and folders get no entry. A limit of 0 means no
    // limit.
    void listsByPrefixAndDelimiter_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("top, by folders") << ""
                                         << "ZUN_"
                                         << "/" << 1000 << QStringList{"ZUN_alpha/", "ZUN_beta/", "ZUN_file"};
        QTest::newRow("everything at the top")
            << ""
            << ""
            << "/" << 0 << QStringList{"ZUN_alpha/", "ZUN_beta/", "ZUN_file", "other"};
        // Three names match the prefix; the limit of 2 keeps the first two in sorted order.
        QTest::newRow("limit") << ""
                               << "ZUN_"
                               << "/" << 2 << QStringList{"ZUN_alpha/", "ZUN_beta/"};
        // Names are relative to the container, not to the listed folder: "ZUN_beta/deep/" rather
        // than "deep/".
        QTest::newRow("inside a folder") << "ZUN_beta"
                                         << ""
                                         << "/" << 0 << QStringList{"ZUN_beta/deep/"};
        QTest::newRow("every file below")
            << ""
            << "ZUN_"
            << "" << 0 << QStringList{"ZUN_alpha/data", "ZUN_beta/deep/more", "ZUN_file"};
        QTest::newRow("every file below a folder") << "ZUN_beta"
                                                   << ""
                                                   << "" << 0 << QStringList{"ZUN_beta/deep/more"};
        QTest::newRow("nothing matches") << ""
                                         << "ZUN_x"
                                         << "/" << 0 << QStringList{};
    }
    void listsByPrefixAndDelimiter() {
        QFETCH(QString, folder);
        QFETCH(QString, prefix);
        QFETCH(QString, delimiter);
        QFETCH(int, limit);
        QFETCH(QStringList, names);
        // The limit is narrowed to 16 bits, so a table value above 65535 would wrap around.
        const auto operation = runOperation(KOR::Cloud::OperationManager::instance()->listing(
            fileSystemConfig(m_dir.path(), QStringLiteral("box")), folder, prefix, delimiter,
            quint16(limit)));
        QVERIFY(operation);
        QCOMPARE(operation->type(), KOR::Cloud::OperationType::Listing);
        // Compared before the state, so that a failed listing shows its message in the test
        // output.
        QCOMPARE(operation->errorMessage(), QString());
        QCOMPARE(operation->state(), int(KOR::Cloud::IOperation::Finished));
        auto* listing = dynamic_cast<KOR::Cloud::Operation::Listing*>(operation.data());
        QVERIFY(listing);
        QCOMPARE(namesOf(listing->data()), names);
    }

    // Here the path points at the box folder itself and no container is given, unlike in the table
    // test above.
    void entriesTellFoldersAndSizes() {
        const auto operation = runOperation(KOR::Cloud::OperationManager::instance()->listing(
            fileSystemConfig(m_dir.filePath(QStringLiteral("box"))), QString(), QStringLiteral("ZUN_"),
            QStringLiteral("/"), 1000));
        const QJsonArray entries = dynamic_cast<KOR::Cloud::Operation::Listing*>(operation.data())->data();
        QCOMPARE(entries.size(), 3);
        // Whole objects are compared, so an additional key would fail too. A folder reports size 0
        // although ZUN_alpha holds a file of 5 bytes.
        QCOMPARE(entries.at(0).toObject(),
                 QJsonObject({{"Name", "ZUN_alpha/"}, {"IsFolder", true}, {"Size", 0}}));
        // Index 2 is the file, after the two folders; its content "123" gives size 3.
        QCOMPARE(entries.at(2).toObject(),
                 QJsonObject({{"Name", "ZUN_file"}, {"IsFolder", false}, {"Size", 3}}));
    }

    void failures_data() {
        QTest::addColumn<ConfigMap>("config");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("message");
        // The message shows how the full path is put together: path, then container, then folder.
        QTest::newRow("missing folder")
            << fileSystemConfig(m_dir.path(), "box") << "absent"
            << "/" << QStringLiteral("The folder %1/box/absent does not exist.").arg(m_dir.path());
        QTest::newRow("relative path") << fileSystemConfig("box") << ""
                                       << "/" << QStringLiteral("The folder box is not an absolute path.");
        QTest::newRow("other delimiter")
            << fileSystemConfig(m_dir.path(), "box") << ""
            << "_"
            << QStringLiteral("A file system is listed by folders only; the delimiter _ is not \"/\".");
        // This type is known but has no listing, which must give a different message from the
        // unknown type in the next row.
        QTest::newRow("storage without a listing")
            << ConfigMap{{KOR::Cloud::Config::Type, KOR::Cloud::Name::AzureBlob}} << ""
            << "/" << QStringLiteral("Storages of type AzureBlob offer no listing.");
        QTest::newRow("unknown type") << ConfigMap{{KOR::Cloud::Config::Type, "Floppy"}} << ""
                                      << "/" << QStringLiteral("Storage type Floppy is not supported.");
    }
    void failures() {
        QFETCH(ConfigMap, config);
        QFETCH(QString, folder);
        QFETCH(QString, delimiter);
        QFETCH(QString, message);
        const auto operation = runOperation(
            KOR::Cloud::OperationManager::instance()->listing(config, folder, QString(), delimiter, 0));
        // A failed operation is both complete and in error, so callers can wait for either outcome
        // in the same way. Its data must stay empty.
        QVERIFY(operation->isComplite());
        QVERIFY(operation->isError());
        QCOMPARE(operation->errorCode(), 1);
        QCOMPARE(operation->errorMessage(), message);
        QVERIFY(dynamic_cast<KOR::Cloud::Operation::Listing*>(operation.data())->data().isEmpty());
    }

private:
    // Created together with the test object, so its path is already valid when the data functions
    // build their rows. The folder is deleted with the object.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestCloudListing)
#include "tst_cloudlisting.moc"
