#include "ReportIssueAnswers.h"
#include "SmallFilesystem.h"
#include "StdoutCapture.h"
#include "TestHome.h"

#include "common/Feedback.h"
#include "common/zip/Archive.h"
#include "definitions/CommandIds.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/SharedDefines.h"
#include "platform/defines/AppPath.h"
#include "platform/service/Service.h"
#include "platform/product/UserProfiles.h"
#include "platform/sql/Database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

using namespace ZUN::CLI::Feedback;

namespace {

const QString SendLogKey = Platform::Service::idText(ZUN::Common::Communication::V2::Tav::SendLog::CommandId);

// The vendor's report-issue service, played on 127.0.0.1: it keeps each request and answers with
// the reply set for it.
class ReportIssueServer : public QObject {
public:
    ReportIssueServer() {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { read(socket); });
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QString url() const {
        return QStringLiteral("http://127.0.0.1:%1/ReportIssue").arg(m_server.serverPort());
    }

    void answer(int status, const QByteArray& body) {
        m_status = status;
        m_body = body;
    }
    QByteArray lastHeaders() const { return m_headers; }
    QByteArray lastBody() const { return m_requestBody; }

private:
    void read(QTcpSocket* socket) {
        QByteArray& data = m_pending[socket];
        data += socket->readAll();
        const int end = data.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray headers = data.left(end);
        const QRegularExpression length(QStringLiteral("(?i)content-length:\\s*(\\d+)"));
        const int size = length.match(QString::fromLatin1(headers)).captured(1).toInt();
        if (data.size() < end + 4 + size)
            return;
        m_headers = headers;
        m_requestBody = data.mid(end + 4, size);
        m_pending.remove(socket);
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " Answer\r\nContent-Type: text/xml\r\n" +
                      "Content-Length: " + QByteArray::number(m_body.size()) +
                      "\r\nConnection: close\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
    int m_status = 200;
    QByteArray m_body;
    QByteArray m_headers;
    QByteArray m_requestBody;
};

void script(const QJsonObject& commands) {
    QVERIFY(Platform::JsonFile::writeAtomic(
        ZUN::Defines::AppPath::to().service() + QStringLiteral("/script.json"),
        QJsonObject{{QStringLiteral("journal"), true}, {QStringLiteral("commands"), commands}}));
}

QList<QJsonObject> sendLogRequests() {
    QList<QJsonObject> requests;
    QFile journal(ZUN::Defines::AppPath::to().service() + QStringLiteral("/journal.jsonl"));
    if (!journal.open(QIODevice::ReadOnly))
        return requests;
    for (const QByteArray& line : journal.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.value(QStringLiteral("name")).toString().compare(SendLogKey, Qt::CaseInsensitive) == 0)
            requests << entry.value(QStringLiteral("fields")).toObject();
    }
    journal.remove();
    return requests;
}

// Log files that compress to nothing less than their size, removed with the object.
class IncompressibleLogs {
public:
    IncompressibleLogs(const QStringList& names, int bytes) {
        const QString folder = ZUN::Defines::AppPath::to().logs();
        QDir().mkpath(folder);
        for (const QString& name : names) {
            QByteArray data(bytes, Qt::Uninitialized);
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(data.data()), bytes / 4);
            QFile file(folder + QLatin1Char('/') + name);
            if (file.open(QIODevice::WriteOnly) && file.write(data) == bytes)
                m_paths << file.fileName();
        }
    }
    ~IncompressibleLogs() {
        for (const QString& path : qAsConst(m_paths))
            QFile::remove(path);
    }
    int count() const { return m_paths.size(); }

private:
    QStringList m_paths;
};

QStringList leftovers(const QString& folder) {
    return QDir(folder).entryList(
        {QStringLiteral("BackupLogs_*"), QStringLiteral(".zunData_logs_*"), QStringLiteral("*.zip")},
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QString timestampedName(const QDateTime& time) {
    return QStringLiteral("Logs_") + time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
           QStringLiteral(".zip");
}

} // namespace

class SaveSendLogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void saveLogToFolderThatCannotBeMade();
    void saveLogWhenTheCopyFails();
    void saveLogWritesArchive_data();
    void saveLogWritesArchive();
    void saveLogRefusesExistingTarget();
    void saveLogOnFullDisk_data();
    void saveLogOnFullDisk();
    void copyToFullTargetLeavesNothing();
    void sendLogOnFullDiskSendsNothing();

    void standaloneSend_data();
    void standaloneSend();
    void standaloneSendCarriesTheArchive();

    void managedSend_data();
    void managedSend();
    void managedSendRetriesUntilAnswered();
    void managedSendThatCannotGoOut();

private:
    ReportIssueServer m_server;
    QString m_home;
};

void SaveSendLogTest::initTestCase() {
    qputenv("ZUN_TEST_TIME_SCALE", "0.001");
    qputenv("USER", "tester");
    m_home = useTemporaryHome();
    qputenv("HOME", m_home.toUtf8());
    QVERIFY(m_server.listen());
    QVERIFY(Platform::JsonFile::writeAtomic(
        ZUN::Defines::AppPath::to().zunDataConf(),
        QJsonObject{{QStringLiteral("mode"), QStringLiteral("standalone")},
                    {QStringLiteral("supportEmail"), QStringLiteral("help@example.com")},
                    {QStringLiteral("reportIssueUrl"), m_server.url()},
                    {QStringLiteral("reportIssueAction"), QStringLiteral("urn:SubmitNotRegistered5")}}));
    script(QJsonObject());
    QVERIFY(ZUN::SQL::Database::init());
}

void SaveSendLogTest::saveLogToFolderThatCannotBeMade() {
    // A regular file where a folder is expected fails for every user, root included.
    const QString file = m_home + QStringLiteral("/plain-file");
    {
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    QString folder = file + QStringLiteral("/logs");
    StdoutCapture capture;
    const bool saved = saveLog(folder);
    const QByteArray printed = capture.text();
    QVERIFY(!saved);
    QCOMPARE(printed, "Can't create path: " +
                          QFileInfo(file + QStringLiteral("/logs/")).absolutePath().toUtf8() + "\n");
}

void SaveSendLogTest::saveLogWhenTheCopyFails() {
    // The folder exists but nobody can create a file in it.
    QString folder = QStringLiteral("/proc");
    StdoutCapture capture;
    const bool saved = saveLog(folder);
    const QByteArray printed = capture.text();
    QVERIFY(!saved);
    QCOMPARE(printed,
             "Can't save logs to: " + folder.toUtf8() + ".zip: " + qt_error_string(ENOENT).toUtf8() + "\n");
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral(".zip")));
    // The archive in the temporary folder goes as well.
    QVERIFY(!QFileInfo::exists(ARCHIVE_FILE_NAME));
    QCOMPARE(leftovers(QDir::tempPath()), QStringList());
}

void SaveSendLogTest::saveLogWritesArchive_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expectedFolder");
    QTest::newRow("missing folder is made")
        << m_home + QStringLiteral("/saved/a/b") << m_home + QStringLiteral("/saved/a/b");
    QTest::newRow("trailing slash") << m_home + QStringLiteral("/saved/c/")
                                    << m_home + QStringLiteral("/saved/c");
    QTest::newRow("tilde is the home folder")
        << QStringLiteral("~/saved/d") << m_home + QStringLiteral("/saved/d");
}

void SaveSendLogTest::saveLogWritesArchive() {
    QFETCH(QString, given);
    QFETCH(QString, expectedFolder);
    QString folder = given;
    StdoutCapture capture;
    const bool saved = saveLog(folder);
    const QByteArray printed = capture.text();
    QVERIFY(saved);

    const QFileInfo target(folder + QStringLiteral(".zip"));
    QCOMPARE(target.absolutePath(), expectedFolder);
    QVERIFY(QRegularExpression(QStringLiteral("^Logs_\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.zip$"))
                .match(target.fileName())
                .hasMatch());
    QCOMPARE(printed, "Diagnostic logs are saved to " + target.absoluteFilePath().toUtf8() + "\n");
    QVERIFY(target.isFile());
    QCOMPARE(target.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    QTemporaryDir out;
    QVERIFY(QMiniZip::Archive::extractDir(target.absoluteFilePath(), out.path()));
    QFile summary(out.filePath(QStringLiteral("summary")));
    QVERIFY(summary.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(summary.readAll());
    QVERIFY(text.contains(QRegularExpression(
        QStringLiteral("\\r\\n\\tLog user +: ") +
        QRegularExpression::escape(ZUN::INFO::UserProfiles::currentName()) + QStringLiteral("\\r\\n"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\r\\n\\tLog message +: \\r\\n"))));
}

void SaveSendLogTest::saveLogRefusesExistingTarget() {
    const QString folder = m_home + QStringLiteral("/saved/taken");
    QVERIFY(QDir().mkpath(folder));
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < 3; ++second) {
        QFile taken(folder + QLatin1Char('/') + timestampedName(now.addSecs(second)));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("mine");
    }
    const QString archiveBefore = ARCHIVE_FILE_NAME;
    const QDateTime archiveTime = QFileInfo(archiveBefore).lastModified();

    QString given = folder;
    StdoutCapture capture;
    const bool saved = saveLog(given);
    const QByteArray printed = capture.text();
    QVERIFY(!saved);
    QCOMPARE(printed, QByteArray("Path are already exist\n"));
    QCOMPARE(QFileInfo(archiveBefore).lastModified(), archiveTime);
}

void SaveSendLogTest::saveLogOnFullDisk_data() {
    QTest::addColumn<QString>("full");
    QTest::addColumn<QStringList>("logs");
    QTest::addColumn<int>("logBytes");
    // A log larger than the space fills the working folder; four smaller ones fit there one by one
    // but not packed together.
    QTest::newRow("temporary folder full") << "temp" << QStringList{"big.log"} << 600 * 1024;
    QTest::newRow("archive's folder full")
        << "archive" << QStringList{"a.log", "b.log", "c.log", "d.log"} << 150 * 1024;
    QTest::newRow("target folder full")
        << "target" << QStringList{"a.log", "b.log", "c.log", "d.log"} << 150 * 1024;
}

void SaveSendLogTest::saveLogOnFullDisk() {
    QFETCH(QString, full);
    QFETCH(QStringList, logs);
    QFETCH(int, logBytes);
    const IncompressibleLogs written(logs, logBytes);
    QCOMPARE(written.count(), logs.size());

    QTemporaryDir scratch;
    SmallFilesystem small(scratch.filePath(QStringLiteral("small")), 256);
    QString reason = qt_error_string(ENOSPC);
    if (!small.mounted()) {
        // Where no tmpfs may be mounted, a file size limit gives the same failing write; a copy to
        // the target is the same size as the archive, so that case needs the small filesystem.
        if (full == QLatin1String("target"))
            QSKIP(qPrintable(QStringLiteral("no tmpfs (%1): copyToFullTargetLeavesNothing covers the copy")
                                 .arg(small.refusal())));
        reason = qt_error_string(EFBIG);
    }
    const QByteArray temp = qgetenv("TMPDIR");
    const QString archiveBefore = ARCHIVE_FILE_NAME;
    QString folder = scratch.filePath(QStringLiteral("saved"));
    if (full == QLatin1String("temp") && small.mounted())
        qputenv("TMPDIR", small.folder().toUtf8());
    if (full == QLatin1String("archive") && small.mounted())
        ARCHIVE_FILE_NAME = small.folder() + QStringLiteral("/zunData_logs.zip");
    if (full == QLatin1String("target"))
        folder = small.folder() + QStringLiteral("/saved");
    const QString tempFolder = QDir::tempPath();

    QString target = folder;
    StdoutCapture capture;
    std::unique_ptr<FileSizeLimit> limit;
    if (!small.mounted()) {
        limit.reset(new FileSizeLimit(256 * 1024));
        QVERIFY(limit->active());
    }
    if (full == QLatin1String("archive")) {
        // The entry's data fails first; the central directory, written last, fails as well.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error in writing .+")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error in closing .+")));
    }
    const bool saved = saveLog(target);
    limit.reset();
    const QByteArray printed = capture.text();
    const QString archive = ARCHIVE_FILE_NAME;
    ARCHIVE_FILE_NAME = archiveBefore;
    qputenv("TMPDIR", temp);

    QVERIFY(!saved);
    QString expected;
    if (full == QLatin1String("temp"))
        expected = QStringLiteral("Can't write the diagnostic logs in %1: logs/big.log: %2\n")
                       .arg(tempFolder, reason);
    else if (full == QLatin1String("archive"))
        expected = QStringLiteral("Can't pack the diagnostic archive %1\n").arg(archive);
    else
        expected = QStringLiteral("Can't save logs to: %1.zip: %2\n").arg(target, reason);
    QCOMPARE(QString::fromUtf8(printed), expected);
    // Nothing half-written anywhere: no working folder, no archive, no copy.
    QVERIFY(!QFileInfo::exists(archive));
    QCOMPARE(leftovers(tempFolder), QStringList());
    QCOMPARE(leftovers(QFileInfo(archive).absolutePath()), QStringList());
    QCOMPARE(QDir(QFileInfo(target).absolutePath())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void SaveSendLogTest::copyToFullTargetLeavesNothing() {
    // The same copy the collector makes to the target, against a file size limit that any user
    // can set: the write past it fails as on a full disk.
    QTemporaryDir scratch;
    const QString source = scratch.filePath(QStringLiteral("archive.zip"));
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(3 << 20, 'x')) == 3 << 20);
    }
    const QString target = scratch.filePath(QStringLiteral("copy.zip"));
    QString reason;
    impl::CopyResult result;
    {
        const FileSizeLimit limit(1 << 20);
        QVERIFY(limit.active());
        result = impl::copyFile(source, target, true, &reason);
    }
    QCOMPARE(int(result), int(impl::CopyWriteFailed));
    QCOMPARE(reason, qt_error_string(EFBIG));
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(QFileInfo(source).size(), qint64(3 << 20));

    // An existing target is never written over.
    QFile taken(target);
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.write("mine");
    taken.close();
    QCOMPARE(int(impl::copyFile(source, target, true, &reason)), int(impl::CopyWriteFailed));
    QCOMPARE(reason, qt_error_string(EEXIST));
    QCOMPARE(QFileInfo(target).size(), qint64(4));
}

void SaveSendLogTest::sendLogOnFullDiskSendsNothing() {
    // A collection that fails sends nothing: neither the report-issue call nor the service.
    const IncompressibleLogs written({QStringLiteral("big.log")}, 600 * 1024);
    QTemporaryDir scratch;
    SmallFilesystem small(scratch.filePath(QStringLiteral("small")), 256);
    const QByteArray temp = qgetenv("TMPDIR");
    if (small.mounted())
        qputenv("TMPDIR", small.folder().toUtf8());
    const QString reason = small.mounted() ? qt_error_string(ENOSPC) : qt_error_string(EFBIG);
    const QString tempFolder = QDir::tempPath();
    m_server.answer(200, soapAnswer(true, 9));
    const QByteArray before = m_server.lastBody();

    StdoutCapture capture;
    std::unique_ptr<FileSizeLimit> limit;
    if (!small.mounted()) {
        limit.reset(new FileSizeLimit(256 * 1024));
        QVERIFY(limit->active());
    }
    const bool sent =
        sendLog(QStringLiteral("tester"), QStringLiteral("user@example.com"), QStringLiteral("m"), true);
    limit.reset();
    const QByteArray printed = capture.text();
    qputenv("TMPDIR", temp);

    QVERIFY(!sent);
    QCOMPARE(
        QString::fromUtf8(printed),
        QStringLiteral("Can't write the diagnostic logs in %1: logs/big.log: %2\n").arg(tempFolder, reason));
    QCOMPARE(m_server.lastBody(), before);
    QCOMPARE(leftovers(tempFolder), QStringList());
}

void SaveSendLogTest::standaloneSend_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("expectedResult");
    QTest::addColumn<QString>("expected");

    QTest::newRow("accepted") << 200 << soapAnswer(true, 42) << false << true
                              << QStringLiteral(
                                     "Sending logs to server...\nReport result: Success\nCase ID: 42\n");
    QTest::newRow("refused") << 200 << soapAnswer(false, 0) << false << false
                             << QStringLiteral("Sending logs to server...\nFailed to send logs to server.\n");
    QTest::newRow("server error shows its answer without control characters")
        << 500 << QByteArray("boom\x1b[31m") << false << false
        << QStringLiteral(
               "Sending logs to server...\nFailed to send logs to server.\nError buf: boom?[31m\n"
               "Diagnostic logs are saved to %1, please send the file to help@example.com manually\n");
    QTest::newRow("local tells first and still sends")
        << 200 << soapAnswer(true, 7) << true << true
        << QStringLiteral(
               "Diagnostic logs are saved to %1, please send the file to help@example.com manually\n"
               "Sending logs to server...\nReport result: Success\nCase ID: 7\n");
}

void SaveSendLogTest::standaloneSend() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, local);
    QFETCH(bool, expectedResult);
    QFETCH(QString, expected);
    m_server.answer(status, body);
    StdoutCapture capture;
    const bool sent =
        sendLog(QStringLiteral("tester"), QStringLiteral("user@example.com"), QStringLiteral("help"), local);
    const QByteArray printed = capture.text();
    QCOMPARE(sent, expectedResult);
    if (expected.contains(QLatin1String("%1")))
        expected = expected.arg(ARCHIVE_FILE_NAME);
    QCOMPARE(QString::fromUtf8(printed), expected);
}

void SaveSendLogTest::standaloneSendCarriesTheArchive() {
    m_server.answer(200, soapAnswer(true, 1));
    StdoutCapture capture;
    QVERIFY(
        sendLog(QStringLiteral("Ann"), QStringLiteral("ann@example.com"), QStringLiteral("it broke"), false));
    capture.text();

    QVERIFY(m_server.lastHeaders().contains("SOAPAction: \"urn:SubmitNotRegistered5\""));
    const QByteArray request = m_server.lastBody();
    QCOMPARE(elementText(request, QStringLiteral("userName")), QStringLiteral("Ann"));
    QCOMPARE(elementText(request, QStringLiteral("email")), QStringLiteral("ann@example.com"));
    QCOMPARE(elementText(request, QStringLiteral("message")), QStringLiteral("it broke"));
    QCOMPARE(elementText(request, QStringLiteral("registered")), QStringLiteral("false"));
    QFile archive(ARCHIVE_FILE_NAME);
    QVERIFY(archive.open(QIODevice::ReadOnly));
    QCOMPARE(QByteArray::fromBase64(elementText(request, QStringLiteral("logArchive")).toLatin1()),
             archive.readAll());
    const QString hid = elementText(request, QStringLiteral("hid"));
    QVERIFY(!hid.isEmpty());
    QVERIFY(!hid.contains(SHARED::defines::common::hid()));
}

void SaveSendLogTest::managedSend_data() {
    QTest::addColumn<QJsonArray>("steps");
    QTest::addColumn<bool>("realArchive");
    QTest::addColumn<bool>("expectedResult");
    QTest::addColumn<QString>("expected");
    QTest::newRow("accepted") << QJsonArray() << true << true
                              << QStringLiteral("Report result: Success\nSupport Case ID : %1\n");
    QTest::newRow("service error") << QJsonArray{QJsonObject{
                                          {QStringLiteral("status"), 3},
                                          {QStringLiteral("message"), QStringLiteral("no")}}}
                                   << true << false << QStringLiteral("Failed to send logs to server.\n");
    QTest::newRow("transport error") << QJsonArray{QJsonObject{{QStringLiteral("error"), true}}} << true
                                     << false << QStringLiteral("Failed to send logs to server.\n");
    QTest::newRow("not an archive is refused")
        << QJsonArray() << false << false << QStringLiteral("Failed to send logs to server.\n");
}

void SaveSendLogTest::managedSend() {
    QFETCH(QJsonArray, steps);
    QFETCH(bool, realArchive);
    QFETCH(bool, expectedResult);
    QFETCH(QString, expected);

    QTemporaryDir work;
    QFile note(work.filePath(QStringLiteral("note")));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write("diagnostics");
    note.close();
    const QString archive = QDir::tempPath() + QStringLiteral("/managed.zip");
    QFile::remove(archive);
    if (realArchive)
        QVERIFY(QMiniZip::Archive::compressDir(archive, work.path(), true));
    else
        QVERIFY(QFile::copy(note.fileName(), archive));

    script(QJsonObject{{SendLogKey, steps}});
    sendLogRequests();
    StdoutCapture capture;
    const bool sent = tavSendLog(QStringLiteral("ann@example.com"), QStringLiteral("it broke"), archive);
    const QByteArray printed = capture.text();
    QCOMPARE(sent, expectedResult);

    const QList<QJsonObject> requests = sendLogRequests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first(), (QJsonObject{{QStringLiteral("mail"), QStringLiteral("ann@example.com")},
                                            {QStringLiteral("logPath"), archive},
                                            {QStringLiteral("message"), QStringLiteral("it broke")}}));
    if (expectedResult) {
        QJsonObject state;
        QVERIFY(Platform::Service::instance().state().read(&state));
        const QString caseId = state.value(QStringLiteral("tavSupportCaseId")).toString();
        expected = expected.arg(caseId);
        QFile submitted(ZUN::Defines::AppPath::to().service() + QStringLiteral("/tav/cases/") + caseId +
                        QStringLiteral(".zip"));
        QVERIFY(submitted.open(QIODevice::ReadOnly));
        QFile source(archive);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(submitted.readAll(), source.readAll());
    }
    QCOMPARE(QString::fromUtf8(printed), expected);
}

void SaveSendLogTest::managedSendRetriesUntilAnswered() {
    QTemporaryDir work;
    QFile note(work.filePath(QStringLiteral("note")));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.close();
    const QString archive = QDir::tempPath() + QStringLiteral("/retry.zip");
    QVERIFY(QMiniZip::Archive::compressDir(archive, work.path(), true));

    const QJsonObject retry{{QStringLiteral("status"), 5}};
    script(QJsonObject{{SendLogKey, QJsonArray{retry, retry, retry}}});
    sendLogRequests();
    StdoutCapture capture;
    const bool sent = tavSendLog(QStringLiteral("ann@example.com"), QString(), archive);
    const QByteArray printed = capture.text();
    QVERIFY(sent);
    QCOMPARE(sendLogRequests().size(), 4);
    QVERIFY(printed.startsWith("Report result: Success\nSupport Case ID : "));
}

void SaveSendLogTest::managedSendThatCannotGoOut() {
    script(QJsonObject{{SendLogKey, QJsonArray{QJsonObject{{QStringLiteral("notRegistered"), true}}}}});
    StdoutCapture capture;
    const bool sent = tavSendLog(QStringLiteral("ann@example.com"), QString(), ARCHIVE_FILE_NAME);
    const QByteArray printed = capture.text();
    QVERIFY(!sent);
    QCOMPARE(printed, QByteArray("Communication command don't registeredFailed to send logs to server.\n"));
}

QTEST_GUILESS_MAIN(SaveSendLogTest)
#include "tst_savesendlog.moc"
