#include "ConsoleCapture.h"
#include "TestHome.h"

#include "cli-gen2/CommandGroupBase.h"
#include "cli-gen2/StandaloneCommandGroup.h"
#include "cli-gen2/TavCommandGroup.h"

#include <QtTest>

using namespace ZUN::CLI;

namespace {
QSharedPointer<CommandGroupBase> makeRoot(bool tav) {
    if (tav)
        return QSharedPointer<CommandGroupBase>(new TavCommandGroup(nullptr));
    return QSharedPointer<CommandGroupBase>(new StandaloneCommandGroup(nullptr));
}
} // namespace

// The help tree of zunV2 (no argument) lists the commands of both modes without making them: the
// lines that the groups register for their pending items are those of the commands once made.
class HelpTreeTest : public QObject {
    Q_OBJECT
private:
    ConsoleCapture m_console;

    QString helpTree(const QSharedPointer<CommandGroupBase>& root) {
        root->subitemsHelp(root);
        return m_console.take();
    }

private slots:
    void initTestCase() { useTemporaryHome(); }

    // Runs first: no command of this process has registered an option yet.
    void listingMakesNoCommand() {
        const QString text = helpTree(makeRoot(false));
        QVERIFY(text.contains(QStringLiteral("plan <command> - plan commands: \n")));
        QVERIFY(text.contains(
            QStringLiteral("\tcreate_backup        - create a new plan to backup files to storage\n")));
        QVERIFY(CommandBase::optionNames().isEmpty());
    }

    void lazyTreeIsTheMadeTree_data() {
        QTest::addColumn<bool>("tav");
        QTest::newRow("standalone") << false;
        QTest::newRow("managed") << true;
    }

    void lazyTreeIsTheMadeTree() {
        QFETCH(bool, tav);
        const QString lazy = helpTree(makeRoot(tav));
        const QSharedPointer<CommandGroupBase> made = makeRoot(tav);
        CommandGroupBase::makeEveryPendingItem();
        QVERIFY(!CommandBase::optionNames().isEmpty());
        QCOMPARE(lazy.split('\n'), helpTree(made).split('\n'));
    }
};

QTEST_GUILESS_MAIN(HelpTreeTest)
#include "tst_helptree.moc"
