/*
 * Stores plans through the real service and checks the row, plan list, plan file and state that
 * result, both when the change lands and when the database, the state or the plan file is kept
 * from being written. The store() helper reduces a single save and an import to one refusal text,
 * so the same test body runs for both. The tests share one temporary home and one service
 * instance. For that reason they use a new id per run and clear their obstacle before the checks,
 * because a failing check leaves the function at once.
 */
#include "SizeLimit.h"
#include "TestHome.h"

#include "platform/defines/AppPath.h"
#include "platform/plan/BackupFile.h"
#include "platform/service/Outcome.h"
#include "platform/service/PlanStore.h"
#include "platform/service/Service.h"
#include "platform/service/StateStore.h"
#include "platform/sql/Database.h"
#include "platform/sql/PlanName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QtTest>

#include <memory>

using Platform::PlanStore;

// The product database's row of a plan's name is part of every change that stores the plan: a
// database that does not take the row refuses the change, and a change that does not land puts
// the row back as it was.
namespace {

// Tests that match this prefix also ask for more text after it, so a refusal without a reason
// fails.
const QString NotStored = QStringLiteral("The plan cannot be stored: ");

QString journal() {
    return ZUN::Defines::AppPath::to().database() + QStringLiteral("-journal");
}

// The plan's row as "name/type", "(none)" when there is none.
QString nameRow(const QUuid& id) {
    // The database has to be initialised before a connection is taken from its pool; a failure
    // becomes a text that no test expects.
    if (!ZUN::SQL::Database::init())
        return QStringLiteral("(no database)");
    ZUN::SQL::DatabaseConnection connection(ZUN::SQL::DatabasePool::defaultPool());
    QSharedPointer<ZUN::SQL::PlanName> row;
    // A failed lookup and a missing row give different texts, so a read error cannot pass for
    // "(none)".
    if (!ZUN::SQL::PlanName::find(connection, id, &row))
        return QStringLiteral("(unreadable)");
    return row ? QStringLiteral("%1/%2").arg(row->name()).arg(row->type()) : QStringLiteral("(none)");
}

QStringList planNames() {
    QStringList names;
    for (const ZUN::Info::Plan::PlanObject& plan : Platform::Service::instance().parts().plans().list())
        names.append(plan.displayName());
    return names;
}

// Everything a change of the plan `id` may touch.
struct Snapshot {
    QStringList plans;
    QByteArray file;
    QByteArray state;
    QString row;

    // The members are filled in the order they are declared, so a new field needs its value at the
    // same position here.
    static Snapshot of(const QUuid& id) {
        return Snapshot{planNames(), contentOf(PlanStore::fileFor(id)),
                        contentOf(Platform::Service::instance().state().path()), nameRow(id)};
    }
};

// Sets nothing but id and name; the tests expect a plan built this way to have type 1 in its row,
// as in "New/1".
std::unique_ptr<ZUN::Info::Plan::BackupFile> backup(const QUuid& id, const QString& name) {
    auto plan = std::make_unique<ZUN::Info::Plan::BackupFile>();
    plan->setId(id);
    plan->setName(name);
    return plan;
}

// Stores the plan `name` of id `id` as `how` says ("save" or "import"); the refusal, empty when it
// was stored.
QString store(const QString& how, const QUuid& id, const QString& name) {
    // The plan must outlive the call below, because Saving is given a raw pointer to it.
    const std::unique_ptr<ZUN::Info::Plan::BackupFile> plan = backup(id, name);
    // An import reports through its result: value(0) is the text for the one plan passed, or an
    // empty text if there is no such entry.
    if (how == QLatin1String("import"))
        return Platform::Service::instance()
            .parts()
            .plans()
            .saveAll({PlanStore::Saving{plan.get(), plan->toXml(), QStringLiteral("tester")}})
            .value(0);
    // A save reports by throwing, so the message is turned into the same kind of text as an
    // import's. Exceptions of another type pass through and fail the test.
    try {
        Platform::Service::instance().parts().plans().save(plan->toXml(), id, QStringLiteral("tester"),
                                                           PlanStore::SaveMode::CreateOrReplace);
    } catch (const Platform::ServiceError& refused) {
        return refused.message;
    }
    return QString();
}

} // namespace

class TestPlanNames : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so the service and the database are first used inside the
    // temporary home.
    void initTestCase() { useTemporaryHome(); }

    void storedPlanIsNamedInTheDatabase_data() { changes(); }
    void storedPlanIsNamedInTheDatabase() {
        QFETCH(QString, how);
        QFETCH(bool, existing);
        // A new id for each row keeps plans left by earlier rows from turning a "create" into an
        // "edit".
        const QUuid id = QUuid::createUuid();
        if (existing)
            QCOMPARE(store(QStringLiteral("save"), id, QStringLiteral("Old")), QString());
        QCOMPARE(store(how, id, QStringLiteral("New")), QString());
        QCOMPARE(nameRow(id), QStringLiteral("New/1"));
    }

    void nameTheDatabaseRefusesRefusesTheChange_data() { changes(); }
    // A folder in the way of the journal makes every write transaction of the database fail.
    void nameTheDatabaseRefusesRefusesTheChange() {
        QFETCH(QString, how);
        QFETCH(bool, existing);
        const QUuid id = QUuid::createUuid();
        if (existing)
            QCOMPARE(store(QStringLiteral("save"), id, QStringLiteral("Old")), QString());
        // Taken after "Old" was stored, so for an existing plan the refused change has to lead
        // back to "Old", not to nothing.
        const Snapshot before = Snapshot::of(id);
        // The inner folder keeps the outer one from being empty, so a plain removal of an empty
        // folder cannot clear the way.
        QVERIFY(QDir().mkpath(journal() + QStringLiteral("/in-the-way")));
        const QString refusal = store(how, id, QStringLiteral("New"));
        // The obstacle goes before the first check and before the database is read again;
        // otherwise a failed check would leave it there for the rows that follow.
        QVERIFY(QDir(journal()).removeRecursively());
        QVERIFY2(refusal.startsWith(NotStored) && refusal.size() > NotStored.size(), qPrintable(refusal));
        const Snapshot after = Snapshot::of(id);
        QCOMPARE(after.plans, before.plans);
        QCOMPARE(after.file, before.file);
        QCOMPARE(after.state, before.state);
        // Compared with a fixed text and not with before.row, since two unreadable rows would be
        // equal too.
        QCOMPARE(after.row, existing ? QStringLiteral("Old/1") : QStringLiteral("(none)"));
    }

    void nameIsPutBackWhenTheStateCannotBeWritten_data() { changes(); }
    // The state is made larger than the file size limit lets a file be, the database is not.
    void nameIsPutBackWhenTheStateCannotBeWritten() {
        QFETCH(QString, how);
        QFETCH(bool, existing);
        const QUuid id = QUuid::createUuid();
        if (existing)
            QCOMPARE(store(QStringLiteral("save"), id, QStringLiteral("Old")), QString());
        // The database gets 65536 bytes of room to grow: at a size of 40960 the limit is 106496.
        // The filler alone has as many characters as the limit, so the state with its other
        // content exceeds it.
        const qint64 limit = QFileInfo(ZUN::Defines::AppPath::to().database()).size() + (1 << 16);
        QVERIFY(Platform::Service::instance().state().update([limit](QJsonObject& state) {
            state.insert(QStringLiteral("filler"), QString(int(limit), QLatin1Char('x')));
            return true;
        }));
        // Taken with the filler already in the state, so the later comparison concerns just the
        // refused change.
        const Snapshot before = Snapshot::of(id);
        QString refusal;
        {
            // The limit object lives for this one store; the snapshot and the removal of the
            // filler come after it is gone.
            const SizeLimit fullDisk{rlim_t(limit)};
            refusal = store(how, id, QStringLiteral("New"));
        }
        const Snapshot after = Snapshot::of(id);
        // Must follow the second snapshot, which is compared with one that holds the filler, and
        // precede the checks, so that a failure does not leave the filler to later rows.
        QVERIFY(Platform::Service::instance().state().update([](QJsonObject& state) {
            state.remove(QStringLiteral("filler"));
            return true;
        }));
        QVERIFY2(refusal.startsWith(NotStored + QStringLiteral("Cannot write ")), qPrintable(refusal));
        QCOMPARE(after.plans, before.plans);
        QCOMPARE(after.file, before.file);
        QCOMPARE(after.state, before.state);
        QCOMPARE(after.row, existing ? QStringLiteral("Old/1") : QStringLiteral("(none)"));
    }

    void nameIsPutBackWhenTheFileCannotBePutInPlace_data() {
        // Has its own rows without "existing", as the test always stores "Old" first.
        QTest::addColumn<QString>("how");
        QTest::newRow("edit") << "save";
        QTest::newRow("import") << "import";
    }
    // A folder that is not empty stands where the plan's file is renamed to.
    void nameIsPutBackWhenTheFileCannotBePutInPlace() {
        QFETCH(QString, how);
        const QUuid id = QUuid::createUuid();
        QCOMPARE(store(QStringLiteral("save"), id, QStringLiteral("Old")), QString());
        // The file has to go first, because mkpath cannot make a folder where a file stands.
        QVERIFY(QFile::remove(PlanStore::fileFor(id)));
        QVERIFY(QDir().mkpath(PlanStore::fileFor(id) + QStringLiteral("/inside")));
        const QString refusal = store(how, id, QStringLiteral("New"));
        QVERIFY(QDir(PlanStore::fileFor(id)).removeRecursively());
        QVERIFY2(refusal.startsWith(NotStored) && refusal.size() > NotStored.size(), qPrintable(refusal));
        // The plan's file was removed by the test itself, so the row is what is left to compare.
        QCOMPARE(nameRow(id), QStringLiteral("Old/1"));
    }

private:
    // Shared by three tests; the column names and types must match their QFETCH lines.
    static void changes() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("existing");
        QTest::newRow("create") << "save" << false;
        QTest::newRow("edit") << "save" << true;
        QTest::newRow("import a new plan") << "import" << false;
        QTest::newRow("import over a plan") << "import" << true;
    }
};

QTEST_GUILESS_MAIN(TestPlanNames)
#include "tst_plannames.moc"
