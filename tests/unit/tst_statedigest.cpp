#include "TestHome.h"

#include "platform/plan/PlanStatus.h"
#include "platform/service/CacheDatabase.h"
#include "platform/service/Outcome.h"
#include "platform/service/Service.h"
#include "platform/service/StateDigest.h"

#include <QFile>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

using Platform::CacheDatabase;
using Platform::StateDigest;

namespace {

const QUuid PlanId(QStringLiteral("{3f2504e0-4f89-41d3-9a0c-0305e82c3301}"));

QString idText() {
    return PlanId.toString(QUuid::WithBraces).toLower();
}

// Stores the state as the service does: a whole replacement of the file.
void storeState(const QJsonObject& state) {
    QVERIFY(Platform::Service::instance().state().update([&](QJsonObject& current) {
        current = state;
        return true;
    }));
}

QJsonObject stateWith(int lastFileCount) {
    return QJsonObject{
        {QStringLiteral("plans"),
         QJsonObject{{idText(), QJsonObject{{QStringLiteral("ID"), idText()},
                                            {QStringLiteral("Status"), 2},
                                            {QStringLiteral("LastRunStatus"), 1},
                                            {QStringLiteral("LastFileCount"), lastFileCount},
                                            {QStringLiteral("Profile"), QStringLiteral("tester")}}}}},
        {QStringLiteral("accountSyncs"), QJsonObject{{QStringLiteral("A"), 1}}}};
}

// Runs `work` on a connection of its own to the cache database, as another program would.
void withCache(const std::function<void(QSqlDatabase&)>& work) {
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test"));
        database.setDatabaseName(CacheDatabase::path());
        QVERIFY(database.open());
        work(database);
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test"));
}

// Stores a plan record for each message, with that last run message (none for a null one); the
// plans' ids are returned in their order.
QList<QUuid> storePlans(const QStringList& messages) {
    QList<QUuid> ids;
    for (int i = 0; i < messages.size(); ++i)
        ids << QUuid::createUuid();
    std::sort(ids.begin(), ids.end(), CacheDatabase::planBefore);
    QJsonObject plans;
    for (int i = 0; i < ids.size(); ++i) {
        const QString text = ids.at(i).toString(QUuid::WithBraces).toLower();
        QJsonObject record{{QStringLiteral("ID"), text}, {QStringLiteral("Status"), 2}};
        if (!messages.at(i).isNull())
            record.insert(QStringLiteral("LastRunMessage"), messages.at(i));
        plans.insert(text, record);
    }
    storeState(QJsonObject{{QStringLiteral("plans"), plans}});
    return ids;
}

} // namespace

// The digest of the state kept in the cache database: it follows every change of the state, holds
// every figure as the record does, and a memory that does not read is no memory.
class TestStateDigest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporaryHome(); }

    // Every kind of figure reads back from the memory as it was read from the state: numbers to
    // the ends of their range, fractions, and texts empty, missing or beyond Latin-1.
    void figuresReadBackFromTheMemory() {
        const QJsonObject record{{QStringLiteral("ID"), idText()},
                                 {QStringLiteral("Status"), 2},
                                 {QStringLiteral("LastRunStatus"), 3},
                                 {QStringLiteral("LastDuration"), -5},
                                 {QStringLiteral("LastFileCount"), 7},
                                 {QStringLiteral("LastFileSize"), double(qint64(1) << 52)},
                                 {QStringLiteral("LastFailedCount"), 1},
                                 {QStringLiteral("LastUploadedSize"), 2.5},
                                 {QStringLiteral("LastRunMessage"), QStringLiteral("Grüße")},
                                 {QStringLiteral("ProgressSteps"), QStringLiteral("")},
                                 {QStringLiteral("Order"), 9}};
        storeState(QJsonObject{{QStringLiteral("plans"), QJsonObject{{idText(), record}}}});
        for (int pass = 0; pass < 2; ++pass) {
            StateDigest::forgetRun();
            const StateDigest::PlanFigures figures =
                StateDigest::current(Platform::Service::instance().state()).figures(PlanId);
            QCOMPARE(figures.status, qint64(2));
            QCOMPARE(figures.lastRunStatus, qint64(3));
            QCOMPARE(figures.lastDuration, qint64(-5));
            QCOMPARE(figures.lastFileCount, qint64(7));
            QCOMPARE(figures.lastFileSize, qint64(1) << 52);
            QCOMPARE(figures.lastUploadedCount, qint64(0));
            QCOMPARE(figures.lastFailedCount, qint64(1));
            QCOMPARE(figures.lastUploadedSize, 2.5);
            QCOMPARE(figures.lastRunMessage, QStringLiteral("Grüße"));
            QVERIFY(!figures.progressSteps.isNull());
            QVERIFY(figures.progressSteps.isEmpty());
            QVERIFY(figures.lastRunTime.isNull());
            QVERIFY(figures.profile.isNull());
            QCOMPARE(figures.order, qint64(9));
        }
    }

    // A text read with the one before shares it when they are equal, and is read as it is when
    // not, a missing text apart from an empty one; alone or among all.
    void memoryTextsShareTheTextBefore() {
        const QStringList texts{QStringLiteral("No schedule"),
                                QStringLiteral("No schedule"),
                                QString(),
                                QStringLiteral("Daily"),
                                QStringLiteral(""),
                                QStringLiteral(""),
                                QStringLiteral("Daily"),
                                QStringLiteral("Daily")};
        const QList<QUuid> ids = storePlans(texts);
        StateDigest::forgetRun();
        StateDigest::current(Platform::Service::instance().state());
        StateDigest::forgetRun();
        const StateDigest digest = StateDigest::current(Platform::Service::instance().state());
        const std::vector<StateDigest::PlanFigures> all =
            digest.figures(std::vector<QUuid>(ids.begin(), ids.end()));
        QCOMPARE(int(all.size()), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(all[size_t(i)].lastRunMessage, texts.at(i));
            QCOMPARE(all[size_t(i)].lastRunMessage.isNull(), texts.at(i).isNull());
            QCOMPARE(digest.figures(ids.at(i)).lastRunMessage.isNull(), texts.at(i).isNull());
        }
        QCOMPARE(all[1].lastRunMessage.constData(), all[0].lastRunMessage.constData());
        QCOMPARE(all[7].lastRunMessage.constData(), all[6].lastRunMessage.constData());
    }

    void digestFollowsTheState() {
        storeState(stateWith(3));
        StateDigest digest = StateDigest::current(Platform::Service::instance().state());
        QCOMPARE(digest.figures(PlanId).lastFileCount, qint64(3));
        QCOMPARE(digest.figures(PlanId).profile, QStringLiteral("tester"));
        QCOMPARE(
            digest.rest.value(QStringLiteral("accountSyncs")).toObject().value(QStringLiteral("A")).toInt(),
            1);
        QVERIFY(!digest.rest.contains(QStringLiteral("plans")));
        QVERIFY(!digest.anyRunning());
        QVERIFY(QFile::exists(CacheDatabase::path()));
        // Remembered, then the state changes: the next digest is the new state's.
        QCOMPARE(StateDigest::current(Platform::Service::instance().state()).figures(PlanId).lastFileCount,
                 qint64(3));
        storeState(stateWith(4));
        QCOMPARE(StateDigest::current(Platform::Service::instance().state()).figures(PlanId).lastFileCount,
                 qint64(4));
    }

    // Each plan's figures are found among many, from the state and from the memory, and a plan
    // without a record has those of a plan that never ran.
    void figuresOfEachOfManyPlans() {
        QJsonObject plans;
        QList<QUuid> ids;
        for (int i = 0; i < 50; ++i) {
            const QUuid id = QUuid::createUuid();
            const QString text = id.toString(QUuid::WithBraces).toLower();
            ids << id;
            plans.insert(text,
                         QJsonObject{{QStringLiteral("ID"), text},
                                     {QStringLiteral("Status"), 2},
                                     {QStringLiteral("LastFileCount"), i + 100},
                                     {QStringLiteral("LastRunMessage"), QStringLiteral("run %1").arg(i)}});
        }
        storeState(QJsonObject{{QStringLiteral("plans"), plans}});
        // The first pass takes the digest from the state, the second from its memory.
        for (int pass = 0; pass < 2; ++pass) {
            StateDigest::forgetRun();
            const StateDigest digest = StateDigest::current(Platform::Service::instance().state());
            QVERIFY(!digest.anyRunning());
            for (int i = ids.size() - 1; i >= 0; --i) {
                QCOMPARE(digest.figures(ids.at(i)).lastFileCount, qint64(i + 100));
                QCOMPARE(digest.figures(ids.at(i)).lastRunMessage, QStringLiteral("run %1").arg(i));
            }
            QCOMPARE(digest.figures(QUuid::createUuid()).lastFileCount, qint64(0));
            QVERIFY(digest.figures(QUuid::createUuid()).lastRunMessage.isEmpty());
        }
        QJsonObject running = plans.value(ids.at(17).toString(QUuid::WithBraces).toLower()).toObject();
        running.insert(QStringLiteral("Status"), int(ZUN::Info::Plan::PlanStatus::Running));
        plans.insert(ids.at(17).toString(QUuid::WithBraces).toLower(), running);
        storeState(QJsonObject{{QStringLiteral("plans"), plans}});
        QVERIFY(StateDigest::current(Platform::Service::instance().state()).anyRunning());
    }

    // A memory that does not read (cut short anywhere, or garbage in place of its pages, as a
    // file changed in place by something else) is taken from the state again, and made anew.
    void damagedMemoryIsRebuilt_data() {
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("garbageAt");
        QTest::newRow("empty") << 0 << -1;
        QTest::newRow("header only") << 100 << -1;
        QTest::newRow("cut in half") << -2 << -1;
        QTest::newRow("cut in the last page") << -3 << -1;
        QTest::newRow("garbage over the header") << -1 << 0;
        QTest::newRow("garbage after the header") << -1 << 100;
    }
    void damagedMemoryIsRebuilt() {
        QFETCH(int, keep);
        QFETCH(int, garbageAt);
        storeState(stateWith(5));
        QCOMPARE(StateDigest::current(Platform::Service::instance().state()).figures(PlanId).lastFileCount,
                 qint64(5));
        StateDigest::forgetRun();
        QFile file(CacheDatabase::path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        if (garbageAt >= 0) {
            QVERIFY(file.seek(garbageAt));
            QCOMPARE(file.write(QByteArray(int(size) - garbageAt, char(0xa5))), size - garbageAt);
        } else {
            QVERIFY(file.resize(keep >= 0 ? keep : keep == -2 ? size / 2 : size + keep));
        }
        file.close();
        QCOMPARE(StateDigest::current(Platform::Service::instance().state()).figures(PlanId).lastFileCount,
                 qint64(5));
        // Made anew: the next run takes the digest from the memory.
        StateDigest::forgetRun();
        withCache([](QSqlDatabase& database) {
            QSqlQuery query(database);
            QVERIFY(query.exec(QStringLiteral("select count(*) from plan_figures")) && query.next());
            QCOMPARE(query.value(0).toInt(), 1);
        });
        QCOMPARE(StateDigest::current(Platform::Service::instance().state()).figures(PlanId).lastFileCount,
                 qint64(5));
    }

    // While the state's last change is not clearly past (here its time lies ahead), a file changed
    // again within the same tick could keep its stamp: the memory is taken only when the state's
    // checksum is the one it was taken from, and else made again from the state.
    void memoryOfAnUnsettledStateIsChecked() {
        storeState(stateWith(7));
        QFile state(Platform::Service::instance().state().path());
        QVERIFY(state.open(QIODevice::ReadWrite));
        QVERIFY(state.setFileTime(QDateTime::currentDateTimeUtc().addSecs(3600),
                                  QFileDevice::FileModificationTime));
        state.close();
        StateDigest::forgetRun();
        QCOMPARE(StateDigest::current(Platform::Service::instance().state()).figures(PlanId).lastFileCount,
                 qint64(7));
        qint64 checksum = 0;
        withCache([&](QSqlDatabase& database) {
            QSqlQuery query(database);
            QVERIFY(query.exec(QStringLiteral("select settled, checksum from state_stamp")) && query.next());
            QCOMPARE(query.value(0).toInt(), 0);
            checksum = query.value(1).toLongLong();
            query.finish();
            QVERIFY(query.exec(
                QStringLiteral("update state_stamp set checksum = %1").arg(~checksum & 0xffffffff)));
        });
        StateDigest::forgetRun();
        QCOMPARE(StateDigest::current(Platform::Service::instance().state()).figures(PlanId).lastFileCount,
                 qint64(7));
        withCache([&](QSqlDatabase& database) {
            QSqlQuery query(database);
            QVERIFY(query.exec(QStringLiteral("select checksum from state_stamp")) && query.next());
            QCOMPARE(query.value(0).toLongLong(), checksum);
        });
    }

    // A state that cannot be read is refused, whatever was remembered of the one before.
    void unreadableStateIsRefused() {
        storeState(stateWith(6));
        StateDigest::current(Platform::Service::instance().state());
        QFile state(Platform::Service::instance().state().path());
        QVERIFY(state.open(QIODevice::WriteOnly | QIODevice::Truncate));
        state.write("{ not json");
        state.close();
        bool refused = false;
        try {
            StateDigest::current(Platform::Service::instance().state());
        } catch (const Platform::ServiceError&) {
            refused = true;
        }
        QVERIFY(refused);
        QVERIFY(state.remove());
    }
};

QTEST_GUILESS_MAIN(TestStateDigest)
#include "tst_statedigest.moc"
