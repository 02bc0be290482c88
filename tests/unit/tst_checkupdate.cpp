#include "AccountTestSupport.h"
#include "ConsoleCapture.h"
#include "LocalHttpServer.h"
#include "TestHome.h"

#include "cli-gen2/CommandCheckUpdate.h"
#include "common/ConsoleAnswer.h"
#include "common/ProgressBar.h"

#include <QtTest>

using ZUN::CLI::CommandCheckUpdate;

namespace {

QByteArray feed(const QString& version, const QString& url) {
    return QJsonDocument(QJsonObject{{"version", version}, {"downloadUrl", url}}).toJson();
}

QString bar(int hashes, int percent) {
    return QStringLiteral("[") + QString(hashes, '#') + QString(50 - hashes, ' ') + QStringLiteral("] ") +
           QString::number(percent) + QStringLiteral(" %\r");
}

} // namespace

// check_update in the process: what it prints for each outcome of the check and of the download
// that the service runs (the answer to its question is read in the end-to-end test).
class CheckUpdateTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useTemporaryHome();
        QVERIFY(AccountTestSupport::writeScript());
        QVERIFY(m_server.isListening());
        QVERIFY(Platform::JsonFile::writeAtomic(ZUN::Defines::AppPath::to().zunDataConf(),
                                                QJsonObject{{"productInfoUrl", m_server.url("/feed.json")}}));
    }

    void init() { m_console.take(); }

    void progressBar_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << bar(0, 0);
        QTest::newRow("1") << 1 << bar(1, 1);
        QTest::newRow("3") << 3 << bar(2, 3);
        QTest::newRow("50") << 50 << bar(25, 50);
        QTest::newRow("99") << 99 << bar(50, 99);
        QTest::newRow("100") << 100 << bar(50, 100);
    }
    void progressBar() {
        QFETCH(int, percent);
        QFETCH(QString, text);
        QCOMPARE(ZUN::CLI::ProgressBar::text(percent), text);
    }

    void answers_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("yes");
        QTest::newRow("y") << "y" << true;
        QTest::newRow("Y") << "Y" << true;
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("YeS") << "YeS" << true;
        QTest::newRow("yess") << "yess" << false;
        QTest::newRow("yes!") << "yes!" << false;
        QTest::newRow("no") << "no" << false;
        QTest::newRow("n") << "n" << false;
        QTest::newRow("empty") << "" << false;
    }
    void answers() {
        QFETCH(QString, answer);
        QFETCH(bool, yes);
        QCOMPARE(ZUN::CLI::ConsoleAnswer::isYes(answer), yes);
    }

    void upToDate() {
        m_server.answer("/feed.json", 200, feed("0.0.1", m_server.url("/old.bin")));
        CommandCheckUpdate command;
        QCOMPARE(command.process({}), 0);
        QCOMPARE(m_console.take(), QStringLiteral("Current version is up to date."));
    }

    void checkFails() {
        m_server.answer("/feed.json", 500, QByteArray());
        CommandCheckUpdate command;
        QCOMPARE(command.process({}), int(ZUN::CLI::CommandBase::ProcessFailed));
        const QString printed = m_console.take();
        QVERIFY2(printed.startsWith("Check new version error. ") && printed.size() > 25, qPrintable(printed));
        QVERIFY(!printed.endsWith('\n'));
    }

    void updateSwitchDownloadsWithoutAsking() {
        m_server.answer("/zun-99.bin", 200, QByteArray(300 * 1024, 'z'));
        m_server.answer("/feed.json", 200, feed("99.0", m_server.url("/zun-99.bin")));
        CommandCheckUpdate command;
        QCOMPARE(command.process({"--update"}), 0);
        const QString printed = m_console.take();
        const QString start =
            QStringLiteral("A newer version is available for update.\nDownload started.\n") + bar(0, 0);
        const QString end =
            bar(50, 100) +
            QStringLiteral("\nNew version successfully downloaded.\nExit to install new version.\n"
                           "Success.\n");
        QVERIFY2(printed.startsWith(start), qPrintable(printed));
        QVERIFY2(printed.endsWith(end), qPrintable(printed));
        QVERIFY(!printed.contains("[no]?"));
        QCOMPARE(QFileInfo(AccountTestSupport::servicePath("updates/zun-99.bin")).size(), 300 * 1024);
    }

    void failedDownloadIsReported() {
        m_server.answer("/feed.json", 200, feed("99.0", m_server.url("/gone.bin")));
        CommandCheckUpdate command;
        QCOMPARE(command.process({"--update"}), int(ZUN::CLI::CommandBase::ProcessFailed));
        const QString printed = m_console.take();
        const QString start =
            QStringLiteral("A newer version is available for update.\nDownload started.\n") + bar(0, 0) +
            QStringLiteral("Download error. ");
        QVERIFY2(printed.startsWith(start) && printed.size() > start.size() + 1, qPrintable(printed));
        QVERIFY(printed.endsWith('\n'));
        QVERIFY(!printed.contains("Success."));
    }

    void helpKeyShowsTheHelpScreen() {
        const int before = m_server.requests("/feed.json");
        CommandCheckUpdate command;
        QCOMPARE(command.process({"--help"}), 0);
        const QString printed = m_console.take();
        QVERIFY2(printed.contains("check_update") && printed.contains("--update"), qPrintable(printed));
        QCOMPARE(m_server.requests("/feed.json"), before);
    }

    void unknownOptionIsAParseError() {
        CommandCheckUpdate command;
        QCOMPARE(command.process({"--force"}), 2);
    }

private:
    LocalHttpServer m_server;
    ConsoleCapture m_console;
};

QTEST_GUILESS_MAIN(CheckUpdateTest)
#include "tst_checkupdate.moc"
