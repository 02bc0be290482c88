/*
 * Sets the log folder through the real programs, then runs a further command and looks at which
 * log file grew and with what permissions. One test goes through both programs, chosen by a data
 * row; the other two use zunV2 for a folder that is refused and for one that is lost after it was
 * set. Every test has its own CliRun, and the setting made by one command is what the next one
 * picks up.
 */
#include "CliRun.h"
#include "FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

// The folder the logging setting names is where both programs write their log files from the
// next run on; a folder made for it is the user's alone.

class TestLogFolder : public QObject {
    Q_OBJECT

private slots:
    void setFolderTakesTheLogsOfTheNextRuns_data();
    void setFolderTakesTheLogsOfTheNextRuns();
    void folderOthersMayWriteIsRefused();
    void folderThatCannotBeMadeAgainLeavesTheLogsInTheStateFolder();
};

void TestLogFolder::setFolderTakesTheLogsOfTheNextRuns_data() {
    QTest::addColumn<bool>("classic");
    QTest::newRow("zunV2 config set logging --path") << false;
    QTest::newRow("zun option -set l -path") << true;
}

void TestLogFolder::setFolderTakesTheLogsOfTheNextRuns() {
    QFETCH(bool, classic);
    CliRun run;
    // Neither level exists yet, so the command has to make both, and both modes are checked below.
    const QString folder = run.tmp() + QStringLiteral("/mine/logs");
    const CliRun::Result set = classic ? run.zun({"option", "-set", "l", "-path", folder})
                                       : run.zunV2({"config", "set", "logging", "--path", folder});
    QVERIFY2(set.status == 0, set.out.constData());
    QVERIFY2(set.out.contains("Logging path is set to: " + QFile::encodeName(folder) + "\n"),
             set.out.constData());
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(run.tmp() + QStringLiteral("/mine")), 0700);

    const QString logName = classic ? QStringLiteral("CommandLine.log") : QStringLiteral("CommandLineV2.log");
    // Read after the set command, so that whatever that command logged itself is already counted.
    const QByteArray before = run.readFile(QStringLiteral("logs/") + logName);
    const CliRun::Result next = classic ? run.zun({"plan", "-l"}) : run.zunV2({"plan", "list"});
    QVERIFY(next.finished);
    QVERIFY(QFileInfo::exists(folder + QLatin1Char('/') + logName));
    // Unchanged content shows that the log moved to the new folder and is not written in both
    // places.
    QCOMPARE(run.readFile(QStringLiteral("logs/") + logName), before);
    // The mask keeps the bits of group and others: 0600 gives 0, while 0644 would give 044 and
    // fail.
    QCOMPARE(modeOf(folder + QLatin1Char('/') + logName) & 077, 0);
}

// Another user could put a link there in place of a log file.
void TestLogFolder::folderOthersMayWriteIsRefused() {
    CliRun run;
    const QString folder = run.tmp() + QStringLiteral("/open");
    QVERIFY(QDir().mkdir(folder));
    // A separate chmod is needed because the umask trims the mode mkdir gives: with 022 the folder
    // would be 0755, which others can't write to.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    const CliRun::Result r = run.zunV2({"config", "set", "logging", "--path", folder});
    compareOutput(
        r, QStringLiteral("Logs directory must not be writable by other users\nCan't save values\n\n"));
    QCOMPARE(r.status, 255);
    // The refusal must leave the user's folder as it was, not tighten its mode.
    QCOMPARE(modeOf(folder), 0777);
}

void TestLogFolder::folderThatCannotBeMadeAgainLeavesTheLogsInTheStateFolder() {
    CliRun run;
    const QString folder = run.tmp() + QStringLiteral("/gone");
    QCOMPARE(run.zunV2({"config", "set", "logging", "--path", folder}).status, 0);
    QVERIFY(QDir(folder).removeRecursively());
    // A plain file now takes the folder's path, so making the directory again fails even though
    // the parent is writable.
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray before = run.readFile(QStringLiteral("logs/CommandLineV2.log"));
    // The lost folder must not fail the command itself.
    QCOMPARE(run.zunV2({"plan", "list"}).status, 0);
    QVERIFY(run.readFile(QStringLiteral("logs/CommandLineV2.log")).size() > before.size());
}

QTEST_GUILESS_MAIN(TestLogFolder)
#include "tst_log_folder.moc"
