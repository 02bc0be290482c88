/*
 * Puts three files through a batch, first.zun, second.zun and third.zun, and then looks at the
 * folder itself: contents, permissions and the list of names. A data row gives the state of the
 * folder before the batch, a change between add() and place(), a file size limit, and the results
 * expected from both calls. Only second.zun is exposed to the fault. The batch has to be destroyed
 * before the folder is examined, since a batch that was never placed must leave nothing of its own
 * there.
 */
#include "platform/service/PlanFileBatch.h"

#include "FolderTree.h"
#include "SizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

using Platform::PlanFileBatch;

// Plan files written as one batch: each file is in place with its whole content or not at all,
// the one it replaces stays as it was when the new one cannot be written or put in place, and no
// temporary is ever left behind in the folder.
namespace {

// What stands in the folder before the batch, and what happens between the writes and the placing.
using Setup = std::function<void(const QString& folder)>;

} // namespace

// Lets QtTest keep the functions in data columns. The macro specialises a Qt template, so it
// stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Setup)

class PlanFileBatchTest : public QObject {
    Q_OBJECT

private slots:
    void eachFileIsPlacedWholeOrNotAtAll_data() {
        QTest::addColumn<Setup>("before");
        QTest::addColumn<Setup>("between");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("place");
        QTest::addColumn<QString>("addFailure");
        QTest::addColumn<QString>("placeFailure");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("names");

        // Larger than the limit of 4096 bytes used below, so that the write breaks off partway;
        // the five bytes of the other files would fit.
        const QByteArray large(6000, 'n');
        const Setup nothing = [](const QString&) {};
        // The mode 0640 is set explicitly, whatever the umask, and differs from the 0600 of a new
        // file, so a replacement that lost the old permissions would show.
        const Setup oldFile = [](const QString& folder) {
            QFile file(folder + QStringLiteral("/second.zun"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
            file.close();
            QVERIFY(::chmod(QFile::encodeName(file.fileName()).constData(), 0640) == 0);
        };
        // A file cannot be renamed over a folder. Used before the batch, this makes add() refuse
        // the name; used between the steps, it lets add() succeed and makes place() fail.
        const Setup folderInTheWay = [](const QString& folder) {
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/second.zun/inside")));
        };
        const QStringList all{QStringLiteral("first.zun"), QStringLiteral("second.zun"),
                              QStringLiteral("third.zun")};
        // A mode of 0 is not looked at (a folder's depends on the umask of the test).
        QTest::newRow("a new file") << nothing << nothing << 0 << true << QString() << QString() << large
                                    << 0600 << all;
        QTest::newRow("a replaced file keeps its permissions")
            << oldFile << nothing << 0 << true << QString() << QString() << large << 0640 << all;
        QTest::newRow("a folder where the file goes")
            << folderInTheWay << nothing << 0 << true << QStringLiteral("Filename refers to a directory")
            << QString() << QByteArray("(missing)") << 0 << all;
        QTest::newRow("a write cut short") << oldFile << nothing << 4096 << true << qt_error_string(EFBIG)
                                           << QString() << QByteArray("old") << 0640 << all;
        QTest::newRow("a rename that fails")
            << nothing << folderInTheWay << 0 << true << QString() << qt_error_string(EISDIR)
            << QByteArray("(missing)") << 0 << all;
        // Leaving the scope without place() drops the batch: first.zun and third.zun never appear,
        // and the old second.zun keeps its content and mode.
        QTest::newRow("a batch never placed")
            << oldFile << nothing << 0 << false << QString() << QString() << QByteArray("old") << 0640
            << QStringList{QStringLiteral("second.zun")};
    }

    // The second of three files meets the fault; the other two are written and placed all the same.
    void eachFileIsPlacedWholeOrNotAtAll() {
        QFETCH(Setup, before);
        QFETCH(Setup, between);
        QFETCH(int, limit);
        QFETCH(bool, place);
        QFETCH(QString, addFailure);
        QFETCH(QString, placeFailure);
        QFETCH(QByteArray, second);
        QFETCH(int, mode);
        QFETCH(QStringList, names);

        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString folder = work.filePath(QStringLiteral("plans"));
        QVERIFY(QDir().mkpath(folder));
        before(folder);
        // Taken before the batch touches anything. A folder of that name counts as existing too,
        // and add() must report it as replaced even when it refuses the file.
        const bool existed = QFileInfo::exists(folder + QStringLiteral("/second.zun"));
        const QByteArray small("small");
        {
            PlanFileBatch batch(folder);
            // Starts as true so that the check after the first add() proves the value was written.
            bool replacing = true;
            QString error;
            QVERIFY(batch.add(QStringLiteral("first.zun"), small, &replacing, &error));
            QVERIFY(!replacing);
            bool added = false;
            {
                // The limit lasts for this one add() and is lifted at the closing brace; otherwise
                // it would also apply to the files written later. A limit of 0 sets none.
                std::unique_ptr<SizeLimit> sizeLimit;
                if (limit > 0)
                    sizeLimit = std::make_unique<SizeLimit>(rlim_t(limit));
                added = batch.add(QStringLiteral("second.zun"), QByteArray(6000, 'n'), &replacing, &error);
            }
            QCOMPARE(added, addFailure.isEmpty());
            QCOMPARE(replacing, existed);
            if (!added)
                QCOMPARE(error, addFailure);
            QVERIFY(batch.add(QStringLiteral("third.zun"), small, &replacing, &error));
            between(folder);
            if (place) {
                // place() returns one entry for each file that was added, in that order, and an
                // empty one for success. A file refused by add() has no entry: the write cut short
                // gives two empty strings, the failed rename gives three entries with the error in
                // the middle.
                QStringList expected{QString(), placeFailure, QString()};
                if (!added)
                    expected.removeAt(1);
                QCOMPARE(batch.place(), expected);
            }
        }
        QCOMPARE(contentOf(folder + QStringLiteral("/second.zun")), second);
        if (mode != 0)
            QCOMPARE(modeOf(folder + QStringLiteral("/second.zun")), mode);
        // Hidden entries are listed as well, so a temporary whose name starts with a dot would be
        // found.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 names);
        if (place) {
            QCOMPARE(contentOf(folder + QStringLiteral("/first.zun")), small);
            QCOMPARE(contentOf(folder + QStringLiteral("/third.zun")), small);
            QCOMPARE(modeOf(folder + QStringLiteral("/first.zun")), 0600);
        }
    }
};

QTEST_GUILESS_MAIN(PlanFileBatchTest)
#include "tst_planfilebatch.moc"
