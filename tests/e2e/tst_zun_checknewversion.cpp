/*
 * Runs the real zun with the checknewversion word and compares what it prints, its exit status and
 * the build file stored under service/updates. The rows of a _data method feed the test of the
 * same name, one process run for a row. Where a check is expected, checkAgainst starts a local
 * VendorSite, writes its address into the settings and then runs zun, so the order of those three
 * steps matters. The expected text is put together from the byte constants below, which hold the
 * exact line ends. Wherever the output can vary, its start and end are compared instead of the
 * whole.
 */
#include "CliRun.h"
#include "VendorSite.h"

#include <QtTest>

// zun checknewversion as a user meets it: the help, the question and the answers it takes, the
// download the service runs with its bar, and the failures, against a vendor feed on 127.0.0.1.
namespace {

const QByteArray Welcome = "Zun Backup Command Line Interface started\n";
const QByteArray Help = "checkNewVersion -i [-f] [-h]\n"
                        "       -i Specify to check for a new version of program\n"
                        "       -f Specify \"-i\" and this to update without confirmation\n"
                        "       -h Show help on check new version command\n";
const QByteArray Newer = "A newer version is available for update.\n";
const QByteArray Question = "Download and install it [no]?\n";
const QByteArray Started = "Download started.\n";
// The finished bar ends its line with "\r\n", while the bar at 0 % ends with a bare "\r" so that
// the next one is drawn over it.
const QByteArray FullBar = "[" + QByteArray(50, '#') + "] 100 %\r\n";
const QByteArray Done = "New version successfully downloaded.\nExit to install new version.\nSuccess\n";

CliRun::Result checkAgainst(VendorSite& site, CliRun& run, const QStringList& arguments,
                            const QByteArray& input = QByteArray()) {
    // The address goes into the settings after the site has started and before zun runs; a run
    // without it would not ask this site.
    site.start();
    run.writeJson(QStringLiteral("config/zunData.conf"), QJsonObject{{"productInfoUrl", site.feedUrl()}});
    return run.zun(arguments, input);
}

} // namespace

class TestZunCheckNewVersion : public QObject {
    Q_OBJECT
private slots:
    void withoutCheck_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("output");
        // Help already ends its last line, so the extra "\n" is the blank line that closes a run
        // in text mode.
        QTest::newRow("alone") << QStringList{"checknewversion"} << Welcome + Help + "\n";
        QTest::newRow("-h") << QStringList{"checknewversion", "-h"} << Welcome + Help + "\n";
        QTest::newRow("--help beside -i")
            << QStringList{"CheckNewVersion", "-i", "--help"} << Welcome + Help + "\n";
        // A word that is neither a help switch nor -i or -f is not an error here: the run prints
        // nothing of its own and ends with 0.
        QTest::newRow("another word only") << QStringList{"checknewversion", "-x"} << Welcome + "\n";
        QTest::newRow("-I is not -i") << QStringList{"checknewversion", "-I"} << Welcome + "\n";
    }
    // Nothing reaches the vendor's site without -i or -f.
    void withoutCheck() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, output);
        CliRun run;
        // The exact comparison below catches a check made by mistake: a failed one would add its
        // error text and end with status 1, as the outcomes rows show.
        run.writeJson(QStringLiteral("config/zunData.conf"),
                      QJsonObject{{"productInfoUrl", QStringLiteral("http://127.0.0.1:1/feed.json")}});
        const CliRun::Result result = run.zun(arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.out, output);
        QCOMPARE(result.status, 0);
    }

    void answers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("downloaded");
        const QStringList check{"checknewversion", "-i"};
        QTest::newRow("y") << check << QByteArray("y\n") << true << true;
        QTest::newRow("Y") << check << QByteArray("Y\n") << true << true;
        // Empty lines are passed over, blanks around the answer are dropped and case is ignored,
        // so "\n\n  yEs\n" counts as yes.
        QTest::newRow("yEs after empty lines") << check << QByteArray("\n\n  yEs\n") << true << true;
        QTest::newRow("no") << check << QByteArray("no\n") << true << false;
        // The whole word is compared and not its beginning, so a longer word falls to the default,
        // no.
        QTest::newRow("a longer word that begins with yes")
            << check << QByteArray("yesplease\n") << true << false;
        // Input that ends without an answer is taken as no, so a script with no input does not
        // start a download.
        QTest::newRow("end of input") << check << QByteArray() << true << false;
        QTest::newRow("-i -f: no question")
            << QStringList{"checknewversion", "-i", "-f"} << QByteArray() << false << true;
        // The "no" waits on the input but must have no effect, since -f puts no question that
        // could read it.
        QTest::newRow("-f alone: no question")
            << QStringList{"checknewversion", "-f"} << QByteArray("no\n") << false << true;
    }
    void answers() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(bool, asked);
        QFETCH(bool, downloaded);
        // 99.0.0 is above the program's own 1.0.0, so an update is on offer in each of these rows.
        VendorSite site(QStringLiteral("99.0.0"));
        CliRun run;
        const CliRun::Result result = checkAgainst(site, run, arguments, input);
        QVERIFY(result.finished);
        QCOMPARE(result.status, 0);
        const QByteArray head = Welcome + Newer + (asked ? Question : QByteArray());
        if (!downloaded) {
            QCOMPARE(result.out, head + "\n");
            // A refused question must also leave no build behind, which the output alone would not
            // show.
            QCOMPARE(run.readFile(QStringLiteral("service/updates/zun-build.bin")).size(), 0);
            return;
        }
        // How many bars are drawn between 0 % and 100 % depends on how the data arrives, so the
        // first bar and the end are fixed and the middle is left open.
        QVERIFY2(result.out.startsWith(head + Started + "[" + QByteArray(50, ' ') + "] 0 %\r"), result.out);
        QVERIFY2(result.out.endsWith(FullBar + Done), result.out);
        // The full bar must not be drawn again when the last bytes and the end of the download are
        // handled separately.
        QCOMPARE(result.out.count(FullBar), 1);
        QCOMPARE(run.readFile(QStringLiteral("service/updates/zun-build.bin")).size(), VendorSite::BuildSize);
    }

    void outcomes_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("feedStatus");
        QTest::addColumn<int>("buildStatus");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<int>("status");
        // 0.0.1 is below the program's version. The start column leaves out the last newline,
        // because that is compared apart.
        QTest::newRow("up to date") << "0.0.1" << 200 << 200 << Welcome + "Current version is up to date."
                                    << 0;
        QTest::newRow("the feed fails")
            << "99.0.0" << 500 << 200 << Welcome + "Check new version error. " << 1;
        // The bar at 0 % is already drawn when the 404 is told, and the error text follows its
        // "\r" directly.
        QTest::newRow("the build is missing")
            << "99.0.0" << 200 << 404
            << Welcome + Newer + Started + "[" + QByteArray(50, ' ') + "] 0 %\rDownload error. " << 1;
    }
    // A failed check or download is told, with the reason, and fails the run.
    void outcomes() {
        QFETCH(QString, version);
        QFETCH(int, feedStatus);
        QFETCH(int, buildStatus);
        QFETCH(QByteArray, start);
        QFETCH(int, status);
        VendorSite site(version, feedStatus, buildStatus);
        CliRun run;
        const CliRun::Result result = checkAgainst(site, run, {"checknewversion", "-f"});
        QVERIFY(result.finished);
        QVERIFY2(result.out.startsWith(start), result.out);
        // The reason's wording is left open, but there must be one: an output of start + "\n" is
        // just start.size() + 1 long and fails. The run must also end in a single newline, not in
        // a blank line.
        if (status != 0)
            QVERIFY2(result.out.size() > start.size() + 1 && result.out.endsWith("\n") &&
                         !result.out.endsWith("\n\n"),
                     result.out);
        else
            QCOMPARE(result.out, start + "\n");
        QCOMPARE(result.status, status);
    }

    // In managed mode the word is missing from the command table, so it is refused with status 2
    // before -i is looked at, and no vendor site is needed.
    void managedModeHasNoSuchWord() {
        CliRun run;
        run.setEnv(QStringLiteral("ZUN_MODE"), QStringLiteral("managed"));
        const CliRun::Result result = run.zun({"checknewversion", "-i"});
        QCOMPARE(result.out, Welcome + "Error: wrong parameter checknewversion\n\n");
        QCOMPARE(result.status, 2);
    }
};

QTEST_GUILESS_MAIN(TestZunCheckNewVersion)
#include "tst_zun_checknewversion.moc"
