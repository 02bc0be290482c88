#include "CliRun.h"

#include "common/zip/Archive.h"
#include "platform/product/UserProfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n\n");

// Runs zunV2 under the given umask, as a user's shell or a service manager would start it.
CliRun::Result zunV2WithUmask(CliRun& run, const QString& mask, const QStringList& arguments) {
    return run.run(QStringLiteral("/bin/sh"),
                   QStringList{QStringLiteral("-c"),
                               QStringLiteral("umask ") + mask + QStringLiteral(" && exec \"$0\" \"$@\""),
                               programPath(QStringLiteral("zunV2"))} +
                       arguments,
                   QByteArray(), 30000);
}

int modeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 07777);
}

} // namespace

// What zunV2 needs of the process it runs in: a state folder it can make and write, private files
// whatever umask it was started with, and the user it runs as (not what $USER claims).
class TestZunV2Environment : public QObject {
    Q_OBJECT
private slots:
    void stateFolderThatCannotBeUsed_data() {
        QTest::addColumn<QString>("zunHome"); // "@" is the run's folder; empty: ZUN_HOME unset
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("printed");

        // CI runs as root, which passes every permission bit: each case fails for root too.
        QTest::newRow("a regular file in the way")
            << "@/plain/state"
            << "@"
            << "The state folder @/plain/state cannot be made: Not a directory.\n";
        QTest::newRow("a regular file where the folder should be")
            << "@/plain"
            << "@"
            << "The state folder @/plain cannot be made: Not a directory.\n";
        QTest::newRow("a folder below /proc") << "/proc/zun-state"
                                              << "@"
                                              << "The state folder /proc/zun-state cannot be made: No "
                                                 "such file or directory.\n";
        QTest::newRow("a folder that takes no file")
            << "/proc"
            << "@"
            << "The state folder /proc cannot be written: No such file or directory.\n";
        QTest::newRow("no ZUN_HOME, a home folder that is a file")
            << ""
            << "@/plain"
            << "The state folder @/plain/.local/share/zunData cannot be made: Not a directory.\n";
    }

    void stateFolderThatCannotBeUsed() {
        QFETCH(QString, zunHome);
        QFETCH(QString, home);
        QFETCH(QString, printed);

        CliRun run;
        run.writeFile(QStringLiteral("plain"), "not a folder");
        const QString base = run.home();
        if (zunHome.isEmpty()) {
            run.unsetEnv(QStringLiteral("ZUN_HOME"));
            run.unsetEnv(QStringLiteral("XDG_DATA_HOME"));
        } else {
            run.setEnv(QStringLiteral("ZUN_HOME"), zunHome.replace(QLatin1Char('@'), base));
        }
        run.setEnv(QStringLiteral("HOME"), home.replace(QLatin1Char('@'), base));
        const CliRun::Result r = run.zunV2({QStringLiteral("plan"), QStringLiteral("list")});
        QVERIFY(r.finished);
        // The reason comes before anything else: no welcome, no command, no request.
        QCOMPARE(r.stdoutText(), printed.replace(QLatin1Char('@'), base));
        QCOMPARE(r.status, 255);
        QCOMPARE(run.readFile(QStringLiteral("plain")), QByteArray("not a folder"));
        QVERIFY(run.journal().isEmpty());
    }

    // Started with umask 000, the programs still make nothing that others can read or write.
    void everythingCreatedIsPrivate() {
        CliRun run;
        const QString state = run.path(QStringLiteral("fresh"));
        run.setEnv(QStringLiteral("ZUN_HOME"), state);
        const QList<QStringList> lines{
            {QStringLiteral("version")},
            {QStringLiteral("plan"), QStringLiteral("list")},
            {QStringLiteral("plan"), QStringLiteral("details"), QStringLiteral("-n"), QStringLiteral("None")},
            {QStringLiteral("feedback"), QStringLiteral("save-log"), QStringLiteral("-p"),
             state + QStringLiteral("/saved")},
        };
        for (const QStringList& words : lines) {
            const CliRun::Result r = zunV2WithUmask(run, QStringLiteral("000"), words);
            QVERIFY2(r.finished, qPrintable(words.join(' ')));
        }
        QCOMPARE(modeOf(state), 0700);
        QStringList seen;
        QDirIterator it(state, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            seen.append(QDir(state).relativeFilePath(path));
            const int expected = QFileInfo(path).isDir() && !QFileInfo(path).isSymLink() ? 0700 : 0600;
            QVERIFY2(modeOf(path) == expected,
                     qPrintable(QStringLiteral("%1 has mode %2").arg(path).arg(modeOf(path), 0, 8)));
        }
        // The walk saw what the runs made: settings, key, log, database, service state and the archive.
        for (const QString& made : {QStringLiteral("config/defaultSettings.conf"), QStringLiteral("logs"),
                                    QStringLiteral("db/zun.db"), QStringLiteral("saved")})
            QVERIFY2(seen.contains(made), qPrintable(seen.join(' ')));
    }

    // The diagnostic summary names the user the process runs as, whatever USER says.
    void userNameComesFromTheUserDatabase_data() {
        QTest::addColumn<QString>("user"); // empty: USER unset, as under cron
        QTest::newRow("USER unset") << "";
        QTest::newRow("USER names someone else") << "mallory";
    }

    void userNameComesFromTheUserDatabase() {
        QFETCH(QString, user);
        const QString effective = ZUN::INFO::UserProfiles::currentName();
        QVERIFY(!effective.isEmpty());
        QVERIFY(effective != user);

        CliRun run;
        if (user.isEmpty())
            run.unsetEnv(QStringLiteral("USER"));
        else
            run.setEnv(QStringLiteral("USER"), user);
        const QString folder = run.tmp() + QStringLiteral("/saved");
        const CliRun::Result r =
            run.zunV2({QStringLiteral("feedback"), QStringLiteral("save-log"), QStringLiteral("-p"), folder});
        QCOMPARE(r.status, 0);
        const QStringList saved = QDir(folder).entryList({QStringLiteral("Logs_*.zip")}, QDir::Files);
        QCOMPARE(saved.size(), 1);
        QTemporaryDir out;
        QVERIFY(QMiniZip::Archive::extractDir(folder + QLatin1Char('/') + saved.first(), out.path()));
        QFile file(out.filePath(QStringLiteral("summary")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString summary = QString::fromUtf8(file.readAll());
        for (const char* key : {"Current user", "Log user"}) {
            const QRegularExpression line(QStringLiteral("\\t%1 +: ([^\\r]*)\\r\\n").arg(QLatin1String(key)));
            const QRegularExpressionMatch match = line.match(summary);
            QVERIFY2(match.hasMatch(), key);
            QCOMPARE(match.captured(1), effective);
        }
    }
};

QTEST_GUILESS_MAIN(TestZunV2Environment)
#include "tst_zunv2_environment.moc"
