/*
 * Runs the command line programs as child processes in a home folder of their own and gives back
 * their output, exit status and the files they leave. The constructor lays out the folders, the
 * environment and the script file, all of which the later runs share. Plain and byte-wise calls
 * end in run(); the calls that send a signal have their own waiting loops. m_script mirrors
 * service/script.json: each change is merged into it and the whole file written anew. The journal
 * and state readers go to disk at every call, so they also work while a program is running.
 */
#include "CliRun.h"
#include "TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QUuid>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <sys/types.h>

QString programPath(const QString& name) {
    return TestPaths::binaries() + QLatin1Char('/') + name;
}

QStringList v2Names(const CliRun& run) {
    QStringList names;
    for (const QJsonValue& entry : run.journal()) {
        if (entry.toObject().value(QStringLiteral("kind")).toString() == QLatin1String("v2"))
            names.append(entry.toObject().value(QStringLiteral("name")).toString());
    }
    return names;
}

// Later entries overwrite earlier ones, so the last match wins. A name that never occurs gives an
// empty object.
QJsonObject lastFields(const CliRun& run, const QString& name) {
    QJsonObject fields;
    for (const QJsonValue& entry : run.journal()) {
        if (entry.toObject().value(QStringLiteral("name")).toString() == name)
            fields = entry.toObject().value(QStringLiteral("fields")).toObject();
    }
    return fields;
}

// The QtTest macros return only from this function when they fail. The calling test goes on unless
// it checks QTest::currentTestFailed().
void compareOutput(const CliRun::Result& r, const QString& expected) {
    const QString welcome = QStringLiteral("Zun Backup Command Line Interface started\n\n");
    QVERIFY2(r.finished, "the run did not end");
    // The comparison below reports just the first differing line, so the full text is printed
    // beforehand.
    if (r.stdoutText() != welcome + expected)
        qWarning().noquote() << "The run printed:\n" << r.stdoutText() << "\nand on stderr:\n" << r.err;
    QCOMPARE(r.stdoutText().split(QLatin1Char('\n')), (welcome + expected).split(QLatin1Char('\n')));
}

namespace {
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // Cutting off the length of from leaves a path with its leading slash:
        // "/f/demo/plans/a.zun" under "/f/demo" becomes "/plans/a.zun". So from must not end in a
        // slash. Empty folders are not copied, as only files are visited.
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source, target);
    }
}
} // namespace

CliRun::CliRun(const QString& fixture)
    : m_env(QProcessEnvironment::systemEnvironment()) {
    QDir().mkpath(home());
    QDir().mkpath(tmp());
    if (!fixture.isEmpty())
        copyTree(TestPaths::fixtures() + QLatin1Char('/') + fixture, home());
    m_env.insert(QStringLiteral("ZUN_HOME"), home());
    m_env.insert(QStringLiteral("TMPDIR"), tmp());
    m_env.insert(QStringLiteral("HOME"), m_home.path());
    // Locale, time zone and user are fixed so that the output does not depend on the machine
    // running the tests.
    m_env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    m_env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    m_env.insert(QStringLiteral("USER"), QStringLiteral("tester"));
    m_env.insert(QStringLiteral("ZUN_TEST_TIME_SCALE"), QStringLiteral("0.001"));
    // The environment is inherited, so a value set in the tester's shell would otherwise reach the
    // programs.
    m_env.remove(QStringLiteral("ZUN_MODE"));
    // setScript() merges into this object, so the entry stays unless a script names the same key.
    m_script.insert(QStringLiteral("journal"), true);
    writeJson(QStringLiteral("service/script.json"), m_script);
}

CliRun::~CliRun() {
    // Closing a descriptor gives up its lock.
    for (const int fd : m_heldLocks)
        ::close(fd);
}

bool CliRun::holdRunLock(const QString& token) {
    // Passing the token through QUuid gives one spelling, lower case without braces, whichever way
    // the caller wrote it.
    const QString lock = path(QStringLiteral("service/runs/") + QUuid(token).toString(QUuid::WithoutBraces) +
                              QStringLiteral(".lock"));
    QDir().mkpath(QFileInfo(lock).absolutePath());
    // O_CLOEXEC keeps the descriptor out of the programs started later. An inherited copy would
    // hold the lock on after this object has closed its own.
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the test.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The descriptor stays open until the destructor, and the lock is held as long.
    m_heldLocks.push_back(fd);
    return true;
}

// Merges top-level keys only: a "commands" object given here replaces all the steps set earlier
// through script().
void CliRun::setScript(const QJsonObject& script) {
    for (auto it = script.constBegin(); it != script.constEnd(); ++it)
        m_script.insert(it.key(), it.value());
    writeJson(QStringLiteral("service/script.json"), m_script);
}

void CliRun::script(const QString& command, const QJsonArray& steps) {
    // value() returns a copy, so the changed object has to be put back. Steps of other commands
    // stay; those of the same command are replaced.
    QJsonObject commands = m_script.value(QStringLiteral("commands")).toObject();
    commands.insert(command, steps);
    m_script.insert(QStringLiteral("commands"), commands);
    writeJson(QStringLiteral("service/script.json"), m_script);
}

void CliRun::writeFile(const QString& relative, const QByteArray& content) const {
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

void CliRun::writeJson(const QString& relative, const QJsonObject& object) const {
    writeFile(relative, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// A file that is missing or cannot be opened reads as empty, so callers cannot tell it from an
// empty one.
QByteArray CliRun::readFile(const QString& relative) const {
    QFile file(path(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString CliRun::addAccount(const QString& name, int type, const QJsonObject& details,
                           const QString& id) const {
    // The id may come with or without braces; it is stored in lower case with them, and the file
    // name below carries them too.
    const QString braced = id.isEmpty() ? QUuid::createUuid().toString() : QUuid(id).toString();
    // Shared by all runs of the test process, so each further account gets a later creation time:
    // 00:00:00 for the first, 00:00:01 for the second.
    static int created = 0;
    const QJsonObject account{
        {QStringLiteral("ID"), braced},
        {QStringLiteral("DisplayName"), name},
        {QStringLiteral("Type"), type},
        {QStringLiteral("Prefix"), QString()},
        {QStringLiteral("Profile"), QStringLiteral("tester")},
        {QStringLiteral("Created"),
         QStringLiteral("2026-01-01T00:00:%1Z").arg(created++, 2, 10, QLatin1Char('0'))},
        {QStringLiteral("DetailParams"), details}};
    writeJson(QStringLiteral("accounts/") + braced.toLower() + QStringLiteral(".json"), account);
    return braced;
}

CliRun::Result CliRun::zunV2(const QStringList& arguments, const QByteArray& input, int timeoutMs) {
    return run(programPath(QStringLiteral("zunV2")), arguments, input, timeoutMs);
}

CliRun::Result CliRun::zun(const QStringList& arguments, const QByteArray& input, int timeoutMs) {
    return run(programPath(QStringLiteral("zun")), arguments, input, timeoutMs);
}

// Blocks until the program ends or timeoutMs has passed. After a timeout the result still holds
// what was printed up to then, with finished false.
CliRun::Result CliRun::run(const QString& program, const QStringList& arguments, const QByteArray& input,
                           int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(m_env);
    process.setWorkingDirectory(m_home.path());
    process.start(program, arguments);
    Result result;
    if (!process.waitForStarted(10000))
        return result;
    process.write(input);
    // The input is followed by end of file; a program that reads its input to the end would
    // otherwise wait until the timeout.
    process.closeWriteChannel();
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        // The killed process must be reaped before its output and exit status are read.
        process.waitForFinished(5000);
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    // A program ended by a signal, the kill above included, reports -1, which no normal exit code
    // on Linux can be.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

namespace {
// The word as bash reads it back byte for byte: every byte written as \xHH inside $'...'.
QString bashBytes(const QByteArray& bytes) {
    QString quoted = QStringLiteral("$'");
    // The cast to uchar matters where char is signed: byte 0xe9 would widen to ffffffe9 instead of
    // e9. The two bytes "a " become $'\x61\x20'. A NUL byte cannot be passed, as it ends an
    // argument.
    for (const char byte : bytes)
        quoted += QStringLiteral("\\x%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0'));
    return quoted + QLatin1Char('\'');
}
} // namespace

CliRun::Result CliRun::zunV2Bytes(const QList<QByteArray>& words, const QByteArray& input, int timeoutMs) {
    return runBytes(programPath(QStringLiteral("zunV2")), words, input, timeoutMs);
}

CliRun::Result CliRun::zunBytes(const QList<QByteArray>& words, const QByteArray& input, int timeoutMs) {
    return runBytes(programPath(QStringLiteral("zun")), words, input, timeoutMs);
}

// QProcess takes its arguments as QString and encodes them itself, so bytes that are not valid
// text would not survive. Here bash rebuilds them from an ASCII script. With exec the program
// takes the shell's place, so the kill after a timeout and the exit status concern the program
// itself.
CliRun::Result CliRun::runBytes(const QString& program, const QList<QByteArray>& words,
                                const QByteArray& input, int timeoutMs) {
    QString script = QStringLiteral("exec ") + bashBytes(QFile::encodeName(program));
    for (const QByteArray& word : words)
        script += QLatin1Char(' ') + bashBytes(word);
    return run(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), script}, input, timeoutMs);
}

// Sends SIGINT once enough() accepts the standard output so far. The signal also goes out when the
// time is up and the program still runs.
CliRun::Result CliRun::zunInterrupted(const QStringList& arguments,
                                      const std::function<bool(const QByteArray&)>& enough, int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(m_env);
    process.setWorkingDirectory(m_home.path());
    process.start(programPath(QStringLiteral("zun")), arguments);
    Result result;
    if (!process.waitForStarted(10000))
        return result;
    process.closeWriteChannel();
    QElapsedTimer waited;
    waited.start();
    // enough() is asked before the first read too, so it has to cope with empty output.
    while (!enough(result.out) && process.state() == QProcess::Running && waited.elapsed() < timeoutMs) {
        process.waitForReadyRead(100);
        result.out += process.readAllStandardOutput();
    }
    if (process.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    // The time limit starts afresh here, so the whole call can take about twice timeoutMs.
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    // Appends, because the loop has already taken the earlier output out of the process.
    result.out += process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// The moment is found by reading the journal again and again until it names the request.
CliRun::Result CliRun::signalledAt(const QString& program, const QStringList& arguments,
                                   const QString& request, int signalNumber, int timeoutMs) {
    return signalledWhen(
        program, arguments, [this, &request] { return journalNames().contains(request); }, signalNumber,
        timeoutMs);
}

// Sends the signal when waiting() turns true; unlike zunInterrupted(), it sends none when the time
// runs out first. The program is given by name here and not by path as in run(). waiting() is
// called repeatedly, and once more after the loop, so it must keep returning true once its
// condition is met.
CliRun::Result CliRun::signalledWhen(const QString& program, const QStringList& arguments,
                                     const std::function<bool()>& waiting, int signalNumber, int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(m_env);
    process.setWorkingDirectory(m_home.path());
    process.start(programPath(program), arguments);
    Result result;
    if (!process.waitForStarted(10000))
        return result;
    process.closeWriteChannel();
    QElapsedTimer waited;
    waited.start();
    while (!waiting() && process.state() == QProcess::Running && waited.elapsed() < timeoutMs)
        process.waitForReadyRead(20);
    // A finished process has no id any more, and kill(0) would hit this test's own process group.
    if (process.state() == QProcess::Running && waiting())
        ::kill(static_cast<pid_t>(process.processId()), signalNumber);
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// The file holds one JSON object per line. Splitting leaves an empty piece after the last newline,
// which is skipped; a line that does not parse still counts, as an empty object.
QJsonArray CliRun::journal() const {
    QJsonArray entries;
    const QList<QByteArray> lines = readFile(QStringLiteral("service/journal.jsonl")).split('\n');
    for (const QByteArray& line : lines) {
        if (!line.trimmed().isEmpty())
            entries.append(QJsonDocument::fromJson(line).object());
    }
    return entries;
}

// Leaves out only the entries of kind "agent"; one without a kind is kept.
QStringList CliRun::journalNames() const {
    QStringList names;
    for (const QJsonValue& entry : journal()) {
        if (entry.toObject().value(QStringLiteral("kind")).toString() != QLatin1String("agent"))
            names.append(entry.toObject().value(QStringLiteral("name")).toString());
    }
    return names;
}

// Takes every v2 request, and of the other kinds just CommonPlanEdit, in journal order.
QStringList CliRun::planRequestNames() const {
    QStringList names;
    for (const QJsonValue& entry : journal()) {
        const QString kind = entry.toObject().value(QStringLiteral("kind")).toString();
        const QString name = entry.toObject().value(QStringLiteral("name")).toString();
        if (kind == QLatin1String("v2") || name == QLatin1String("CommonPlanEdit"))
            names.append(name);
    }
    return names;
}

// A missing file or one that is not valid JSON gives an empty object.
QJsonObject CliRun::state() const {
    return QJsonDocument::fromJson(readFile(QStringLiteral("service/state.json"))).object();
}
