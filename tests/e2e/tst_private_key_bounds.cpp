#include "CliRun.h"

#include <QtTest>

// A private key is read from the file the user names; one that never ends (/dev/zero) is refused
// after its first MiB instead of filling the memory. zunV2 goes on without the key and fails at
// the server, here a port where nothing listens.
class TestPrivateKeyBounds : public QObject {
    Q_OBJECT

private slots:
    void endlessKeyFileIsRefused_data() {
        QTest::addColumn<bool>("classic");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("status");
        QTest::newRow("zun, sftp") << true
                                   << QStringList{"addaccount", "-st", "sftp",    "-d",        "s",
                                                  "-user",      "u",   "-pk",     "/dev/zero", "-server",
                                                  "127.0.0.1",  "-c",  "/backups"}
                                   << "Private key file is larger than 1 MiB" << 1;
        QTest::newRow("zun, google service account")
            << true
            << QStringList{"addaccount", "-st",       "google", "-d",  "g",  "-se",   "backup@example.test",
                           "-pk",        "/dev/zero", "-pi",    "p-1", "-c", "photos"}
            << "the specified private key file is larger than 1 MiB" << 1;
        QTest::newRow("zunV2, sftp") << false
                                     << QStringList{"account", "add",       "sftp",      "-n", "nas",
                                                    "-e",      "127.0.0.1", "--port",    "1",  "-u",
                                                    "u",       "-c",        "/backups/", "-k", "/dev/zero"}
                                     << "" << 255;
    }
    void endlessKeyFileIsRefused() {
        QFETCH(bool, classic);
        QFETCH(QStringList, words);
        QFETCH(QString, printed);
        QFETCH(int, status);
        CliRun run;
        run.writeJson("config/defaultSettings.conf", QJsonObject{{"ShowAllAccounts", "true"}});
        run.setScript(QJsonObject());
        // Far past what the refusal needs; reading /dev/zero to its end never ends.
        constexpr int Bound = 120000;
        const CliRun::Result r =
            classic ? run.zun(words, QByteArray(), Bound) : run.zunV2(words, QByteArray(), Bound);
        QVERIFY(r.finished);
        QVERIFY2(r.stdoutText().contains(printed), qPrintable(r.stdoutText()));
        QVERIFY(!r.stdoutText().contains(QLatin1String("Success")));
        QCOMPARE(r.status, status);
    }
};

QTEST_GUILESS_MAIN(TestPrivateKeyBounds)
#include "tst_private_key_bounds.moc"
