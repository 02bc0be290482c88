#include "CliRun.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>

// A change that ends in a rename reaches the disk only with the folder that holds the new name:
// the programs sync that folder after each such rename, before the next one. The system calls of
// the real programs are watched with strace, one log a thread, so that each log is in order.
namespace {

struct Calls {
    // Each new name under the state folder.
    QSet<QString> renamed;
    // The names whose folder was not synced before the thread's next change, or at all.
    QStringList unsynced;
};

// A new name comes by a rename, or by a link of a file made without one (O_TMPFILE, as QSaveFile
// makes its temporary): a link that a rename then moves is one change with the rename.
void readThread(const QString& log, const QString& home, Calls* calls) {
    static const QRegularExpression rename(
        QStringLiteral("^rename(?:at2?)?\\((?:AT_FDCWD, )?\"([^\"]*)\", (?:AT_FDCWD, )?\"([^\"]*)\".*= 0$"));
    static const QRegularExpression link(
        QStringLiteral("^linkat\\(AT_FDCWD, \"[^\"]*\", AT_FDCWD, \"([^\"]*)\".*= 0$"));
    static const QRegularExpression openFolder(
        QStringLiteral("^openat\\(AT_FDCWD, \"([^\"]*)\", [^)]*O_DIRECTORY[^)]*\\) = (\\d+)$"));
    static const QRegularExpression fsync(QStringLiteral("^fsync\\((\\d+)\\) += 0$"));
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString target;  // the name the last change gave
    QString pending; // its folder, while it is still to sync
    QMap<QString, QString> openFolders;
    const auto named = [&](const QString& name) {
        if (!pending.isEmpty())
            calls->unsynced.append(target);
        target = name;
        pending = QFileInfo(name).absolutePath();
        calls->renamed.insert(name);
    };
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).simplified();
        const QRegularExpressionMatch linked = link.match(line);
        if (linked.hasMatch() && linked.captured(1).startsWith(home)) {
            named(linked.captured(1));
            continue;
        }
        const QRegularExpressionMatch renamed = rename.match(line);
        if (renamed.hasMatch() && renamed.captured(2).startsWith(home)) {
            if (!pending.isEmpty() && renamed.captured(1) == target) {
                calls->renamed.remove(target);
                pending.clear();
            }
            named(renamed.captured(2));
            continue;
        }
        const QRegularExpressionMatch opened = openFolder.match(line);
        if (opened.hasMatch()) {
            openFolders.insert(opened.captured(2), opened.captured(1));
            continue;
        }
        const QRegularExpressionMatch synced = fsync.match(line);
        if (synced.hasMatch() && !pending.isEmpty() && openFolders.value(synced.captured(1)) == pending) {
            pending.clear();
        }
    }
    if (!pending.isEmpty())
        calls->unsynced.append(target);
}

} // namespace

class TestDurability : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            QSKIP("strace is not installed");
    }

    void everyRenameIsFollowedByASyncOfItsFolder_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("files"); // renamed into place by the command, under the state folder
        QTest::newRow("settings") << "zunV2" << QStringList{"config", "set", "ignoressl", "-v", "YES"}
                                  << QStringList{"config/defaultSettings.conf"};
        QTest::newRow("proxy and the installation key")
            << "zun"
            << QStringList{"option", "-set", "ps",  "-pt", "manual", "-pa",           "proxy.example",
                           "-pp",    "3128", "-pu", "ann", "-ps",    "proxy-secret-5"}
            << QStringList{"config/proxy.json", "config/local.key"};
        QTest::newRow("account") << "zun" << QStringList{"addaccount", "-st",   "filesystem", "-d",  "saved",
                                                         "-c",         "store", "-bp",        "host"}
                                 << QStringList{"accounts/"};
        QTest::newRow("state") << "zun" << QStringList{"account", "-sync", "synced"}
                               << QStringList{"service/state.json"};
    }

    void everyRenameIsFollowedByASyncOfItsFolder() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, files);
        CliRun run;
        run.addAccount(QStringLiteral("synced"));
        QVERIFY(QDir().mkpath(run.path(QStringLiteral("store"))));
        if (arguments.contains(QStringLiteral("store")))
            arguments[arguments.indexOf(QStringLiteral("store"))] = run.path(QStringLiteral("store"));
        const QString logs = run.tmp() + QStringLiteral("/strace");
        QVERIFY(QDir().mkpath(logs));
        const CliRun::Result result =
            run.run(QStringLiteral("strace"),
                    QStringList{QStringLiteral("-ff"), QStringLiteral("-qq"), QStringLiteral("-o"),
                                logs + QStringLiteral("/call"), QStringLiteral("-e"),
                                QStringLiteral("trace=rename,renameat,renameat2,linkat,openat,fsync"),
                                TestPaths::binaries() + QStringLiteral("/") + program} +
                        arguments,
                    QByteArray(), 60000);
        QVERIFY(result.finished);
        if (result.status != 0 && result.err.contains("ptrace"))
            QSKIP(result.err.constData());
        QCOMPARE(result.status, 0);
        Calls calls;
        for (const QString& log : QDir(logs).entryList(QDir::Files))
            readThread(logs + QLatin1Char('/') + log, run.home() + QLatin1Char('/'), &calls);
        for (const QString& file : files) {
            const QString path = run.path(file);
            const auto renamed =
                std::find_if(calls.renamed.cbegin(), calls.renamed.cend(),
                             [&path](const QString& target) { return target.startsWith(path); });
            QVERIFY2(renamed != calls.renamed.cend(), qPrintable(file));
        }
        QCOMPARE(calls.unsynced, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestDurability)
#include "tst_durability.moc"
