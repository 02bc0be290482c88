/*
 * Starts the built program in a separate CliRun for each case and compares its console text, its
 * exit status and what it left on disk. Table rows flow from runs_data into runs, which first lets
 * the program create its settings store, then records the requests of the one command under test.
 * The list of start-up requests is gathered once in initTestCase and is the yardstick for those
 * recordings. The two remaining tests chain several commands on one CliRun, because there the
 * state left by one command is what the next one must show or keep.
 */
#include "CliRun.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// zun option against the real program: the usage texts and lists per mode, refused values and
// store writes that fail the run, the stored texts a later -get shows, JSON mode, and no request
// to the service beyond those of the start-up.
namespace {

// Console runs print this line first, so expected texts are built on top of it. The JSON row
// leaves it out, since a content type header stands in its place there.
const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n");
// The list ends with a single line break. The row that uses it adds one more, which is the empty
// line the program prints at the end of a console run.
const QString ManagedSetList =
    QStringLiteral("option -set <default_option>\n\t -set <default_option>: Possible values:\n"
                   "\t\tbw(-bandwidth)        Bandwidth on backup to cloud storages\n"
                   "\t\tbwl(-bandwidthLocal)  Bandwidth on backup to local storages\n"
                   "\t\tmu(-memoryusage)      Max allowed memory usage for multi threaded operations\n"
                   "\t\ttc(-threadcount)      Thread count\n"
                   "\t\tcs(-chunksize)        Default chunk size\n"
                   "\t\tqs(-queuesize)        Queue size for Glacier restores\n"
                   "\t\tps(-proxy)            Proxy settings\n"
                   "\t\tcp(-chunkpath)        Temporary chunks path, used on multipart upload\n"
                   "\t\twa(-webaccess)        Web Interface settings\n"
                   "\t\tsb(symlinkbackup)     Symlinks backup mode\n"
                   "\t\tl(logging)            Logging settings\n"
                   "\t\tc(connection)         Connection settings\n");

// A missing file, a missing key and a value that is not a JSON string all come back as an empty
// string. A row that expects an empty text therefore also accepts a key that was not written.
QString storedSetting(const CliRun& run, const QString& key) {
    return QJsonDocument::fromJson(run.readFile(QStringLiteral("config/defaultSettings.conf")))
        .object()
        .value(key)
        .toString();
}

// What the service was asked by a run that only starts up.
QStringList startUpRequests() {
    // A CliRun of its own keeps these requests apart from those of the tested commands.
    CliRun run;
    run.setScript(QJsonObject());
    run.zun({QStringLiteral("version")});
    return run.journalNames();
}

} // namespace

class TestZunOption : public QObject {
    Q_OBJECT
private slots:
    // This runs once before the rows, so one extra start of the program serves them all.
    void initTestCase() { m_startUp = startUpRequests(); }

    void runs_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("usage")
            << "standalone" << QStringList{"option"}
            << Welcome + "option <-set option | -get option>\n\t-set option: Set option value\n\t-get "
                         "option: Get option value\n\n"
            << 0 << "MultiThread threads count"
            << "5";
        // The capital in "Option" is deliberate: the command word is matched without regard to
        // case.
        QTest::newRow("managed set list")
            << "managed" << QStringList{"Option", "-set"} << Welcome + ManagedSetList + "\n"
            << 0 << "MultiThread threads count"
            << "5";
        QTest::newRow("managed: no ignoressl")
            << "managed" << QStringList{"option", "-get", "is"} << Welcome + "Unknown option specified is\n\n"
            << 1 << "IgnoreSSL"
            << "false";
        QTest::newRow("managed: no notification")
            << "managed" << QStringList{"option", "-set", "n", "-e", "a@b.c"}
            << Welcome + "Unknown option specified n\n\n"
            << 1 << "Notification email"
            << "";
        QTest::newRow("threads 0 refused")
            << "standalone" << QStringList{"option", "-set", "tc", "-v", "0"}
            << Welcome + "Wrong thread count value specified\nCan't save values\n\n"
            << 1 << "MultiThread threads count"
            << "5";
        // The value -3 begins with a dash like an option word, yet it must be read as the value of
        // -v and refused as a number, with the same text as 0.
        QTest::newRow("threads below 1 refused")
            << "managed" << QStringList{"option", "-set", "tc", "-v", "-3"}
            << Welcome + "Wrong thread count value specified\nCan't save values\n\n"
            << 1 << "MultiThread threads count"
            << "5";
        QTest::newRow("threads 12") << "managed" << QStringList{"option", "-set", "-threadcount", "-v", "12"}
                                    << Welcome + "Success\n\n"
                                    << 0 << "MultiThread threads count"
                                    << "12";
        // The stored check reads defaultSettings.conf, so the row names the thread count there,
        // which has to keep its 5. The refusal of port 70000, above the highest possible 65535,
        // shows in the text and the status.
        QTest::newRow("proxy port out of range")
            << "standalone"
            << QStringList{"option", "-set", "ps", "-pt", "manual", "-pa", "proxy.example", "-pp", "70000"}
            << Welcome + "Wrong port specified\n\n"
            << 1 << "MultiThread threads count"
            << "5";
        // The command knows no -json word: JSON mode shows the console lines, then the parser's refusal.
        QTest::newRow("JSON mode, -json is no option of the command")
            << "standalone" << QStringList{"option", "-get", "tc", "-json"}
            << "Content-Type: application/json; charset=UTF-8\n\nUnexpected node : -json\n"
            << 1 << "MultiThread threads count"
            << "5";
        QTest::newRow("an option word it does not know")
            << "standalone" << QStringList{"option", "-set", "tc", "--value", "3"}
            << Welcome + "Unexpected node : --value\n\n"
            << 1 << "MultiThread threads count"
            << "5";
    }

    void runs() {
        QFETCH(QString, mode);
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(int, status);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        CliRun run;
        // The mode is part of the environment the program starts with, so it has to be set before
        // the first run below.
        run.setEnv(QStringLiteral("ZUN_MODE"), mode);
        // The settings store exists before the journal starts.
        QCOMPARE(run.zun({"option", "-get", "qs"}).status, 0);
        run.setScript(QJsonObject());
        const CliRun::Result result = run.zun(arguments);
        QVERIFY(result.finished);
        // Comparing lists of lines makes a failure name the first line that differs instead of two
        // long texts.
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, status);
        // Refused rows are checked here too: the old value must still be in the file, for example
        // 5 after a refused 0.
        QCOMPARE(storedSetting(run, key), stored);
        // The command reads and writes the settings itself: the service hears only the start-up.
        for (const QString& name : run.journalNames())
            QVERIFY2(m_startUp.contains(name), qPrintable(name));
    }

    void laterGetShowsWhatSetStored() {
        CliRun run;
        // A bandwidth of 0 is accepted and means no limit, which the next -get shows as a word and
        // not as a number.
        QCOMPARE(run.zun({"option", "-set", "bw", "-b", "0"}).stdoutText(), Welcome + "Success\n\n");
        QCOMPARE(run.zun({"option", "-get", "bw"}).stdoutText(), Welcome + "Unlimited\n\n");
        QCOMPARE(run.zun({"option", "-set", "bwl", "-b", "640"}).status, 0);
        QCOMPARE(run.zun({"option", "-get", "-bandwidthlocal"}).stdoutText(),
                 Welcome + "Local bandwith: 640 KB/sec\n\n");
        QCOMPARE(run.zun({"option", "-set", "c", "-retryCount", "4", "-retryInterval", "900"}).stdoutText(),
                 Welcome +
                     "Connection retry count is set to: 4\nConnection retry interval is set to: 900\n\n");
        QCOMPARE(run.zun({"option", "-get", "connection"}).stdoutText(),
                 Welcome +
                     "Connection settings:\n    retry count:     4\n    retry interval:  900(msecs)\n\n");
        QCOMPARE(run.zun({"option", "-set", "ps", "-pt", "manual", "-pa", "proxy.example", "-pp", "3128",
                          "-pu", "ann", "-ps", "proxy-secret-5"})
                     .stdoutText(),
                 Welcome + "Success\n\n");
        // The password must not stand in the file as typed. The -get below shows six asterisks for
        // its 14 characters, so the output does not give away its length either.
        QVERIFY(!run.readFile(QStringLiteral("config/proxy.json")).contains("proxy-secret-5"));
        QCOMPARE(
            run.zun({"option", "-get", "ps"}).stdoutText(),
            Welcome +
                "Proxy settings:\nState               : enabled\nAddress             : proxy.example\nPort "
                "               : 3128\nUse authentication  : yes\nUser                : ann\nPassword      "
                "      : ******\n\n");
    }

    void refusedStoreFailsTheRun() {
        CliRun run;
        QCOMPARE(run.zun({"option", "-get", "bw"}).stdoutText(), Welcome + "Unlimited\n\n");
        // A directory is about to take the place of the lock file. A file left by the run above
        // would make mkpath fail, and the result is ignored because there may be none.
        QFile::remove(run.path(QStringLiteral("config/defaultSettings.conf.lock")));
        QVERIFY(QDir().mkpath(run.path(QStringLiteral("config/defaultSettings.conf.lock"))));
        const CliRun::Result result = run.zun({"option", "-set", "bw", "-b", "100"});
        QCOMPARE(result.stdoutText(), Welcome + "Can't save values\n\n");
        QCOMPARE(result.status, 1);
        // The directory goes before the store is read, and rmdir succeeds only if it is still
        // there and empty, so the refused run did not replace or fill it.
        QVERIFY(QDir().rmdir(run.path(QStringLiteral("config/defaultSettings.conf.lock"))));
        // The value from before the refused write is kept: -1, not 100.
        QCOMPARE(storedSetting(run, QStringLiteral("Cloud Bandwidth")), QStringLiteral("-1"));
    }

private:
    // Filled by initTestCase and only read afterwards, so the rows do not depend on each other
    // through it.
    QStringList m_startUp;
};

QTEST_GUILESS_MAIN(TestZunOption)
#include "tst_zun_option.moc"
