/*
 * Drives the communication manager, its commands, the synchronous queries and the notification
 * centre against two replaceable back ends and checks what crosses the seam in each direction. The
 * fake answers from tables the test fills and logs the requests it gets; the recording one
 * forwards to the embedded service and keeps the last answer for comparison. Whichever was passed
 * last to install() is the one the library asks. Both are function-local statics, so their state
 * outlasts a single test: init() puts the fake back and empties its log, but canned answers stay
 * until they are overwritten.
 */
#include "TestHome.h"

#include "platform/communication/Manager.h"
#include "platform/communication/Notification.h"
#include "platform/communication/ServiceBackend.h"
#include "platform/communication/Sync.h"
#include "platform/communication/V2ResponseRecords.h"
#include "platform/communication/v2/Plan.h"
#include "platform/defines/AppPath.h"
#include "platform/service/Service.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace ZUN::Common::Communication;

namespace {

// Goes into the canned plan and is compared with what the response record gives back, so it checks
// the round trip through JSON.
const QString PlanXml = QStringLiteral("<plan/>");

// A back end with no service behind it: it answers from what the test gives it and keeps every
// request it saw, so the test sees exactly what the manager sends and what it makes of the answer.
class FakeBackend : public Platform::ServiceBackend {
public:
    bool acceptsConnections() override { return true; }
    bool sendsNotifications() override { return true; }
    QJsonArray notificationsOnConnect() override { return QJsonArray(); }
    // Drops whatever is waiting, so documents posted before following starts are never delivered.
    // A test must append to m_posted after that point.
    void followNotifications() override { m_posted = QJsonArray(); }
    QJsonArray postedNotifications() override {
        // The copy is taken before the member is emptied, so each posted document is handed over
        // once and a second call returns an empty array until the test posts again.
        const QJsonArray posted = m_posted;
        m_posted = QJsonArray();
        return posted;
    }
    void registerAgent(int agentType, const QJsonObject& info) override {
        m_seen.append({QStringLiteral("agent"), QString::number(agentType), info});
    }
    // An entry in the answer table is also what makes a name accepted. A test must therefore
    // insert the answer before it asks the manager for the command. The same holds for
    // second-generation ids below.
    bool takesClassic(const QString& name) override { return m_classic.contains(name); }
    bool takesSecondGeneration(const QUuid& commandId) override {
        return m_secondGeneration.contains(commandId);
    }
    // The request is logged before the lookup, so it shows up in m_seen even when there is no
    // answer for the name; value() then yields a default Outcome.
    Platform::Outcome classic(const QString& name, const QJsonObject& request) override {
        m_seen.append({QStringLiteral("classic"), name, request});
        return m_classic.value(name);
    }
    Platform::Outcome secondGeneration(const QUuid& commandId, const QJsonObject& fields) override {
        m_seen.append({QStringLiteral("v2"), commandId.toString(), fields});
        return m_secondGeneration.value(commandId);
    }
    // The key and the name are logged as one text with a space between, for example
    // "getPlanNameList PlanGetList". An unknown name is still logged but returns false, with
    // neither the data nor the error text written.
    bool query(const QString& queryKey, const QString& name, const QJsonObject& params, QJsonObject* data,
               QString*) override {
        m_seen.append({QStringLiteral("sync"), queryKey + QLatin1Char(' ') + name, params});
        if (!m_queries.contains(name))
            return false;
        *data = m_queries.value(name);
        return true;
    }
    void receiveNotification(const QUuid& type, const QJsonObject& message) override {
        m_seen.append({QStringLiteral("notification"), type.toString(), message});
    }

    // The kind is one of agent, classic, v2, sync or notification, and it decides what the name
    // holds: the agent type as a decimal number, a command name, an id as text, or the joined
    // query key and name.
    struct Seen {
        QString kind;
        QString name;
        QJsonObject fields;
    };
    QList<Seen> m_seen;
    QHash<QString, Platform::Outcome> m_classic;
    QHash<QUuid, Platform::Outcome> m_secondGeneration;
    QHash<QString, QJsonObject> m_queries;
    // What the service has posted and the program not yet taken.
    QJsonArray m_posted;
};

// The installed factory and the test body must reach the same object, since the test fills the
// tables and reads the log of the instance that the manager talks to.
FakeBackend& fake() {
    static FakeBackend backend;
    return backend;
}

// Forwards to the embedded service and keeps what it answered, so that a test can compare the
// service's own answer with what reached the caller through the manager.
class RecordingBackend : public Platform::ServiceBackend {
public:
    Platform::Service& service() { return Platform::Service::instance(); }
    bool acceptsConnections() override { return service().acceptsConnections(); }
    bool sendsNotifications() override { return service().sendsNotifications(); }
    QJsonArray notificationsOnConnect() override { return service().notificationsOnConnect(); }
    void followNotifications() override { service().followNotifications(); }
    QJsonArray postedNotifications() override { return service().postedNotifications(); }
    void registerAgent(int agentType, const QJsonObject& info) override {
        service().registerAgent(agentType, info);
    }
    bool takesClassic(const QString& name) override { return service().takesClassic(name); }
    bool takesSecondGeneration(const QUuid& commandId) override {
        return service().takesSecondGeneration(commandId);
    }
    Platform::Outcome classic(const QString& name, const QJsonObject& request) override {
        // Copying the outcome copies its shared record pointer, not the record, so a test can
        // later check that the caller received the very same object.
        m_last = service().classic(name, request);
        return m_last;
    }
    Platform::Outcome secondGeneration(const QUuid& commandId, const QJsonObject& fields) override {
        m_last = service().secondGeneration(commandId, fields);
        return m_last;
    }
    bool query(const QString& queryKey, const QString& name, const QJsonObject& params, QJsonObject* data,
               QString* error) override {
        const bool answered = service().query(queryKey, name, params, data, error);
        // Only the reply is replaced here, and it is taken whether or not the service answered.
        // Status, message and record keep their earlier values, so a test of a query should look
        // at the reply alone.
        m_last.reply = *data;
        return answered;
    }
    void receiveNotification(const QUuid& type, const QJsonObject& message) override {
        service().receiveNotification(type, message);
    }

    Platform::Outcome m_last;
};

RecordingBackend& recording() {
    static RecordingBackend backend;
    return backend;
}

void installFake() {
    // The factory returns the address of a static object, so the receiver must not delete it.
    // Calling this again is harmless and simply makes the fake current once more.
    Platform::ServiceBackend::install([]() -> Platform::ServiceBackend* { return &fake(); });
}

// The default status 2 reaches a second-generation command as StatusSuccess and 3 as StatusError,
// as the tests below check. The record is left unset, so a command has only the JSON fields to
// read from.
Platform::Outcome reply(const QJsonObject& fields, int status = 2, const QString& message = QString()) {
    Platform::Outcome outcome;
    outcome.reply = fields;
    outcome.status = status;
    outcome.message = message;
    return outcome;
}

// The plan is written by the library's own toJson() and put under the library's own field name, so
// the test does not repeat the wire format by hand.
QJsonObject planListFields() {
    ZUN::Info::Plan::PlanObject plan;
    plan.setId(QUuid(QStringLiteral("{6B1E0F43-2F24-4C53-9F43-0A3C3B7D9E01}")));
    plan.setPlanXml(PlanXml.toUtf8());
    return QJsonObject{{V2::Plan::Field::PlanList, QJsonArray{plan.toJson()}}};
}

// Runs a command to its first signal and says which it was.
template <typename CommandType> QString runToSignal(CommandType* command) {
    QString got;
    QObject::connect(command, &CommandType::complite, [&] { got = QStringLiteral("complite"); });
    QObject::connect(command, &CommandType::error, [&] { got = QStringLiteral("error"); });
    QObject::connect(command, &CommandType::timeout, [&] { got = QStringLiteral("timeout"); });
    command->exec();
    if (!got.isEmpty())
        return QStringLiteral("inside exec()");
    if (!QTest::qWaitFor([&] { return !got.isEmpty(); }, 10000))
        return QStringLiteral("no signal");
    return got;
}

} // namespace

// The communication manager talks to the backup service only through the back-end seam: a fake
// back end stands in without any service, and the embedded service behind the same seam gives the
// caller exactly what its handlers answer.
class ServiceBackendTest : public QObject {
    Q_OBJECT
private slots:
    // The temporary home and the fake are both in place before the manager is first asked for
    // here, so whatever it looks up at that moment meets the test's surroundings.
    void initTestCase() {
        useTemporaryHome();
        installFake();
        QVERIFY(!Manager::instance().isNull());
    }

    // Runs before each test function and each data row, so a test may install another back end, or
    // none, without restoring the fake itself. The emptied log is what lets tests count requests
    // from zero.
    void init() {
        installFake();
        fake().m_seen.clear();
    }

    void classicRequestGoesThroughTheBackend() {
        const QJsonObject answer{{QStringLiteral("status"), QStringLiteral("success")},
                                 {QStringLiteral("data"), QJsonObject{{QStringLiteral("n"), 7}}}};
        fake().m_classic.insert(QStringLiteral("Probe"), reply(answer));
        QScopedPointer<ICommand> command(Manager::instance()->commandFactory(QStringLiteral("Probe")));
        QVERIFY(command);
        // The request the factory prepared is extended, not replaced: it already carries the
        // "command" entry that is checked at the end, and a fresh object would lose it.
        QJsonObject request = command->request().object();
        request.insert(QStringLiteral("params"), QJsonObject{{QStringLiteral("x"), 1}});
        command->setRequest(QJsonDocument(request));
        QCOMPARE(runToSignal(command.data()), QStringLiteral("complite"));
        QCOMPARE(command->reply().object(), answer);
        QVERIFY(!command->isReplyError());
        // One entry means that making the command sent nothing and that running it sent exactly
        // one request.
        QCOMPARE(fake().m_seen.size(), 1);
        QCOMPARE(fake().m_seen.at(0).name, QStringLiteral("Probe"));
        QCOMPARE(fake().m_seen.at(0).fields.value(QStringLiteral("params")).toObject(),
                 (QJsonObject{{QStringLiteral("x"), 1}}));
        QCOMPARE(fake().m_seen.at(0).fields.value(QStringLiteral("command")).toString(),
                 QStringLiteral("Probe"));
    }

    // No test gives the fake an answer for this name or this id, and that must stay so because
    // answers outlive the test that inserted them. The empty log shows that the refusal happens
    // without a request being sent.
    void commandTheBackendDoesNotTakeIsNotMade() {
        QVERIFY(!Manager::instance()->commandFactory(QStringLiteral("NotTaken")));
        QVERIFY(!Manager::instance()->commandFactoryV2(V2::Plan::StopPlan::CommandId));
        QVERIFY(fake().m_seen.isEmpty());
    }

    // The library reads the answer into its own record: the back end only gave JSON.
    void responseRecordIsBuiltByTheLibrary() {
        // Only fields are supplied and no record, which forces the library to build the response
        // from JSON.
        fake().m_secondGeneration.insert(V2::Plan::GetPlanList::CommandId, reply(planListFields()));
        QScopedPointer<V2::Command> command(
            Manager::instance()->commandFactoryV2(V2::Plan::GetPlanList::CommandId));
        QVERIFY(command);
        command->setRequest(QSharedPointer<V2::Plan::GetPlanList::Request>::create());
        QCOMPARE(runToSignal(command.data()), QStringLiteral("complite"));
        QCOMPARE(command->status(), int(V2::Command::StatusSuccess));
        const auto response = command->response().dynamicCast<V2::Plan::GetPlanList::Response>();
        QVERIFY(response);
        QCOMPARE(response->planList().size(), 1);
        QCOMPARE(QString::fromUtf8(response->planList().at(0)->planXml()), PlanXml);
    }

    // A back end in the same process may hand over the record itself: the command takes it as it
    // is when it is the record the command reads, and no other.
    void handedOverRecordIsTakenOnlyWhenOfItsKind_data() {
        QTest::addColumn<bool>("ofItsKind");
        QTest::newRow("the command's record") << true;
        QTest::newRow("another command's record") << false;
    }
    void handedOverRecordIsTakenOnlyWhenOfItsKind() {
        QFETCH(bool, ofItsKind);
        // Both rows carry the same readable plan list in the fields. In the mismatched row the
        // response is nevertheless null, so a wrong record is dropped without falling back to the
        // JSON, while the command still completes with StatusSuccess.
        Platform::Outcome outcome = reply(planListFields());
        if (ofItsKind) {
            const auto list = QSharedPointer<V2::Plan::GetPlanList::Response>::create();
            list->setPlanList({QSharedPointer<ZUN::Info::Plan::PlanObject>::create()});
            outcome.record = list;
        } else {
            outcome.record = QSharedPointer<V2::Plan::RemovePlan::Response>::create();
        }
        // Overwrites the answer left under this id by an earlier test or row.
        fake().m_secondGeneration.insert(V2::Plan::GetPlanList::CommandId, outcome);
        QScopedPointer<V2::Command> command(
            Manager::instance()->commandFactoryV2(V2::Plan::GetPlanList::CommandId));
        QVERIFY(command);
        QCOMPARE(runToSignal(command.data()), QStringLiteral("complite"));
        QCOMPARE(command->status(), int(V2::Command::StatusSuccess));
        if (ofItsKind)
            QVERIFY(command->response() == outcome.record);
        else
            QVERIFY(!command->response());
    }

    // A refusal is still an answer, so the command ends with complite and not with error. Callers
    // have to read the status to tell the two apart.
    void refusalKeepsStatusAndMessage() {
        fake().m_secondGeneration.insert(V2::Plan::RemovePlan::CommandId,
                                         reply({}, 3, QStringLiteral("No such plan")));
        QScopedPointer<V2::Command> command(
            Manager::instance()->commandFactoryV2(V2::Plan::RemovePlan::CommandId));
        QVERIFY(command);
        QCOMPARE(runToSignal(command.data()), QStringLiteral("complite"));
        QCOMPARE(command->status(), int(V2::Command::StatusError));
        QCOMPARE(command->errorMessage(), QStringLiteral("No such plan"));
        QVERIFY(!command->response());
    }

    // A command id the back end takes but the library has no record for cannot be made: its
    // answer could not be read.
    void commandWithoutRecordIsNotMade() {
        const QUuid unknown = QUuid::createUuid();
        // The id is accepted by the fake, so the null command can only be due to the absent
        // record.
        fake().m_secondGeneration.insert(unknown, reply({}));
        QVERIFY(!Manager::instance()->commandFactoryV2(unknown));
    }

    void syncQueriesAndNotificationsGoThroughTheBackend() {
        fake().m_queries.insert(
            QStringLiteral("PlanGetList"),
            QJsonObject{{QStringLiteral("planList"),
                         QJsonArray{QJsonObject{{QStringLiteral("Name"), QStringLiteral("Docs")}}}}});
        // The canned reply holds one plan object whose Name is "Docs", and the query reduces it to
        // a list with that single name.
        QCOMPARE(Commands::Sync::getPlanNameList(), QStringList{QStringLiteral("Docs")});
        QCOMPARE(fake().m_seen.size(), 1);
        QCOMPARE(fake().m_seen.at(0).name, QStringLiteral("getPlanNameList PlanGetList"));

        const QUuid type = QUuid::createUuid();
        // The caller owns the created notification and deletes it after sending.
        Notification::INotification* notification = Manager::instance()->notificationFactory()->create(type);
        notification->setMessage(QJsonObject{{QStringLiteral("reason"), QStringLiteral("test")}});
        QVERIFY(notification->send());
        delete notification;
        // The log still holds the query from above, so the newest entry is the one to look at.
        QCOMPARE(fake().m_seen.last().kind, QStringLiteral("notification"));
        QCOMPARE(fake().m_seen.last().name, type.toString());

        QVERIFY(Manager::instance()->initConnectionAgent(AgentType::CliV2, QJsonObject()));
        QCOMPARE(fake().m_seen.last().kind, QStringLiteral("agent"));
        QCOMPARE(fake().m_seen.last().name, QString::number(AgentType::CliV2));
    }

    // The notification centre delivers what the back end posts, in order, and nothing else: a
    // queue file of the stand-in in the state folder is not its business.
    void notificationsComeFromTheBackend() {
        // The folder has to exist before the queue file can be opened in it for appending.
        QDir().mkpath(ZUN::Defines::AppPath::to().service());
        const QUuid type = QUuid::createUuid();
        // The centre is fetched before anything is posted, because the fake discards waiting
        // documents when following starts.
        QPointer<NotificationCenter> center = NotificationCenter::instance();
        QVERIFY(center);
        QList<int> seen;
        // The connection ends with this test: later notifications must not reach its list.
        QObject receiver;
        connect(center, &NotificationCenter::notification, &receiver, [&](const QJsonDocument& document) {
            seen.append(document.object()
                            .value(QStringLiteral("message"))
                            .toObject()
                            .value(QStringLiteral("n"))
                            .toInt());
        });
        // This file carries the number 9 in the same document form as the real posts. Were it
        // read, 9 would turn up in the list and the exact comparisons below would fail.
        QFile queue(ZUN::Defines::AppPath::to().service() + QStringLiteral("/notifications.jsonl"));
        QVERIFY(queue.open(QIODevice::Append));
        queue.write(QJsonDocument(Notification::document(type, QJsonObject{{QStringLiteral("n"), 9}}))
                        .toJson(QJsonDocument::Compact) +
                    '\n');
        queue.close();
        // Three documents wait in one batch, so the comparison covers their order within a batch
        // as well as their number.
        for (int n = 1; n <= 3; ++n)
            fake().m_posted.append(
                Notification::document(type, QJsonObject{{QStringLiteral("n"), n}}).object());
        QTRY_COMPARE_WITH_TIMEOUT(seen, (QList<int>{1, 2, 3}), 10000);
        // A second post after the first batch has arrived shows that the centre keeps asking. It
        // also catches repeats: if the first batch were delivered again, the list would not be
        // exactly 1, 2, 3, 4.
        fake().m_posted.append(Notification::document(type, QJsonObject{{QStringLiteral("n"), 4}}).object());
        QTRY_COMPARE_WITH_TIMEOUT(seen, (QList<int>{1, 2, 3, 4}), 10000);
    }

    // With no back end installed nothing is reported as sent.
    void withoutBackendNothingIsSent() {
        // The command is made while the fake is still installed and run after it is gone, so the
        // failure has to be found at sending time. The answer for "Probe" stays in the table, so
        // the null command further down comes from the missing back end and not from a missing
        // name.
        fake().m_classic.insert(QStringLiteral("Probe"), reply({}));
        QScopedPointer<ICommand> command(Manager::instance()->commandFactory(QStringLiteral("Probe")));
        QVERIFY(command);
        Platform::ServiceBackend::install(nullptr);
        QCOMPARE(runToSignal(command.data()), QStringLiteral("error"));
        QVERIFY(!Manager::instance()->commandFactory(QStringLiteral("Probe")));
        QCOMPARE(Commands::Sync::getPlansList().first, false);
        QVERIFY(!Manager::instance()->initConnectionAgent(AgentType::CliV2, QJsonObject()));
    }

    // The kind selects the path through the test, and the name is a command name, an id as text or
    // a label for the query. The commands are run as the factory made them, so the unknown-plan
    // rows name no plan.
    void standInGivesWhatItsHandlersAnswer_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("classic account list") << "classic"
                                              << "StorageGetConnection";
        QTest::newRow("classic plan list") << "classic"
                                           << "PlanGetList";
        QTest::newRow("classic unknown plan") << "classic"
                                              << "PlanGetInfo";
        QTest::newRow("second-generation plan list") << "v2" << V2::Plan::GetPlanList::CommandId.toString();
        QTest::newRow("second-generation unknown plan") << "v2" << V2::Plan::StopPlan::CommandId.toString();
        QTest::newRow("query of the plans") << "sync"
                                            << "getPlansList";
    }
    void standInGivesWhatItsHandlersAnswer() {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        Platform::ServiceBackend::install([]() -> Platform::ServiceBackend* { return &recording(); });
        // Clears the outcome of the previous row, so an old answer cannot pass for the one this
        // row should have recorded.
        recording().m_last = Platform::Outcome();
        if (kind == QLatin1String("sync")) {
            const auto plans = Commands::Sync::getPlansList();
            QVERIFY(plans.first);
            QCOMPARE(plans.second, recording().m_last.reply.value(QStringLiteral("planList")).toArray());
            return;
        }
        if (kind == QLatin1String("classic")) {
            QScopedPointer<ICommand> command(Manager::instance()->commandFactory(name));
            QVERIFY(command);
            QCOMPARE(runToSignal(command.data()), QStringLiteral("complite"));
            // The service puts the command's name in its reply, which confirms that the recorded
            // outcome belongs to this command before the two replies are compared in full.
            QCOMPARE(recording().m_last.reply.value(QStringLiteral("command")).toString(), name);
            QCOMPARE(command->reply().object(), recording().m_last.reply);
            return;
        }
        const QUuid id(name);
        QScopedPointer<V2::Command> command(Manager::instance()->commandFactoryV2(id));
        QVERIFY(command);
        QCOMPARE(runToSignal(command.data()), QStringLiteral("complite"));
        QCOMPARE(command->status(), recording().m_last.status);
        QCOMPARE(command->errorMessage(), recording().m_last.message);
        // The cast tells the two second-generation rows apart. The plan list must arrive as the
        // same record object the service returned. A command without such a record must have
        // StatusError, so a record lost on the way from a successful answer would not go
        // unnoticed.
        const auto list = command->response().dynamicCast<V2::Plan::GetPlanList::Response>();
        if (list)
            QVERIFY(command->response() == recording().m_last.record);
        else
            QCOMPARE(command->status(), int(V2::Command::StatusError));
    }
};

// The guiless main supplies a core application, which gives the waits above their event loop
// without needing a display. The moc include after it is required because the Q_OBJECT class is
// defined in a source file.
QTEST_GUILESS_MAIN(ServiceBackendTest)
#include "tst_servicebackend.moc"
