/*
 * Runs log collection and log sending in a temporary home and checks the archive's contents and
 * the exact text printed. Qt Test calls initTestCase first, and the account file it writes
 * supplies the values that the archive slot later looks for in the summary. The other slots follow
 * in declaration order: one unpacks the archive, one drives the sender directly, and the last goes
 * through the whole send path, expecting the sender's message inside its own output.
 */
#include "StdoutCapture.h"
#include "TestHome.h"

#include "common/Feedback.h"
#include "common/SendTavLog.h"
#include "common/zip/Archive.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/sql/Database.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ZUN::CLI::Feedback;

namespace {
// The braces belong to the value: the same text names the account file, fills its ID field and is
// expected in the summary.
const QString AccountId = QStringLiteral("{7c1d2e3f-4a5b-4c6d-8e9f-0a1b2c3d4e5f}");
}

// Managed mode, in a process that has no communication manager: the archive has the managed
// entries, and sending cannot go out.
class FeedbackManagedTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void archiveOfManagedMode();
    void execFailsAtOnceAndNeverFinishes();
    void sendLogTellsWhereTheArchiveIs();
};

void FeedbackManagedTest::initTestCase() {
    qputenv("ZUN_MODE", "managed");
    useTemporaryHome();
    // A failed check in initTestCase keeps Qt Test from running the test slots, so none of them
    // starts on half a setup.
    QVERIFY(Platform::JsonFile::writeAtomic(ZUN::Defines::AppPath::to().service() +
                                                QStringLiteral("/script.json"),
                                            QJsonObject{{QStringLiteral("noManager"), true}}));
    // QFile::open creates no missing folders, so this one must exist first; if mkpath fails, the
    // open check below stops the setup.
    QDir().mkpath(ZUN::Defines::AppPath::to().accounts());
    QFile account(ZUN::Defines::AppPath::to().accounts() + QLatin1Char('/') + AccountId +
                  QStringLiteral(".json"));
    QVERIFY(account.open(QIODevice::WriteOnly));
    // These values come back in the summary: Type 1 as FileSystem, Path as the folders path and
    // BackupPrefix as the prefix.
    account.write(
        QJsonDocument(QJsonObject{{QStringLiteral("ID"), AccountId},
                                  {QStringLiteral("DisplayName"), QStringLiteral("Local")},
                                  {QStringLiteral("Type"), 1},
                                  {QStringLiteral("DetailParams"),
                                   QJsonObject{{QStringLiteral("Path"), QStringLiteral("/srv/backups")},
                                               {QStringLiteral("BackupPrefix"), QStringLiteral("pre")}}}})
            .toJson());
    // Closing flushes the buffered JSON, so code that opens the file by its path finds it
    // complete.
    account.close();
    QVERIFY(ZUN::SQL::Database::init());
}

void FeedbackManagedTest::archiveOfManagedMode() {
    QByteArray bytes;
    StdoutCapture capture;
    GenerateLogsData(QStringLiteral("tester"), QString(), &bytes, QString());
    capture.text();

    QTemporaryDir out;
    QVERIFY(QMiniZip::Archive::extractDir(ARCHIVE_FILE_NAME, out.path()));
    QFile options(out.filePath(QStringLiteral("other/agentOptions")));
    QVERIFY(options.open(QIODevice::ReadOnly));
    // A parse error yields a null document, so this one check rejects broken JSON as well as a
    // top-level array.
    QVERIFY(QJsonDocument::fromJson(options.readAll()).isObject());

    QFile summaryFile(out.filePath(QStringLiteral("summary")));
    QVERIFY(summaryFile.open(QIODevice::ReadOnly));
    const QString summary = QString::fromUtf8(summaryFile.readAll());
    QVERIFY(!summary.contains(QStringLiteral("Ignore SSL")));
    const QString block = QStringLiteral("\n\tLocal\n"
                                         "\t\tDestination ID     :%1\n"
                                         "\t\tCloud Type         :FileSystem\n"
                                         "\t\tLast Sync Date UTC :\n"
                                         "\t\tContainer          :\n"
                                         "\t\tFolders path       :/srv/backups\n"
                                         "\t\tBackup size        :0 B\n"
                                         "\t\tFolders count      :0\n"
                                         "\t\tFiles count        :0\n"
                                         "\t\tPrefix             :pre\n"
                                         "\t\tUse SSL            :no\n")
                              .arg(AccountId);
    // The ID's braces are regex syntax, hence the escape. The block ends in a bare line feed and
    // must be followed at once by a carriage return and line feed, so an extra field or a second
    // account after it would fail the match.
    QVERIFY(
        summary.contains(QRegularExpression(QStringLiteral("\\r\\nAccounts +: ") +
                                            QRegularExpression::escape(block) + QStringLiteral("\\r\\n"))));
}

void FeedbackManagedTest::execFailsAtOnceAndNeverFinishes() {
    ZUN::CLI::SendTavLog sender(QStringLiteral("a@example.com"), QString(), QStringLiteral("/tmp/x.zip"));
    // The spy is attached before exec, so a signal emitted during the call would be counted too.
    QSignalSpy finished(&sender, &ZUN::CLI::SendTavLog::finished);
    StdoutCapture capture;
    const bool sent = sender.exec();
    const QByteArray printed = capture.text();
    QVERIFY(!sent);
    QCOMPARE(printed, QByteArray("Communication manager is 0x00.\n"));
    // Running the event loop for 50 ms gives a queued or slightly delayed signal the chance to
    // arrive before the count is taken.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!sender.sendLogResult());
}

void FeedbackManagedTest::sendLogTellsWhereTheArchiveIs() {
    StdoutCapture capture;
    const bool sent =
        sendLog(QStringLiteral("tester"), QStringLiteral("a@example.com"), QStringLiteral("m"), true);
    const QByteArray printed = capture.text();
    QVERIFY(!sent);
    // The archive's path must be printed before the sending attempt, so the user already knows
    // which file to send by hand when that attempt fails.
    QCOMPARE(QString::fromUtf8(printed),
             QStringLiteral("Diagnostic logs are saved to %1, please send the file manually\n"
                            "Sending logs to server...\n"
                            "Communication manager is 0x00.\n"
                            "Failed to send logs to server.\n")
                 .arg(ARCHIVE_FILE_NAME));
    QVERIFY(QFileInfo(ARCHIVE_FILE_NAME).isFile());
}

QTEST_GUILESS_MAIN(FeedbackManagedTest)
#include "tst_feedbackmanaged.moc"
