/*
 * Checks the part of zun that surrounds its commands: how a word is looked up, which lines frame
 * the output in text and JSON mode, and which exit status follows. Each test sets up a fresh
 * CliRun through environment variables, branding.json or a service script, then runs the program
 * and reads its output and the service's journal. The journal matters as much as the text, because
 * several cases must end before the service is asked anything. In these tests 0 goes with a
 * command that was carried out or has nothing to tell, 1 with a refused value or state folder, and
 * 2 with an unknown word.
 */
#include "CliRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QtTest>

// The classic program's frame: the output mode, the command table of each mode, the provider's
// console lock, the hidden words and the exit statuses, run through the real zun.
namespace {

const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n");
const QString ContentType = QStringLiteral("Content-Type: application/json; charset=UTF-8\n\n");
const QString Locked = QStringLiteral("Warning! Command line interface has been disabled by provider.\n\n");

QString limitedHelp() {
    return QStringLiteral(
        "Zun Backup Commands Help:\n\nLogging\n sendLog            - Send Error Report\n saveLog         "
        "   - Save Error Report\n\n version            - Version\n\n\nTo see the help info about any "
        "command, input:\n zun <command> -h\n");
}

// The names of the requests a run made, in the journal's order, without the certificate loading
// that would otherwise disturb the exact comparisons.
QStringList serviceRequests(const CliRun& run) {
    QStringList names = run.journalNames();
    // A run loads the trusted certificates before its first TLS connection.
    names.removeAll(QStringLiteral("ReadFromSslStorage"));
    return names;
}

} // namespace

class TestZunFramework : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        const QString version = QStringLiteral("Zun Backup 1.0.0\n");
        QTest::newRow("version") << "standalone" << false << QStringList{"version"}
                                 << Welcome + version + "\n"
                                 << 0;
        QTest::newRow("-v") << "standalone" << false << QStringList{"-v"} << Welcome + version + "\n" << 0;
        // Words after version are ignored, so "Extra" changes neither the text nor the status.
        QTest::newRow("the word in upper case reaches the same command")
            << "standalone" << false << QStringList{"VERSION", "Extra"} << Welcome + version + "\n"
            << 0;
        QTest::newRow("-V") << "managed" << false << QStringList{"-V"} << Welcome + version + "\n" << 0;
        // In JSON mode the content type takes the place of the welcome line, and the closing blank
        // line of text mode is left out.
        QTest::newRow("version in JSON mode still shows the version, no welcome")
            << "standalone" << false << QStringList{"version", "-json"} << ContentType + version << 0;
        QTest::newRow("unknown word, lower-cased in the message")
            << "standalone" << false << QStringList{"NoSuch", "-x"}
            << Welcome + "Error: wrong parameter nosuch\n\n"
            << 2;
        // The error text is held back in JSON mode, so status 2 is the one sign a script gets.
        QTest::newRow("unknown word in JSON mode shows only the content type")
            << "standalone" << false << QStringList{"nosuch", "-json"} << ContentType << 2;
        // The switch does two things when it comes first: it turns JSON mode on and is also taken
        // as the command word, which no table holds.
        QTest::newRow("-json alone is looked up as a word")
            << "standalone" << false << QStringList{"-json"} << ContentType << 2;
        // Command words ignore case but this switch does not, so the run stays in text mode and
        // the word is refused in lower case.
        QTest::newRow("-JSON is not the JSON switch")
            << "standalone" << false << QStringList{"-JSON"} << Welcome + "Error: wrong parameter -json\n\n"
            << 2;
        // The word is known, so it ends with 0 and not with 2, but it has no text and sends no
        // request.
        QTest::newRow("removeapplication does nothing")
            << "standalone" << false << QStringList{"removeapplication"} << Welcome + "\n"
            << 0;
        QTest::newRow("console lock: limited overview")
            << "standalone" << true << QStringList() << Welcome + Locked + limitedHelp() + "\n"
            << 0;
        // The lock swaps the command table, so a word that works elsewhere is refused here as if
        // it were unknown.
        QTest::newRow("console lock: version is not in the limited set")
            << "standalone" << true << QStringList{"version"}
            << Welcome + Locked + "Error: wrong parameter version\n\n"
            << 2;
        // The warning comes before the content type, so a reader of JSON output has to expect text
        // ahead of that header.
        QTest::newRow("console lock: the warning shows in JSON mode too")
            << "standalone" << true << QStringList{"version", "-json"} << Locked + ContentType << 2;
        // Without -p the command shows its usage and ends with 0, which proves that the word was
        // found under the lock.
        QTest::newRow("console lock: savelog still works")
            << "standalone" << true << QStringList{"SaveLog"}
            << Welcome + Locked + "saveLog -p Path\n\t-p Path: path to save logs\n\n"
            << 0;
    }

    void commandLine() {
        QFETCH(QString, mode);
        QFETCH(bool, locked);
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(int, status);
        CliRun run;
        run.setEnv(QStringLiteral("ZUN_MODE"), mode);
        // The branding file is written just for the locked rows; the others run with the defaults.
        if (locked)
            run.writeJson(QStringLiteral("config/branding.json"),
                          QJsonObject{{QStringLiteral("AllowConsole"), false}});
        const CliRun::Result result = run.zun(arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, status);
        // All these rows are answered by the program itself, without a request to the service.
        QCOMPARE(serviceRequests(run), QStringList());
    }

    void overviewPerMode_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("fileSystemAccounts");
        QTest::addColumn<bool>("addAccountLine");
        QTest::addColumn<bool>("checkNewVersionLine");
        // The account switch is off here and the addAccount line is still expected: the switch
        // counts in managed mode alone, as the two rows below show.
        QTest::newRow("standalone") << "standalone" << false << true << true;
        QTest::newRow("managed with file-system accounts") << "managed" << true << true << false;
        QTest::newRow("managed without file-system accounts") << "managed" << false << false << false;
    }

    void overviewPerMode() {
        QFETCH(QString, mode);
        QFETCH(bool, fileSystemAccounts);
        QFETCH(bool, addAccountLine);
        QFETCH(bool, checkNewVersionLine);
        CliRun run;
        run.setEnv(QStringLiteral("ZUN_MODE"), mode);
        run.writeJson(QStringLiteral("config/branding.json"),
                      QJsonObject{{QStringLiteral("AllowFileSystemAccount"), fileSystemAccounts}});
        const CliRun::Result result = run.zun({});
        QCOMPARE(result.status, 0);
        const QString out = result.stdoutText();
        // Just the start, two single lines and the end are compared, so a command added in the
        // middle of the overview does not break the test.
        QVERIFY(out.startsWith(Welcome +
                               QStringLiteral("Zun Backup Commands Help:\n\nPlan commands:\n plan     ")));
        // The leading and trailing newlines make this match a whole line and not a part of a
        // longer one.
        QCOMPARE(out.contains(QLatin1String("\n addAccount         - Add backup destination storage\n")),
                 addAccountLine);
        QCOMPARE(out.contains(QLatin1String("\n checkNewVersion    - Check for a new version of program\n")),
                 checkNewVersionLine);
        QVERIFY(
            out.endsWith(QLatin1String("\n version            - Version\n\n\nTo see the help info about any "
                                       "command, input:\n zun <command> -h\n\n")));
    }

    void uninstallNotificationReachesTheService() {
        CliRun run;
        const CliRun::Result result = run.zun({QStringLiteral("SendUninstallNotification")});
        QCOMPARE(result.stdoutText(), Welcome + "\n");
        QCOMPARE(result.status, 0);
        // The output is the same whether the service took the notice or not, so the journal is
        // what proves that it arrived.
        QCOMPARE(serviceRequests(run), QStringList{QStringLiteral("UninstallNotification")});
    }

    void uninstallNotificationPrintsNothingWhenRefused_data() {
        QTest::addColumn<QJsonObject>("step");
        // The three steps are different ways to fail: an answer with an error, no answer in time
        // and a command the service lacks. None of them may change the text or the status.
        QTest::newRow("refused") << QJsonObject{{"status", 3}, {"message", "No"}};
        QTest::newRow("time-out") << QJsonObject{{"timeout", true}};
        QTest::newRow("not registered") << QJsonObject{{"notRegistered", true}};
    }

    void uninstallNotificationPrintsNothingWhenRefused() {
        QFETCH(QJsonObject, step);
        CliRun run;
        run.script(QStringLiteral("UninstallNotification"), QJsonArray{step});
        const CliRun::Result result = run.zun({QStringLiteral("senduninstallnotification")});
        QCOMPARE(result.stdoutText(), Welcome + "\n");
        QCOMPARE(result.status, 0);
    }

    void noManager() {
        CliRun run;
        // With no manager to talk to, the request is never recorded, yet the run still ends
        // quietly with 0.
        run.setScript(QJsonObject{{QStringLiteral("noManager"), true}});
        const CliRun::Result result = run.zun({QStringLiteral("senduninstallnotification")});
        QCOMPARE(result.stdoutText(), Welcome + "\n");
        QCOMPARE(result.status, 0);
        QCOMPARE(serviceRequests(run), QStringList());
    }

    void wordsThatAreNotTextAreRefused_data() {
        QTest::addColumn<QList<QByteArray>>("words");
        QTest::addColumn<QString>("output");
        // The bytes FF and FE occur nowhere in UTF-8, and the message names the option that held
        // them.
        QTest::newRow("a source folder")
            << QList<QByteArray>{"addbackupplan", "-n", "Docs", "-a", "files", "-f", "src/\xff\xfe"}
            << Welcome + "Value of option -f is not valid UTF-8 text\n\n";
        // E9 opens a three-byte sequence in UTF-8, but the "s" after it is no continuation byte,
        // so the name is refused.
        QTest::newRow("a plan name") << QList<QByteArray>{"addbackupplan", "-n", "Do\xe9s", "-a",
                                                          "files",         "-f", "/d"}
                                     << Welcome + "Value of option -n is not valid UTF-8 text\n\n";
        // ED A0 80 would encode the surrogate U+D800, which UTF-8 does not allow. In JSON mode the
        // message moves into the Errors list and keeps its line end inside the string.
        QTest::newRow("in JSON mode, among the errors")
            << QList<QByteArray>{"addbackupplan", "-json", "-n", "Docs", "-a", "files", "-f", "\xed\xa0\x80"}
            << ContentType +
                   "{\"Errors\":[\"Value of option -f is not valid UTF-8 text\\n\"],\"Result\":\"Fail\"}";
        // A bad command word has no option to name, so the word itself is shown, with U+FFFD in
        // place of the byte FF.
        QTest::newRow("the command word") << QList<QByteArray>{"vers\xffion"}
                                          << Welcome + "Argument vers\uFFFDion is not valid UTF-8 text\n\n";
    }

    // Qt reads such a word with U+FFFD in place of its bytes, which would make another path or name
    // of it: the run is refused before the service is asked anything.
    void wordsThatAreNotTextAreRefused() {
        QFETCH(QList<QByteArray>, words);
        QFETCH(QString, output);
        CliRun run;
        run.setScript(QJsonObject());
        // The account exists, so the refusal cannot come from a missing one.
        run.addAccount(QStringLiteral("files"));
        // The words go in as raw bytes; a QString could not carry these values unchanged to the
        // program.
        const CliRun::Result result = run.zunBytes(words);
        QVERIFY(result.finished);
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, 1);
        QCOMPARE(serviceRequests(run), QStringList());
        // The plans folder may not have been made at all or may be empty; both mean that no plan
        // was stored under a changed name.
        QVERIFY(!QFile::exists(run.path(QStringLiteral("plans"))) ||
                QDir(run.path(QStringLiteral("plans"))).isEmpty());
    }

    void unusableStateFolderStopsTheRun() {
        CliRun run;
        // A regular file at that path keeps the program from making or using a folder there.
        run.writeFile(QStringLiteral("blocked"), "a file where the state folder should be");
        run.setEnv(QStringLiteral("ZUN_HOME"), run.path(QStringLiteral("blocked")));
        const CliRun::Result result = run.zun({QStringLiteral("version")});
        QCOMPARE(result.status, 1);
        QVERIFY(result.stdoutText().contains(run.path(QStringLiteral("blocked"))));
        // Even version, which needs nothing from the service, is not answered once the state
        // folder has failed.
        QVERIFY(!result.stdoutText().contains(QLatin1String("Zun Backup 1.0.0")));
    }
};

QTEST_GUILESS_MAIN(TestZunFramework)
#include "tst_zun_framework.moc"
