/*
 * Sends account list requests to a scripted service and checks what AccountList hands back, how
 * often it signals finished and that the console stays empty. A test first writes the script, and
 * account files where it needs them, then calls exec(), waits for finished and reads accountList()
 * or failure(). The temporary home is set up once, so account files outlast the test that wrote
 * them. The empty-list test therefore has to run before those that write accounts.
 */
#include "ConsoleCapture.h"
#include "TestHome.h"

#include "cli-gen2/account/AccountList.h"
#include "platform/communication/Manager.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace ZUN::CLI;

namespace {
// Replaces the whole script, so steps of an earlier test do not carry over. With no steps the
// "commands" member is left out and StorageGetConnection gets no scripted reply; otherwise the
// steps apply to that command.
void writeScript(const QJsonArray& steps) {
    QJsonObject script{{QStringLiteral("journal"), true}};
    if (!steps.isEmpty())
        script.insert(QStringLiteral("commands"),
                      QJsonObject{{QStringLiteral("StorageGetConnection"), steps}});
    Platform::JsonFile::writeAtomic(ZUN::Defines::AppPath::to().service() + QStringLiteral("/script.json"),
                                    script);
}

// The file is named after the id, so the ids chosen by a caller decide the order of the file
// names. The folder is created on demand because a test may have removed it.
void writeAccount(const QString& name, const QString& id, int type, const QString& created) {
    const QJsonObject account{{QStringLiteral("ID"), id},
                              {QStringLiteral("DisplayName"), name},
                              {QStringLiteral("Type"), type},
                              {QStringLiteral("Created"), created}};
    QDir().mkpath(ZUN::Defines::AppPath::to().accounts());
    Platform::JsonFile::writeAtomic(ZUN::Defines::AppPath::to().accounts() + QLatin1Char('/') + id + ".json",
                                    account);
}
} // namespace

// The account list request: what its caller gets after each kind of reply, and that it prints
// its failures itself, exactly once.
class AccountListTest : public QObject {
    Q_OBJECT
private:
    ConsoleCapture m_console;

private slots:
    void initTestCase() {
        useTemporaryHome();
        // The service looks for its script once, when it starts.
        writeScript(QJsonArray());
        // Creates the manager only now that the home and the script exist.
        QVERIFY(!ZUN::Common::Communication::Manager::instance().isNull());
    }

    void emptyServiceGivesAnEmptyListSilently() {
        writeScript(QJsonArray());
        AccountList list(nullptr);
        QSignalSpy finished(&list, &AccountList::finished);
        QVERIFY(list.exec());
        // exec() only sends the request. The reply arrives through the event loop, so finished
        // cannot have been signalled yet.
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(5000));
        QVERIFY(list.accountList().isEmpty());
        QCOMPARE(m_console.take(), QString());
    }

    void accountsInTheOrderOfTheReply() {
        writeScript(QJsonArray());
        // The older account gets the higher id, so the file order and the order by time disagree,
        // and only sorting by time puts First in front.
        writeAccount(QStringLiteral("Second"), QStringLiteral("{00000000-0000-4000-8000-000000000001}"), 2,
                     QStringLiteral("2026-01-02T00:00:00Z"));
        writeAccount(QStringLiteral("First"), QStringLiteral("{00000000-0000-4000-8000-000000000002}"), 1,
                     QStringLiteral("2026-01-01T00:00:00Z"));
        AccountList list(nullptr);
        QSignalSpy finished(&list, &AccountList::finished);
        QVERIFY(list.exec());
        QVERIFY(finished.wait(5000));
        const QJsonArray accounts = list.accountList();
        QCOMPARE(accounts.size(), 2);
        QCOMPARE(accounts.at(0).toObject().value("DisplayName").toString(), QStringLiteral("First"));
        QCOMPARE(accounts.at(1).toObject().value("Type").toInt(), 2);
        QCOMPARE(m_console.take(), QString());
    }

    // Oldest first by the creation time as stored, compared as written (a lower-case "t" comes
    // after every digit and upper-case letter); accounts created at the same time keep the order
    // of their file names.
    void accountsOldestFirst_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("created");
        QTest::addColumn<QStringList>("listed");

        QTest::newRow("distinct times")
            << QStringList{"beta", "Alpha", "gamma"}
            << QStringList{"2026-03-01T00:00:00Z", "2026-01-01T00:00:00Z", "2026-02-01T00:00:00Z"}
            << QStringList{"Alpha", "gamma", "beta"};
        // The names are in neither alphabetical direction, so a sort by name would show up as a
        // different order.
        QTest::newRow("one time for all: the file order")
            << QStringList{"zeta", "Eta", "theta"}
            << QStringList{"2026-01-01T00:00:00Z", "2026-01-01T00:00:00Z", "2026-01-01T00:00:00Z"}
            << QStringList{"zeta", "Eta", "theta"};
        // C0 is the oldest. A1 and a2 share the next time and come from files 2 and 4; b2 and b1
        // share the last and come from files 1 and 3, so b2 precedes b1 despite its name.
        QTest::newRow("ties among others")
            << QStringList{"b2", "A1", "b1", "a2", "C0"}
            << QStringList{"2026-02-01T00:00:00Z", "2026-01-01T00:00:00Z", "2026-02-01T00:00:00Z",
                           "2026-01-01T00:00:00Z", "2025-12-31T23:59:59Z"}
            << QStringList{"C0", "A1", "a2", "b2", "b1"};
        // All three agree up to the tenth character. There "T" sorts before "t", so the 09:00
        // account comes last although its hour is earlier; the other two differ only in the final
        // "Z" and "z".
        QTest::newRow("mixed case of the times")
            << QStringList{"lower", "Upper", "upper too"}
            << QStringList{"2026-01-01t09:00:00z", "2026-01-01T10:00:00Z", "2026-01-01T10:00:00z"}
            << QStringList{"Upper", "upper too", "lower"};
        // An empty string compares less than any other text, so the undated account leads.
        QTest::newRow("no time first")
            << QStringList{"dated", "undated"} << QStringList{"2026-01-01T00:00:00Z", ""}
            << QStringList{"undated", "dated"};
    }

    void accountsOldestFirst() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, created);
        QFETCH(QStringList, listed);

        writeScript(QJsonArray());
        // Accounts of earlier tests and rows would otherwise appear in the list. Removing a folder
        // that does not exist also counts as success.
        QVERIFY(QDir(ZUN::Defines::AppPath::to().accounts()).removeRecursively());
        // The ids count upwards with the index, padded to twelve digits: index 0 gives the id
        // ending in 000000000001. File order is therefore the order of the names column.
        for (int i = 0; i < names.size(); ++i)
            writeAccount(names.at(i),
                         QStringLiteral("{00000000-0000-4000-8000-%1}").arg(i + 1, 12, 10, QLatin1Char('0')),
                         1, created.at(i));
        AccountList list(nullptr);
        QSignalSpy finished(&list, &AccountList::finished);
        QVERIFY(list.exec());
        QVERIFY(finished.wait(5000));
        QStringList order;
        for (const QJsonValue& account : list.accountList())
            order.append(account.toObject().value("DisplayName").toString());
        QCOMPARE(order, listed);
        QCOMPARE(m_console.take(), QString());
    }

    // The list prints nothing of a failure: the caller reports it once, as the whole outcome.
    void failuresAreLeftToTheCaller_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("failure");

        // The first three rows differ in how the reply goes wrong but share one message; only a
        // refusal by the service passes on the service's own text.
        QTest::newRow("command error") << QJsonObject{{"error", true}} << "Local command reply format error";
        QTest::newRow("time-out") << QJsonObject{{"timeout", true}} << "Local command reply format error";
        QTest::newRow("reply not an object")
            << QJsonObject{{"malformed", true}} << "Local command reply format error";
        QTest::newRow("service refuses")
            << QJsonObject{{"status", 3}, {"message", "Service is busy"}} << "Service is busy";
    }

    void failuresAreLeftToTheCaller() {
        QFETCH(QJsonObject, step);
        QFETCH(QString, failure);

        writeScript(QJsonArray{step});
        AccountList list(nullptr);
        QSignalSpy finished(&list, &AccountList::finished);
        // The request itself is sent, so exec() returns true and the failure shows only once
        // finished has been signalled.
        QVERIFY(list.exec());
        QVERIFY(finished.wait(5000));
        // Leaves time for a second finished signal, which the count of 1 below would reveal.
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
        QVERIFY(list.accountList().isEmpty());
        QCOMPARE(list.failure(), failure);
        QCOMPARE(m_console.take(), QString());
    }

    void unregisteredCommandSendsNothingAndSaysNothing() {
        writeScript(QJsonArray{QJsonObject{{"notRegistered", true}}});
        AccountList list(nullptr);
        QSignalSpy finished(&list, &AccountList::finished);
        // A false return means that no finished signal will follow, so a caller must not wait for
        // one. The short wait below confirms it.
        QVERIFY(!list.exec());
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(m_console.take(), QString());
    }
};

QTEST_GUILESS_MAIN(AccountListTest)
#include "tst_accountlist.moc"
