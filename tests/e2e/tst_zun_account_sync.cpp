#include "CliRun.h"

#include <QJsonArray>
#include <QtTest>

// `zun account -sync`: which account the service is asked to synchronise, what the user reads and
// how the run ends, against the stand-in's account list and its synchronisation handler.
namespace {
const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n");
// Both ids contain lower-case letters, so the upper-case spelling in the service's state can be
// told apart from the one that was sent.
const QString FirstId = QStringLiteral("{0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0}");
const QString SecondId = QStringLiteral("{9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d}");

// Keeps order and repeats, so comparing the result with a list of one id also proves that exactly
// one request was sent.
QStringList syncedIds(const CliRun& run) {
    QStringList ids;
    for (const QJsonValue& entry : run.journal()) {
        const QJsonObject request = entry.toObject();
        if (request.value("name").toString() == QLatin1String("SynchronizeRepository"))
            ids.append(request.value("fields").toObject().value("id").toString());
    }
    return ids;
}
} // namespace

class TestZunAccountSync : public QObject {
    Q_OBJECT
private slots:
    void synchronisesTheFirstMatch_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("synced");
        QTest::newRow("by name") << "photos" << SecondId;
        // Two accounts share the name: the one listed first (created first) is taken.
        QTest::newRow("shared name") << "shared" << FirstId;
        QTest::newRow("by id") << SecondId << SecondId;
    }

    void synchronisesTheFirstMatch() {
        QFETCH(QString, argument);
        QFETCH(QString, synced);
        CliRun run;
        run.setScript(QJsonObject());
        run.addAccount("shared", 1, QJsonObject(), FirstId);
        run.addAccount("photos", 1, QJsonObject(), SecondId);
        // Gets an id of its own, so choosing this later account instead of the first would show up
        // as a different id.
        run.addAccount("shared", 1);
        const CliRun::Result result = run.zun({"account", "-sync", argument});
        QCOMPARE(result.stdoutText(), Welcome + "Success\n\n");
        QCOMPARE(result.status, 0);
        QCOMPARE(syncedIds(run), QStringList{synced});
        // The service keeps its own spelling of the id.
        const QJsonObject syncs = run.state().value("accountSyncs").toObject();
        QCOMPARE(syncs.keys(), QStringList{synced.toUpper()});
    }

    void failures_data() {
        // Names the request whose answer the row replaces; when empty, no answer is scripted.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("output");
        QTest::newRow("no such account") << "" << QJsonObject() << "nobody"
                                         << "Storage does not found.\n";
        QTest::newRow("names are case-sensitive") << "" << QJsonObject() << "PHOTOS"
                                                  << "Storage does not found.\n";
        // The service's own message "No accounts" is not shown; the command prints a fixed text
        // instead.
        QTest::newRow("account list refused")
            << "getConnections" << QJsonObject{{"status", 3}, {"message", "No accounts"}} << "photos"
            << "Can not load storages.\n";
        // Here the service's message does reach the user, unlike a refusal of the account list.
        QTest::newRow("synchronisation refused")
            << "SynchronizeRepository" << QJsonObject{{"status", 3}, {"message", "Storage is busy"}}
            << "photos"
            << "Storage is busy\n";
        QTest::newRow("no answer") << "SynchronizeRepository" << QJsonObject{{"timeout", true}} << "photos"
                                   << "Error on get connection to local daemon\n";
        QTest::newRow("malformed answer")
            << "SynchronizeRepository" << QJsonObject{{"malformed", true}} << "photos"
            << "Error on get connection to local daemon\n";
    }

    void failures() {
        QFETCH(QString, command);
        QFETCH(QJsonObject, step);
        QFETCH(QString, argument);
        QFETCH(QString, output);
        CliRun run;
        run.setScript(QJsonObject());
        run.addAccount("photos", 1, QJsonObject(), SecondId);
        if (!command.isEmpty())
            run.script(command, QJsonArray{step});
        const CliRun::Result result = run.zun({"account", "-sync", argument});
        QCOMPARE(result.stdoutText(), Welcome + output + "\n");
        QCOMPARE(result.status, 1);
        // A failed run must not leave even an empty record of a synchronisation.
        QVERIFY(!run.state().contains("accountSyncs"));
    }

    // The service refuses a second synchronisation while the first runs; the user reads its reason.
    void refusesASecondWhileOneRuns() {
        CliRun run;
        run.setScript(QJsonObject());
        run.addAccount("photos", 1, QJsonObject(), SecondId);
        // One run comes before the edit, so that the state the service has written by then is
        // read, extended and written back rather than replaced.
        QCOMPARE(run.zun({"account", "-l"}).status, 0);
        QJsonObject state = run.state();
        const QJsonObject running{{"Started", 0.0}, {"Ends", 4102444800000.0}};
        // The key must use the service's upper-case spelling, otherwise the entry would not belong
        // to this account.
        state.insert("accountSyncs", QJsonObject{{SecondId.toUpper(), running}});
        run.writeJson("service/state.json", state);
        const CliRun::Result result = run.zun({"account", "-sync", "photos"});
        QCOMPARE(result.stdoutText(), Welcome + "A synchronisation of the account is already running\n\n");
        QCOMPARE(result.status, 1);
        // The request did reach the service, so the refusal is the service's decision and not a
        // check in the command.
        QCOMPARE(syncedIds(run), QStringList{SecondId});
        // The refused request must leave the running entry exactly as it was, neither restarted
        // nor removed.
        QCOMPARE(run.state().value("accountSyncs").toObject().value(SecondId.toUpper()).toObject(), running);
    }
};

QTEST_GUILESS_MAIN(TestZunAccountSync)
#include "tst_zun_account_sync.moc"
