/*
 * Runs zunV2 against a local feed and checks what check_update prints, how it exits and what it
 * downloads. Each case starts a feed that advertises a version, writes the feed's address into the
 * program's configuration and only then runs the command, so the order of those steps matters. The
 * first slot skips the whole class when the program's help does not list the command.
 */
#include "CliRun.h"
#include "VendorSite.h"

#include <QtTest>

namespace {

const QByteArray Question = "A newer version is available for update.\nDownload and install it [no]?\n";
const QByteArray Done = "New version successfully downloaded.\nExit to install new version.\nSuccess.\n";

} // namespace

// check_update as a user meets it: the question, the answers it takes, and the download that
// follows, against a vendor feed on 127.0.0.1.
class CheckUpdateEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        CliRun probe;
        const CliRun::Result help = probe.zunV2({"help"});
        if (!help.out.contains("check_update"))
            QSKIP("The standalone root group does not hold check_update yet");
    }

    // The input column is fed to the program; asked and downloaded are separate outcomes, because
    // the switch downloads without asking.
    void answers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("downloaded");
        QTest::newRow("Y") << QStringList{"check_update"} << QByteArray("Y\n") << true << true;
        // Blank lines are passed over, and neither case nor surrounding spaces count, so this must
        // still download.
        QTest::newRow("empty lines then yes")
            << QStringList{"check_update"} << QByteArray("\n\n  yEs\n") << true << true;
        QTest::newRow("no") << QStringList{"check_update"} << QByteArray("no\n") << true << false;
        QTest::newRow("other word") << QStringList{"check_update"} << QByteArray("sure\n") << true << false;
        QTest::newRow("end of input") << QStringList{"check_update"} << QByteArray() << true << false;
        QTest::newRow("update switch")
            << QStringList{"check_update", "--update"} << QByteArray() << false << true;
    }
    void answers() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(bool, asked);
        QFETCH(bool, downloaded);
        // 99.0.0 has to outrank the program's own version, or no row would see an update on offer.
        VendorSite site(QStringLiteral("99.0.0"));
        site.start();
        CliRun run;
        run.writeJson(QStringLiteral("config/zunData.conf"), QJsonObject{{"productInfoUrl", site.feedUrl()}});
        const CliRun::Result result = run.zunV2(arguments, input);
        QVERIFY(result.finished);
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out.contains("Download and install it [no]?\n"), asked);
        QVERIFY(result.out.contains("A newer version is available for update.\n"));
        QCOMPARE(result.out.contains("Download started.\n"), downloaded);
        QCOMPARE(result.out.contains(Done), downloaded);
        // Without a download the file must read as 0 bytes; with one its length must match the
        // build the site serves.
        QCOMPARE(run.readFile(QStringLiteral("service/updates/zun-build.bin")).size(),
                 downloaded ? VendorSite::BuildSize : 0);
        // A declined question is followed either by an empty line or by nothing at all, so both
        // endings pass.
        if (asked && !downloaded)
            QVERIFY(result.out.contains(Question + "\n") || result.out.endsWith(Question));
    }

    void upToDate() {
        VendorSite site(QStringLiteral("0.0.1"));
        site.start();
        CliRun run;
        run.writeJson(QStringLiteral("config/zunData.conf"), QJsonObject{{"productInfoUrl", site.feedUrl()}});
        const CliRun::Result result = run.zunV2({"check_update"});
        QCOMPARE(result.status, 0);
        QVERIFY(result.out.contains("Current version is up to date.\n"));
        QVERIFY(!result.out.contains("Download"));
    }
};

QTEST_GUILESS_MAIN(CheckUpdateEndToEnd)
#include "tst_checkupdate.moc"
