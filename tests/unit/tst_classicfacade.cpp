/*
 * Runs the plan listing and lookup functions of the classic command line against three plans
 * placed in a test home, and checks the printed text, the returned ids and the failure flag.
 * initTestCase builds the plans and the environment once; the tests then share this set, so a
 * change to its names, ids or order alters many expected values. Calls that print go through
 * captured(), which turns console output into a string. The lookup tests are data driven, with a
 * null or empty id meaning that no plan is found.
 */
#include "CliRun.h"
#include "PlanFixture.h"
#include "StdoutCapture.h"

#include "cli-classic/Interprocess.h"
#include "cli-classic/PlanLookup.h"
#include "cli-classic/RunResult.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/PlanResult.h"
#include "platform/service/Service.h"

#include <QtTest>

#include <functional>

// The classic service facade against the embedded service: plan list in both forms, the plan
// lookups and the plan id of start and stop.
namespace {

const QUuid First(QStringLiteral("{a1b2c3d4-0000-4000-8000-000000000001}"));
const QUuid Second(QStringLiteral("{b7e8f9a0-1111-4111-8111-000000000002}"));
const QUuid Third(QStringLiteral("{a1b2ffff-2222-4222-8222-000000000003}"));

QString captured(const std::function<void()>& action) {
    StdoutCapture capture;
    action();
    // The text is read after a flush and while the capture object still exists, so that output
    // held in the console's buffer is part of the result.
    KOR::KorDebug::console().flush();
    return QString::fromUtf8(capture.text());
}

QString bare(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces);
}

} // namespace

class TestClassicFacade : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Plans in list order: "Documents" (files backup), "Photos" (restore, running), "Doc".
        PlanFixture plans(m_run);
        // The struct form is used here because this plan needs a last result of 1; the list tests
        // expect result 0 for the other two.
        PlanFixture::Plan documents;
        documents.name = QStringLiteral("Documents");
        documents.id = First;
        documents.lastResult = 1;
        plans.add(documents);
        plans.add(QStringLiteral("Photos"), PlanFixture::Restore, true, Second);
        plans.add(QStringLiteral("Doc"), PlanFixture::NbfBackup, false, Third);
        qputenv("ZUN_HOME", m_run.home().toUtf8());
        qputenv("TMPDIR", m_run.tmp().toUtf8());
        qputenv("USER", "tester");
        // The plans and the three environment variables are in place before the service is
        // installed; keep this order, since the tests expect the service to work on this home.
        Platform::Service::install();
    }

    void planListText() {
        const QString out = captured([] { interprocess::show_states(interprocess::TextView); });
        const QString expected =
            QStringLiteral(
                "Existing plans list:"
                "\n1. Name: 'Documents'\n    Id: %1\n    Type: File Backup\n    State: Stopped\n    Last "
                "result: %4"
                "\n2. Name: 'Photos'\n    Id: %2\n    Type: File Restore\n    State: Running\n    Last "
                "result: %5"
                "\n3. Name: 'Doc'\n    Id: %3\n    Type: File Backup\n    State: Stopped\n    Last "
                "result: %5")
                .arg(bare(First), bare(Second), bare(Third), ZUN::Info::Plan::PlanResult(1).displayName(),
                     ZUN::Info::Plan::PlanResult(0).displayName());
        // Comparing lists of lines makes a failure point at the first line that differs. The
        // expected text has no final newline, so an added one would show up as an extra empty
        // element.
        QCOMPARE(out.split('\n'), expected.split('\n'));
    }

    void planListJson() {
        const QString out = captured([] { interprocess::show_states(interprocess::JsonView); });
        QCOMPARE(out,
                 QStringLiteral("{\"Plans\":[{\"ID\":\"%1\",\"Name\":\"Documents\",\"Result\":\"%4\"},"
                                "{\"ID\":\"%2\",\"Name\":\"Photos\",\"Result\":\"%5\"},"
                                "{\"ID\":\"%3\",\"Name\":\"Doc\",\"Result\":\"%5\"}]}\n")
                     .arg(bare(First), bare(Second), bare(Third), ZUN::Info::Plan::PlanResult(1).toString(),
                          ZUN::Info::Plan::PlanResult(0).toString()));
    }

    void findPlanById_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QUuid>("found");
        QTest::addColumn<QString>("output");
        QTest::newRow("exact name, shorter than 4") << "Doc" << Third << "";
        // "Doc" is also the beginning of "Documents", which comes first in the list, yet the exact
        // match has to return Third.
        QTest::newRow("exact name wins over an earlier prefix") << "Doc" << Third << "";
        QTest::newRow("full id") << bare(Second) << Second << "";
        QTest::newRow("full id in braces") << Second.toString() << Second << "";
        // "a1b2" begins the ids of both First and Third; First was added earlier and is the
        // answer.
        QTest::newRow("id prefix of 8: the first plan in list order") << "a1b2" << First << "";
        QTest::newRow("name prefix") << "Phot" << Second << "";
        QTest::newRow("an id prefix in other letters")
            << "A1B2" << QUuid() << "Wrong plan name specified! plan name: A1B2\n";
        QTest::newRow("name prefix matches an earlier plan first") << "Docu" << First << "";
        QTest::newRow("two characters are no prefix")
            << "Ph" << QUuid() << "Wrong plan name specified! plan name: Ph\n";
        QTest::newRow("case matters")
            << "photos" << QUuid() << "Wrong plan name specified! plan name: photos\n";
    }

    void findPlanById() {
        QFETCH(QString, text);
        QFETCH(QUuid, found);
        QFETCH(QString, output);
        // The failure flag is reached through static calls and outlasts a row, so it is cleared
        // before each lookup.
        Cli::RunResult::reset();
        QPair<bool, QUuid> result;
        QCOMPARE(captured([&] { result = ParseCommand::Utility::findPlanById(text); }), output);
        // A null id in the found column means a miss: first must be false, the id null and the run
        // marked as failed.
        QCOMPARE(result.first, !found.isNull());
        QCOMPARE(result.second, found);
        QCOMPARE(Cli::RunResult::failed(), found.isNull());
    }

    void findPlanIdByShortId_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QUuid>("found");
        QTest::newRow("id prefix") << "b7e8f9" << Second;
        QTest::newRow("a brace never matches") << "{b7e8f9a0" << QUuid();
        QTest::newRow("three characters are too few") << "b7e" << QUuid();
        QTest::newRow("a name is no id") << "Photos" << QUuid();
    }

    void findPlanIdByShortId() {
        QFETCH(QString, text);
        QFETCH(QUuid, found);
        QPair<bool, QUuid> result;
        const QString out = captured([&] { result = ParseCommand::Utility::findPlanIdByShortId(text); });
        QCOMPARE(result.second, found);
        // The message is derived from the row: a miss on "b7e" has to print "Wrong plan id
        // specified! plan id: b7e" and a newline, a hit nothing.
        QCOMPARE(out, found.isNull() ? QStringLiteral("Wrong plan id specified! plan id: ") + text + "\n"
                                     : QString());
    }

    void planUid_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("uid");
        QTest::newRow("name") << "Photos" << Second.toString();
        QTest::newRow("the id as listed") << Third.toString() << Third.toString();
        QTest::newRow("no prefixes here") << "Phot"
                                          << "";
        // This lookup expects the id with its braces, so the bare id of a listed plan is a miss.
        QTest::newRow("an id without braces is no listed id") << bare(Third) << "";
    }

    void planUid() {
        QFETCH(QString, text);
        QFETCH(QString, uid);
        QString found;
        // A miss is silent here and shows only as an empty uid, unlike in the two lookups above.
        QCOMPARE(captured([&] { found = get_plan_uid(text); }), QString());
        QCOMPARE(found, uid);
    }

    void unknownPlanIsNotStarted() {
        Cli::RunResult::reset();
        QCOMPARE(captured([] { interprocess::run_plan(QStringLiteral("Nothing"), false); }),
                 QStringLiteral("Wrong plan name specified!"));
        QVERIFY(Cli::RunResult::failed());
    }

private:
    CliRun m_run;
};

QTEST_GUILESS_MAIN(TestClassicFacade)
#include "tst_classicfacade.moc"
