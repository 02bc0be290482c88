#include "SizeLimit.h"
#include "TestHome.h"

#include "platform/defines/AppPath.h"
#include "platform/plan/BackupFile.h"
#include "platform/service/Outcome.h"
#include "platform/service/PlanStore.h"
#include "platform/service/Service.h"
#include "platform/service/StateStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QtTest>

#include <cerrno>

using Platform::PlanStore;

// The rule every change of the plans follows: the records are on the disk before the files are put
// in place, and a file that cannot be put in place has its record put back.
namespace {

QJsonObject storedState() {
    return QJsonDocument::fromJson(contentOf(Platform::Service::instance().state().path())).object();
}

QUuid savedPlan(const QString& name) {
    ZUN::Info::Plan::BackupFile plan;
    plan.setName(name);
    return Platform::Service::instance().parts().plans().save(plan.toXml(), QUuid(), QStringLiteral("tester"),
                                                              PlanStore::SaveMode::CreateOrReplace);
}

} // namespace

class TestPlanCommit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporaryHome(); }

    // The files are put in place with the changed state already on the disk, and what the
    // completion puts back is written again.
    void completionSeesTheStateWrittenAndPutsBack() {
        const QJsonObject before = storedState();
        QJsonObject seen;
        QString error;
        const bool applied = Platform::Service::instance().state().update(
            [](QJsonObject& state) {
                state.insert(QStringLiteral("changed"), true);
                return true;
            },
            [&seen](QJsonObject& state) {
                seen = storedState();
                state.remove(QStringLiteral("changed"));
                return true;
            },
            &error);
        QVERIFY(applied);
        QVERIFY(error.isEmpty());
        QCOMPARE(seen.value(QStringLiteral("changed")), QJsonValue(true));
        QCOMPARE(storedState(), before);
    }

    // A state that cannot be written never gets to the files.
    void stateThatCannotBeWrittenLeavesTheFiles() {
        const QJsonObject before = storedState();
        bool completed = false;
        QString error;
        bool applied = true;
        {
            const SizeLimit fullDisk(4096);
            applied = Platform::Service::instance().state().update(
                [](QJsonObject& state) {
                    state.insert(QStringLiteral("large"), QString(8192, QLatin1Char('x')));
                    return true;
                },
                [&completed](QJsonObject&) {
                    completed = true;
                    return false;
                },
                &error);
        }
        QVERIFY(!applied);
        QVERIFY(!completed);
        QCOMPARE(error, QStringLiteral("Cannot write %1: %2")
                            .arg(Platform::Service::instance().state().path(), qt_error_string(EFBIG)));
        QCOMPARE(storedState(), before);
    }

    // A plan whose file cannot be removed (a folder stands in its place) keeps its record.
    void removalThatCannotUnlinkKeepsTheRecord() {
        const QUuid id = savedPlan(QStringLiteral("Kept"));
        const QJsonObject record = PlanStore::record(storedState(), id);
        QVERIFY(!record.isEmpty());
        QVERIFY(QFile::remove(PlanStore::fileFor(id)));
        QVERIFY(QDir().mkpath(PlanStore::fileFor(id) + QStringLiteral("/inside")));
        QString refusal;
        try {
            Platform::Service::instance().parts().plans().remove(id);
        } catch (const Platform::ServiceError& refused) {
            refusal = refused.message;
        }
        QCOMPARE(refusal, QStringLiteral("The plan cannot be removed: ") + qt_error_string(EISDIR));
        QCOMPARE(PlanStore::record(storedState(), id), record);
        QVERIFY(QDir(PlanStore::fileFor(id)).removeRecursively());
    }
};

QTEST_GUILESS_MAIN(TestPlanCommit)
#include "tst_plancommit.moc"
