/*
 * Runs the zunV2 program as a child process for the feedback commands and checks what it prints,
 * its exit status, and what it leaves on disk or sends out. Each test builds its own CliRun,
 * prepares the mode, configuration, files or disk space, starts the program once and then inspects
 * the result, so rows share no state. Managed reports are traced through the run's journal and the
 * case archive stored by the service. Standalone reports go to a small HTTP server in a second
 * thread, which has to be started before its address is written into the configuration. Failure
 * tests also check that no archive or working folder stays behind.
 */
#include "CliRun.h"
#include "ReportIssueAnswers.h"
#include "SmallFilesystem.h"

#include "common/zip/Archive.h"
#include "platform/product/UserProfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <memory>

// feedback save-log and send-log as a user meets them: the archive in the folder asked for, the
// option checks, and the report that goes to support through the service (managed) or the vendor's
// report-issue web service on 127.0.0.1 (standalone).
namespace {

const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n\n");
// Starts with a line end of its own, so a message that already ends in one is followed by a blank
// line.
const QString Unknown = QStringLiteral("\nUnknown command.\n");
// Serves two purposes: the journal is searched for this name, and the refusal test scripts the
// service's answer under it.
const QString SendLogId = QStringLiteral("{02d99a30-cfc0-4662-9df7-afd0a396f176}");

// The vendor's report-issue service, served from a thread of its own while the test waits for the
// program. It answers every request with the status and body it was given and keeps the last body.
class ReportIssueSite : public QThread {
public:
    // Status and body are const and set before the thread exists, so the serving thread reads them
    // without the mutex.
    ReportIssueSite(int status, QByteArray body)
        : m_status(status)
        , m_body(std::move(body)) {}
    // The thread must be finished before the members it uses are destroyed: quit() ends the event
    // loop in run(), and wait() blocks until run() has returned.
    ~ReportIssueSite() override {
        quit();
        wait();
    }
    // Hides QThread::start() in order to block until the server has its port. Call it before
    // url(), which would otherwise give port 0.
    void start() {
        QThread::start();
        m_ready.acquire();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/ReportIssue").arg(m_port); }
    // Returns a copy taken under the lock, since the serving thread may be storing a body at that
    // moment. It holds the body without the HTTP headers and is empty until a complete request has
    // arrived.
    QByteArray lastRequest() const {
        QMutexLocker lock(&m_mutex);
        return m_request;
    }

protected:
    // The server is created here rather than in the constructor so that it and its sockets belong
    // to this thread and get their events from the loop at the end.
    void run() override {
        QTcpServer server;
        // Bytes received so far for each connection. TCP may deliver one request in several
        // pieces, so they are collected here until the request is complete.
        QHash<QTcpSocket*, QByteArray> pending;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // The signal comes from the socket itself, so it may not be deleted on the spot;
                // deleteLater() leaves that to the event loop.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                    // A reference into the hash: later pieces are appended to the same entry, and
                    // it stays valid only until the entry is removed below.
                    QByteArray& data = pending[socket];
                    data += socket->readAll();
                    // Position of the blank line that ends the headers. While it is missing, the
                    // handler returns and waits for the next readyRead.
                    const int end = data.indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    // Header names are case-insensitive in HTTP, hence (?i). Only the part before
                    // the blank line is searched, so text in the body cannot match. Without the
                    // header the capture is empty, toInt() gives 0 and the body counts as empty.
                    const QRegularExpression length(QStringLiteral("(?i)content-length:\\s*(\\d+)"));
                    const int size = length.match(QString::fromLatin1(data.left(end))).captured(1).toInt();
                    // The 4 is the length of the "\r\n\r\n" separator. With headers of 200 bytes
                    // and a body of 50, the body starts at 204 and the request is complete at 254
                    // bytes.
                    if (data.size() < end + 4 + size)
                        return;
                    {
                        // The body is stored before the answer is written, so once the program has
                        // its answer, lastRequest() already returns this request.
                        QMutexLocker lock(&m_mutex);
                        m_request = data.mid(end + 4, size);
                    }
                    // The data reference dangles from here on; nothing below may use it.
                    pending.remove(socket);
                    socket->write("HTTP/1.1 " + QByteArray::number(m_status) +
                                  " Answer\r\nContent-Type: text/xml\r\nContent-Length: " +
                                  QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" +
                                  m_body);
                    // Closes only after the bytes still waiting in the socket have been written,
                    // so the answer is not cut off.
                    socket->disconnectFromHost();
                });
            }
        });
        // Port 0 lets the system choose a free port, which keeps tests running side by side from
        // colliding.
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        // Released only after m_port is set: the semaphore is what makes the port visible to the
        // thread waiting in start().
        m_ready.release();
        exec();
    }

private:
    const int m_status;
    const QByteArray m_body;
    QSemaphore m_ready;
    // Has no lock: it is written once before m_ready is released and read after start() has
    // acquired it.
    quint16 m_port = 0;
    // Guards m_request, the one member that changes while both threads run. It is mutable so that
    // the const lastRequest() can lock it.
    mutable QMutex m_mutex;
    QByteArray m_request;
};

// The entries of a zip archive by name.
QMap<QString, QByteArray> unpack(const QString& archive) {
    QMap<QString, QByteArray> entries;
    QTemporaryDir out;
    // An archive that cannot be unpacked gives an empty map, so a caller that looks for an entry
    // such as "summary" fails there. The temporary folder vanishes on return, which is why the
    // contents are read into memory.
    if (!QMiniZip::Archive::extractDir(archive, out.path()))
        return entries;
    const QDir root(out.path());
    QDirIterator it(out.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // The key is the path inside the archive, with its folders. A file that cannot be opened
        // is left out of the map.
        if (file.open(QIODevice::ReadOnly))
            entries.insert(root.relativeFilePath(file.fileName()), file.readAll());
    }
    return entries;
}

QString logText(const CliRun& run) {
    return QString::fromUtf8(run.readFile(QStringLiteral("logs/CommandLineV2.log")));
}

// Sees only files named like a finished archive; entriesOf() is the one to use when leftovers of
// any name matter.
QStringList savedArchives(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("Logs_*.zip")}, QDir::Files);
}

// Collects the "fields" object of each journal entry that carries the send-log id, in journal
// order. The id is compared without regard to case because the hex digits of a GUID may be written
// either way. An empty list shows that the service was not asked to send logs.
QList<QJsonObject> sendLogRequests(const CliRun& run) {
    QList<QJsonObject> found;
    for (const QJsonValue& entry : run.journal()) {
        const QJsonObject object = entry.toObject();
        if (object.value(QStringLiteral("name")).toString().compare(SendLogId, Qt::CaseInsensitive) == 0)
            found.append(object.value(QStringLiteral("fields")).toObject());
    }
    return found;
}

// Random data hardly compresses, so an archive of it stays about as large as the logs, which the
// full-disk tests depend on. The buffer is filled in 4-byte units: a size that is not a multiple
// of 4 would leave its last bytes uninitialized.
QByteArray randomBytes(int size) {
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
    return data;
}

// Everything in a folder, hidden entries included.
QStringList entriesOf(const QString& folder) {
    // A folder that does not exist also gives an empty list, so comparing with an empty list
    // accepts both an empty folder and one that was never made.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Points the program at the given report address. The support address set here is the one that the
// "service fails" row expects in the printed advice.
void standaloneConfig(CliRun& run, const QString& url) {
    run.writeJson(QStringLiteral("config/zunData.conf"),
                  QJsonObject{{"mode", "standalone"},
                              {"supportEmail", "help@example.com"},
                              {"reportIssueUrl", url},
                              {"reportIssueAction", "urn:SubmitNotRegistered5"}});
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and calls it once per row; a slot
// without one runs once.
class TestZunV2Feedback : public QObject {
    Q_OBJECT

private slots:
    void helpScreens_data();
    void helpScreens();
    void saveLogToFolder_data();
    void saveLogToFolder();
    void saveLogOptionChecks_data();
    void saveLogOptionChecks();
    void saveLogWhereNoFolderCanBe();
    void saveLogNextToAnEarlierArchive();
    void saveLogOnFullDisk_data();
    void saveLogOnFullDisk();
    void sendLogOnFullDisk();
    void sendLogOptionChecks_data();
    void sendLogOptionChecks();
    void sendLogManaged_data();
    void sendLogManaged();
    void sendLogManagedRefused();
    void sendLogStandalone_data();
    void sendLogStandalone();
};

void TestZunV2Feedback::helpScreens_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // With no options at all save-log prints its help and exits with 0, whereas a stray word after
    // it is an error, as saveLogOptionChecks shows.
    QTest::newRow("save-log") << "standalone" << QStringList{"feedback", "save-log"}
                              << QStringList{"save-log  - save error report\n", "-p, --path <path>",
                                             "Path to save log"}
                              << QStringList{"Success."};
    QTest::newRow("send-log, standalone")
        << "standalone" << QStringList{"feedback", "send-log", "help"}
        << QStringList{"send-log  - send error report\n", "-u, --user <userName>",
                       "-e, --email <userEmail>",         "User email",
                       "-m, --message <Message>",         "-l, --local <true/false>",
                       "Save log to local path"}
        << QStringList{"Success."};
    // The e-mail option exists only in standalone mode, so its absence from the help is checked as
    // well as the presence of the others.
    QTest::newRow("send-log, managed has no e-mail")
        << "managed" << QStringList{"feedback", "send-log", "--help"}
        << QStringList{"send-log  - send error report\n", "-u, --user <userName>", "-m, --message <Message>",
                       "-l, --local <true/false>"}
        << QStringList{"--email", "User email"};
    QTest::newRow("group listing") << "standalone" << QStringList{"feedback"}
                                   << QStringList{"started\n\n\tsave-log             - save error report\n"
                                                  "\tsend-log             - send error report\n"}
                                   << QStringList{};
}

void TestZunV2Feedback::helpScreens() {
    QFETCH(QString, mode);
    QFETCH(QStringList, words);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    CliRun run;
    run.setEnv(QStringLiteral("ZUN_MODE"), mode);
    const CliRun::Result r = run.zunV2(words);
    QVERIFY(r.finished);
    QCOMPARE(r.status, 0);
    for (const QString& text : present)
        QVERIFY2(r.stdoutText().contains(text), qPrintable(r.stdoutText()));
    for (const QString& text : absent)
        QVERIFY2(!r.stdoutText().contains(text), qPrintable(r.stdoutText()));
    // Asking for help must not start collecting logs, so no temporary archive may exist.
    QVERIFY(!QFileInfo::exists(run.tmp() + QStringLiteral("/zunData_logs.zip")));
}

// In the given path "@" is replaced by the run's HOME folder, which is known only once the run
// exists. The second column is the plain folder the archive must end up in.
void TestZunV2Feedback::saveLogToFolder_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("folder"); // relative to the run's HOME
    QTest::newRow("missing folders are made") << "@/saved/a/b"
                                              << "saved/a/b";
    QTest::newRow("trailing slash") << "@/saved/c/"
                                    << "saved/c";
    QTest::newRow("blanks around the path") << "  @/saved/d  "
                                            << "saved/d";
    QTest::newRow("tilde is the home folder") << "~/saved/e"
                                              << "saved/e";
}

void TestZunV2Feedback::saveLogToFolder() {
    QFETCH(QString, given);
    QFETCH(QString, folder);
    CliRun run;
    // absolutePath() is the folder part of run.home(), and the tilde row relies on this being the
    // HOME of the program.
    const QString homeFolder = QFileInfo(run.home()).absolutePath();
    const QString target = homeFolder + QLatin1Char('/') + folder;
    given.replace(QLatin1Char('@'), homeFolder);

    // The program runs with TZ=UTC, so its local time is UTC whatever the zone of this test.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1000);
    const CliRun::Result r = run.zunV2({"feedback", "save-log", "-p", given});
    const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1000);

    const QStringList saved = savedArchives(target);
    // QCOMPARE leaves the test on failure, so saved.first() below is never called on an empty
    // list.
    QCOMPARE(saved.size(), 1);
    // Skips the five characters of "Logs_" and takes the 19 of the time: 10 for the date, 1 for
    // the T and 8 for the clock.
    QDateTime stamp =
        QDateTime::fromString(saved.first().mid(5, 19), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    // fromString() yields a local time; this relabels the same digits as UTC without shifting
    // them, so they can be compared with the UTC bounds.
    stamp.setTimeSpec(Qt::UTC);
    // The name holds whole seconds, hence the margin of one second on the bounds. An archive made
    // at 05.7 is stamped 05; with a start at 05.6 the lower bound is 04.6 and the stamp passes,
    // while without the margin it would be too early.
    QVERIFY2(stamp.isValid() && stamp >= before && stamp <= after, qPrintable(saved.first()));
    compareOutput(r, QStringLiteral("Diagnostic logs are saved to ") + target + QLatin1Char('/') +
                         saved.first() + "\n\nSuccess.\n");
    QCOMPARE(r.status, 0);

    const QMap<QString, QByteArray> entries = unpack(target + QLatin1Char('/') + saved.first());
    QVERIFY2(entries.contains(QStringLiteral("summary")), qPrintable(entries.keys().join(',')));
    // The user the program runs as, not the harness's USER.
    QVERIFY(
        QString::fromUtf8(entries.value(QStringLiteral("summary")))
            .contains(QRegularExpression(QStringLiteral("\\tLog user +: ") +
                                         QRegularExpression::escape(ZUN::INFO::UserProfiles::currentName()) +
                                         QStringLiteral("\\r\\n"))));
    // The path is not secret, but -p also carries the password of storage deep-sync, and whether a
    // value is logged belongs to the option name for the whole process: the log shows "****".
    QVERIFY(logText(run).contains(QStringLiteral("Command: feedback save-log -p ****")));
    // Saving asks nothing of the service and leaves neither a working folder nor the temporary
    // archive behind.
    QVERIFY(sendLogRequests(run).isEmpty());
    QCOMPARE(entriesOf(run.tmp()), QStringList());
}

void TestZunV2Feedback::saveLogOptionChecks_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("expected");
    const QString mandatory = QStringLiteral("Option [ p,path ] is mandatory.\n");
    QTest::newRow("a bare word only")
        << QStringList{"feedback", "save-log", "logs"} << mandatory + Unknown + "\n";
    // This message has no line end of its own, so "Unknown command." follows directly on the next
    // line; the other two messages end in one and are followed by a blank line.
    QTest::newRow("an option of another command") << QStringList{"feedback", "save-log", "-u", "x"}
                                                  << QStringLiteral("Unknown option 'u'.") + Unknown + "\n";
    QTest::newRow("option name without dash")
        << QStringList{"feedback", "save-log", "path"}
        << QStringLiteral("Missing ('-','--') before option [path]\n") + Unknown + "\n";
}

void TestZunV2Feedback::saveLogOptionChecks() {
    QFETCH(QStringList, words);
    QFETCH(QString, expected);
    CliRun run;
    const CliRun::Result r = run.zunV2(words);
    compareOutput(r, expected);
    // Exit status 2 marks a command line that was rejected; runs that were accepted and then
    // failed are expected to exit with 255.
    QCOMPARE(r.status, 2);
    QVERIFY(!QFileInfo::exists(run.tmp() + QStringLiteral("/zunData_logs.zip")));
}

void TestZunV2Feedback::saveLogWhereNoFolderCanBe() {
    // A regular file where a folder is expected stops every user, root included.
    CliRun run;
    run.writeFile(QStringLiteral("plain"), "not a folder");
    const CliRun::Result r =
        run.zunV2({"feedback", "save-log", "-p", run.path(QStringLiteral("plain/logs"))});
    compareOutput(r, QStringLiteral("Can't create path: ") + run.path(QStringLiteral("plain/logs")) + "\n\n");
    QCOMPARE(r.status, 255);
    QVERIFY(!r.out.contains("Success."));
    QCOMPARE(run.readFile(QStringLiteral("plain")), QByteArray("not a folder"));
}

void TestZunV2Feedback::saveLogNextToAnEarlierArchive() {
    // An archive of the same second is kept: the run fails instead of writing over it.
    CliRun run;
    const QString folder = run.path(QStringLiteral("saved"));
    QDir().mkpath(folder);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The program picks the name from its own clock, a little after this one, so a whole range is
    // occupied. If now is 12:00:05, the twelve names run from 12:00:04 to 12:00:15.
    for (int second = -1; second <= 10; ++second) {
        QFile earlier(folder + QStringLiteral("/Logs_") +
                      now.addSecs(second).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
                      QStringLiteral(".zip"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        // The QFile is destroyed at the end of each pass, which flushes and closes it before the
        // program starts.
        earlier.write("earlier");
    }
    const CliRun::Result r = run.zunV2({"feedback", "save-log", "-p", folder});
    compareOutput(r, QStringLiteral("Path are already exist\n\n"));
    QCOMPARE(r.status, 255);
    // Reads each archive in the folder, so both an overwritten file and an additional new one
    // would show up as different content.
    for (const QString& name : savedArchives(folder))
        QCOMPARE(run.readFile(QStringLiteral("saved/") + name), QByteArray("earlier"));
}

void TestZunV2Feedback::saveLogOnFullDisk_data() {
    QTest::addColumn<bool>("targetFull");
    QTest::addColumn<int>("logs");
    QTest::addColumn<int>("logBytes");
    // One log larger than the space; four smaller ones that fit but not packed together.
    QTest::newRow("temporary folder full") << false << 1 << 600 * 1024;
    // Four logs of 150 KiB make about 600 KiB together. The temporary folder has room for that
    // archive, but the copy into the limited target does not fit.
    QTest::newRow("target folder full") << true << 4 << 150 * 1024;
}

void TestZunV2Feedback::saveLogOnFullDisk() {
    QFETCH(bool, targetFull);
    QFETCH(int, logs);
    QFETCH(int, logBytes);
    CliRun run;
    for (int i = 0; i < logs; ++i)
        run.writeFile(QStringLiteral("logs/big%1.log").arg(i), randomBytes(logBytes));
    const QString target = run.path(QStringLiteral("saved"));
    // The logs are written before the space is restricted, because a log of 600 KiB could not be
    // created under the 256 KiB file size limit, which applies to this process too.
    SmallFilesystem small(targetFull ? target : run.tmp(), 256);
    // Held by pointer so that the limit is set only when mounting failed and can be lifted before
    // the end of the test.
    std::unique_ptr<FileSizeLimit> limit;
    if (!small.mounted()) {
        // Without the right to mount, a file size limit (inherited by the program) fails the same
        // write; the copy to the target is as large as the archive, so that row needs the mount.
        if (targetFull)
            QSKIP(qPrintable(
                QStringLiteral("no tmpfs (%1): the unit test covers the copy").arg(small.refusal())));
        limit.reset(new FileSizeLimit(256 * 1024));
        QVERIFY(limit->active());
    }
    // A full filesystem and an exceeded file size limit fail a write with different errors, and
    // the program's message carries the text of whichever occurred.
    const QString reason = qt_error_string(small.mounted() ? ENOSPC : EFBIG);

    const CliRun::Result r = run.zunV2({"feedback", "save-log", "-p", target});
    // The program inherits the limit when it starts, so it has to stay in force until the run is
    // over and is dropped only now.
    limit.reset();
    QVERIFY(r.finished);
    QStringList saved = entriesOf(target);
    if (targetFull) {
        // The archive name contains the time of the run, so only the text before and after it can
        // be compared exactly.
        QVERIFY2(r.stdoutText().startsWith(Welcome + "Can't save logs to: " + target + "/Logs_"),
                 qPrintable(r.stdoutText()));
        QVERIFY2(r.stdoutText().endsWith(QStringLiteral(".zip: ") + reason + "\n\n"),
                 qPrintable(r.stdoutText()));
        // Closes the gap left by comparing just both ends: beyond the welcome text there may be
        // two line ends, those of the message and its blank line, so no further line is hidden
        // between them.
        QCOMPARE(r.stdoutText().count(QLatin1Char('\n')), Welcome.count(QLatin1Char('\n')) + 2);
    } else {
        compareOutput(r, QStringLiteral("Can't write the diagnostic logs in ") + run.tmp() +
                             QStringLiteral(": logs/big0.log: ") + reason + "\n\n");
    }
    QCOMPARE(r.status, 255);
    QVERIFY(!r.out.contains("Success."));
    // Nothing half-written: no archive at the target, none and no working folder in the temporary
    // folder.
    QCOMPARE(saved, QStringList());
    QCOMPARE(entriesOf(run.tmp()), QStringList());
}

// The archive has to exist before anything is sent. When writing it fails, the exact output shows
// neither the "Sending logs" line nor the notice that "-l true" would otherwise give, and the
// service receives no request.
void TestZunV2Feedback::sendLogOnFullDisk() {
    CliRun run;
    run.setEnv(QStringLiteral("ZUN_MODE"), QStringLiteral("managed"));
    run.writeFile(QStringLiteral("logs/big.log"), randomBytes(600 * 1024));
    SmallFilesystem small(run.tmp(), 256);
    std::unique_ptr<FileSizeLimit> limit;
    if (!small.mounted()) {
        limit.reset(new FileSizeLimit(256 * 1024));
        QVERIFY(limit->active());
    }
    const QString reason = qt_error_string(small.mounted() ? ENOSPC : EFBIG);
    const CliRun::Result r = run.zunV2({"feedback", "send-log", "-u", "Ann", "-l", "true"});
    limit.reset();
    compareOutput(r, QStringLiteral("Can't write the diagnostic logs in ") + run.tmp() +
                         QStringLiteral(": logs/big.log: ") + reason + "\n\n");
    QCOMPARE(r.status, 255);
    QVERIFY(sendLogRequests(run).isEmpty());
    QCOMPARE(entriesOf(run.tmp()), QStringList());
}

void TestZunV2Feedback::sendLogOptionChecks_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    const QString email = QStringLiteral("Option [ e,email ] is mandatory.\n");
    const QString user = QStringLiteral("Option [ u,user ] is mandatory.\n");
    QTest::newRow("standalone, user without e-mail") << "standalone" << QStringList{"-u", "me"} << email;
    // Both mandatory options are missing here, and only the e-mail is reported: the check stops at
    // the first one it misses.
    QTest::newRow("standalone, neither: the e-mail comes first")
        << "standalone" << QStringList{"-m", "x"} << email;
    QTest::newRow("standalone, e-mail without user")
        << "standalone" << QStringList{"-e", "me@example.com"} << user;
    QTest::newRow("managed, no user") << "managed" << QStringList{"-m", "x"} << user;
    QTest::newRow("managed knows no e-mail") << "managed" << QStringList{"-u", "me", "-e", "me@example.com"}
                                             << QStringLiteral("Unknown option 'e'.");
    QTest::newRow("local is true or false")
        << "standalone" << QStringList{"-u", "me", "-e", "me@example.com", "-l", "yes"}
        << QStringLiteral("Options [ l,local ] must be 'true' or 'false'.\n");
    // Only the lower-case words are accepted, so "True" is refused just like "yes".
    QTest::newRow("local letter case counts")
        << "managed" << QStringList{"-u", "me", "--local", "True"}
        << QStringLiteral("Options [ l,local ] must be 'true' or 'false'.\n");
}

void TestZunV2Feedback::sendLogOptionChecks() {
    QFETCH(QString, mode);
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    CliRun run;
    run.setEnv(QStringLiteral("ZUN_MODE"), mode);
    // Anything that would go out goes to a port nobody serves.
    standaloneConfig(run, QStringLiteral("http://127.0.0.1:9/ReportIssue"));
    // The options are judged before any work is done, which is why the checks below find no
    // request and no archive.
    const CliRun::Result r = run.zunV2(QStringList{"feedback", "send-log"} + options);
    compareOutput(r, expected + Unknown + "\n");
    QCOMPARE(r.status, 2);
    QVERIFY(sendLogRequests(run).isEmpty());
    QVERIFY(!QFileInfo::exists(run.tmp() + QStringLiteral("/zunData_logs.zip")));
}

void TestZunV2Feedback::sendLogManaged_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("local");
    QTest::newRow("user and message")
        << QStringList{"-u", "Ann", "-m", "backup stalls"} << "backup stalls" << false;
    QTest::newRow("no message") << QStringList{"--user", "Ann"} << "" << false;
    QTest::newRow("local copy") << QStringList{"-u", "Ann", "-l", "true"} << "" << true;
    QTest::newRow("local false") << QStringList{"-u", "Ann", "--local", "false"} << "" << false;
}

void TestZunV2Feedback::sendLogManaged() {
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QFETCH(bool, local);
    CliRun run;
    run.setEnv(QStringLiteral("ZUN_MODE"), QStringLiteral("managed"));
    const CliRun::Result r = run.zunV2(QStringList{"feedback", "send-log"} + options);
    const QString archive = run.tmp() + QStringLiteral("/zunData_logs.zip");
    // With "-l true" the notice about the kept archive comes first, ahead of the sending line;
    // otherwise nothing is printed in its place.
    const QString kept = local ? QStringLiteral("Diagnostic logs are saved to ") + archive +
                                     QStringLiteral(", please send the file manually\n")
                               : QString();
    compareOutput(r, kept + QStringLiteral("Sending logs to server...\nReport result: Success\n"
                                           "Support Case ID : 1\n"));
    QCOMPARE(r.status, 0);
    // The full stop matters: "Report result: Success" is expected, while the general closing line
    // "Success." must not follow it.
    QVERIFY(!r.out.contains("Success.\n"));

    const QList<QJsonObject> requests = sendLogRequests(run);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().value(QStringLiteral("message")).toString(), message);
    // Managed mode has no e-mail option, so the field must be empty; a field that is absent reads
    // as an empty string as well.
    QCOMPARE(requests.first().value(QStringLiteral("mail")).toString(), QString());
    // The service state is new in each run, so the first case is number 1, the same number as in
    // the printed "Support Case ID".
    const QMap<QString, QByteArray> entries = unpack(run.path(QStringLiteral("service/tav/cases/1.zip")));
    QVERIFY2(entries.contains(QStringLiteral("summary")), qPrintable(entries.keys().join(',')));
    // The name given with -u appears as the log user, unlike save-log, which has no such option
    // and puts in the user the process runs as.
    QVERIFY(QString::fromUtf8(entries.value(QStringLiteral("summary")))
                .contains(QRegularExpression(QStringLiteral("\\tLog user +: Ann\\r\\n"))));
}

void TestZunV2Feedback::sendLogManagedRefused() {
    CliRun run;
    run.setEnv(QStringLiteral("ZUN_MODE"), QStringLiteral("managed"));
    // Makes the service answer the request with an error status and a message instead of accepting
    // the report.
    run.script(SendLogId, QJsonArray{QJsonObject{{"status", 3}, {"message", "Agent is not registered"}}});
    const CliRun::Result r = run.zunV2({"feedback", "send-log", "-u", "Ann"});
    QVERIFY(r.finished);
    QCOMPARE(r.status, 255);
    QVERIFY2(r.stdoutText().startsWith(Welcome + "Sending logs to server...\n"), qPrintable(r.stdoutText()));
    // Only the beginning and the end of the output are fixed; what may be printed between them is
    // left open.
    QVERIFY2(r.stdoutText().endsWith("Failed to send logs to server.\n\n"), qPrintable(r.stdoutText()));
    QVERIFY(!r.out.contains("Report result"));
    QVERIFY(!QFileInfo::exists(run.path(QStringLiteral("service/tav/cases/1.zip"))));
}

// The case number given to soapAnswer() has to come back in the printed "Case ID". In the last row
// the service's body contains an escape byte, and the expected text shows "?" in its place, so the
// answer cannot send control sequences to the user's terminal.
void TestZunV2Feedback::sendLogStandalone_data() {
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("status");

    const QString sending = QStringLiteral("Sending logs to server...\n");
    QTest::newRow("accepted") << 200 << soapAnswer(true, 4711)
                              << QStringList{"-u", "Ann", "-e", "ann@example.com", "-m", "restore fails"}
                              << "restore fails" << sending + "Report result: Success\nCase ID: 4711\n"
                              << 0;
    QTest::newRow("accepted, no message")
        << 200 << soapAnswer(true, 12) << QStringList{"--email", "ann@example.com", "--user", "Ann"} << ""
        << sending + "Report result: Success\nCase ID: 12\n"
        << 0;
    QTest::newRow("turned down") << 200 << soapAnswer(false, 0)
                                 << QStringList{"-u", "Ann", "-e", "ann@example.com"} << ""
                                 << sending + "Failed to send logs to server.\n\n"
                                 << 255;
    // Without an answer the archive stays where the user can send it by hand.
    QTest::newRow("service fails") << 500 << QByteArray("service down\x1b[2J")
                                   << QStringList{"-u", "Ann", "-e", "ann@example.com", "-l", "false"} << ""
                                   << sending +
                                          "Failed to send logs to server.\nError buf: service down?[2J\n"
                                          "Diagnostic logs are saved to @TMP@/zunData_logs.zip, please send "
                                          "the file to help@example.com manually\n\n"
                                   << 255;
}

void TestZunV2Feedback::sendLogStandalone() {
    QFETCH(int, httpStatus);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QFETCH(int, status);
    ReportIssueSite site(httpStatus, answer);
    // Must come before site.url() is used for the configuration, as the port is not known until
    // the server listens.
    site.start();
    CliRun run;
    standaloneConfig(run, site.url());
    const CliRun::Result r = run.zunV2(QStringList{"feedback", "send-log"} + options);
    // @TMP@ stands for the run's temporary folder, which does not exist yet when the rows are
    // built.
    compareOutput(r, expected.replace(QStringLiteral("@TMP@"), run.tmp()));
    QCOMPARE(r.status, status);
    QVERIFY(!r.out.contains("Success.\n"));

    // Checked for the failing rows too: whatever the service answers, the program must have sent
    // it a complete request first.
    const QByteArray request = site.lastRequest();
    QCOMPARE(elementText(request, QStringLiteral("userName")), QStringLiteral("Ann"));
    QCOMPARE(elementText(request, QStringLiteral("email")), QStringLiteral("ann@example.com"));
    QCOMPARE(elementText(request, QStringLiteral("message")), message);
    // The archive travels in the request: it unpacks to the same entries, the summary among them.
    const QByteArray zip =
        QByteArray::fromBase64(elementText(request, QStringLiteral("logArchive")).toLatin1());
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("sent.zip")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(zip);
    // Closing flushes the decoded archive to disk; unpack() opens it again by its path and would
    // otherwise find it incomplete.
    file.close();
    const QMap<QString, QByteArray> entries = unpack(file.fileName());
    QVERIFY2(entries.contains(QStringLiteral("summary")), qPrintable(entries.keys().join(',')));
    QVERIFY(QString::fromUtf8(entries.value(QStringLiteral("summary")))
                .contains(QRegularExpression(QStringLiteral("\\tLog user +: Ann\\r\\n"))));
    // In standalone mode the report goes straight to the web service, so the local service must
    // not have been asked to send anything.
    QVERIFY(sendLogRequests(run).isEmpty());
}

// Provides a main() with a QCoreApplication, so the tests need no display. The .moc include below
// is required because a class with Q_OBJECT is defined in this source file rather than in a
// header.
QTEST_GUILESS_MAIN(TestZunV2Feedback)
#include "tst_zunv2_feedback.moc"
