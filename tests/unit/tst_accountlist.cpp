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
void writeScript(const QJsonArray& steps) {
    QJsonObject script{{QStringLiteral("journal"), true}};
    if (!steps.isEmpty())
        script.insert(QStringLiteral("commands"),
                      QJsonObject{{QStringLiteral("StorageGetConnection"), steps}});
    Platform::JsonFile::writeAtomic(ZUN::Defines::AppPath::to().service() + QStringLiteral("/script.json"),
                                    script);
}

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
        QVERIFY(!ZUN::Common::Communication::Manager::instance().isNull());
    }

    void emptyServiceGivesAnEmptyListSilently() {
        writeScript(QJsonArray());
        AccountList list(nullptr);
        QSignalSpy finished(&list, &AccountList::finished);
        QVERIFY(list.exec());
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(5000));
        QVERIFY(list.accountList().isEmpty());
        QCOMPARE(m_console.take(), QString());
    }

    void accountsInTheOrderOfTheReply() {
        writeScript(QJsonArray());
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

    void failuresArePrintedOnce_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("printed");

        QTest::newRow("command error") << QJsonObject{{"error", true}} << "Local command reply format error";
        QTest::newRow("time-out") << QJsonObject{{"timeout", true}} << "Local command reply format error";
        QTest::newRow("reply not an object")
            << QJsonObject{{"malformed", true}} << "Local command reply format error";
        QTest::newRow("service refuses")
            << QJsonObject{{"status", 3}, {"message", "Service is busy"}} << "Service is busy";
    }

    void failuresArePrintedOnce() {
        QFETCH(QJsonObject, step);
        QFETCH(QString, printed);

        writeScript(QJsonArray{step});
        AccountList list(nullptr);
        QSignalSpy finished(&list, &AccountList::finished);
        QVERIFY(list.exec());
        QVERIFY(finished.wait(5000));
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
        QVERIFY(list.accountList().isEmpty());
        QCOMPARE(m_console.take(), printed);
    }

    void unregisteredCommandSendsNothingAndSaysNothing() {
        writeScript(QJsonArray{QJsonObject{{"notRegistered", true}}});
        AccountList list(nullptr);
        QSignalSpy finished(&list, &AccountList::finished);
        QVERIFY(!list.exec());
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(m_console.take(), QString());
    }
};

QTEST_GUILESS_MAIN(AccountListTest)
#include "tst_accountlist.moc"
