#include "platform/core/FileLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using Platform::FileLock;

// Kernel locks of the state folder: they die with their holder, a wait ends when the holder lets
// go, and a wait that is not answered fails with the file's name.
namespace {

const char* const HoldMode = "--hold";
const char* const WaitMode = "--wait";
const char* const RecordMode = "--record";

// Another program: takes the lock, says so, and keeps it until a line comes on stdin (or it dies).
int hold(const char* path) {
    FileLock lock(QString::fromLocal8Bit(path));
    if (!lock.lock(0))
        return 3;
    std::printf("held\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

// Another program that waits for the lock, then says it has it.
int wait(const char* path) {
    FileLock lock(QString::fromLocal8Bit(path));
    if (!lock.lock())
        return 4;
    std::printf("got\n");
    std::fflush(stdout);
    return 0;
}

// Another program that waits for the lock and, holding it, adds its name to a list.
int record(const char* path, const char* list, const char* name) {
    FileLock lock(QString::fromLocal8Bit(path));
    if (!lock.lock())
        return 4;
    QFile file(QString::fromLocal8Bit(list));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return 5;
    file.write(QByteArray(name) + '\n');
    return 0;
}

// How many waiters have drawn a ticket: the count at the start of the lock file.
quint64 ticketsDrawn(const QString& path) {
    QFile file(path);
    quint64 count = 0;
    if (!file.open(QIODevice::ReadOnly) ||
        file.read(reinterpret_cast<char*>(&count), sizeof count) != sizeof count)
        return 0;
    return count;
}

struct Holder {
    QProcess process;
    explicit Holder(const QString& path) {
        process.start(QCoreApplication::applicationFilePath(), {QLatin1String(HoldMode), path});
    }
    bool held() { return process.waitForReadyRead(30000) && process.readLine() == "held\n"; }
    ~Holder() {
        process.kill();
        process.waitForFinished();
    }
};

// The kernel lists a waiter blocked on a lock with "->" before its line in /proc/locks.
bool isBlockedWaiter(qint64 pid) {
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields.at(1) == "->" && fields.at(5).toLongLong() == pid)
            return true;
    }
    return false;
}

} // namespace

class TestFileLock : public QObject {
    Q_OBJECT

private slots:
    void init();
    void killedHolderFreesTheLockAtOnce();
    void boundedWaitFailsNamingTheFile();
    void waiterTakesTheLockWhenTheHolderLetsGo();
    void abandonedLockFileCostsNothing();
    void lockFileIsPrivate();
    void lockFileThatCannotBeOpenedFails();
    void releaseLetsTheNextOneIn();
    void waitersAreServedInTheOrderTheyCame();
    void lockTimesGoToTheNamedFile();

private:
    QScopedPointer<QTemporaryDir> m_folder;
    QString m_path;
};

void TestFileLock::init() {
    m_folder.reset(new QTemporaryDir);
    QVERIFY(m_folder->isValid());
    m_path = m_folder->filePath(QStringLiteral("service/state.json.lock"));
}

void TestFileLock::killedHolderFreesTheLockAtOnce() {
    Holder holder(m_path);
    QVERIFY(holder.held());
    FileLock lock(m_path);
    QVERIFY(!lock.lock(0));
    QVERIFY(!lock.isLocked());
    ::kill(pid_t(holder.process.processId()), SIGKILL);
    QVERIFY(holder.process.waitForFinished(30000));
    QVERIFY2(lock.lock(0), qPrintable(lock.errorString()));
    QVERIFY(lock.isLocked());
}

void TestFileLock::boundedWaitFailsNamingTheFile() {
    Holder holder(m_path);
    QVERIFY(holder.held());
    FileLock lock(m_path);
    QVERIFY(!lock.lock(300));
    QCOMPARE(
        lock.errorString(),
        QStringLiteral("The state folder is busy: another program has held %1 for 0.3 seconds").arg(m_path));
}

// The waiter blocks in the kernel (it is listed there as waiting) and has the lock as soon as the
// holder ends: no retry loop is involved.
void TestFileLock::waiterTakesTheLockWhenTheHolderLetsGo() {
    Holder holder(m_path);
    QVERIFY(holder.held());
    QProcess waiter;
    waiter.start(QCoreApplication::applicationFilePath(), {QLatin1String(WaitMode), m_path});
    QVERIFY(waiter.waitForStarted());
    // Wait (bounded) until the kernel shows the waiter blocked on the lock.
    bool blocked = false;
    for (int i = 0; i < 3000 && !blocked && waiter.state() == QProcess::Running; ++i) {
        blocked = isBlockedWaiter(waiter.processId());
        if (!blocked)
            QTest::qWait(5);
    }
    QVERIFY2(blocked, "the waiter never blocked on the lock");
    holder.process.write("release\n");
    QVERIFY(holder.process.waitForFinished(30000));
    QVERIFY(waiter.waitForFinished(30000));
    QCOMPARE(waiter.exitCode(), 0);
    QCOMPARE(waiter.readAll(), QByteArray("got\n"));
}

// A lock file left behind by a crash, even one holding an old process id, is no lock.
void TestFileLock::abandonedLockFileCostsNothing() {
    QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    QFile stale(m_path);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("4242\nzunV2\nhost\n");
    stale.close();
    FileLock lock(m_path);
    QVERIFY2(lock.lock(0), qPrintable(lock.errorString()));
    lock.unlock();
    // A waiter reads whatever the file holds as its ticket count, and is not held up by it.
    QVERIFY2(lock.lock(), qPrintable(lock.errorString()));
}

void TestFileLock::lockFileIsPrivate() {
    FileLock lock(m_path);
    QVERIFY(lock.lock(0));
    QCOMPARE(QFileInfo(m_path).permissions() & 0x0077, QFileDevice::Permissions());
}

void TestFileLock::lockFileThatCannotBeOpenedFails() {
    QVERIFY(QDir().mkpath(m_path));
    FileLock lock(m_path);
    QVERIFY(!lock.lock(0));
    QCOMPARE(lock.errorString(), QStringLiteral("Cannot open the lock file %1: Is a directory").arg(m_path));
}

void TestFileLock::releaseLetsTheNextOneIn() {
    FileLock first(m_path);
    QVERIFY(first.lock(0));
    FileLock second(m_path);
    QVERIFY(!second.lock(0));
    first.unlock();
    QVERIFY(second.lock(0));
}

// Five waiters line up behind a holder, one after the other (each once the one before has drawn
// its ticket); when the holder lets go they have the lock one by one, in the order they came.
void TestFileLock::waitersAreServedInTheOrderTheyCame() {
    Holder holder(m_path);
    QVERIFY(holder.held());
    const QString list = m_folder->filePath(QStringLiteral("order"));
    const quint64 first = ticketsDrawn(m_path);
    const QStringList names{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                            QStringLiteral("d"), QStringLiteral("e")};
    std::vector<std::unique_ptr<QProcess>> waiters;
    for (const QString& name : names) {
        waiters.push_back(std::make_unique<QProcess>());
        waiters.back()->start(QCoreApplication::applicationFilePath(),
                              {QLatin1String(RecordMode), m_path, list, name});
        QVERIFY(waiters.back()->waitForStarted());
        const quint64 drawn = first + quint64(waiters.size());
        for (int i = 0;
             i < 3000 && ticketsDrawn(m_path) < drawn && waiters.back()->state() == QProcess::Running; ++i)
            QTest::qWait(5);
        QCOMPARE(ticketsDrawn(m_path), drawn);
    }
    holder.process.write("release\n");
    QVERIFY(holder.process.waitForFinished(30000));
    for (const auto& waiter : waiters) {
        QVERIFY(waiter->waitForFinished(30000));
        QCOMPARE(waiter->exitCode(), 0);
    }
    QFile file(list);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(file.readAll()), names.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// With ZUN_LOCK_TIMES, each lock of a program adds one line when it is let go or given up: the
// process, the lock file, the wait and the hold in microseconds, -1 for a lock never taken.
void TestFileLock::lockTimesGoToTheNamedFile() {
    const QString times = m_folder->filePath(QStringLiteral("lock-times"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZUN_LOCK_TIMES"), times);
    Holder holder(m_path);
    QVERIFY(holder.held());
    QProcess waiter;
    waiter.setProcessEnvironment(env);
    waiter.start(QCoreApplication::applicationFilePath(), {QLatin1String(WaitMode), m_path});
    QVERIFY(waiter.waitForStarted());
    const qint64 waiterPid = waiter.processId();
    bool blocked = false;
    for (int i = 0; i < 3000 && !blocked && waiter.state() == QProcess::Running; ++i) {
        blocked = isBlockedWaiter(waiterPid);
        if (!blocked)
            QTest::qWait(5);
    }
    QVERIFY2(blocked, "the waiter never blocked on the lock");
    // A second holder finds the lock taken and gives up at once.
    QProcess refused;
    refused.setProcessEnvironment(env);
    refused.start(QCoreApplication::applicationFilePath(), {QLatin1String(HoldMode), m_path});
    QVERIFY(refused.waitForStarted());
    const qint64 refusedPid = refused.processId();
    QVERIFY(refused.waitForFinished(30000));
    QCOMPARE(refused.exitCode(), 3);
    holder.process.write("release\n");
    QVERIFY(holder.process.waitForFinished(30000));
    QVERIFY(waiter.waitForFinished(30000));
    QCOMPARE(waiter.exitCode(), 0);

    QFile file(times);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(2).isEmpty());
    const QList<QByteArray> givenUp = lines.at(0).split(' ');
    QCOMPARE(givenUp.size(), 4);
    QCOMPARE(givenUp.at(0).toLongLong(), refusedPid);
    QCOMPARE(QFile::decodeName(givenUp.at(1)), m_path);
    QVERIFY(givenUp.at(2).toLongLong() >= 0);
    QCOMPARE(givenUp.at(3), QByteArray("-1"));
    const QList<QByteArray> taken = lines.at(1).split(' ');
    QCOMPARE(taken.size(), 4);
    QCOMPARE(taken.at(0).toLongLong(), waiterPid);
    QCOMPARE(QFile::decodeName(taken.at(1)), m_path);
    // It waited in line while the holder kept the lock, then held it for a moment of its own.
    QVERIFY(taken.at(2).toLongLong() > 0);
    QVERIFY(taken.at(3).toLongLong() >= 0);
}

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], HoldMode) == 0)
        return hold(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], WaitMode) == 0)
        return wait(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], RecordMode) == 0)
        return record(argv[2], argv[3], argv[4]);
    QCoreApplication app(argc, argv);
    TestFileLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filelock.moc"
