/*
 * Drives the plan side of the embedded service in this process, through classic requests,
 * second-generation requests and the synchronous queries, and then compares four places that must
 * agree: the plans folder, the state, the repository of the account and the session database. The
 * service is pointed at a temporary home before it is first used, and a held process runner and a
 * manual clock replace the real ones. A start therefore leaves its plan running until the test
 * runs the held worker, and one test puts the real runner and clock back to launch a true worker
 * process. Before each test the plans, accounts, state and script are reset and a fresh account is
 * made. Notifications are checked by noting the length of their file before an action and reading
 * what was appended after it.
 */
#include "TestHome.h"
#include "TestPaths.h"

#include "definitions/ClassicCommands.h"
#include "definitions/CloudTypes.h"
#include "platform/communication/ICommand.h"
#include "platform/communication/Manager.h"
#include "platform/communication/Notification.h"
#include "platform/communication/Sync.h"
#include "platform/communication/v2/Connection.h"
#include "platform/communication/v2/Plan.h"
#include "platform/core/Clock.h"
#include "platform/core/JsonFile.h"
#include "platform/core/ProcessRunner.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/PlanResult.h"
#include "platform/plan/PlanStatus.h"
#include "platform/plan/RestoreFile.h"
#include "platform/service/PlanNotifications.h"
#include "platform/service/PlanRuns.h"
#include "platform/service/PlanStore.h"
#include "platform/service/RepositoryStore.h"
#include "platform/service/RunLock.h"
#include "platform/service/Service.h"
#include "platform/sql/Database.h"
#include "platform/sql/PlanName.h"
#include "platform/sql/SessionHistory.h"
#include "platform/storage/Generation.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <unistd.h>

using namespace ZUN::Common::Communication;
using ZUN::Info::Plan::PlanResult;
using ZUN::Info::Plan::PlanStatus;
namespace Format = ZUN::Common::Communication::Commands::Format;

namespace {

// Resolved at each call and not kept, because the service folder depends on the temporary home
// that initTestCase() sets up.
QString servicePath(const QString& name) {
    return ZUN::Defines::AppPath::to().service() + QLatin1Char('/') + name;
}

// QVERIFY returns from the function it stands in, so a failed write marks the test as failed but
// its caller goes on.
void writeScript(const QJsonObject& script) {
    QVERIFY(Platform::JsonFile::writeAtomic(servicePath(QStringLiteral("script.json")), script));
}

// A file that cannot be opened and an empty file both give an empty array, so a test for which the
// difference matters has to check that the file exists.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the record straight from the stored state and not through a plan query. A query such as
// planInfo() can end a run whose worker has died, so a test that must see what is stored without
// touching it uses this. A plan without a record gives an empty object.
QJsonObject stateRecord(const QUuid& id) {
    QJsonObject state;
    Platform::Service::instance().state().read(&state);
    return Platform::PlanStore::record(state, id);
}

// One classic request through the manager: the reply's data, or the service's refusal.
struct ClassicReply {
    // Starts as false, so a command that does not exist or does not answer counts as refused, with
    // the reason in error.
    bool ok = false;
    QString error;
    QJsonObject data;
};

// Builds the command by name, puts the parameters into its own request and spins the event loop
// until it completes or five seconds pass. The scoped pointer deletes the command on each return
// path, which is why the result is copied out of the reply before the end.
ClassicReply classic(const QString& name, const QJsonObject& params) {
    ClassicReply result;
    QScopedPointer<ICommand> command(Manager::instance()->commandFactory(name));
    if (!command) {
        result.error = QStringLiteral("no command");
        return result;
    }
    // Starts from the request the command already carries and replaces the parameters alone, so
    // the other header fields stay as the factory made them.
    QJsonObject request = command->request().object();
    request.insert(Format::Header::Params, params);
    command->setRequest(QJsonDocument(request));
    // The spy has to exist before exec(), and wait() counts signals that arrive while it runs the
    // event loop, so this relies on the command completing after exec() has returned.
    QSignalSpy complete(command.data(), &ICommand::complite);
    command->exec();
    // The wait comes first in the condition, because the reply is there to be looked at once the
    // command has completed.
    if (!complete.wait(5000) || command->reply().isNull()) {
        result.error = QStringLiteral("no reply");
        return result;
    }
    // A refusal is a normal result here: the reply arrives, ok is false and error holds the
    // service's text, which the tests check for content.
    result.ok = !command->isReplyError();
    result.error = command->replyErrorString();
    result.data = command->reply().object().value(Format::Header::Data).toObject();
    return result;
}

// One second-generation request: its status, message and response record.
struct V2Reply {
    // Zero is the value left when no command exists for the id or no answer comes in time. The
    // tests expect 2 for a request that was carried out and 3 for one that was refused, so zero
    // fails either check.
    int status = 0;
    QString message;
    QSharedPointer<V2::Command::Response> response;
};

// The counterpart of classic() for commands known by a UUID. The response is shared, so it
// outlives the command that the scoped pointer deletes; callers cast it to the response type they
// expect, and a null result of that cast means another kind of answer.
V2Reply sendV2(const QUuid& id, QSharedPointer<V2::Command::Request> request) {
    V2Reply result;
    QScopedPointer<V2::Command> command(Manager::instance()->commandFactoryV2(id));
    if (!command)
        return result;
    command->setRequest(request);
    // As in classic(), the spy is connected before the command runs and the completion must arrive
    // during the wait.
    QSignalSpy complete(command.data(), &V2::Command::complite);
    command->exec();
    if (!complete.wait(5000))
        return result;
    result.status = command->status();
    result.message = command->errorMessage();
    result.response = command->response();
    return result;
}

// Works for a request type that has setPlanId(). It returns the concrete type, so the caller can
// go on to set fields such as the full mark or the XML before sending it.
template <typename Request> QSharedPointer<Request> withPlanId(const QUuid& id) {
    auto request = QSharedPointer<Request>::create();
    request->setPlanId(id);
    return request;
}

// The command id picks the list (all plans, backup plans or restore plans) while request and
// response types stay the same for the three. A refused request gives an empty list just as a
// service without plans does, so an expected empty list does not by itself show that the request
// was carried out.
QList<QSharedPointer<ZUN::Info::Plan::PlanObject>>
v2PlanList(const QUuid& commandId, const QSharedPointer<V2::Plan::GetPlanList::Request>& request =
                                       QSharedPointer<V2::Plan::GetPlanList::Request>::create()) {
    const V2Reply reply = sendV2(commandId, request);
    const auto response = reply.response.dynamicCast<V2::Plan::GetPlanList::Response>();
    return reply.status == 2 && response ? response->planList()
                                         : QList<QSharedPointer<ZUN::Info::Plan::PlanObject>>();
}

QUuid addAccount(const QString& name) {
    // Accounts list in the order they were made; two made in one millisecond must keep theirs.
    static int made = 0;
    // The same id is written in upper case inside the record and in lower case as the file name,
    // so readers have to compare it as a UUID and not as text.
    const QUuid id = QUuid::createUuid();
    const QString idText = id.toString(QUuid::WithBraces).toUpper();
    // The creation time gets a growing number of seconds: the first account made in this process
    // is stamped one second ahead, the second two seconds ahead. The counter is static and is not
    // reset between tests, so a later account sorts after an earlier one even when both are made
    // in the same millisecond.
    const QJsonObject account{{QStringLiteral("ID"), idText},
                              {QStringLiteral("DisplayName"), name},
                              {QStringLiteral("Type"), int(KOR::Cloud::Type::FileSystem)},
                              {QStringLiteral("Prefix"), QString()},
                              {QStringLiteral("Created"),
                               QDateTime::currentDateTimeUtc().addSecs(++made).toString(Qt::ISODateWithMs)},
                              {QStringLiteral("DetailParams"), QJsonObject()}};
    const QString path = ZUN::Defines::AppPath::to().accounts() + QLatin1Char('/') +
                         id.toString(QUuid::WithBraces).toLower() + ".json";
    // init() removes the accounts folder before each test, so it has to be made again before the
    // write.
    QDir().mkpath(ZUN::Defines::AppPath::to().accounts());
    Platform::JsonFile::writeAtomic(path, account);
    return id;
}

// The storage is what ties a plan to the account made by addAccount(), and the tests look for its
// restore points under that id. The account id set beside it is a random one that belongs to no
// stored account. The plan brings its own id, so two plans of the same name stay distinct.
ZUN::Info::Plan::BackupFile backupPlan(const QString& name, const QUuid& account, const QStringList& items) {
    ZUN::Info::Plan::BackupFile plan;
    plan.setName(name);
    plan.setStorage(account);
    plan.setAccountId(QUuid::createUuid());
    plan.setItems(items);
    return plan;
}

// Stores a plan the way the plan commands create one.
QUuid createPlan(const ZUN::Info::Plan::Base& plan) {
    // The same Update request creates a plan when its id is new and edits it when the id is stored
    // already, which the edit test relies on. The id returned is the one the plan object brought,
    // or a null id when the service refused, so callers can check the result with isNull().
    const ClassicReply reply = classic(Format::Plan::Update::Name,
                                       {{Format::Plan::Update::Request::Profile, QStringLiteral("tester")},
                                        {Format::Plan::Update::Request::XML, plan.toXml()},
                                        {Format::Plan::Update::Request::ID, plan.id().toString()}});
    return reply.ok ? plan.id() : QUuid();
}

// Makes missing parent folders and writes exactly size bytes, so the byte totals of a run can be
// added up by hand: files of 10, 20 and 30 bytes must be reported as 60.
void writeFile(const QString& path, int size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

// Drops the success flag of the query and keeps the record. This is a real read of the plans: when
// the worker of a running plan is gone, the call itself ends the run as failed.
QJsonObject planInfo(const QUuid& id) {
    return ZUN::Common::Communication::Commands::Sync::getPlanInfo(id).second;
}

// Stands in for the worker processes: what a start would launch is held here until the test
// runs it, in this process, and so is the copy of the descriptor a worker would keep. A held
// worker is a running process.
class HeldRunner : public Platform::ProcessRunner {
public:
    // Accepts a start by queueing it and reports success at once, as a detached launch does. The
    // three lists grow together, and pending and keptCopies must stay in step, one entry per held
    // worker.
    bool startDetached(const QString& program, const QStringList& arguments, int kept,
                       QString* error) override {
        // The refusal comes before anything is recorded, so a refused start leaves no held worker
        // behind. The text set here is the one a test later looks for in the service's reply.
        if (refuse) {
            *error = QStringLiteral("no worker for this test");
            return false;
        }
        programs.append(program);
        pending.append(arguments);
        // The duplicate stays open whatever the caller does with its own descriptor, and closing
        // it is how a held worker lets go of its run's lock. A negative value means there is
        // nothing to keep and is stored as -1, so the list still gets its entry.
        keptCopies.append(kept < 0 ? -1 : ::dup(kept));
        return true;
    }
    bool isRunning(const QString& program, const QStringList& arguments) override {
        // The list of programs does not shrink when workers end, so it is the exact match of the
        // arguments in pending that tells whether a worker is still alive.
        return programs.contains(program) && pending.contains(arguments);
    }
    // Runs every held worker to its end; how many of them recorded the end of their run.
    int runAll() {
        int ended = 0;
        // Emptiness is tested again on each turn, so a worker that is queued while another one
        // runs would be run as well.
        while (!pending.isEmpty()) {
            // A copy, because the entry stays in the list during the work and is removed
            // afterwards.
            const QStringList arguments = pending.first();
            // The size is checked first, so the indexed reads stay in range. A start that does not
            // have the worker command and its two arguments is dropped without work. The count
            // goes up when work() reports that it recorded the end, so a worker whose run was
            // already stopped adds nothing.
            if (arguments.size() == 3 && arguments.at(0) == Platform::PlanRuns::workerCommand() &&
                Platform::PlanRuns::work(Platform::Service::instance().parts(), QUuid(arguments.at(1)),
                                         arguments.at(2)))
                ++ended;
            // Removed after the work and not before it: until then isRunning() still finds the
            // worker and its copy of the descriptor is still open, as with a real process that is
            // busy.
            pending.removeFirst();
            closeFirst();
        }
        return ended;
    }
    // The held workers die without doing anything.
    void dropAll() {
        // Clearing the queue makes isRunning() answer false and closing the copies gives up the
        // locks, so the death shows in both ways by which a run can be judged. The list of
        // programs is kept.
        pending.clear();
        while (!keptCopies.isEmpty())
            closeFirst();
    }
    // The held workers let go of their run's lock and live on, as a worker of a run stored before
    // runs had a lock does.
    void closeLocks() {
        // The entries stay in the list and are set to -1, which keeps them paired with pending and
        // keeps closeFirst() from closing a number a second time, when the system may have given
        // it to another file.
        for (int& copy : keptCopies) {
            if (copy >= 0)
                ::close(copy);
            copy = -1;
        }
    }

    // Every accepted start of the whole test program, in order. It is not cleared between tests,
    // so a test looks at the last entry.
    QStringList programs;
    // The argument lists of the workers that were started and have not ended, oldest first.
    QList<QStringList> pending;
    // Makes startDetached() fail until it is set back, which init() does before each test.
    bool refuse = false;

private:
    void closeFirst() {
        // Takes the entry out even when it is -1. The list must not be empty, which holds as long
        // as each pending worker has its entry.
        const int copy = keptCopies.takeFirst();
        if (copy >= 0)
            ::close(copy);
    }

    // Entry i belongs to entry i of pending; -1 stands for no descriptor, either because none was
    // handed over or because closeLocks() closed it.
    QList<int> keptCopies;
};

// Time passes only when the runs wait for it, or when the test moves it on.
class ManualClock : public Platform::Clock {
public:
    // Milliseconds since the epoch. Two calls give the same value unless wait() or advance() came
    // between them, so durations can be checked exactly.
    qint64 now() const override { return m_now; }
    // Returns at once and moves the time on by the amount asked for, so a scripted run of 150 ms
    // costs the test no real time. A negative wait counts as zero, so waiting cannot turn the
    // clock back.
    void wait(int ms) override { m_now += qMax(0, ms); }
    void advance(qint64 ms) { m_now += ms; }

private:
    // A fixed moment in UTC, so the times do not depend on the machine. The clock goes on from
    // test to test and is not set back by init().
    qint64 m_now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC).toMSecsSinceEpoch();
};

HeldRunner heldRunner;
ManualClock manualClock;

// Runs the held workers; true when the plan has then ended.
bool waitUntilStopped(const QUuid& id) {
    // The number of ended workers is ignored and the stored status decides. It does not suit a
    // plan that removes itself at the end of its run, since there is no record left to read the
    // status from.
    heldRunner.runAll();
    return planInfo(id).value(QStringLiteral("Status")).toInt() == PlanStatus::Stopped;
}

// Returns -1 when the database cannot be opened, so that a failure is not taken for a plan without
// sessions. init() has no step that clears the session table, so rows are counted by plan id to
// leave out those of other tests. The count covers the latest 1000 sessions.
int sessionRows(const QUuid& id) {
    if (!ZUN::SQL::Database::init())
        return -1;
    ZUN::SQL::DatabaseConnection connection(ZUN::SQL::DatabasePool::defaultPool());
    int rows = 0;
    for (const auto& session : ZUN::SQL::SessionHistory::selectLast(1000, 0, connection))
        rows += session->palnId() == id ? 1 : 0;
    return rows;
}

// Flattens the restore points of all generations of one plan into one list, in stored order. The
// number of generations is written to the pointer when the plan's entry is found; otherwise the
// caller's value is left as it was, so it should be set beforehand.
QJsonArray restorePointsOf(const QUuid& account, const QUuid& plan, int* generations = nullptr) {
    QJsonArray points;
    const QJsonObject repository = Platform::Service::instance().parts().repository().get(account);
    for (const QJsonValue& bunch : repository.value(QStringLiteral("bunches")).toArray()) {
        // Compared as UUIDs, so the case and braces of the stored text do not matter.
        if (QUuid(bunch.toObject().value(QStringLiteral("ID")).toString()) != plan)
            continue;
        const QJsonArray list = bunch.toObject().value(QStringLiteral("generations")).toArray();
        if (generations)
            *generations = list.size();
        for (const QJsonValue& generation : list) {
            for (const QJsonValue& point :
                 generation.toObject().value(QStringLiteral("restorePoints")).toArray())
                points.append(point);
        }
    }
    return points;
}

// Reads one JSON document per line from the given byte position to the end of the file. The
// position must be one that notificationOffset() returned, since any other could fall in the
// middle of a line. A missing file gives an empty list.
QList<QJsonObject> postedSince(qint64 offset) {
    QFile file(servicePath(QStringLiteral("notifications.jsonl")));
    QList<QJsonObject> posted;
    if (!file.open(QIODevice::ReadOnly))
        return posted;
    file.seek(offset);
    while (!file.atEnd())
        posted.append(QJsonDocument::fromJson(file.readLine()).object());
    return posted;
}

// Taken before an action to mark where its notifications will begin. QFileInfo gives a size of
// zero for a file that does not exist yet, so the first test starts from the beginning.
qint64 notificationOffset() {
    return QFileInfo(servicePath(QStringLiteral("notifications.jsonl"))).size();
}

// The caller names the field that holds the plan's id, because the notifications differ: adding,
// updating and removing carry it as "id", the progress report as "PlanID". Type and id are
// compared as UUIDs, so their spelling does not matter.
bool posted(const QList<QJsonObject>& notifications, const QUuid& type, const QString& key, const QUuid& id) {
    for (const QJsonObject& entry : notifications) {
        if (QUuid(entry.value(QStringLiteral("type")).toString()) == type &&
            QUuid(entry.value(QStringLiteral("message")).toObject().value(key).toString()) == id)
            return true;
    }
    return false;
}

} // namespace

using Query = std::function<bool()>;
// Lets a std::function travel through the test data table. The macro has to stand at global scope,
// outside the unnamed namespace, and before the first addColumn() or QFETCH of the type.
Q_DECLARE_METATYPE(Query)

// The plan side of the embedded service: the plans folder and the state agree after every
// request, runs end with a result, figures and a restore point, and refused requests change
// nothing.
class PlanServiceTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_sources;
    // A new account for each data row, set by init(). The folder of source files above it is
    // shared by the whole class instead, so tests that count files write into a subfolder of their
    // own.
    QUuid m_account;

private slots:
    void initTestCase() {
        // Has to come first: the script, the service and the accounts are all placed under the
        // home folder in force when their paths are resolved.
        useTemporaryHome();
        // The service reads whether a script exists when it starts.
        writeScript({{QStringLiteral("runMs"), 150}});
        QVERIFY(m_sources.isValid());
        // The first use of the manager, which therefore comes after the home folder and the script
        // are in place.
        QVERIFY(!Manager::instance().isNull());
        Platform::ProcessRunner::install(&heldRunner);
        Platform::Clock::install(&manualClock);
        // The held runner does not launch this program, it records the path. The test that
        // restores the real runner does launch it, so the worker has to be built beside the tests.
        Platform::PlanRuns::setWorkerProgram(TestPaths::binaries() + QStringLiteral("/zun-worker"));
    }

    void cleanupTestCase() {
        Platform::ProcessRunner::install(nullptr);
        Platform::Clock::install(nullptr);
    }

    // Qt Test calls this before each test function and before each row of its data, so no row sees
    // the plans of the one before.
    void init() {
        QDir(ZUN::Defines::AppPath::to().plans()).removeRecursively();
        QDir(ZUN::Defines::AppPath::to().accounts()).removeRecursively();
        // Folder and state are removed together, because the service is expected to keep the two
        // in agreement.
        QFile::remove(servicePath(QStringLiteral("state.json")));
        // Undoes what a test wrote into the script, such as a ten-minute run or a scripted failure
        // that was not used up.
        writeScript({{QStringLiteral("runMs"), 150}});
        // The new id also gives the test an empty repository, as restore points are kept per
        // account; this is why no repository is cleared here.
        m_account = addAccount(QStringLiteral("Local"));
        // Gives back the descriptors of workers that a test left behind, for example one that
        // stopped at a failed check.
        heldRunner.dropAll();
        heldRunner.refuse = false;
    }

    // The two rows take the same path and differ in the request that edits and the one that
    // removes; creating goes through the classic request in both.
    void createListEditDeleteKeepFolderAndStateTogether_data() {
        QTest::addColumn<bool>("useSecondGeneration");
        QTest::newRow("classic edit and remove") << false;
        QTest::newRow("second-generation edit and remove") << true;
    }
    void createListEditDeleteKeepFolderAndStateTogether() {
        QFETCH(bool, useSecondGeneration);
        ZUN::Info::Plan::BackupFile plan =
            backupPlan(QStringLiteral("Documents"), m_account, {m_sources.path()});
        // Noted before the request, so that a notification from an earlier test cannot satisfy the
        // check below.
        const qint64 before = notificationOffset();
        QCOMPARE(createPlan(plan), plan.id());
        const QString file = Platform::PlanStore::fileFor(plan.id());
        // The file name is the lower-case id in braces followed by .zun; other spellings of the id
        // are not taken for plan files.
        QCOMPARE(QFileInfo(file).fileName(), plan.id().toString(QUuid::WithBraces).toLower() + ".zun");
        QVERIFY(QFile::exists(file));
        QCOMPARE(stateRecord(plan.id()).value(QStringLiteral("Status")).toInt(), int(PlanStatus::Stopped));
        QVERIFY(
            posted(postedSince(before), Platform::PlanNotification::Add, QStringLiteral("id"), plan.id()));

        const auto all = v2PlanList(V2::Plan::GetPlanList::CommandId);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first()->id(), plan.id());
        QCOMPARE(all.first()->displayName(), QStringLiteral("Documents"));
        QCOMPARE(all.first()->lastRunStatus().toString(), QStringLiteral("Unknown"));
        QCOMPARE(all.first()->status(), PlanStatus(PlanStatus::Stopped));
        // The list must carry the bytes of the file itself, not a plan that was read and written
        // out again.
        QCOMPARE(all.first()->planXml(), fileBytes(file));
        QCOMPARE(v2PlanList(V2::Plan::GetBackupPlanList::CommandId).size(), 1);
        QCOMPARE(v2PlanList(V2::Plan::GetRestorePlanList::CommandId).size(), 0);

        // Changing the name and keeping the id is what makes the next request an edit. The list
        // must still hold one plan afterwards, now under the new name.
        plan.setName(QStringLiteral("Documents and photos"));
        const qint64 beforeEdit = notificationOffset();
        if (useSecondGeneration) {
            auto request = withPlanId<V2::Plan::EditPlan::Request>(plan.id());
            request->setData(plan.toXml().toUtf8());
            request->setUserProfile(QStringLiteral("tester"));
            const V2Reply reply = sendV2(V2::Plan::EditPlan::CommandId, request);
            QCOMPARE(reply.status, 2);
            QVERIFY(reply.response.dynamicCast<V2::Plan::EditPlan::Response>());
        } else {
            // The same call that created the plan; since the id is already stored, an Update
            // notification is expected this time and not an Add.
            QVERIFY(createPlan(plan) == plan.id());
        }
        QVERIFY(posted(postedSince(beforeEdit), Platform::PlanNotification::Update, QStringLiteral("id"),
                       plan.id()));
        const auto edited = v2PlanList(V2::Plan::GetPlanList::CommandId);
        QCOMPARE(edited.size(), 1);
        QCOMPARE(edited.first()->displayName(), QStringLiteral("Documents and photos"));
        QCOMPARE(fileBytes(file), edited.first()->planXml());

        const qint64 beforeRemove = notificationOffset();
        if (useSecondGeneration) {
            const V2Reply reply =
                sendV2(V2::Plan::RemovePlan::CommandId, withPlanId<V2::Plan::RemovePlan::Request>(plan.id()));
            QCOMPARE(reply.status, 2);
        } else {
            QVERIFY(classic(Format::Plan::Remove::Name,
                            {{Format::Plan::Remove::Request::ID, plan.id().toString()}})
                        .ok);
        }
        // File, state record and list entry must all be gone. A file left behind would make the
        // plan appear again, because a plan file without a record counts as a plan that has not
        // run.
        QVERIFY(!QFile::exists(file));
        QVERIFY(stateRecord(plan.id()).isEmpty());
        QVERIFY(v2PlanList(V2::Plan::GetPlanList::CommandId).isEmpty());
        QVERIFY(posted(postedSince(beforeRemove), Platform::PlanNotification::Remove, QStringLiteral("id"),
                       plan.id()));
    }

    // A list narrowed to a name or an id holds just the plans that have it, in the list's order,
    // with what the whole list tells of them.
    void planListNarrowedToNameOrId() {
        // The plan with another name is created between the two twins, so the narrowed list has to
        // skip it and still keep creation order.
        const QUuid first = createPlan(backupPlan(QStringLiteral("Twin"), m_account, {m_sources.path()}));
        const QUuid other = createPlan(backupPlan(QStringLiteral("Other"), m_account, {m_sources.path()}));
        const QUuid second = createPlan(backupPlan(QStringLiteral("Twin"), m_account, {m_sources.path()}));
        const auto ids = [](const QList<QSharedPointer<ZUN::Info::Plan::PlanObject>>& plans) {
            QList<QUuid> result;
            for (const auto& plan : plans)
                result.append(plan->id());
            return result;
        };
        const auto byName = [](const QString& name) {
            auto request = QSharedPointer<V2::Plan::GetPlanList::Request>::create();
            request->setName(name);
            return request;
        };
        QCOMPARE(ids(v2PlanList(V2::Plan::GetPlanList::CommandId, byName(QStringLiteral("Twin")))),
                 (QList<QUuid>{first, second}));
        // Names match with their case: "twin" does not find "Twin".
        QCOMPARE(ids(v2PlanList(V2::Plan::GetPlanList::CommandId, byName(QStringLiteral("twin")))),
                 QList<QUuid>());
        // An empty name that was set is still a filter and matches no plan here, unlike a request
        // without a name, which lists them all.
        QCOMPARE(ids(v2PlanList(V2::Plan::GetPlanList::CommandId, byName(QStringLiteral("")))),
                 QList<QUuid>());
        const auto whole = v2PlanList(V2::Plan::GetPlanList::CommandId);
        auto byId = QSharedPointer<V2::Plan::GetPlanList::Request>::create();
        byId->setPlanId(other);
        const auto narrowed = v2PlanList(V2::Plan::GetPlanList::CommandId, byId);
        QCOMPARE(ids(narrowed), QList<QUuid>{other});
        // Index 1 because the plan was the second to be created. Comparing the whole JSON shows
        // that narrowing leaves out no field.
        QVERIFY(narrowed.first()->toJson() == whole.at(1)->toJson());
        // The request object is used again with an id no plan has, which must give an empty list
        // and not fall back to the whole one.
        byId->setPlanId(QUuid::createUuid());
        QVERIFY(v2PlanList(V2::Plan::GetPlanList::CommandId, byId).isEmpty());
    }

    // The names are created as b, a, c, so a list sorted by name would come out differently and
    // fail. The restore plan comes last and must stay last in the full list, which shows that the
    // kinds are not grouped by anything but their age.
    void plansListInCreationOrder() {
        QList<QUuid> ids;
        for (const QString& name : {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")})
            ids.append(createPlan(backupPlan(name, m_account, {m_sources.path()})));
        ZUN::Info::Plan::RestoreFile restore;
        restore.setName(QStringLiteral("restore"));
        restore.setStorage(m_account);
        ids.append(createPlan(restore));
        QList<QUuid> listed;
        for (const auto& plan : v2PlanList(V2::Plan::GetPlanList::CommandId))
            listed.append(plan->id());
        QCOMPARE(listed, ids);
        const auto restores = v2PlanList(V2::Plan::GetRestorePlanList::CommandId);
        QCOMPARE(restores.size(), 1);
        QCOMPARE(restores.first()->id(), restore.id());
        // The query for names has to keep the same order as the list of plans.
        QCOMPARE(Commands::Sync::getPlanNameList(),
                 QStringList({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c"),
                              QStringLiteral("restore")}));
    }

    // The expected result follows from how many sources exist: all of them give success, some give
    // a warning that still leaves a restore point, none gives a failure without one. The failed
    // figure counts missing sources, so two missing folders give 2.
    void runEndsWithResultFiguresAndRestorePoint_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("failed");
        QTest::addColumn<bool>("restorePoint");
        QTest::newRow("every source present")
            << QStringList{"docs"} << QStringList{} << int(PlanResult::Success) << 0 << true;
        QTest::newRow("one source missing")
            << QStringList{"docs"} << QStringList{"gone"} << int(PlanResult::Warning) << 1 << true;
        QTest::newRow("no source present")
            << QStringList{} << QStringList{"gone", "lost"} << int(PlanResult::Failed) << 2 << false;
    }
    void runEndsWithResultFiguresAndRestorePoint() {
        QFETCH(QStringList, present);
        QFETCH(QStringList, missing);
        QFETCH(int, result);
        QFETCH(int, failed);
        QFETCH(bool, restorePoint);
        QTemporaryDir root;
        QStringList items;
        for (const QString& name : present) {
            // Three files at three depths, one of them with a leading dot, so the figures come out
            // right only if the scan goes into subfolders and takes hidden files. The expected
            // figures are 3 files and 10 + 20 + 30 = 60 bytes.
            writeFile(root.filePath(name + "/a.txt"), 10);
            writeFile(root.filePath(name + "/sub/b.txt"), 20);
            writeFile(root.filePath(name + "/sub/deeper/.c"), 30);
            items.append(root.filePath(name));
        }
        // These paths go into the plan but are not created on disk.
        for (const QString& name : missing)
            items.append(root.filePath(name));
        const QUuid id = createPlan(backupPlan(QStringLiteral("Run"), m_account, items));
        QVERIFY(!id.isNull());

        const qint64 before = notificationOffset();
        auto start = withPlanId<V2::Plan::StartPlan::Request>(id);
        const V2Reply reply = sendV2(V2::Plan::StartPlan::CommandId, start);
        QCOMPARE(reply.status, 2);
        QVERIFY(reply.response.dynamicCast<V2::Plan::StartPlan::Response>());
        // The start has been answered but its worker is still held, so the plan must be seen as
        // running before waitUntilStopped() lets the worker go.
        QCOMPARE(planInfo(id).value(QStringLiteral("Status")).toInt(), int(PlanStatus::Running));
        QVERIFY(waitUntilStopped(id));

        const QJsonObject info = planInfo(id);
        QCOMPARE(info.value(QStringLiteral("LastRunStatus")).toInt(), result);
        QCOMPARE(info.value(QStringLiteral("LastFileCount")).toInt(), present.isEmpty() ? 0 : 3);
        QCOMPARE(info.value(QStringLiteral("LastFileSize")).toInt(), present.isEmpty() ? 0 : 60);
        QCOMPARE(info.value(QStringLiteral("LastFailedCount")).toInt(), failed);
        QVERIFY(!info.value(QStringLiteral("LastRunTime")).toString().isEmpty());
        QVERIFY(!info.value(QStringLiteral("LastRunMessage")).toString().isEmpty());
        // Past sessions belong in the database; the state record must not collect them, or it
        // would grow with each run.
        QVERIFY(!stateRecord(id).contains(QStringLiteral("Sessions")));
        QCOMPARE(sessionRows(id), 1);
        // The last entry is this run's start, as the runner keeps the programs of all tests.
        QCOMPARE(heldRunner.programs.last(), TestPaths::binaries() + QStringLiteral("/zun-worker"));

        const QJsonArray points = restorePointsOf(m_account, id);
        QCOMPARE(points.size(), restorePoint ? 1 : 0);
        if (restorePoint) {
            QCOMPARE(points.first().toObject().value(QStringLiteral("FileCount")).toInt(), 3);
            const QJsonObject point = points.first().toObject();
            // The restore point holds the number of files and not their names. The names are asked
            // from the repository with the plan, the generation and the start date of the point as
            // the key.
            QVERIFY(!point.contains(QStringLiteral("Files")));
            const QUuid generation(point.value(QStringLiteral("GenerationId")).toString());
            // Read with its milliseconds, since the date is part of the key used to look up the
            // content below.
            const QDateTime startDate =
                QDateTime::fromString(point.value(QStringLiteral("StartDate")).toString(), Qt::ISODateWithMs);
            QList<ZUN::Info::Repository::ContentObject> content;
            QVERIFY(Platform::Service::instance().parts().repository().content(
                m_account, id, generation, startDate, QString(), 0, 100, &content));
            const QString docs = root.filePath(QStringLiteral("docs"));
            using ZUN::Info::Repository::ContentObject;
            // Six entries for three files: each folder is listed as well, ahead of what lies
            // inside it. FileCount above is 3 because folders are not counted there.
            QCOMPARE(content, (QList<ContentObject>{{docs, "Folder"},
                                                    {docs + "/a.txt", "File"},
                                                    {docs + "/sub", "Folder"},
                                                    {docs + "/sub/b.txt", "File"},
                                                    {docs + "/sub/deeper", "Folder"},
                                                    {docs + "/sub/deeper/.c", "File"}}));
        }

        // The database has to be opened before a connection can be taken from the pool.
        QVERIFY(ZUN::SQL::Database::init());
        ZUN::SQL::DatabaseConnection connection(ZUN::SQL::DatabasePool::defaultPool());
        // The comparisons in the loop run for a matching session, so without this flag a missing
        // session would pass unnoticed.
        bool recorded = false;
        for (const auto& session : ZUN::SQL::SessionHistory::selectLast(100, 0, connection)) {
            if (session->palnId() == id) {
                recorded = true;
                QCOMPARE(session->resultCode(), result);
                // A missing source is not scanned: with one present folder and one missing the
                // count stays 3.
                QCOMPARE(session->scannedCount(), quint64(present.isEmpty() ? 0 : 3));
            }
        }
        QVERIFY(recorded);
        // The plan's name is kept in the database by id, apart from the plan file.
        const auto names = ZUN::SQL::PlanName::select(connection);
        QVERIFY(names.contains(id));
        QCOMPARE(names.value(id)->name(), QStringLiteral("Run"));

        const QList<QJsonObject> notifications = postedSince(before);
        QVERIFY(posted(notifications, Platform::PlanNotification::Update, QStringLiteral("id"), id));
        QVERIFY(
            posted(notifications, Platform::PlanNotification::ReportProgress2, QStringLiteral("PlanID"), id));
    }

    // Follows the generations over three runs. The first starts one though it was not asked to be
    // full, the second adds to it, giving 1 generation and 2 points, and the forced full run opens
    // another, giving 2 generations and 3 points.
    void fullRunStartsANewGeneration() {
        writeFile(m_sources.filePath("full/one"), 5);
        const QUuid id =
            createPlan(backupPlan(QStringLiteral("Generations"), m_account, {m_sources.filePath("full")}));
        // The checks inside return from the lambda alone; a failed run is recorded as a failure
        // while the test body goes on to the next line.
        const auto run = [&](bool full) {
            auto request = withPlanId<V2::Plan::StartPlan::Request>(id);
            // The full mark is left unset, not set to false, when no full run is wanted.
            if (full)
                request->setIsFull(true);
            QCOMPARE(sendV2(V2::Plan::StartPlan::CommandId, request).status, 2);
            QVERIFY(waitUntilStopped(id));
        };
        run(false);
        run(false);
        int generations = 0;
        QJsonArray points = restorePointsOf(m_account, id, &generations);
        QCOMPARE(generations, 1);
        QCOMPARE(points.size(), 2);
        // The run that starts a generation is stored with type 0 and the one that adds to it with
        // type 2, so the last point, made by the full run, must be 0 again.
        QCOMPARE(points.at(0).toObject().value(QStringLiteral("BackupType")).toInt(), 0);
        QCOMPARE(points.at(1).toObject().value(QStringLiteral("BackupType")).toInt(), 2);
        run(true);
        points = restorePointsOf(m_account, id, &generations);
        QCOMPARE(generations, 2);
        QCOMPARE(points.size(), 3);
        QCOMPARE(points.at(2).toObject().value(QStringLiteral("BackupType")).toInt(), 0);
    }

    // A run that starts an encrypted generation keeps a verifier of the plan's password with it,
    // never the password; an incremental run keeps its generation's verifier, a full run makes one
    // with a salt of its own. A plan without encryption leaves none.
    void encryptedRunKeepsAVerifierOfThePassword() {
        writeFile(m_sources.filePath("locked/one"), 5);
        // Holds letters outside ASCII, so the check also covers how the text is turned into bytes.
        // The wrong password tried below differs from it in the case of one letter.
        const QString password = QStringLiteral("Grüße, Katze");
        ZUN::Info::Plan::BackupFile plan =
            backupPlan(QStringLiteral("Locked"), m_account, {m_sources.filePath("locked")});
        plan.encryption().setEnabled(true);
        plan.encryption().setPassword(password);
        const QUuid id = createPlan(plan);
        // Uses the same files and the same account without encryption, so the two plans differ in
        // the setting that matters here.
        const QUuid plain =
            createPlan(backupPlan(QStringLiteral("Open"), m_account, {m_sources.filePath("locked")}));
        const auto run = [&](const QUuid& planId, bool full) {
            auto request = withPlanId<V2::Plan::StartPlan::Request>(planId);
            if (full)
                request->setIsFull(true);
            QCOMPARE(sendV2(V2::Plan::StartPlan::CommandId, request).status, 2);
            QVERIFY(waitUntilStopped(planId));
        };
        // Three runs give two generations: the first run opens one, the second adds to it and the
        // full run opens another. The plan without encryption runs once and has one.
        run(id, false);
        run(id, false);
        run(id, true);
        run(plain, false);
        QList<ZUN::Info::Repository::Generation> locked;
        QList<ZUN::Info::Repository::Generation> open;
        const QJsonObject repository = Platform::Service::instance().parts().repository().get(m_account);
        for (const QJsonValue& bunch : repository.value(QStringLiteral("bunches")).toArray()) {
            const QUuid bunchId(bunch.toObject().value(QStringLiteral("ID")).toString());
            // The account was made for this test, so its repository holds the two plans above, and
            // a generation that is not of the locked plan belongs to the open one.
            for (const QJsonValue& generation :
                 bunch.toObject().value(QStringLiteral("generations")).toArray())
                (bunchId == id ? locked : open)
                    .append(ZUN::Info::Repository::Generation::fromJson(generation.toObject()));
        }
        QCOMPARE(locked.size(), 2);
        QCOMPARE(open.size(), 1);
        for (const ZUN::Info::Repository::Generation& generation : qAsConst(locked)) {
            QVERIFY(generation.isEncrypted());
            QVERIFY(generation.passwordVerifier().matches(password));
            QVERIFY(!generation.passwordVerifier().matches(QStringLiteral("Grüße, katze")));
        }
        // The password is the same in both generations, so the verifiers can differ only through
        // their salts.
        QVERIFY(locked.at(0).passwordVerifier() != locked.at(1).passwordVerifier());
        QVERIFY(open.first().passwordVerifier().isNull());
        // The whole repository is searched as text, so the password would be found under any key.
        // JSON text is written as UTF-8, hence the search for the UTF-8 bytes, and for their
        // Base64 form as well.
        const QByteArray text = QJsonDocument(repository).toJson();
        QVERIFY(!text.contains(password.toUtf8()));
        QVERIFY(!text.contains(password.toUtf8().toBase64()));
    }

    // The real worker process: started detached by the start, it scans, records the end, the
    // restore point and the session, and posts the notifications this process follows.
    void workerProcessRecordsTheEndAndWaitingProcessSeesIt() {
        // Null puts the real runner and clock in place, so from here the start launches the worker
        // program and time runs by itself.
        Platform::ProcessRunner::install(nullptr);
        Platform::Clock::install(nullptr);
        const auto fakesBack = qScopeGuard([] {
            Platform::ProcessRunner::install(&heldRunner);
            Platform::Clock::install(&manualClock);
        });
        writeFile(m_sources.filePath("worker/one"), 11);
        writeFile(m_sources.filePath("worker/two"), 22);
        const QUuid id =
            createPlan(backupPlan(QStringLiteral("Followed"), m_account, {m_sources.filePath("worker")}));
        QPointer<NotificationCenter> center = NotificationCenter::instance();
        QVERIFY(center);
        // The slot fills this list by reference while the event loop runs, so the connection is
        // cut below before the list goes out of scope.
        QList<QJsonDocument> seen;
        const auto connection = connect(center, &NotificationCenter::notification, this,
                                        [&](const QJsonDocument& document) { seen.append(document); });
        QVERIFY(classic(Format::Plan::ExecuteStart::Name,
                        {{Format::Plan::ExecuteStart::Request::ID, id.toString()}})
                    .ok);
        // Nothing here reads the plan records: the run must end by itself while the loop runs.
        QTRY_COMPARE_WITH_TIMEOUT(stateRecord(id).value(QStringLiteral("Status")).toInt(),
                                  int(PlanStatus::Stopped), 10000);
        // Looks for the progress report of this very plan with a progress of 100. Reports for
        // lower values, or for other plans, do not count.
        const auto endSeen = [&] {
            for (const QJsonDocument& document : seen) {
                const QJsonObject message = document.object().value(QStringLiteral("message")).toObject();
                if (QUuid(document.object().value(QStringLiteral("type")).toString()) ==
                        Platform::PlanNotification::ReportProgress2 &&
                    QUuid(message.value(QStringLiteral("PlanID")).toString()) == id &&
                    message.value(QStringLiteral("Progress")).toInt() == 100)
                    return true;
            }
            return false;
        };
        // The stopped status is read from the stored state, while the notification travels on its
        // own way and may come later, so it gets a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(endSeen(), 5000);
        disconnect(connection);
        const QJsonObject record = stateRecord(id);
        QCOMPARE(record.value(QStringLiteral("LastRunStatus")).toInt(), int(PlanResult::Success));
        QCOMPARE(record.value(QStringLiteral("LastFileCount")).toInt(), 2);
        // The two files have 11 and 22 bytes, which makes 33.
        QCOMPARE(record.value(QStringLiteral("LastFileSize")).toInt(), 33);
        // The Run entry exists while a run is under way and must be gone once its end is recorded.
        QVERIFY(!record.contains(QStringLiteral("Run")));
        QCOMPARE(restorePointsOf(m_account, id).size(), 1);
        QCOMPARE(sessionRows(id), 1);
        // Shows that the work was done by the real process and that nothing went to the held
        // runner.
        QVERIFY(heldRunner.pending.isEmpty());
    }

    // Reading the plans does no part of a run: a run past its moment stays running until its
    // worker records the end.
    void readingThePlansDoesNotEndARun() {
        writeFile(m_sources.filePath("read/file"), 4);
        const QUuid id =
            createPlan(backupPlan(QStringLiteral("Read"), m_account, {m_sources.filePath("read")}));
        QCOMPARE(sendV2(V2::Plan::StartPlan::CommandId, withPlanId<V2::Plan::StartPlan::Request>(id)).status,
                 2);
        QCOMPARE(heldRunner.pending.size(), 1);
        // One hour, far past the scripted run of 150 ms, so a service that ended runs by the clock
        // would do it at the reads that follow.
        manualClock.advance(3600 * 1000);
        QCOMPARE(planInfo(id).value(QStringLiteral("Status")).toInt(), int(PlanStatus::Running));
        const auto plans = v2PlanList(V2::Plan::GetPlanList::CommandId);
        QCOMPARE(plans.size(), 1);
        QCOMPARE(plans.first()->status(), PlanStatus(PlanStatus::Running));
        // A restore point or a session at this moment would mean that reading the plan had done
        // part of the worker's job.
        QVERIFY(restorePointsOf(m_account, id).isEmpty());
        QCOMPARE(sessionRows(id), 0);

        // One worker ran and recorded its end; the figures below come from its work alone.
        QCOMPARE(heldRunner.runAll(), 1);
        const QJsonObject info = planInfo(id);
        QCOMPARE(info.value(QStringLiteral("Status")).toInt(), int(PlanStatus::Stopped));
        QCOMPARE(info.value(QStringLiteral("LastFileCount")).toInt(), 1);
        QCOMPARE(restorePointsOf(m_account, id).size(), 1);
    }

    // A worker that dies before its run ends leaves no plan running: the next read ends the run as
    // failed, with one session, and reads after it (or readers that saw it running) change nothing
    // more. A run stored without a lock (by an older version) is judged by its worker process.
    void deadWorkerEndsItsRunAsFailedOnce_data() {
        QTest::addColumn<bool>("withLock");
        QTest::newRow("worker holding its run's lock") << true;
        QTest::newRow("worker of a run stored without a lock") << false;
    }
    void deadWorkerEndsItsRunAsFailedOnce() {
        QFETCH(bool, withLock);
        writeFile(m_sources.filePath("dead/file"), 5);
        const QUuid id =
            createPlan(backupPlan(QStringLiteral("Dead"), m_account, {m_sources.filePath("dead")}));
        const qint64 offset = notificationOffset();
        QCOMPARE(sendV2(V2::Plan::StartPlan::CommandId, withPlanId<V2::Plan::StartPlan::Request>(id)).status,
                 2);
        // Read while the run is under way, because the Run entry that holds the token goes away
        // with the end of the run. The token gives the path of the lock file.
        const QString token =
            stateRecord(id).value(QStringLiteral("Run")).toObject().value(QStringLiteral("Token")).toString();
        const QString lock = Platform::RunLock::pathFor(token);
        QVERIFY(QFile::exists(lock));
        if (!withLock) {
            // Letting go of the descriptor and deleting the file leaves no lock to judge by. The
            // worker is still in the runner's queue, so isRunning() finds it and the run has to be
            // left alone.
            heldRunner.closeLocks();
            QVERIFY(QFile::remove(lock));
        }
        // While the worker lives, reads leave the run alone, however long it takes.
        manualClock.advance(2000);
        QCOMPARE(planInfo(id).value(QStringLiteral("Status")).toInt(), int(PlanStatus::Running));
        // A copy of the state as a reader would have seen it before the worker died. It is handed
        // back to the service further down, when it is out of date.
        QJsonObject seenRunning;
        QVERIFY(Platform::Service::instance().state().read(&seenRunning));
        QCOMPARE(sessionRows(id), 0);

        // Gives up the locks and empties the queue, so the worker counts as dead in both rows: by
        // its lock in the first and by its process in the second.
        heldRunner.dropAll();
        // This read is the one that finds the dead worker and records the failed end.
        const QJsonObject info = planInfo(id);
        QCOMPARE(info.value(QStringLiteral("Status")).toInt(), int(PlanStatus::Stopped));
        QCOMPARE(info.value(QStringLiteral("LastRunStatus")).toInt(), int(PlanResult::Failed));
        // The clock was moved on by 2000 ms after the start and has not moved since, so the
        // duration is 2 seconds.
        QCOMPARE(info.value(QStringLiteral("LastDuration")).toInt(), 2);
        QCOMPARE(info.value(QStringLiteral("LastRunMessage")).toString(),
                 QStringLiteral("The run's worker process ended before the run did"));
        QVERIFY(!stateRecord(id).contains(QStringLiteral("Run")));
        QCOMPARE(sessionRows(id), 1);
        QVERIFY(!QFile::exists(lock));
        QVERIFY(posted(postedSince(offset), Platform::PlanNotification::Update,
                       Platform::PlanNotification::Id, id));
        QVERIFY(restorePointsOf(m_account, id).isEmpty());

        // The old copy still says that the plan runs. The call must look at the present state,
        // find the run already ended and return false; otherwise a second session would be written
        // for the same run.
        QVERIFY(!Platform::PlanRuns::endAbandoned(Platform::Service::instance().parts(), seenRunning));
        QCOMPARE(planInfo(id).value(QStringLiteral("Status")).toInt(), int(PlanStatus::Stopped));
        QCOMPARE(v2PlanList(V2::Plan::GetPlanList::CommandId).size(), 1);
        QCOMPARE(sessionRows(id), 1);
        // The plan starts again as any stopped plan does.
        QCOMPARE(sendV2(V2::Plan::StartPlan::CommandId, withPlanId<V2::Plan::StartPlan::Request>(id)).status,
                 2);
        // The new run has its own token, so the path is worked out again and not taken from the
        // first run.
        const QString again = Platform::RunLock::pathFor(stateRecord(id)
                                                             .value(QStringLiteral("Run"))
                                                             .toObject()
                                                             .value(QStringLiteral("Token"))
                                                             .toString());
        QVERIFY(QFile::exists(again));
        QVERIFY(waitUntilStopped(id));
        QCOMPARE(planInfo(id).value(QStringLiteral("LastRunStatus")).toInt(), int(PlanResult::Success));
        // One session from the run that failed and one from the run that succeeded.
        QCOMPARE(sessionRows(id), 2);
        QVERIFY(!QFile::exists(again));
    }

    // The record of a plan keeps its last run only: the state does not grow with the runs, however
    // many files they scan (the repository's tables hold those).
    void stateStaysTheSameSizeOverRuns() {
        // The names run from file000 to file299. The number is large so that a record which kept a
        // list of files would show clearly in the size of the state.
        for (int i = 0; i < 300; ++i)
            writeFile(m_sources.filePath(QStringLiteral("many/file%1").arg(i, 3, 10, QLatin1Char('0'))), 1);
        const QUuid id =
            createPlan(backupPlan(QStringLiteral("Many"), m_account, {m_sources.filePath("many")}));
        const auto run = [&] {
            QCOMPARE(
                sendV2(V2::Plan::StartPlan::CommandId, withPlanId<V2::Plan::StartPlan::Request>(id)).status,
                2);
            QVERIFY(waitUntilStopped(id));
        };
        run();
        // Measured after the first run and not after creation, because that run fills in the
        // figures of the last run, which later runs replace.
        const qint64 size = QFileInfo(servicePath(QStringLiteral("state.json"))).size();
        for (int i = 0; i < 5; ++i)
            run();
        QCOMPARE(QFileInfo(servicePath(QStringLiteral("state.json"))).size(), size);
        // One run before the measurement and five after it: each leaves its restore point and its
        // session outside the state file.
        QCOMPARE(restorePointsOf(m_account, id).size(), 6);
        QCOMPARE(sessionRows(id), 6);
    }

    void workerThatCannotStartLeavesThePlanAsItWas() {
        const QUuid id = createPlan(backupPlan(QStringLiteral("NoWorker"), m_account, {m_sources.path()}));
        // The record as a whole is kept, so the comparison below catches any change, such as a
        // status left at running or a Run entry left over.
        const QJsonObject before = stateRecord(id);
        heldRunner.refuse = true;
        const V2Reply reply =
            sendV2(V2::Plan::StartPlan::CommandId, withPlanId<V2::Plan::StartPlan::Request>(id));
        // The start must be refused as a request and pass on the runner's own message, so that the
        // caller learns why there is no worker.
        QCOMPARE(reply.status, 3);
        QVERIFY2(reply.message.contains(QStringLiteral("no worker for this test")),
                 qPrintable(reply.message));
        QCOMPARE(stateRecord(id), before);
        QCOMPARE(planInfo(id).value(QStringLiteral("Status")).toInt(), int(PlanStatus::Stopped));
    }

    // Writes the plan file by hand, without a request, so there is no state record. The folder
    // alone must be enough for the plan to be listed, to read as one that has not run, and to be
    // started.
    void planFileAloneIsANeverRunPlan() {
        writeFile(m_sources.filePath("alone/file"), 3);
        const ZUN::Info::Plan::BackupFile plan =
            backupPlan(QStringLiteral("Fixture"), m_account, {m_sources.filePath("alone")});
        QDir().mkpath(ZUN::Defines::AppPath::to().plans());
        QFile file(Platform::PlanStore::fileFor(plan.id()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(plan.toXml().toUtf8());
        file.close();
        // Has the right extension but a name that is not an id, so it must not show up in the
        // list.
        QFile stray(ZUN::Defines::AppPath::to().plans() + QStringLiteral("/notes.zun"));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write("<Plan/>");
        stray.close();
        // Only the id's own text names a plan file: a copy under the upper-case id or the null id
        // is no plan.
        const QString folder = ZUN::Defines::AppPath::to().plans() + QLatin1Char('/');
        // QFile::copy() does not overwrite, so this check needs a file system that tells upper
        // from lower case; on another one the copy would fail, as the name would already be taken.
        QVERIFY(QFile::copy(file.fileName(), folder + plan.id().toString(QUuid::WithBraces).toUpper() +
                                                 QStringLiteral(".zun")));
        QVERIFY(QFile::copy(file.fileName(),
                            folder + QUuid().toString(QUuid::WithBraces) + QStringLiteral(".zun")));

        const auto list = Commands::Sync::getPlansList();
        QVERIFY(list.first);
        // Four files lie in the folder and one of them is a plan.
        QCOMPARE(list.second.size(), 1);
        QCOMPARE(QUuid(list.second.first().toObject().value(QStringLiteral("ID")).toString()), plan.id());
        QCOMPARE(list.second.first().toObject().value(QStringLiteral("LastRunStatus")).toInt(),
                 int(PlanResult::Unknown));
        QVERIFY(classic(Format::Plan::ExecuteStart::Name,
                        {{Format::Plan::ExecuteStart::Request::ID, plan.id().toString()}})
                    .ok);
        // The run ends with a result as for any other plan, which shows that the service makes the
        // missing record itself.
        QVERIFY(waitUntilStopped(plan.id()));
        QCOMPARE(planInfo(plan.id()).value(QStringLiteral("LastRunStatus")).toInt(),
                 int(PlanResult::Success));
    }

    void stopEndsARunningPlanAsInterrupted() {
        // Ten minutes, so a run that went on for its full length would be plainly different from
        // one ended by the stop.
        writeScript({{QStringLiteral("runMs"), 600000}});
        const QUuid id = createPlan(backupPlan(QStringLiteral("Long"), m_account, {m_sources.path()}));
        // The same parameters are sent to start and stop, which works because both requests take
        // the plan's id under the same key.
        const QJsonObject params{{Format::Plan::ExecuteStart::Request::ID, id.toString()}};
        QVERIFY(classic(Format::Plan::ExecuteStart::Name, params).ok);
        QCOMPARE(planInfo(id).value(QStringLiteral("Status")).toInt(), int(PlanStatus::Running));
        // A plan that is running cannot be started a second time; the refusal has to come with a
        // text.
        const ClassicReply again = classic(Format::Plan::ExecuteStart::Name, params);
        QVERIFY(!again.ok);
        QVERIFY(!again.error.isEmpty());

        // The stop ends the run by itself, without the worker: the worker is still held when the
        // plan already reads as stopped and interrupted.
        QVERIFY(classic(Format::Plan::ExecuteStop::Name, params).ok);
        const QJsonObject info = planInfo(id);
        QCOMPARE(info.value(QStringLiteral("Status")).toInt(), int(PlanStatus::Stopped));
        QCOMPARE(info.value(QStringLiteral("LastRunStatus")).toInt(), int(PlanResult::Interrupted));
        QVERIFY(restorePointsOf(m_account, id).isEmpty());
        // Its worker finds the run ended and records nothing more.
        QCOMPARE(heldRunner.runAll(), 0);
        QCOMPARE(planInfo(id).value(QStringLiteral("LastRunStatus")).toInt(), int(PlanResult::Interrupted));
        QVERIFY(restorePointsOf(m_account, id).isEmpty());
        // Written by the stop. If the late worker recorded an end as well, there would be two.
        QCOMPARE(sessionRows(id), 1);

        // With no run under way a stop is refused and not silently accepted.
        const V2Reply stopped =
            sendV2(V2::Plan::StopPlan::CommandId, withPlanId<V2::Plan::StopPlan::Request>(id));
        QCOMPARE(stopped.status, 3);
        QVERIFY(!stopped.message.isEmpty());
    }

    // The bunch column is a keyword and not an id: "source" stands for the backup plan made by the
    // test and "other" for an id nobody uses, while an empty text leaves the restore point of the
    // plan unset.
    void restoreRunNeedsARestorePointAndOneTimePlanRemovesItself_data() {
        QTest::addColumn<bool>("backupRan");
        QTest::addColumn<QString>("bunch");
        QTest::addColumn<int>("result");
        QTest::newRow("empty repository") << false << QString() << int(PlanResult::Failed);
        QTest::newRow("any backup set") << true << QString() << int(PlanResult::Success);
        QTest::newRow("the named backup set") << true << QStringLiteral("source") << int(PlanResult::Success);
        QTest::newRow("another backup set") << true << QStringLiteral("other") << int(PlanResult::Failed);
    }
    void restoreRunNeedsARestorePointAndOneTimePlanRemovesItself() {
        QFETCH(bool, backupRan);
        QFETCH(QString, bunch);
        QFETCH(int, result);
        const auto start = [](const QUuid& id) {
            QVERIFY(classic(Format::Plan::ExecuteStart::Name,
                            {{Format::Plan::ExecuteStart::Request::ID, id.toString()}})
                        .ok);
        };
        writeFile(m_sources.filePath("restore/file"), 7);
        const QUuid backup =
            createPlan(backupPlan(QStringLiteral("Source"), m_account, {m_sources.filePath("restore")}));
        // In the first row the backup plan exists but has not run, so there is no restore point
        // and the restore has to fail.
        if (backupRan) {
            start(backup);
            QVERIFY(waitUntilStopped(backup));
        }

        ZUN::Info::Plan::RestoreFile restore;
        restore.setName(QStringLiteral("Once"));
        restore.setStorage(m_account);
        // The plan is to remove itself when its run succeeds, and a failed run keeps it; the two
        // branches at the end of the test depend on this.
        restore.setDeletePlan(ZUN::Info::Plan::Restore::OnSucceeds);
        if (!bunch.isEmpty()) {
            // The real plan id can only be known here, after createPlan(), so the keyword from the
            // data table is turned into an id at this point.
            const QUuid named = bunch == QLatin1String("source") ? backup : QUuid::createUuid();
            restore.setIsArchive(true);
            // The backup set is named by the id between the two backslashes. With a random id in
            // that place the restore must fail, although the account does hold a restore point of
            // another set.
            restore.setRestorePoint(QStringLiteral("ZUN_Archive\\") + named.toString() +
                                    QStringLiteral("\\20240101"));
        }
        const QUuid id = createPlan(restore);
        const qint64 before = notificationOffset();
        start(id);
        if (result == PlanResult::Success) {
            // Calls the runner directly and not waitUntilStopped(), because the plan is gone after
            // its run and has no status left to read.
            heldRunner.runAll();
            QVERIFY(!Platform::Service::instance().parts().plans().find(id));
            QVERIFY(!QFile::exists(Platform::PlanStore::fileFor(id)));
            QVERIFY(
                posted(postedSince(before), Platform::PlanNotification::Remove, QStringLiteral("id"), id));
        } else {
            // A failed run leaves the plan in place, so its status and result can still be read.
            QVERIFY(waitUntilStopped(id));
            QCOMPARE(planInfo(id).value(QStringLiteral("LastRunStatus")).toInt(), result);
        }
        // Whatever happens to the restore plan, the backup plan it reads from must stay.
        QVERIFY(Platform::Service::instance().parts().plans().find(backup));
    }

    // A full run is something backup plans have. The request must be refused as a whole, not
    // carried out with the mark ignored, and the plan must stay stopped.
    void forcedFullRunOfARestorePlanIsRefused() {
        ZUN::Info::Plan::RestoreFile restore;
        restore.setName(QStringLiteral("Restore"));
        restore.setStorage(m_account);
        const QUuid id = createPlan(restore);
        auto request = withPlanId<V2::Plan::StartPlan::Request>(id);
        request->setIsFull(true);
        const V2Reply reply = sendV2(V2::Plan::StartPlan::CommandId, request);
        QCOMPARE(reply.status, 3);
        QVERIFY(!reply.message.isEmpty());
        QCOMPARE(planInfo(id).value(QStringLiteral("Status")).toInt(), int(PlanStatus::Stopped));
    }

    void unreadableEditIsRefusedAndLeavesThePlanUntouched_data() {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("useSecondGeneration");
        // A valid plan with an id of its own. Its XML can be read, so it is the mismatch with the
        // id in the request that has to cause the refusal.
        const ZUN::Info::Plan::BackupFile other;
        // Each of the four texts is tried with both generations of the request, which gives eight
        // rows.
        for (bool v2 : {false, true}) {
            const QByteArray kind = v2 ? " (second generation)" : " (classic)";
            QTest::newRow("not XML" + kind) << QStringLiteral("<Plan><Name>broken") << v2;
            QTest::newRow("XML that is no plan" + kind)
                << QStringLiteral("<Settings><Name>x</Name></Settings>") << v2;
            QTest::newRow("another plan's XML" + kind) << other.toXml() << v2;
            QTest::newRow("empty" + kind) << QString() << v2;
        }
    }
    void unreadableEditIsRefusedAndLeavesThePlanUntouched() {
        QFETCH(QString, xml);
        QFETCH(bool, useSecondGeneration);
        const QUuid id = createPlan(backupPlan(QStringLiteral("Kept"), m_account, {m_sources.path()}));
        const QString file = Platform::PlanStore::fileFor(id);
        // File and record are both kept, because an edit could spoil one and leave the other
        // alone.
        const QByteArray before = fileBytes(file);
        const QJsonObject recordBefore = stateRecord(id);
        QString message;
        if (useSecondGeneration) {
            auto request = withPlanId<V2::Plan::EditPlan::Request>(id);
            request->setData(xml.toUtf8());
            const V2Reply reply = sendV2(V2::Plan::EditPlan::CommandId, request);
            QCOMPARE(reply.status, 3);
            message = reply.message;
        } else {
            const ClassicReply reply =
                classic(Format::Plan::Update::Name, {{Format::Plan::Update::Request::XML, xml},
                                                     {Format::Plan::Update::Request::ID, id.toString()}});
            QVERIFY(!reply.ok);
            message = reply.error;
        }
        QVERIFY(!message.isEmpty());
        QCOMPARE(fileBytes(file), before);
        QCOMPARE(stateRecord(id), recordBefore);
        // Still a single file: neither a leftover of the failed write nor a file for the other
        // plan's id may remain.
        QCOMPARE(QDir(ZUN::Defines::AppPath::to().plans()).entryList(QDir::Files).size(), 1);
    }

    // One column holds both kinds of request: the name of a classic one or the UUID text of a
    // second-generation one. The classic Update is not among them, because with an unknown id it
    // creates the plan.
    void unknownPlanIdsAreRefused_data() {
        QTest::addColumn<QString>("request");
        QTest::newRow("PlanGetXML") << Format::Plan::GetXML::Name;
        QTest::newRow("PlanRemove") << Format::Plan::Remove::Name;
        QTest::newRow("PlanExecuteStart") << Format::Plan::ExecuteStart::Name;
        QTest::newRow("PlanExecuteStop") << Format::Plan::ExecuteStop::Name;
        QTest::newRow("StartPlan") << V2::Plan::StartPlan::CommandId.toString();
        QTest::newRow("StopPlan") << V2::Plan::StopPlan::CommandId.toString();
        QTest::newRow("RemovePlan") << V2::Plan::RemovePlan::CommandId.toString();
        QTest::newRow("EditPlan") << V2::Plan::EditPlan::CommandId.toString();
    }
    void unknownPlanIdsAreRefused() {
        QFETCH(QString, request);
        // Built in memory and not stored, so its id is well formed but unknown to the service.
        const ZUN::Info::Plan::BackupFile plan =
            backupPlan(QStringLiteral("Ghost"), m_account, {m_sources.path()});
        QString message;
        // A classic name does not parse as a UUID and gives a null one, which tells the two kinds
        // of request apart.
        const QUuid commandId(request);
        if (commandId.isNull()) {
            const ClassicReply reply = classic(request, {{QStringLiteral("ID"), plan.id().toString()}});
            QVERIFY(!reply.ok);
            message = reply.error;
        } else {
            // The same request goes to start, stop, remove and edit, which all need the plan's id
            // from it. The XML is that of the plan itself, so an edit finds nothing wrong with it
            // and can only be refused because the plan is unknown.
            auto edit = withPlanId<V2::Plan::EditPlan::Request>(plan.id());
            edit->setData(plan.toXml().toUtf8());
            const V2Reply reply = sendV2(commandId, edit);
            QCOMPARE(reply.status, 3);
            message = reply.message;
        }
        // The message must name the id that was asked for.
        QVERIFY2(message.contains(plan.id().toString()), qPrintable(message));
        // A refused edit must not create the plan it could not find.
        QVERIFY(QDir(ZUN::Defines::AppPath::to().plans()).entryList(QDir::Files).isEmpty());
        QVERIFY(!Platform::Service::instance().parts().plans().find(plan.id()));
    }

    void syncQueriesGiveTheirShapes() {
        const QUuid first = createPlan(backupPlan(QStringLiteral("First"), m_account, {m_sources.path()}));
        const QUuid second = createPlan(backupPlan(QStringLiteral("Second"), m_account, {m_sources.path()}));

        const auto list = Commands::Sync::getPlansList();
        QVERIFY(list.first);
        QCOMPARE(list.second.size(), 2);
        const QJsonObject record = list.second.at(0).toObject();
        // 36 characters of the UUID and two braces make 38.
        QCOMPARE(record.value(QStringLiteral("ID")).toString().size(), 38);
        QCOMPARE(QUuid(record.value(QStringLiteral("ID")).toString()), first);
        QCOMPARE(record.value(QStringLiteral("Name")).toString(), QStringLiteral("First"));
        QCOMPARE(record.value(QStringLiteral("Type")).toInt(), 0);
        QCOMPARE(record.value(QStringLiteral("SubType")).toInt(), 1);
        QCOMPARE(record.value(QStringLiteral("Status")).toInt(), int(PlanStatus::Stopped));
        QCOMPARE(record.value(QStringLiteral("LastRunStatus")).toInt(), int(PlanResult::Unknown));
        QCOMPARE(QUuid(record.value(QStringLiteral("StorageId")).toString()), m_account);
        // The list leaves the XML out; it is asked for with the queries for XML further down.
        QVERIFY(!record.contains(QStringLiteral("PlanXML")));

        const auto info = Commands::Sync::getPlanInfo(second);
        QVERIFY(info.first);
        // The query for one plan and the list must give the same record, field for field.
        QCOMPARE(info.second, list.second.at(1).toObject());
        // An unknown id is told by the flag, so callers need not guess from the contents.
        QVERIFY(!Commands::Sync::getPlanInfo(QUuid::createUuid()).first);

        QCOMPARE(Commands::Sync::getPlanNameList(),
                 QStringList({QStringLiteral("First"), QStringLiteral("Second")}));
        QCOMPARE(Commands::Sync::planIdByName(QStringLiteral("Second")), second);
        // Names are looked up with their case, and a name that is not found gives a null id.
        QVERIFY(Commands::Sync::planIdByName(QStringLiteral("second")).isNull());

        const auto xml = Commands::Sync::getPlanXml(first);
        QVERIFY(xml.first);
        QCOMPARE(xml.second.toUtf8(), fileBytes(Platform::PlanStore::fileFor(first)));
        QVERIFY(!Commands::Sync::getPlanXml(QUuid::createUuid()).first);

        const auto all = Commands::Sync::getPlansXml();
        QVERIFY(all.first);
        // QJsonObject returns its keys sorted, while the ids are random and come here in creation
        // order, so the expected list is sorted before the comparison.
        QStringList ids{first.toString(), second.toString()};
        ids.sort();
        QCOMPARE(all.second.keys(), ids);
        QCOMPARE(all.second.value(second.toString()).toString().toUtf8(),
                 fileBytes(Platform::PlanStore::fileFor(second)));
    }

    // The classic list's information objects are the plan records' JSON form without the file of
    // the XML, with the upload size, the full-backup mark and the profile: plans that ran and plans
    // that never did, backup and restore plans, alike.
    void planInformationIsThePlanRecordsJson() {
        // One plan runs and two do not, so the comparison covers records with figures and without.
        writeFile(m_sources.filePath("ran/a.txt"), 10);
        const QUuid ran =
            createPlan(backupPlan(QStringLiteral("Ran"), m_account, {m_sources.filePath("ran")}));
        createPlan(backupPlan(QStringLiteral("Never ran"), m_account, {m_sources.path()}));
        ZUN::Info::Plan::RestoreFile restore;
        restore.setName(QStringLiteral("Restore"));
        restore.setStorage(m_account);
        createPlan(restore);
        QVERIFY(classic(Format::Plan::ExecuteStart::Name,
                        {{Format::Plan::ExecuteStart::Request::ID, ran.toString()}})
                    .ok);
        QVERIFY(waitUntilStopped(ran));

        // Both lists come in the same order, so the same index means the same plan in the loop
        // below.
        const QList<ZUN::Info::Plan::PlanObject> plans = Platform::Service::instance().parts().plans().list();
        const QList<QJsonObject> infos = Platform::Service::instance().parts().plans().infoList(false);
        QCOMPARE(infos.size(), 3);
        for (int i = 0; i < infos.size(); ++i) {
            const QJsonObject& info = infos.at(i);
            QJsonObject expected = plans.at(i).toJson();
            expected.remove(QStringLiteral("PlanXMLFile"));
            // Copied from the information object itself, so the comparison below makes no
            // statement about this value.
            expected.insert(QStringLiteral("LastUploadedSize"),
                            info.value(QStringLiteral("LastUploadedSize")));
            expected.insert(QStringLiteral("ForceFullSupported"), plans.at(i).type().isBackup());
            // The profile that createPlan() sends with each plan.
            expected.insert(QStringLiteral("Profile"), QStringLiteral("tester"));
            QCOMPARE(info, expected);
            // Compares the written text as well as the values.
            QCOMPARE(QJsonDocument(info).toJson(QJsonDocument::Compact),
                     QJsonDocument(expected).toJson(QJsonDocument::Compact));
            QJsonObject one;
            // The last argument asks for the XML, which infoList(false) left out; apart from that
            // field the single record must equal the one in the list.
            QVERIFY(Platform::Service::instance().parts().plans().info(plans.at(i).id(), &one, true));
            expected.insert(QStringLiteral("PlanXML"), QString::fromUtf8(plans.at(i).planXml()));
            QCOMPARE(one, expected);
        }
        QVERIFY(infos.first().value(QStringLiteral("LastRunTime")).toString().size() > 0);
        QCOMPARE(infos.first().value(QStringLiteral("LastFileCount")).toInt(), 1);
    }

    // Every plan's XML is its file's text, up to a zero byte; a file that is not the plan it names
    // is left out, as the lists leave it out.
    void everyPlansXmlIsItsFilesText() {
        const QUuid first = createPlan(backupPlan(QStringLiteral("First"), m_account, {m_sources.path()}));
        const QUuid second = createPlan(backupPlan(QStringLiteral("Second"), m_account, {m_sources.path()}));
        const QString secondFile = Platform::PlanStore::fileFor(second);
        QFile tail(secondFile);
        QVERIFY(tail.open(QIODevice::Append));
        // The lengths are given so that the zero byte becomes part of the data; a plain string
        // would end at it.
        tail.write(QByteArray("\n", 1) + QByteArray(1, '\0') + QByteArray("after the zero"));
        tail.close();
        const QUuid stray = QUuid::createUuid();
        // The file has a proper name, but the XML inside carries the id of the first plan, so it
        // is not the plan its name says.
        QVERIFY(QFile::copy(Platform::PlanStore::fileFor(first), Platform::PlanStore::fileFor(stray)));

        const auto all = Commands::Sync::getPlansXml();
        QVERIFY(all.first);
        QStringList ids{first.toString(), second.toString()};
        ids.sort();
        QCOMPARE(all.second.keys(), ids);
        // The expected text ends at the zero byte too, as the check that follows on the tail
        // requires: the conversion from the byte array stops at the first zero.
        for (const QUuid& id : {first, second})
            QCOMPARE(all.second.value(id.toString()).toString(),
                     QString::fromUtf8(fileBytes(Platform::PlanStore::fileFor(id))));
        QVERIFY(!all.second.value(second.toString()).toString().contains(QStringLiteral("after the zero")));
    }

    // Each query is reduced to a yes or no, where true means that it got its answer. The key is
    // the name under which the script holds the failure.
    void scriptedQueryFailureIsReportedOnce_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Query>("query");
        QTest::newRow("getPlansList")
            << "getPlansList" << Query([] { return Commands::Sync::getPlansList().first; });
        // This row and the next first look the plan up by name. That works while the failure is
        // scripted, because the script names a single query and the lookup is not the one.
        QTest::newRow("getPlanInfo") << "getPlanInfo" << Query([] {
            const QUuid id = Commands::Sync::planIdByName(QStringLiteral("Scripted"));
            return Commands::Sync::getPlanInfo(id).first;
        });
        QTest::newRow("getPlanXml") << "getPlanXml" << Query([] {
            return Commands::Sync::getPlanXml(Commands::Sync::planIdByName(QStringLiteral("Scripted"))).first;
        });
        // Judged by whether any XML came back and not by the flag, in contrast to the rows above.
        QTest::newRow("getPlansXml") << "getPlansXml"
                                     << Query([] { return !Commands::Sync::getPlansXml().second.isEmpty(); });
        QTest::newRow("planIdByName")
            << "planIdByName"
            << Query([] { return !Commands::Sync::planIdByName(QStringLiteral("Scripted")).isNull(); });
        QTest::newRow("getPlanNameList")
            << "getPlanNameList" << Query([] { return !Commands::Sync::getPlanNameList().isEmpty(); });
    }
    void scriptedQueryFailureIsReportedOnce() {
        QFETCH(QString, key);
        QFETCH(Query, query);
        // The plan is stored before the script is written, so the scripted failure cannot touch
        // its creation.
        QVERIFY(!createPlan(backupPlan(QStringLiteral("Scripted"), m_account, {m_sources.path()})).isNull());
        // The array holds one answer for the query: status 3 with a message. The first call uses
        // it up, and the second finds none left and reaches the real data.
        writeScript({{QStringLiteral("commands"),
                      QJsonObject{{key, QJsonArray{QJsonObject{
                                            {QStringLiteral("status"), 3},
                                            {QStringLiteral("message"), QStringLiteral("down")}}}}}}});
        QVERIFY(!query());
        QVERIFY(query());
    }

    void connectionRecordsComeFromTheAccounts() {
        // init() has already made one account, so the list must hold two, in the order of their
        // creation times.
        const QUuid second = addAccount(QStringLiteral("Second"));
        const V2Reply list =
            sendV2(V2::GetConnection::CommandId, QSharedPointer<V2::GetConnection::Request>::create());
        QCOMPARE(list.status, 2);
        const auto connections = list.response.dynamicCast<V2::GetConnection::Response>();
        QVERIFY(connections);
        QCOMPARE(connections->connections().size(), 2);
        QCOMPARE(connections->connections().at(0).id(), m_account);
        QCOMPARE(connections->connections().at(1).displayName(), QStringLiteral("Second"));
        QCOMPARE(connections->connections().at(1).type(), KOR::Cloud::Type::FileSystem);

        auto byId = QSharedPointer<V2::GetConnectionById::Request>::create();
        byId->setConnectionId(second);
        const V2Reply one = sendV2(V2::GetConnectionById::CommandId, byId);
        QCOMPARE(one.status, 2);
        const auto info = one.response.dynamicCast<V2::GetConnectionById::Response>();
        QVERIFY(info && info->connectionInfo());
        QCOMPARE(info->connectionInfo()->id(), second);
        QCOMPARE(info->connectionInfo()->displayName(), QStringLiteral("Second"));

        // The same request with an id that belongs to no account must be refused with a message
        // and not answered with an empty record.
        byId->setConnectionId(QUuid::createUuid());
        const V2Reply unknown = sendV2(V2::GetConnectionById::CommandId, byId);
        QCOMPARE(unknown.status, 3);
        QVERIFY(!unknown.message.isEmpty());
    }

    void repositoryStoreKeepsEachAccountApart() {
        const QUuid other = addAccount(QStringLiteral("Other"));
        // The contents are made up and need not describe a real plan; the store has to give them
        // back unchanged.
        const QJsonObject content{{QStringLiteral("bunches"),
                                   QJsonArray{QJsonObject{{QStringLiteral("ID"), "x"},
                                                          {QStringLiteral("generations"), QJsonArray()}}}}};
        QVERIFY(Platform::Service::instance().parts().repository().put(m_account, content));
        QCOMPARE(Platform::Service::instance().parts().repository().get(m_account), content);
        QVERIFY(Platform::Service::instance().parts().repository().get(other).isEmpty());
        // Putting an empty object clears the account's repository, so a later read is the same as
        // for an account that had none.
        QVERIFY(Platform::Service::instance().parts().repository().put(m_account, QJsonObject()));
        QVERIFY(Platform::Service::instance().parts().repository().get(m_account).isEmpty());
        // A null account id names no repository, so the write must be refused.
        QVERIFY(!Platform::Service::instance().parts().repository().put(QUuid(), content));
    }
};

// Runs the tests with a QCoreApplication and without a display; its event loop is what the waits
// for completion signals need.
QTEST_GUILESS_MAIN(PlanServiceTest)
#include "tst_planservice.moc"
