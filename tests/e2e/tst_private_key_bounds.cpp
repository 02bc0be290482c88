#include "CliRun.h"

#include "platform/core/KeyFile.h"

#include <QTcpServer>
#include <QtTest>

// A private key is read from the file the user names; one that never ends (/dev/zero) or holds more
// than a key can be is refused after its first MiB instead of filling the memory, and the command
// ends there: nothing is sent to the service, and the server is never reached.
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
                                     << "Private key file is larger than 1 MiB" << 255;
    }
    void endlessKeyFileIsRefused() {
        QFETCH(bool, classic);
        QFETCH(QStringList, words);
        QFETCH(QString, printed);
        QFETCH(int, status);
        CliRun run;
        offerEveryStorage(run);
        run.setScript(QJsonObject());
        const CliRun::Result r =
            classic ? run.zun(words, QByteArray(), Bound) : run.zunV2(words, QByteArray(), Bound);
        QVERIFY(r.finished);
        QVERIFY2(r.stdoutText().contains(printed), qPrintable(r.stdoutText()));
        QVERIFY(!r.stdoutText().contains(QLatin1String("Success")));
        QCOMPARE(r.status, status);
    }

    // zunV2 refuses the key as zun does, before the edit's lookup of the account and before the
    // check that would connect to the server (one that listens here, so a connection would show).
    void zunV2RefusesOversizedKeyBeforeAnyRequest_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<qint64>("keySize");
        QTest::newRow("add, endless") << false << qint64(-1);
        QTest::newRow("add, one byte past 1 MiB") << false << Platform::KeyFile::MaxSize + 1;
        QTest::newRow("edit, endless") << true << qint64(-1);
        QTest::newRow("edit, one byte past 1 MiB") << true << Platform::KeyFile::MaxSize + 1;
    }
    void zunV2RefusesOversizedKeyBeforeAnyRequest() {
        QFETCH(bool, edit);
        QFETCH(qint64, keySize);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        CliRun run;
        offerEveryStorage(run);
        run.setScript(QJsonObject());
        const QString key = keySize < 0 ? QStringLiteral("/dev/zero") : run.tmp() + QStringLiteral("/id_big");
        if (keySize >= 0)
            writeKey(key, keySize);
        const QString port = QString::number(server.serverPort());
        QStringList words;
        if (edit) {
            run.addAccount("nas", SftpType,
                           QJsonObject{{"Address", "127.0.0.1"},
                                       {"Port", server.serverPort()},
                                       {"Path", "/backups"},
                                       {"User", "u"}});
            words = QStringList{"account", "edit", "-n", "nas", "-k", key};
        } else {
            words = QStringList{"account", "add", "sftp", "-n", "nas",       "-e", "127.0.0.1", "--port",
                                port,      "-u",  "u",    "-c", "/backups/", "-k", key};
        }
        const QStringList lookup = edit ? accountListing(run) : QStringList();
        const CliRun::Result r = run.zunV2(words, QByteArray(), Bound);
        compareOutput(r, "Private key file is larger than 1 MiB\n");
        QCOMPARE(r.status, 255);
        // Only the lookup that finds the edit's storage type, which comes before any command runs.
        QCOMPARE(v2Names(run), lookup);
        QVERIFY(!server.waitForNewConnection(0));
    }

    // A key of exactly the bound is a key: the command goes on with it to the server.
    void zunV2TakesKeyOfTheBound() {
        CliRun run;
        offerEveryStorage(run);
        run.setScript(QJsonObject());
        const QString key = run.tmp() + QStringLiteral("/id_bound");
        writeKey(key, Platform::KeyFile::MaxSize);
        const CliRun::Result r = run.zunV2({"account", "add", "sftp", "-n", "nas", "-e", "127.0.0.1",
                                            "--port", "1", "-u", "u", "-c", "/backups/", "-k", key},
                                           QByteArray(), Bound);
        QVERIFY(r.finished);
        QVERIFY2(!r.stdoutText().contains(QLatin1String("larger than 1 MiB")), qPrintable(r.stdoutText()));
        QVERIFY2(r.stdoutText().contains(QLatin1String("Check cloud config operation finished with error:")),
                 qPrintable(r.stdoutText()));
        QCOMPARE(r.status, 255);
    }

private:
    // Far past what the refusal needs; reading /dev/zero to its end never ends.
    static constexpr int Bound = 120000;
    static constexpr int SftpType = 33;

    // SFTP is among the storages offered only when every storage is.
    static void offerEveryStorage(CliRun& run) {
        run.writeJson("config/defaultSettings.conf", QJsonObject{{"ShowAllAccounts", "true"}});
    }

    static void writeKey(const QString& path, qint64 size) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(QByteArray(size, 'k')), size);
    }

    // The requests of an edit whose key is fine up to the check, that is the lookup alone: the
    // same account listing, made by a run that stops at an unknown option before the check.
    static QStringList accountListing(CliRun& run) {
        run.zunV2({"account", "edit", "-n", "nas", "--no-such-option"});
        const QStringList names = v2Names(run);
        run.writeFile("service/journal.jsonl", QByteArray());
        return names;
    }
};

QTEST_GUILESS_MAIN(TestPrivateKeyBounds)
#include "tst_private_key_bounds.moc"
