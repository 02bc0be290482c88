/*
 * Checks which plans a deleteplan value matches and what is sent when a changed plan is saved. The
 * requests are read back from the journal that the CliRun helper keeps, so a test can tell a
 * request that was sent from one that was held back. The environment is pointed at the helper's
 * folders before the service is installed.
 */
#include "CliRun.h"
#include "StdoutCapture.h"

#include "cli-classic/RunResult.h"
#include "cli-classic/plan/PlanCommands.h"
#include "cli-classic/plan/PlanEditRequest.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/BackupFile.h"
#include "platform/product/UserProfiles.h"
#include "platform/service/Service.h"

#include <QtTest>

#include <functional>

// What the plan commands that remove and switch plans decide alone: which listed plans a
// deleteplan value names, and the plan request that changeplanstate sends.
namespace {

// Flushes before reading, since text still buffered would be missing from the result. The capture
// ends when the function returns.
QString captured(const std::function<void()>& action) {
    StdoutCapture capture;
    action();
    KOR::KorDebug::console().flush();
    return QString::fromUtf8(capture.text());
}

const PlanEditRequest::Texts Texts{QStringLiteral("Commnunication manager is 0x00\n"),
                                   QStringLiteral("Commnunication command don't registrate\nFail\n")};
// Contains letters, so that the row with the id in capitals really differs from the stored form.
const QString Id = QStringLiteral("{a1b2c3d4-0000-4000-8000-000000000001}");

} // namespace

class TestClassicPlanManage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qputenv("ZUN_HOME", m_run.home().toUtf8());
        qputenv("TMPDIR", m_run.tmp().toUtf8());
        qputenv("USER", "tester");
        m_run.setScript(QJsonObject());
        Platform::Service::install();
    }

    void deleteMatches_data() {
        QTest::addColumn<QJsonObject>("plan");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        const QJsonObject docs{{"ID", Id}, {"Name", "Docs"}};
        QTest::newRow("name") << docs << "Docs" << true;
        // Names must match in exact case, while the id rows below accept capitals and missing
        // braces.
        QTest::newRow("name, other case") << docs << "docs" << false;
        QTest::newRow("id in braces") << docs << Id << true;
        // The braced id has 38 characters; taking 36 from position 1 leaves it without the braces.
        QTest::newRow("id without braces") << docs << Id.mid(1, 36) << true;
        QTest::newRow("id in capitals") << docs << Id.toUpper() << true;
        // "not an id" and "Docs" both parse to a null QUuid, so comparing parsed ids alone would
        // find them equal. This row and the next one pin that this is no match.
        QTest::newRow("a name is no id of a plan without one")
            << QJsonObject{{"ID", "not an id"}, {"Name", "Other"}} << "Docs" << false;
        QTest::newRow("a name is no missing id") << QJsonObject{{"Name", "Other"}} << "Docs" << false;
        QTest::newRow("a plan without an id, by name") << QJsonObject{{"Name", "Docs"}} << "Docs" << true;
    }

    void deleteMatches() {
        QFETCH(QJsonObject, plan);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(ParseCommand::_private::delete_plan_matches(plan, name), matches);
    }

    void planRequestSendsPlanIdAndProfile() {
        ZUN::Info::Plan::BackupFile plan;
        plan.setName(QStringLiteral("Docs"));
        Cli::RunResult::reset();
        // Starts as the opposite of the expected result, so the check passes only if send() really
        // returned true.
        bool sent = false;
        QCOMPARE(captured([&] { sent = PlanEditRequest::send(plan, Texts); }), QStringLiteral("\nSuccess\n"));
        QVERIFY(sent);
        QVERIFY(!Cli::RunResult::failed());
        const QJsonArray journal = m_run.journal();
        QVERIFY(!journal.isEmpty());
        // Earlier requests may be in the journal too, so the newest entry is the one to check.
        const QJsonObject last = journal.last().toObject();
        QCOMPARE(last.value("name").toString(), QStringLiteral("CommonPlanEdit"));
        // Compares the whole object, so an extra or missing field fails as well as a wrong value.
        QCOMPARE(last.value("fields").toObject(),
                 (QJsonObject{{"profile", ZUN::INFO::UserProfiles::currentName()},
                              {"planXML", plan.toXml()},
                              {"ID", plan.id().toString()}}));
    }

    // The service would otherwise be asked to keep a plan of no content under the plan's id.
    void planRequestNeverSendsAnEmptyPlan() {
        ZUN::Info::Plan::BackupFile plan;
        // XML 1.0 does not allow the character 0x01, so the plan has no XML form. The next line
        // confirms this, because the rest of the test depends on it.
        plan.setName(QStringLiteral("Docs\x01"));
        QVERIFY(plan.toXml().isEmpty());
        // An unchanged journal size proves that no request went out; the printed "Fail" alone
        // would not.
        const int before = m_run.journal().size();
        Cli::RunResult::reset();
        bool sent = true;
        QCOMPARE(captured([&] { sent = PlanEditRequest::send(plan, Texts); }), QStringLiteral("Fail\n"));
        QVERIFY(!sent);
        QVERIFY(Cli::RunResult::failed());
        QCOMPARE(m_run.journal().size(), before);
    }

private:
    CliRun m_run;
};

QTEST_GUILESS_MAIN(TestClassicPlanManage)
#include "tst_classicplanmanage.moc"
