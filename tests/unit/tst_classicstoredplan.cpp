/*
 * Writes plan files where StoredPlan::path() points and checks what StoredPlan::load() returns for
 * them: an object of the right plan class, or null without any console output. The tests share the
 * temporary home, so they use separate ids, and the home must be set before the first path is
 * asked for.
 */
#include "ConsoleCapture.h"
#include "TestHome.h"

#include "cli-classic/plan/StoredPlan.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/RestoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

// The plan files the classic edit commands read directly: the path the service keeps a plan
// under, and which files give no plan at all.
class ClassicStoredPlanTest : public QObject {
    Q_OBJECT
private:
    ConsoleCapture m_console;

    // Creates the folder first, as opening a file for writing does not. The file is closed when
    // this function returns, so the content is on disk before load() reads it.
    static void write(const QUuid& id, const QByteArray& content) {
        QDir().mkpath(QFileInfo(StoredPlan::path(id)).absolutePath());
        QFile file(StoredPlan::path(id));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private slots:
    void initTestCase() { useTemporaryHome(); }

    void pathIsTheBracedLowerCaseId() {
        const QUuid id("{ABCDEF01-2345-6789-ABCD-EF0123456789}");
        QVERIFY(StoredPlan::path(id).endsWith("/plans/{abcdef01-2345-6789-abcd-ef0123456789}.zun"));
    }

    void readsThePlanKind() {
        ZUN::Info::Plan::BackupFile backup;
        backup.setName("backup");
        backup.setItems({"/a"});
        write(backup.id(), backup.toXml().toUtf8());
        const auto loaded = StoredPlan::load(backup.id()).dynamicCast<ZUN::Info::Plan::BackupFile>();
        // The cast gives null for a missing plan or one of another class. This check returns from
        // the test on failure, which keeps the next line from using a null pointer.
        QVERIFY(loaded);
        QVERIFY(*loaded == backup);
        ZUN::Info::Plan::RestoreFile restore;
        write(restore.id(), restore.toXml().toUtf8());
        QVERIFY(StoredPlan::load(restore.id()).dynamicCast<ZUN::Info::Plan::RestoreFile>());
    }

    void noPlanFromAFileThatHoldsNone_data() {
        QTest::addColumn<QByteArray>("content");
        // Tells a missing file from an empty one, since both rows carry an empty content.
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("no XML") << QByteArray("<Plan><unclosed>") << true;
        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("XML that is no plan") << QByteArray("<Settings/>") << true;
    }
    void noPlanFromAFileThatHoldsNone() {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        const QUuid id = QUuid::createUuid();
        if (present)
            write(id, content);
        // Drops earlier output, so the comparison below proves that load() itself printed nothing.
        m_console.take();
        QVERIFY(!StoredPlan::load(id));
        QCOMPARE(m_console.take(), QString());
    }
};

QTEST_GUILESS_MAIN(ClassicStoredPlanTest)
#include "tst_classicstoredplan.moc"
