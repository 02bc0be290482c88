/*
 * Exercises the zip wrapper on real files and judges the result with minizip itself. Archives that
 * the wrapper packs are read back by readArchive, and archives that it must unpack or refuse are
 * built by writeRawArchive, so a mistake made the same way in packing and unpacking does not
 * cancel itself out. Each test works in its own temporary folder, which init() renews for every
 * data row. Expected warnings are part of the checks and have to be announced before the call that
 * prints them. Failure tests also look for descriptors left open on the archive and for files that
 * should not have appeared.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include "common/zip/Archive.h"
#include "common/zip/Compressor.h"
#include "common/zip/Extractor.h"
#include "common/zip/NewFileInfo.h"
#include "common/zip/ZipFile.h"

using namespace QMiniZip;

namespace {

// One archive entry as minizip reports it, with its contents unpacked. The name stays in raw
// bytes, since decoding is up to the caller.
struct Entry {
    QByteArray name;
    QByteArray data;
    uLong method = 0;
    // The high byte names the system whose rules the external attributes follow, the low byte the
    // version of the zip format.
    uLong versionMadeBy = 0;
    // For entries made under Unix the upper 16 bits hold the file's st_mode.
    uLong externalAttributes = 0;
    QDateTime date;
};

// An archive without entries is its end record alone, which this minizip refuses to open.
bool isEmptyArchive(const QString& path) {
    QFile file(path);
    // The end record is 22 bytes: a signature of 4 and 18 more that are all zero when there are no
    // entries and no comment. The whole file is compared, so one extra byte makes the answer
    // false, as does a file that cannot be opened.
    return file.open(QIODevice::ReadOnly) &&
           file.readAll() == QByteArray("PK\x05\x06") + QByteArray(18, '\0');
}

// Reads an archive with minizip itself, so that the wrapper is judged by an independent reader.
// False when the archive cannot be opened or an entry cannot be read whole (checksum included).
bool readArchive(const QString& path, QList<Entry>* entries) {
    // Results of an earlier call are dropped first. After a failure the list may still hold the
    // entries read up to that point.
    entries->clear();
    // Must come before unzOpen64, which would turn this valid case into a failure.
    if (isEmptyArchive(path))
        return true;
    unzFile zip = unzOpen64(path.toUtf8().constData());
    if (!zip)
        return false;
    unz_global_info64 global;
    bool ok = unzGetGlobalInfo64(zip, &global) == UNZ_OK;
    for (ZPOS64_T i = 0; ok && i < global.number_entry; ++i) {
        ok = (i == 0 ? unzGoToFirstFile(zip) : unzGoToNextFile(zip)) == UNZ_OK;
        unz_file_info64 info;
        // The first call asks only for the sizes. The name is fetched by a second call into a
        // buffer of exactly that length, so a long name is not cut.
        ok = ok && unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
        if (!ok)
            break;
        Entry entry;
        // No room is needed for a terminator: minizip adds one only when the buffer is longer than
        // the name, and QByteArray keeps its own.
        entry.name = QByteArray(int(info.size_filename), '\0');
        ok = unzGetCurrentFileInfo64(zip, &info, entry.name.data(), info.size_filename, nullptr, 0, nullptr,
                                     0) == UNZ_OK &&
             unzOpenCurrentFile(zip) == UNZ_OK;
        char buffer[4096];
        int count = 0;
        // unzReadCurrentFile returns the number of bytes read, 0 at the end of the entry and a
        // negative code on an error, so the loop ends in both of the last two cases.
        while (ok && (count = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            entry.data.append(buffer, count);
        // A count other than 0 means that reading broke off. The close reports a checksum
        // mismatch, but only once the entry was read to its end, so it has to follow the loop.
        ok = ok && count == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
        entry.method = info.compression_method;
        entry.versionMadeBy = info.version;
        entry.externalAttributes = info.external_fa;
        const tm_unz& d = info.tmu_date;
        // minizip counts months from 0 and QDate from 1. Zip times carry no zone here and are
        // taken as local time.
        entry.date = QDateTime(QDate(int(d.tm_year), int(d.tm_mon) + 1, int(d.tm_mday)),
                               QTime(int(d.tm_hour), int(d.tm_min), int(d.tm_sec)), Qt::LocalTime);
        entries->append(entry);
    }
    // unzClose stands first so that the archive is closed even when an entry has failed.
    return unzClose(zip) == UNZ_OK && ok;
}

// Sorted, so the order inside the archive does not matter, but lists compared with the result must
// be sorted too. Duplicates are kept, so an entry stored twice shows up.
QStringList namesOf(const QList<Entry>& entries) {
    QStringList names;
    for (const Entry& entry : entries)
        names.append(QString::fromUtf8(entry.name));
    names.sort();
    return names;
}

// The pointer refers into the caller's list and is valid only while that list is unchanged. Null
// means that there is no such entry.
const Entry* findEntry(const QList<Entry>& entries, const QString& name) {
    for (const Entry& entry : entries) {
        if (entry.name == name.toUtf8())
            return &entry;
    }
    return nullptr;
}

// Writes entries with minizip directly, for archives the wrapper itself would never make.
bool writeRawArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries,
                     int method = Z_DEFLATED) {
    zipFile zip = zipOpen64(path.toUtf8().constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto& entry : entries) {
        zip_fileinfo info = {};
        // The fields run from seconds to year and the month counts from 0, so this is 14 July
        // 2022, 13:20:10. extractUnpacksFolderEntries expects exactly this time on the unpacked
        // file.
        info.tmz_date = {10, 20, 13, 14, 6, 2022};
        // The chain stops at the first failure and later entries are skipped. The name is handed
        // over as it is, including any "../" or leading slash. An empty entry is opened and closed
        // without a write.
        ok = ok &&
             zipOpenNewFileInZip64(zip, entry.first.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   method, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
             (entry.second.isEmpty() ||
              zipWriteInFileInZip(zip, entry.second.constData(), unsigned(entry.second.size())) == ZIP_OK) &&
             zipCloseFileInZip(zip) == ZIP_OK;
    }
    // Closed whatever happened before, which also writes the central directory.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Makes missing parent folders and replaces an existing file. Without a valid date the
// modification time is left as the system set it.
bool writeFile(const QString& path, const QByteArray& data, const QDateTime& modified = QDateTime()) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    // The flush matters for the date: data still buffered would be written when the file closes,
    // after setFileTime, and would move the modification time again.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush())
        return false;
    return !modified.isValid() || file.setFileTime(modified, QFileDevice::FileModificationTime);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that is missing must not look like an empty one, or a comparison with empty.txt would
    // pass without the file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Differs on every run and hardly compresses, so an archive of it is about as large as the data.
QByteArray randomBytes(int size) {
    QByteArray data(size, '\0');
    for (char& c : data)
        c = char(QRandomGenerator::global()->bounded(256));
    return data;
}

// Gives the same text for the same size, and compresses well. Whole lines are added until the size
// is reached and the excess is cut off: the first line has 44 bytes, and logText(1000) ends in the
// middle of a line.
QByteArray logText(int size) {
    QByteArray data;
    for (int line = 0; data.size() < size; ++line)
        data += "2024-01-31 23:59:" + QByteArray::number(line % 60).rightJustified(2, '0') +
                " [INFO] chunk " + QByteArray::number(line) + " uploaded\n";
    data.truncate(size);
    return data;
}

// Whether this process still holds a descriptor on the file: an archive left open would.
bool isOpenHere(const QString& path) {
    // The links under /proc/self/fd show resolved paths, so the path must be resolved as well. The
    // file has to exist, because a missing one has no canonical path.
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    const QStringList names = fds.entryList(QDir::System | QDir::NoDotAndDotDot);
    for (const QString& fd : names) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            return true;
    }
    return false;
}

// Paths appear in this form in the expected warnings. A plain string given to ignoreMessage must
// match the whole message, quotes included.
QByteArray quoted(const QString& path) {
    return '"' + path.toUtf8() + '"';
}

} // namespace

class TestQMiniZip : public QObject {
    Q_OBJECT

private slots:
    void init();
    void roundTripKeepsNamesContentsAndDates_data();
    void roundTripKeepsNamesContentsAndDates();
    void largeFileRoundTripsInBlocks_data();
    void largeFileRoundTripsInBlocks();
    void packingEmptyOrMissingFolderGivesEmptyArchive_data();
    void packingEmptyOrMissingFolderGivesEmptyArchive();
    void openRefusesBadNameOrMode_data();
    void openRefusesBadNameOrMode();
    void existingArchiveIsReplaced();
    void archiveThatCannotBeRemovedIsKept();
    void levelChoosesMethod_data();
    void levelChoosesMethod();
    void entryNameFollowsBaseFolder_data();
    void entryNameFollowsBaseFolder();
    void entryKeepsUnixPermissions_data();
    void entryKeepsUnixPermissions();
    void addingToMissingArchiveCreatesIt();
    void packingSkipsTheArchiveItself();
    void packingStopsOnReadError_data();
    void packingStopsOnReadError();
    void packingStopsOnWriteError();
    void extractRefusesPathOutsideFolder_data();
    void extractRefusesPathOutsideFolder();
    void extractReadsWholeLongName();
    void extractUnpacksFolderEntries_data();
    void extractUnpacksFolderEntries();
    void extractFailsWhenOutputCannotBeCreated();
    void extractRefusesCorruptEntry();

private:
    // Only builds the name; nothing is created on disk.
    QString path(const QString& relative) const { return m_dir->filePath(relative); }

    // Set by init() and therefore not yet valid for the current row inside a _data slot, which
    // QtTest runs earlier.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestQMiniZip::init() {
    // Replacing the object deletes the previous folder with everything in it, so no row sees the
    // files of another.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestQMiniZip::roundTripKeepsNamesContentsAndDates_data() {
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<QStringList>("names");
    // Must be in sorted order, as it is compared with the sorted result of namesOf. The list with
    // the subfolders is sorted below for the same reason.
    const QStringList top = {QStringLiteral(".hidden"),
                             QStringLiteral("buffer-exact.bin"),
                             QStringLiteral("buffer-plus-one.bin"),
                             QStringLiteral("empty.txt"),
                             QStringLiteral("top.log"),
                             QStringLiteral("журнал с пробелом.log")};
    QStringList all =
        top + QStringList{QStringLiteral("logs/deep/a/b/random.bin"), QStringLiteral("logs/x.log")};
    all.sort();
    QTest::newRow("whole tree") << true << all;
    QTest::newRow("top folder only") << false << top;
}

void TestQMiniZip::roundTripKeepsNamesContentsAndDates() {
    QFETCH(bool, recursive);
    QFETCH(QStringList, names);
    // The two buffer files sit exactly at 16 KB and one byte above it, where a copy loop that
    // handles its last piece wrongly would lose or repeat data.
    const QMap<QString, QByteArray> files = {
        {QStringLiteral(".hidden"), "hidden\n"},
        {QStringLiteral("buffer-exact.bin"), randomBytes(16384)},
        {QStringLiteral("buffer-plus-one.bin"), randomBytes(16385)},
        {QStringLiteral("empty.txt"), QByteArray()},
        {QStringLiteral("top.log"), logText(300000)},
        {QStringLiteral("журнал с пробелом.log"), logText(1000)},
        {QStringLiteral("logs/deep/a/b/random.bin"), randomBytes(70000)},
        {QStringLiteral("logs/x.log"), logText(50000)},
    };
    const QString source = path(QStringLiteral("source"));
    QDateTime modified(QDate(2021, 3, 4), QTime(5, 6, 8), Qt::LocalTime);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // Each file gets a time 25 hours, 1 minute and 2 seconds after the previous one, so a
        // mixed-up day, hour, minute or second is noticed. The first is 5 March 2021, 06:07:10.
        // The seconds stay even because zip stores time in steps of two seconds, and an odd one
        // would not survive.
        modified = modified.addSecs(3600 * 25 + 62);
        QVERIFY(writeFile(source + '/' + it.key(), it.value(), modified));
    }
    // Folders get no entry of their own, so this one is absent from the names below and must not
    // appear after unpacking.
    QVERIFY(QDir().mkpath(source + QStringLiteral("/empty-folder")));

    const QString archive = path(QStringLiteral("out.zip"));
    QVERIFY(Archive::compressDir(archive, source, recursive));
    QVERIFY(!isOpenHere(archive));

    QList<Entry> entries;
    QVERIFY(readArchive(archive, &entries));
    QCOMPARE(namesOf(entries), names);
    for (const Entry& entry : qAsConst(entries)) {
        const QString name = QString::fromUtf8(entry.name);
        QCOMPARE(entry.data, files.value(name));
        // Holds for the empty file and the random ones too: nothing is switched to plain storing
        // because it does not shrink.
        QCOMPARE(entry.method, uLong(Z_DEFLATED));
        QCOMPARE(entry.date, QFileInfo(source + '/' + name).lastModified());
    }

    const QString target = path(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(target));
    QVERIFY(Archive::extractDir(archive, target));
    for (const QString& name : qAsConst(names)) {
        QCOMPARE(readFile(target + '/' + name), files.value(name));
        QCOMPARE(QFileInfo(target + '/' + name).lastModified(),
                 QFileInfo(source + '/' + name).lastModified());
    }
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/empty-folder")));
}

void TestQMiniZip::largeFileRoundTripsInBlocks_data() {
    // Large files are compressed in blocks of 128 KB on several threads and joined into one
    // stream: sizes around the block and around whole rounds of blocks.
    QTest::addColumn<QByteArray>("data");
    // Has to follow the block size of the compressor. If that changes and this does not, the rows
    // no longer land on the edges.
    constexpr int Block = 128 * 1024;
    QTest::newRow("one byte short of a block") << logText(Block - 1);
    QTest::newRow("one block") << logText(Block);
    QTest::newRow("one block and a byte") << logText(Block + 1);
    QTest::newRow("sixteen blocks exactly") << logText(16 * Block);
    // Forty full blocks and a last one of 17 bytes.
    QTest::newRow("text over many blocks") << logText(5 * 1024 * 1024 + 17);
    // Twenty-four full blocks and 5 bytes, in data that deflate cannot shrink.
    QTest::newRow("random data over many blocks") << randomBytes(3 * 1024 * 1024 + 5);
}

void TestQMiniZip::largeFileRoundTripsInBlocks() {
    QFETCH(QByteArray, data);
    const QString source = path(QStringLiteral("source"));
    QVERIFY(writeFile(source + QStringLiteral("/big.log"), data));
    // A file far below one block in the same archive, so that entries of both sizes have to follow
    // each other correctly.
    QVERIFY(writeFile(source + QStringLiteral("/small.log"), logText(1000)));
    const QString archive = path(QStringLiteral("out.zip"));
    QVERIFY(Archive::compressDir(archive, source, true));

    // minizip checks each entry's checksum as it reads it.
    QList<Entry> entries;
    QVERIFY(readArchive(archive, &entries));
    QCOMPARE(namesOf(entries), (QStringList{QStringLiteral("big.log"), QStringLiteral("small.log")}));
    // The entries are in archive order, not sorted, so this also relies on big.log being packed
    // ahead of small.log.
    QCOMPARE(entries.first().data, data);
    QCOMPARE(entries.first().method, uLong(Z_DEFLATED));
    // The blocks cost next to nothing over one stream at the same level.
    uLongf single = compressBound(uLong(data.size()));
    QByteArray whole(int(single), Qt::Uninitialized);
    QCOMPARE(compress2(reinterpret_cast<Bytef*>(whole.data()), &single,
                       reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()),
                       Z_DEFAULT_COMPRESSION),
             Z_OK);
    // Allows 2 percent for the block joins and 1024 bytes for the headers and small.log. A single
    // stream of 500000 bytes, for instance, puts the limit at 511024.
    QVERIFY2(QFileInfo(archive).size() < qint64(single) + qint64(single) / 50 + 1024,
             qPrintable(QStringLiteral("%1 against %2").arg(QFileInfo(archive).size()).arg(single)));
}

void TestQMiniZip::packingEmptyOrMissingFolderGivesEmptyArchive_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("empty folder") << true;
    QTest::newRow("missing folder") << false;
}

void TestQMiniZip::packingEmptyOrMissingFolderGivesEmptyArchive() {
    QFETCH(bool, exists);
    const QString source = path(QStringLiteral("source"));
    if (exists)
        QVERIFY(QDir().mkpath(source));
    const QString archive = path(QStringLiteral("out.zip"));
    // A missing source folder counts as success, the same as an empty one, and callers get a valid
    // archive without entries.
    QVERIFY(Archive::compressDir(archive, source, true));
    QVERIFY(isEmptyArchive(archive));
}

void TestQMiniZip::openRefusesBadNameOrMode_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("warning");
    QTest::newRow("empty name") << QString() << int(ZipFile::Create) << 127 << QByteArray("Zip name not set");
    QTest::newRow("empty name, adding")
        << QString() << int(ZipFile::Add) << 127 << QByteArray("Zip name not set");
    QTest::newRow("mode 3") << QStringLiteral("out.zip") << 3 << 128 << QByteArray("Mode 3 not implemented");
}

void TestQMiniZip::openRefusesBadNameOrMode() {
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(int, error);
    QFETCH(QByteArray, warning);
    // An empty name is passed on as it is, since path() would turn it into the temporary folder.
    ZipFile zip(name.isEmpty() ? name : path(name));
    QTest::ignoreMessage(QtWarningMsg, warning.constData());
    QVERIFY(!zip.open(ZipFile::Mode(mode)));
    QCOMPARE(zip.lastErrorCode(), error);
    QVERIFY(!zip.handler());
    // The refusal has to come before anything is created on disk.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestQMiniZip::existingArchiveIsReplaced() {
    const QString archive = path(QStringLiteral("out.zip"));
    // The old content is not a zip file, so this passes only if the archive is replaced without
    // being read first.
    QVERIFY(writeFile(archive, "an old archive that is not even a zip file"));
    QVERIFY(writeFile(path(QStringLiteral("source/a.txt")), "new"));
    QVERIFY(Archive::compressDir(archive, path(QStringLiteral("source")), true));
    QList<Entry> entries;
    QVERIFY(readArchive(archive, &entries));
    QCOMPARE(namesOf(entries), QStringList{QStringLiteral("a.txt")});
    QCOMPARE(entries.first().data, QByteArray("new"));
}

void TestQMiniZip::archiveThatCannotBeRemovedIsKept() {
    // A folder that is not empty cannot be removed like a file, even by root.
    const QString archive = path(QStringLiteral("out.zip"));
    // Puts a non-empty folder where the archive should go.
    QVERIFY(writeFile(archive + QStringLiteral("/kept.txt"), "kept"));
    QVERIFY(writeFile(path(QStringLiteral("source/a.txt")), "a"));
    const QByteArray warning = "Can not delete the file " + quoted(archive);

    ZipFile zip(archive);
    QTest::ignoreMessage(QtWarningMsg, warning.constData());
    QVERIFY(!zip.open(ZipFile::Create));
    QCOMPARE(zip.lastErrorCode(), 1);

    // Each ignoreMessage call covers one message, so the second attempt needs its own.
    QTest::ignoreMessage(QtWarningMsg, warning.constData());
    QVERIFY(!Archive::compressDir(archive, path(QStringLiteral("source")), true));
    QCOMPARE(readFile(archive + QStringLiteral("/kept.txt")), QByteArray("kept"));
}

void TestQMiniZip::levelChoosesMethod_data() {
    QTest::addColumn<uint>("level");
    QTest::addColumn<int>("method");
    // All bits set is -1 as a signed number, which is zlib's Z_DEFAULT_COMPRESSION.
    QTest::newRow("default level deflates") << ~0u << int(Z_DEFLATED);
    QTest::newRow("level 0 stores") << 0u << 0;
    QTest::newRow("level 1 deflates") << 1u << int(Z_DEFLATED);
    QTest::newRow("level 9 deflates") << 9u << int(Z_DEFLATED);
}

void TestQMiniZip::levelChoosesMethod() {
    QFETCH(uint, level);
    QFETCH(int, method);
    const QByteArray data = logText(200000);
    QVERIFY(writeFile(path(QStringLiteral("source/a.log")), data));
    const QString archive = path(QStringLiteral("out.zip"));
    {
        ZipFile zip(archive);
        // Set before open() and before the entry is added, so the whole archive is made at this
        // level.
        zip.setCompressLevel(level);
        QVERIFY(zip.open(ZipFile::Create));
        QVERIFY(Compressor::compressFile(zip, NewFileInfo(path(QStringLiteral("source/a.log"))),
                                         path(QStringLiteral("source"))));
        QVERIFY(zip.close());
    }
    QList<Entry> entries;
    QVERIFY(readArchive(archive, &entries));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().method, uLong(method));
    QCOMPARE(entries.first().data, data);
    const qint64 size = QFileInfo(archive).size();
    // A stored file comes out larger than its 200000 bytes because of the headers. A deflated one
    // must stay under 50000, which shows that the method recorded in the entry was really applied.
    QVERIFY2(method == 0 ? size > data.size() : size < data.size() / 4, QByteArray::number(size).constData());
}

void TestQMiniZip::entryNameFollowsBaseFolder_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("name");
    QTest::newRow("below the base") << QStringLiteral("logs/x.log") << QStringLiteral(".")
                                    << QStringLiteral("logs/x.log");
    QTest::newRow("base with trailing slash")
        << QStringLiteral("logs/x.log") << QStringLiteral("logs/") << QStringLiteral("x.log");
    // The expected name depends on the temporary folder, which does not exist yet when the rows
    // are made. The test puts the real path in place of this marker.
    QTest::newRow("no base: absolute path without its root")
        << QStringLiteral("logs/x.log") << QString() << QStringLiteral("<absolute>");
    QTest::newRow("outside the base is refused")
        << QStringLiteral("other.txt") << QStringLiteral("logs") << QString();
}

void TestQMiniZip::entryNameFollowsBaseFolder() {
    QFETCH(QString, file);
    QFETCH(QString, base);
    QFETCH(QString, name);
    QVERIFY(writeFile(path(file), "data"));
    const QString baseDir = base.isEmpty() ? base : path(base);
    // Zip names are relative, so the leading slash is dropped.
    if (name == QLatin1String("<absolute>"))
        name = path(file).mid(1);
    const QString archive = path(QStringLiteral("out.zip"));
    {
        ZipFile zip(archive);
        QVERIFY(zip.open(ZipFile::Create));
        // An empty expected name marks the row in which the file must be refused.
        if (name.isEmpty()) {
            const QByteArray warning = "Refusing to store " +
                                       quoted(QFileInfo(path(file)).absoluteFilePath()) + " outside " +
                                       quoted(baseDir);
            QTest::ignoreMessage(QtWarningMsg, warning.constData());
        }
        QCOMPARE(Compressor::compressFile(zip, NewFileInfo(path(file)), baseDir), !name.isEmpty());
    }
    // The ZipFile above was never closed explicitly. Its destructor has to finish the archive at
    // the end of the block, or there would be no central directory to read here.
    QList<Entry> entries;
    QVERIFY(readArchive(archive, &entries));
    // A refused file leaves a valid archive without entries, not a broken one.
    QCOMPARE(namesOf(entries), name.isEmpty() ? QStringList() : QStringList{name});
}

void TestQMiniZip::entryKeepsUnixPermissions_data() {
    QTest::addColumn<uint>("mode");
    QTest::newRow("0644") << 0644u;
    QTest::newRow("0755: group-executable is no folder") << 0755u;
    QTest::newRow("0600") << 0600u;
    QTest::newRow("0444") << 0444u;
}

void TestQMiniZip::entryKeepsUnixPermissions() {
    QFETCH(uint, mode);
    const QString file = path(QStringLiteral("source/файл.sh"));
    QVERIFY(writeFile(file, "#!/bin/sh\n"));
    // Done after writing, since a mode of 0444 would keep an ordinary user from opening the file
    // for writing.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode), 0);
    const QString archive = path(QStringLiteral("out.zip"));
    QVERIFY(Archive::compressDir(archive, path(QStringLiteral("source")), true));

    QList<Entry> entries;
    QVERIFY(readArchive(archive, &entries));
    QCOMPARE(entries.size(), 1);
    // 3 stands for Unix. Without it a reader would not take the upper attribute bits for a file
    // mode.
    QCOMPARE(entries.first().versionMadeBy >> 8, uLong(3));
    // The mode is stored with its file type, so 0644 becomes 0100644.
    QCOMPARE(entries.first().externalAttributes >> 16, uLong(S_IFREG | mode));

    // The archive goes to other people's tools: Info-ZIP's unzip must read name and mode alike.
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // Skips only the cross-check; the attributes have been verified by now.
    if (unzip.isEmpty())
        QSKIP("unzip is not installed");
    QProcess process;
    process.start(unzip,
                  {QStringLiteral("-q"), archive, QStringLiteral("-d"), path(QStringLiteral("target"))});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    const QString unpacked = path(QStringLiteral("target/файл.sh"));
    QCOMPARE(readFile(unpacked), QByteArray("#!/bin/sh\n"));
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(unpacked).constData(), &status), 0);
    // The mask drops the file type and leaves the permission bits, among them setuid, setgid and
    // sticky.
    QCOMPARE(uint(status.st_mode & 07777), mode);
}

void TestQMiniZip::addingToMissingArchiveCreatesIt() {
    QVERIFY(writeFile(path(QStringLiteral("source/a.txt")), "a"));
    QVERIFY(writeFile(path(QStringLiteral("source/b.txt")), "b"));
    const QString archive = path(QStringLiteral("out.zip"));
    // The first round finds no archive and has to create it, the second appends to what the first
    // one left. The ZipFile is destroyed at the end of each round, which must complete the archive
    // for the next.
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("b.txt")}) {
        ZipFile zip(archive);
        QVERIFY(zip.open(ZipFile::Add));
        QCOMPARE(zip.mode(), int(ZipFile::Add));
        QVERIFY(Compressor::compressFile(zip, NewFileInfo(path(QStringLiteral("source/") + name)),
                                         path(QStringLiteral("source"))));
    }
    QList<Entry> entries;
    QVERIFY(readArchive(archive, &entries));
    QCOMPARE(namesOf(entries), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
}

void TestQMiniZip::packingSkipsTheArchiveItself() {
    QVERIFY(writeFile(path(QStringLiteral("a.txt")), logText(100000)));
    // The archive lies in the folder being packed, so the walk can come across its own
    // half-written output.
    const QString archive = path(QStringLiteral("inside.zip"));
    QVERIFY(Archive::compressDir(archive, m_dir->path(), true));
    QList<Entry> entries;
    QVERIFY(readArchive(archive, &entries));
    QCOMPARE(namesOf(entries), QStringList{QStringLiteral("a.txt")});
}

void TestQMiniZip::packingStopsOnReadError_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("warning");
    // Both fail for root too: the start of a process's memory is unmapped, and files under
    // /proc/sys honour their mode bits for root.
    QTest::newRow("read fails") << QStringLiteral("/proc/self/mem")
                                << QStringLiteral("^Error in reading \"%1\": .+");
    QTest::newRow("open fails") << QStringLiteral("/proc/sys/vm/drop_caches")
                                << QStringLiteral("^Error in opening \"%1\" for reading$");
}

void TestQMiniZip::packingStopsOnReadError() {
    QFETCH(QString, target);
    QFETCH(QString, warning);
    if (!QFileInfo(target).isFile())
        QSKIP("this system has no such file");
    const QString source = path(QStringLiteral("source"));
    QVERIFY(writeFile(source + QStringLiteral("/a.log"), logText(40000)));
    QVERIFY(writeFile(source + QStringLiteral("/b.log"), logText(50000)));
    const QString broken = source + QStringLiteral("/broken");
    // The link makes the unreadable file part of the source folder. The warning is expected to
    // name the link and not its target.
    QVERIFY(QFile::link(target, broken));

    const QString archive = path(QStringLiteral("out.zip"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning.arg(QRegularExpression::escape(broken))));
    QVERIFY(!Archive::compressDir(archive, source, true));
    QVERIFY(!isOpenHere(archive));

    // Whatever was added before the failure is intact, and the archive is complete.
    QList<Entry> entries;
    QVERIFY(readArchive(archive, &entries));
    for (const Entry& entry : qAsConst(entries)) {
        // An entry that had been started when reading failed may remain under this name, so its
        // contents are not compared.
        if (entry.name != "broken")
            QCOMPARE(entry.data, readFile(source + '/' + QString::fromUtf8(entry.name)));
    }
    // When the file cannot even be opened, no entry may have been started for it.
    if (target.startsWith(QLatin1String("/proc/sys")))
        QVERIFY(!findEntry(entries, QStringLiteral("broken")));
}

void TestQMiniZip::packingStopsOnWriteError() {
    // A file size limit makes every write past it fail with EFBIG, for root as well.
    const QString source = path(QStringLiteral("source"));
    // One megabyte of random data stays far above the limit of 100000 bytes even after
    // compression.
    QVERIFY(writeFile(source + QStringLiteral("/random.bin"), randomBytes(1 << 20)));
    const QString archive = path(QStringLiteral("out.zip"));

    rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    limited.rlim_cur = 100000;
    // Going past the limit also raises SIGXFSZ, which ends the process by default. It has to be
    // ignored before the limit is set, so that the write returns an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The entry's own data fails first; the central directory, written last, fails as well.
    QTest::ignoreMessage(QtWarningMsg,
                         ("Error in writing " + quoted(archive) + " in the zipfile").constData());
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Error in closing " +
                                            QRegularExpression::escape(quoted(archive)) + " code: -?\\d+$"));
    // The result is kept and checked only after the limit and the handler are restored. A failing
    // QVERIFY leaves the function at once and would leave the limit in force for the tests that
    // follow.
    const bool packed = Archive::compressDir(archive, source, true);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!packed);
    QVERIFY(!isOpenHere(archive));
}

void TestQMiniZip::extractRefusesPathOutsideFolder_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("victim");
    QTest::newRow("parent folder") << QByteArray("../victim.txt") << QStringLiteral("victim.txt");
    // Goes down one folder and up two, which ends beside the target although the name does not
    // begin with "..".
    QTest::newRow("parent folder further down")
        << QByteArray("d/../../victim.txt") << QStringLiteral("victim.txt");
    // The trailing slash makes it a folder entry, so this row covers the creation of folders
    // outside the target.
    QTest::newRow("parent folder as folder entry") << QByteArray("../victim/") << QStringLiteral("victim");
    // Replaced in the test by a path inside the temporary folder, which is unknown while the rows
    // are made.
    QTest::newRow("absolute path") << QByteArray("<absolute>") << QStringLiteral("abs/victim.txt");
}

void TestQMiniZip::extractRefusesPathOutsideFolder() {
    QFETCH(QByteArray, name);
    QFETCH(QString, victim);
    victim = path(victim);
    if (name == "<absolute>")
        name = QFile::encodeName(victim);
    const QString archive = path(QStringLiteral("evil.zip"));
    // The ordinary entry comes first, so extraction is already under way when the second is met.
    QVERIFY(writeRawArchive(archive, {{"first.txt", "harmless"}, {name, "planted"}}));
    const QString target = path(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(target));

    const QByteArray warning =
        "Refusing to extract " + quoted(QString::fromUtf8(name)) + " outside " + quoted(target);
    QTest::ignoreMessage(QtWarningMsg, warning.constData());
    Extractor extractor(archive, target, QString());
    QVERIFY(!extractor.extract());
    QCOMPARE(extractor.error(), Extractor::FileInfoError);
    QVERIFY(!QFileInfo::exists(victim));
    // Refusing an entry ends the extraction but does not undo it: files unpacked earlier stay.
    QCOMPARE(readFile(target + QStringLiteral("/first.txt")), QByteArray("harmless"));
    QVERIFY(!isOpenHere(archive));
}

void TestQMiniZip::extractReadsWholeLongName() {
    QByteArray name;
    // Six folder names of 100 letters with their slashes make 606 bytes and the file name 8 more,
    // 614 in all. Each part alone is short enough for the usual limit of 255 bytes per name.
    for (int i = 0; i < 6; ++i)
        name += QByteArray(100, char('a' + i)) + '/';
    name += "file.txt";
    QVERIFY(name.size() > 600);
    const QString archive = path(QStringLiteral("long.zip"));
    QVERIFY(writeRawArchive(archive, {{name, "whole name"}}));
    const QString target = path(QStringLiteral("target"));
    // The target folder was not created beforehand, so extraction has to make it together with the
    // six levels below.
    QVERIFY(Archive::extractDir(archive, target));
    QCOMPARE(readFile(target + '/' + QString::fromUtf8(name)), QByteArray("whole name"));
}

void TestQMiniZip::extractUnpacksFolderEntries_data() {
    QTest::addColumn<QString>("outputDir");
    QTest::addColumn<QString>("expectedDir");
    QTest::newRow("into an existing folder") << QStringLiteral("target") << QStringLiteral("target");
    QTest::newRow("into a folder still to make")
        << QStringLiteral("new/target") << QStringLiteral("new/target");
    QTest::newRow("no folder: beside the archive") << QString() << QStringLiteral("archives");
}

void TestQMiniZip::extractUnpacksFolderEntries() {
    QFETCH(QString, outputDir);
    QFETCH(QString, expectedDir);
    QVERIFY(QDir().mkpath(path(QStringLiteral("target"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("archives"))));
    const QString archive = path(QStringLiteral("archives/folders.zip"));
    // Nothing lies inside e/, so that folder can only come from its own entry, while d/ would also
    // be made for the file in it.
    QVERIFY(writeRawArchive(archive, {{"d/", QByteArray()}, {"d/f.txt", "inside"}, {"e/", QByteArray()}}));

    // An empty folder is passed on as such. Through path() it would become the temporary folder,
    // and the case without a folder would go untested.
    Extractor extractor(archive, outputDir.isEmpty() ? outputDir : path(outputDir), QString());
    QVERIFY(extractor.extract());
    const QString base = path(expectedDir);
    QVERIFY(QFileInfo(base + QStringLiteral("/d")).isDir());
    QVERIFY(QFileInfo(base + QStringLiteral("/e")).isDir());
    QCOMPARE(readFile(base + QStringLiteral("/d/f.txt")), QByteArray("inside"));
    QCOMPARE(QFileInfo(base + QStringLiteral("/d/f.txt")).lastModified(),
             QDateTime(QDate(2022, 7, 14), QTime(13, 20, 10), Qt::LocalTime));
}

void TestQMiniZip::extractFailsWhenOutputCannotBeCreated() {
    // A plain file stands where a parent folder is needed, so the folder cannot be made, even by
    // root.
    QVERIFY(writeFile(path(QStringLiteral("plain-file")), "not a folder"));
    const QString archive = path(QStringLiteral("a.zip"));
    QVERIFY(writeRawArchive(archive, {{"f.txt", "data"}}));
    const QString target = path(QStringLiteral("plain-file/target"));
    // Anchored only at the start, so whatever follows the path in the message is left open.
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression("^Can not create " + QRegularExpression::escape(quoted(target + "/f.txt"))));
    Extractor extractor(archive, target, QString());
    QVERIFY(!extractor.extract());
    QCOMPARE(extractor.error(), Extractor::WriteError);
    QVERIFY(!isOpenHere(archive));
}

void TestQMiniZip::extractRefusesCorruptEntry() {
    const QString archive = path(QStringLiteral("corrupt.zip"));
    const QByteArray data = "a stored entry whose data no longer matches its checksum";
    // Method 0 stores the data unchanged, which is what lets it be found in the archive's bytes
    // below.
    QVERIFY(writeRawArchive(archive, {{"f.txt", data}}, 0));
    QByteArray bytes = readFile(archive);
    const int at = bytes.indexOf(data);
    // The entry's header comes before its data, so a position of 0 would be wrong, and -1 would
    // mean that the data was not found.
    QVERIFY(at > 0);
    // Changes one byte from a to A. The length stays the same, so every offset in the archive
    // still holds and only the checksum disagrees.
    bytes[at] = 'A';
    QVERIFY(writeFile(archive, bytes));

    const QString target = path(QStringLiteral("target"));
    // The failure is reported twice with the same code, once for the entry and once for the whole
    // archive, and both messages must appear.
    QTest::ignoreMessage(QtWarningMsg,
                         ("Error in extracting \"f.txt\" from " + quoted(archive) + " error: 6").constData());
    QTest::ignoreMessage(QtWarningMsg, ("Can't unzip file " + quoted(archive) + "; error: 6").constData());
    QVERIFY(!Archive::extractDir(archive, target));
    // The mismatch is known only after all the data has been read, yet no file with the wrong
    // contents may be left behind.
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/f.txt")));
}

QTEST_GUILESS_MAIN(TestQMiniZip)
#include "tst_qminizip.moc"
