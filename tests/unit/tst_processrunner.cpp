#include "platform/core/FileLock.h"
#include "platform/core/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <functional>

#include <pthread.h>
#include <unistd.h>

using Platform::FileLock;
using Platform::ProcessRunner;

// The system's runner of helper processes: what it starts runs detached (a session of its own, no
// input, no output), as a new program (no signal blocked or ignored), with the one descriptor it
// is given and no other, and an ended one is not left behind as a zombie.
namespace {

const char* const ReportMode = "--report";
const char* const KeepMode = "--keep-until";

// Another program: writes what it was started with to `path`, for the test to read.
int report(const char* path) {
    QStringList lines;
    lines << QStringLiteral("session %1").arg(::getsid(0) == ::getpid() ? "own" : "shared");
    for (int fd = 0; fd < 3; ++fd)
        lines << QStringLiteral("fd%1 %2").arg(fd).arg(
            QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)));
    sigset_t blocked;
    sigemptyset(&blocked);
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    bool anyBlocked = false;
    for (int signal = 1; signal < NSIG; ++signal)
        anyBlocked = anyBlocked || sigismember(&blocked, signal) == 1;
    lines << QStringLiteral("blocked %1").arg(anyBlocked ? "some" : "none");
    struct sigaction pipe;
    std::memset(&pipe, 0, sizeof pipe);
    sigaction(SIGPIPE, nullptr, &pipe);
    lines << QStringLiteral("sigpipe %1").arg(pipe.sa_handler == SIG_IGN ? "ignored" : "default");
    // The descriptors past the standard ones, by what they name (the listing's own is left out).
    QStringList others;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/") + name);
        if (name.toInt() > 2 && !target.startsWith(QLatin1String("/proc/")))
            others << target;
    }
    lines << QStringLiteral("others %1").arg(others.join(QLatin1Char(',')));
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly))
        return 3;
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return 0;
}

// Another program that lives until `path` exists, at most 30 s.
int keepUntil(const char* path) {
    for (int i = 0; i < 3000 && !QFileInfo::exists(QString::fromLocal8Bit(path)); ++i)
        ::usleep(10000);
    return 0;
}

bool waitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 3000; ++i) {
        if (condition())
            return true;
        QTest::qWait(10);
    }
    return false;
}

// The children of this process that have ended and not been reaped.
int zombieChildren() {
    int zombies = 0;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        if (name.toInt() <= 0 || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, the fields after it do not.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(0) == "Z" && fields.at(1).toLongLong() == ::getpid())
            ++zombies;
    }
    return zombies;
}

} // namespace

class TestProcessRunner : public QObject {
    Q_OBJECT

private slots:
    void init();
    void startsDetachedAsANewProgram();
    void keptDescriptorHoldsItsLockForTheProgramsLife();
    void refusesWhatIsNotAProgram_data();
    void refusesWhatIsNotAProgram();
    void endedProgramsAreReapedAtTheNextStart();

private:
    QStringList readReport(const QString& path);

    QScopedPointer<QTemporaryDir> m_folder;
};

void TestProcessRunner::init() {
    m_folder.reset(new QTemporaryDir);
    QVERIFY(m_folder->isValid());
}

QStringList TestProcessRunner::readReport(const QString& path) {
    // The report is complete once its last line has come.
    QStringList lines;
    waitFor([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        return lines.size() == 8;
    });
    return lines;
}

// Started from a program that blocks and ignores signals of its own, and holds a lock of its own.
void TestProcessRunner::startsDetachedAsANewProgram() {
    FileLock own(m_folder->filePath(QStringLiteral("own.lock")));
    QVERIFY(own.lock(0));
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGUSR1);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &block, &previous);
    const auto previousPipe = std::signal(SIGPIPE, SIG_IGN);
    const QString path = m_folder->filePath(QStringLiteral("report"));
    QString error;
    const bool started = ProcessRunner::instance().startDetached(
        QCoreApplication::applicationFilePath(), {QLatin1String(ReportMode), path}, -1, &error);
    std::signal(SIGPIPE, previousPipe);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    QVERIFY2(started, qPrintable(error));
    const QStringList lines = readReport(path);
    QCOMPARE(lines.mid(0, 6), (QStringList{"session own", "fd0 /dev/null", "fd1 /dev/null", "fd2 /dev/null",
                                           "blocked none", "sigpipe default"}));
    // What this program opened is closed to the programs it starts.
    QVERIFY(lines.value(6).startsWith(QLatin1String("others ")));
    QVERIFY2(!lines.value(6).contains(own.path()), qPrintable(lines.value(6)));
}

// The program gets a copy of the descriptor: the lock stays held after the caller lets go of its
// own, until the program ends.
void TestProcessRunner::keptDescriptorHoldsItsLockForTheProgramsLife() {
    const QString path = m_folder->filePath(QStringLiteral("run.lock"));
    const QString marker = m_folder->filePath(QStringLiteral("end"));
    {
        FileLock lock(path);
        QVERIFY(lock.lock(0));
        QString error;
        QVERIFY2(ProcessRunner::instance().startDetached(QCoreApplication::applicationFilePath(),
                                                         {QLatin1String(KeepMode), marker}, lock.descriptor(),
                                                         &error),
                 qPrintable(error));
    }
    FileLock other(path);
    QVERIFY(!other.lock(0));
    QFile end(marker);
    QVERIFY(end.open(QIODevice::WriteOnly));
    end.close();
    QVERIFY(waitFor([&] { return other.lock(0); }));
}

void TestProcessRunner::refusesWhatIsNotAProgram_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QStringLiteral("missing") << false;
    QTest::newRow("not executable") << QStringLiteral("plain") << true;
}

void TestProcessRunner::refusesWhatIsNotAProgram() {
    QFETCH(QString, name);
    QFETCH(bool, exists);
    const QString path = m_folder->filePath(name);
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
    }
    QString error;
    QVERIFY(!ProcessRunner::instance().startDetached(path, {}, -1, &error));
    QCOMPARE(error, path + QStringLiteral(" is not an executable program"));
}

void TestProcessRunner::endedProgramsAreReapedAtTheNextStart() {
    const QString path = m_folder->filePath(QStringLiteral("report"));
    QString error;
    QVERIFY2(ProcessRunner::instance().startDetached(QCoreApplication::applicationFilePath(),
                                                     {QLatin1String(ReportMode), path}, -1, &error),
             qPrintable(error));
    QVERIFY(!readReport(path).isEmpty());
    QVERIFY(waitFor([] { return zombieChildren() > 0; }));
    const QString marker = m_folder->filePath(QStringLiteral("end"));
    QVERIFY2(ProcessRunner::instance().startDetached(QCoreApplication::applicationFilePath(),
                                                     {QLatin1String(KeepMode), marker}, -1, &error),
             qPrintable(error));
    QCOMPARE(zombieChildren(), 0);
    QFile end(marker);
    QVERIFY(end.open(QIODevice::WriteOnly));
}

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], ReportMode) == 0)
        return report(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], KeepMode) == 0)
        return keepUntil(argv[2]);
    QCoreApplication app(argc, argv);
    TestProcessRunner test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_processrunner.moc"
