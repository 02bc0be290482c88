/*
 * Saves one account per row while managed mode is on, runs DeleteAccount on it and checks the
 * outcome from several sides: the return value of exec(), the finished signal, the console text,
 * the command journal and the account's file. The mode and the user name go into the environment
 * once, before the first account is saved. Rows share the console capture, so both branches take
 * its text and leave nothing for the next row.
 */
#include "AccountTestSupport.h"
#include "ConsoleCapture.h"
#include "TestHome.h"

#include "common/DeleteAccount.h"
#include "platform/defines/SharedDefines.h"

#include <QtTest>

using namespace AccountTestSupport;
using ZUN::CLI::DeleteAccount;

// In managed mode the management service owns the cloud destinations: only file-system accounts
// may be deleted here, and the refusal comes before anything is sent.
class AccountDeleteManagedTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useTemporaryHome();
        qputenv("ZUN_MODE", "managed");
        qputenv("USER", "tester");
        QVERIFY(writeScript());
        QVERIFY(SHARED::defines::common::is_tav());
    }

    void onlyFileSystemAccountsAreDeleted_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("file system") << 1 << true;
        QTest::newRow("Amazon S3") << 2 << false;
        QTest::newRow("SFTP") << 33 << false;
    }
    void onlyFileSystemAccountsAreDeleted() {
        QFETCH(int, type);
        QFETCH(bool, deleted);
        // Emptied per row, so that the journal check below sees only commands sent by this
        // deletion.
        clearJournal();
        const QUuid id = QUuid::createUuid();
        QVERIFY(saveAccount(id, static_cast<KOR::Cloud::Type>(type), QStringLiteral("Account %1").arg(type)));
        DeleteAccount remove(id, nullptr);
        QSignalSpy finished(&remove, &DeleteAccount::finished);
        QCOMPARE(remove.exec(), deleted);
        if (deleted) {
            QVERIFY(finished.wait(5000));
            QVERIFY(remove.succeeded());
            QCOMPARE(m_console.take(), QString());
        } else {
            // Runs the event loop briefly, so that a finished signal or a command queued by exec()
            // would have time to show up.
            QTest::qWait(50);
            QCOMPARE(finished.count(), 0);
            QCOMPARE(
                m_console.take(),
                QStringLiteral("This storage destination cannot be deleted from the agent, please contact "
                               "your service provider.\n"));
            QVERIFY(journalOf(QStringLiteral("StorageDeleteFileSystem")).isEmpty());
        }
        QCOMPARE(QFile::exists(accountFile(id)), !deleted);
    }

private:
    ConsoleCapture m_console;
};

QTEST_GUILESS_MAIN(AccountDeleteManagedTest)
#include "tst_accountdeletemanaged.moc"
