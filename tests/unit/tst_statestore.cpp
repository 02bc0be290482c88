#include "platform/service/StateStore.h"

#include "SizeLimit.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The state read cache of a long-lived process (zun-worker) never answers a file it no longer
// holds: whatever replaces or changes the file is read anew.
namespace {

QByteArray stateText(int value) {
    return QByteArrayLiteral("{\n    \"value\": ") + QByteArray::number(value) + QByteArrayLiteral("\n}\n");
}

bool writeInPlace(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.write(content) == content.size();
}

struct stat statusOf(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

int valueRead(const Platform::StateStore& store) {
    QJsonObject state;
    return store.read(&state) ? state.value(QStringLiteral("value")).toInt(-1) : -2;
}

// True when another holder would find the store's lock taken.
bool lockIsHeld(const QString& statePath) {
    const int fd =
        ::open(QFile::encodeName(statePath + QStringLiteral(".lock")).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace

class StateStoreTest : public QObject {
    Q_OBJECT

private slots:
    void readSeesChangeThatKeptInodeSizeAndModificationTime() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("state.json"));
        QVERIFY(writeInPlace(path, stateText(1)));
        const struct stat before = statusOf(path);
        Platform::StateStore store(path);
        QCOMPARE(valueRead(store), 1);

        // The same bytes count, in the same inode, with the modification time put back: only the
        // change time tells. It moves with each change, at the clock's grain, so the time is put
        // back until the change time has moved on from that of the first read.
        QVERIFY(writeInPlace(path, stateText(2)));
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QDeadlineTimer deadline(5000);
        struct stat after {};
        do {
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
            after = statusOf(path);
        } while (sameTime(after.st_ctim, before.st_ctim) && !deadline.hasExpired());
        QVERIFY(!sameTime(after.st_ctim, before.st_ctim));
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_size, before.st_size);
        QVERIFY(sameTime(after.st_mtim, before.st_mtim));

        QCOMPARE(valueRead(store), 2);
    }

    void readSeesFileReplacedByAnotherStore() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("state.json"));
        Platform::StateStore reader(path);
        Platform::StateStore writer(path);
        for (int value = 1; value <= 20; ++value) {
            QVERIFY(writer.update([value](QJsonObject& state) {
                state.insert(QStringLiteral("value"), value);
                return true;
            }));
            QCOMPARE(valueRead(reader), value);
        }
    }

    void readOfMissingFileIsEmptyState() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("state.json"));
        Platform::StateStore store(path);
        QVERIFY(writeInPlace(path, stateText(3)));
        QCOMPARE(valueRead(store), 3);
        QVERIFY(QFile::remove(path));
        QCOMPARE(valueRead(store), -1);
    }

    // What a change did outside the state goes back while the lock is still held, and only when the
    // changed state did not reach the disk.
    void notWrittenRunsUnderTheLockOnlyWhenTheWriteFails_data() {
        QTest::addColumn<bool>("declines");
        QTest::addColumn<int>("padding");
        QTest::addColumn<bool>("written");
        QTest::newRow("written") << false << 16 << true;
        QTest::newRow("declined") << true << 16 << false;
        QTest::newRow("write fails") << false << 64 * 1024 << false;
    }
    void notWrittenRunsUnderTheLockOnlyWhenTheWriteFails() {
        QFETCH(bool, declines);
        QFETCH(int, padding);
        QFETCH(bool, written);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("state.json"));
        QVERIFY(writeInPlace(path, stateText(1)));
        Platform::StateStore store(path);
        int calls = 0;
        bool heldWhenCalled = false;
        bool stored = false;
        {
            const SizeLimit limit(4096);
            stored = store.update(
                [&](QJsonObject& state) {
                    state.insert(QStringLiteral("value"), 2);
                    state.insert(QStringLiteral("padding"), QString(padding, QLatin1Char('x')));
                    return !declines;
                },
                Platform::StateStore::Change(),
                [&] {
                    ++calls;
                    heldWhenCalled = lockIsHeld(path);
                });
        }
        QCOMPARE(stored, written);
        QCOMPARE(valueRead(store), written ? 2 : 1);
        const bool failedWrite = !declines && !written;
        QCOMPARE(calls, failedWrite ? 1 : 0);
        QCOMPARE(heldWhenCalled, failedWrite);
    }
};

QTEST_GUILESS_MAIN(StateStoreTest)
#include "tst_statestore.moc"
