// Inputs the fuzz targets (tests/fuzz) found faults with, kept in tests/fixtures/fuzz and read here
// as the programs read them. The sanitized build of this suite stops on any undefined step.
#include "TestHome.h"
#include "TestPaths.h"

#include "platform/communication/v2/Tav.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/PlanResult.h"
#include "platform/plan/PlanStatus.h"
#include "platform/service/PlanStore.h"
#include "platform/service/Service.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QtTest>

namespace {
const QUuid DemoPlan(QStringLiteral("{d3e0c1a5-7b2f-4c8e-9a61-5f4b2e8d7c10}"));

QByteArray finding(const QString& name) {
    QFile file(TestPaths::fixtures() + QStringLiteral("/fuzz/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class FuzzFindingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useTemporaryHome();
        const ZUN::Defines::AppPath& paths = ZUN::Defines::AppPath::to();
        QVERIFY(QDir().mkpath(paths.plans()));
        QVERIFY(QDir().mkpath(paths.service()));
        const QString plan = Platform::PlanStore::idText(DemoPlan) + QStringLiteral(".zun");
        QVERIFY(QFile::copy(TestPaths::fixtures() + QStringLiteral("/demo-plans/plans/") + plan,
                            paths.plans() + QLatin1Char('/') + plan));
    }

    // A support case id past 64 bits counts as no id; the answer's state still reads.
    void replyWithCaseIdOutOfRange() {
        const QJsonDocument reply =
            QJsonDocument::fromJson(finding(QStringLiteral("reply-sendlog-case-id-out-of-range.json")));
        QVERIFY(reply.isObject());
        ZUN::Common::Communication::V2::Tav::SendLog::Response response;
        QVERIFY(response.fromJson(reply.object()));
        QCOMPARE(response.state(),
                 int(ZUN::Common::Communication::V2::Tav::Api::ResponseBase::StateAccepted));
        QCOMPARE(response.supportCaseId(), quint64(0));
    }

    // Run times, order and duration past 64 bits count as missing: the plan is listed, and its
    // run, which no worker holds, ends as failed with no duration instead of an overflowed one.
    void stateWithNumbersOutOfRange() {
        const QByteArray state = finding(QStringLiteral("state-numbers-out-of-range.json"));
        QVERIFY(!state.isEmpty());
        QFile file(ZUN::Defines::AppPath::to().service() + QStringLiteral("/state.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(state), qint64(state.size()));
        file.close();

        const QList<ZUN::Info::Plan::PlanObject> plans = Platform::Service::instance().parts().plans().list();
        QCOMPARE(plans.size(), 1);
        QCOMPARE(plans.first().id(), DemoPlan);
        QCOMPARE(plans.first().lastDuration(), qint64(0));
        QCOMPARE(plans.first().status().value(), int(ZUN::Info::Plan::PlanStatus::Stopped));
        QCOMPARE(plans.first().lastRunStatus().code(), int(ZUN::Info::Plan::PlanResult::Failed));
    }
};

QTEST_GUILESS_MAIN(FuzzFindingsTest)
#include "tst_fuzzfindings.moc"
