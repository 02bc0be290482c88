#include "TestHome.h"

#include "common/ServiceCall.h"
#include "platform/communication/Manager.h"
#include "platform/communication/V2ResponseRecords.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/service/Service.h"

#include <QFile>
#include <QJsonArray>
#include <QPointer>
#include <QtTest>

using namespace ZUN::CLI;
using ServiceCall::Classic;
using ServiceCall::Command;

namespace {
const QString Name = QStringLiteral("StorageGetConnection");
const QUuid ProbeId(QStringLiteral("{5C0D7E21-93A4-4B6F-8E1D-2A7C9F3B6E14}"));

class ProbeResponse : public Command::Response {
public:
    bool fromJson(const QJsonObject& data) override {
        value = data.value(QStringLiteral("echo")).toString();
        return data.contains(QStringLiteral("echo"));
    }
    QString value;
};

class ProbeRequest : public Command::Request {
public:
    QJsonObject toJson() const override { return {{QStringLiteral("echo"), QStringLiteral("hello")}}; }
};

QString journalPath() {
    return ZUN::Defines::AppPath::to().service() + QStringLiteral("/journal.jsonl");
}

// The service answers `key` with these outcomes, one a request, and journals every request.
void scriptSteps(const QString& key, const QJsonArray& steps) {
    Platform::JsonFile::writeAtomic(
        ZUN::Defines::AppPath::to().service() + QStringLiteral("/script.json"),
        {{QStringLiteral("journal"), true}, {QStringLiteral("commands"), QJsonObject{{key, steps}}}});
    QFile::remove(journalPath());
}

// How many requests of `key` the service took.
int journalled(const QString& key) {
    QFile journal(journalPath());
    if (!journal.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    for (const QByteArray& line : journal.readAll().split('\n')) {
        if (line.contains(key.toUtf8()))
            ++count;
    }
    return count;
}

// A caller of the probe command as the commands are written: the answer comes to one slot, a
// need-retry answer sends it again after the retry delay, or (without retries) is an internal
// error as any other failure.
class ProbeCaller : public QObject {
    Q_OBJECT
public:
    explicit ProbeCaller(bool retries)
        : m_retries(retries) {}

    void start() {
        ServiceCall::send(ProbeId, QSharedPointer<ProbeRequest>::create(), this, &ProbeCaller::onReply);
    }

    int answers = 0;
    int resends = 0;
    QString outcome;
    QList<QPointer<Command>> answered;

public slots:
    void onReply() {
        Command* command = ServiceCall::takeReply(sender());
        if (!command)
            return;
        ++answers;
        answered.append(command);
        try {
            if (command->status() == Command::StatusNeedRetry && !m_retries)
                throw QStringLiteral("Internal error");
            if (!ServiceCall::succeeded(command, this, &ProbeCaller::resend))
                return;
            const auto response = command->response().dynamicCast<ProbeResponse>();
            outcome = response ? response->value : QStringLiteral("no record");
        } catch (const QString& failure) {
            outcome = failure;
        }
    }

    void resend() {
        ++resends;
        start();
    }

private:
    bool m_retries;
};

// A classic caller: the answer comes to one slot, directly or queued.
class ClassicCaller : public QObject {
    Q_OBJECT
public:
    int answers = 0;
    bool usable = false;
    QString failure;
    QJsonObject data;

public slots:
    void onReply() {
        const Classic* command = ServiceCall::takeReply<Classic>(sender());
        if (!command)
            return;
        ++answers;
        usable = ServiceCall::readAnswer(command, &data, &failure);
    }
};
} // namespace

// The one road of the programs to the service: commands made by name and by id, refused with the
// caller's own words, answered to a slot or waited for within a bound, a need-retry answer asked
// again after the scaled delay, and every command freed once its answer has been read.
class ServiceCallTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The retry delay of a minute becomes a few milliseconds.
        qputenv("ZUN_TEST_TIME_SCALE", "0.0001");
        useTemporaryHome();
        // The service reads its script when it starts: one must be there from the start.
        scriptSteps(Name, QJsonArray());
        Platform::Service::instance().addSecondGeneration(ProbeId, [](const QJsonObject& fields) {
            return QJsonObject{{QStringLiteral("echo"), fields.value(QStringLiteral("echo"))}};
        });
        ZUN::Common::Communication::V2::ResponseRecords::add(
            ProbeId, [] { return QSharedPointer<Command::Response>(new ProbeResponse); });
        QVERIFY(ServiceCall::reachable());
    }

    void refusalsAreTheCallersWords_data() {
        QTest::addColumn<bool>("classic");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("scripted");
        QTest::newRow("classic name the service does not handle") << true << "NoSuchCommand" << false;
        QTest::newRow("classic name scripted as not registered") << true << Name << true;
        QTest::newRow("id the service does not handle") << false << QUuid::createUuid().toString() << false;
        QTest::newRow("id scripted as not registered") << false << Platform::Service::idText(ProbeId) << true;
    }
    void refusalsAreTheCallersWords() {
        QFETCH(bool, classic);
        QFETCH(QString, key);
        QFETCH(bool, scripted);
        scriptSteps(key, scripted ? QJsonArray{QJsonObject{{"notRegistered", true}}} : QJsonArray());
        const ServiceCall::Unavailable texts{QStringLiteral("no manager here"),
                                             QStringLiteral("not taken here")};
        try {
            if (classic)
                delete ServiceCall::classic(key, texts);
            else
                delete ServiceCall::command(QUuid(key), QSharedPointer<ProbeRequest>::create(), texts);
            QFAIL("a refused command was made");
        } catch (const QString& failure) {
            QCOMPARE(failure, QStringLiteral("not taken here"));
        }
        QCOMPARE(texts.textFor(ServiceCall::Refusal::NoManager), QStringLiteral("no manager here"));
        // A scripted refusal applies once: the next command is made.
        if (scripted) {
            ServiceCall::Refusal refusal = ServiceCall::Refusal::NotRegistered;
            QScopedPointer<QObject> made(classic ? static_cast<QObject*>(ServiceCall::classic(key, &refusal))
                                                 : ServiceCall::command(ProbeId, nullptr, &refusal));
            QVERIFY(made);
            QCOMPARE(refusal, ServiceCall::Refusal::None);
        }
        QCOMPARE(journalled(key), 0);
    }

    // Each outcome comes to the slot once, from the event loop; a need-retry answer is asked again
    // once the retry delay has passed, or is an internal error where the caller does not retry.
    // Every command is freed after its answer.
    void secondGenerationOutcomes_data() {
        QTest::addColumn<QJsonArray>("steps");
        QTest::addColumn<bool>("retries");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("outcome");
        const QJsonObject needRetry{{"status", 5}};
        QTest::newRow("answer") << QJsonArray{QJsonObject()} << true << 1 << "hello";
        QTest::newRow("refused") << QJsonArray{QJsonObject{{"status", 3}, {"message", "No such plan"}}}
                                 << true << 1 << "No such plan";
        QTest::newRow("error") << QJsonArray{QJsonObject{{"error", true}}} << true << 1 << "Internal error";
        QTest::newRow("timeout") << QJsonArray{QJsonObject{{"timeout", true}}} << true << 1
                                 << "Internal error";
        QTest::newRow("wrong record")
            << QJsonArray{QJsonObject{{"wrongType", true}}} << true << 1 << "no record";
        QTest::newRow("need retry, then the answer")
            << QJsonArray{needRetry, QJsonObject()} << true << 2 << "hello";
        QTest::newRow("need retry twice")
            << QJsonArray{needRetry, needRetry, QJsonObject()} << true << 3 << "hello";
        QTest::newRow("need retry, then an error")
            << QJsonArray{needRetry, QJsonObject{{"error", true}}} << true << 2 << "Internal error";
        QTest::newRow("need retry where the caller does not retry")
            << QJsonArray{needRetry} << false << 1 << "Internal error";
    }
    void secondGenerationOutcomes() {
        QFETCH(QJsonArray, steps);
        QFETCH(bool, retries);
        QFETCH(int, requests);
        QFETCH(QString, outcome);
        scriptSteps(Platform::Service::idText(ProbeId), steps);
        ProbeCaller caller(retries);
        caller.start();
        QCOMPARE(caller.answers, 0);
        QCOMPARE(caller.findChildren<Command*>().size(), 1);
        QTRY_COMPARE(caller.outcome, outcome);
        QCOMPARE(caller.answers, requests);
        QCOMPARE(caller.resends, requests - 1);
        QCOMPARE(journalled(Platform::Service::idText(ProbeId)), requests);
        for (const QPointer<Command>& command : qAsConst(caller.answered))
            QTRY_VERIFY(command.isNull());
    }

    // A need-retry answer is not asked again at once: the resend waits for the retry delay.
    void resendWaitsForTheDelay() {
        scriptSteps(Platform::Service::idText(ProbeId), {QJsonObject{{"status", 5}}, QJsonObject()});
        ProbeCaller caller(true);
        caller.start();
        QTRY_COMPARE(caller.answers, 1);
        QCOMPARE(caller.resends, 0);
        QCOMPARE(journalled(Platform::Service::idText(ProbeId)), 1);
        QTRY_COMPARE(caller.outcome, QStringLiteral("hello"));
        QCOMPARE(caller.resends, 1);
    }

    void classicOutcomes_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<int>("connection");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("failure");
        const QString format = QStringLiteral("Local command reply format error");
        for (const int connection : {int(Qt::AutoConnection), int(Qt::QueuedConnection)}) {
            const QByteArray how = connection == Qt::QueuedConnection ? "queued" : "direct";
            QTest::newRow("success, " + how) << QJsonObject() << connection << true << QString();
            QTest::newRow("refused, " + how) << QJsonObject{{"status", 3}, {"message", "Disk is full"}}
                                             << connection << false << "Disk is full";
            QTest::newRow("error, " + how) << QJsonObject{{"error", true}} << connection << false << format;
            QTest::newRow("timeout, " + how)
                << QJsonObject{{"timeout", true}} << connection << false << format;
            QTest::newRow("malformed, " + how)
                << QJsonObject{{"malformed", true}} << connection << false << format;
        }
    }
    void classicOutcomes() {
        QFETCH(QJsonObject, step);
        QFETCH(int, connection);
        QFETCH(bool, usable);
        QFETCH(QString, failure);
        scriptSteps(Name, {step});
        ClassicCaller caller;
        Classic* command = ServiceCall::classic(Name, ServiceCall::Unavailable{});
        ServiceCall::setParams(command, {{QStringLiteral("profile"), QStringLiteral("tester")}});
        const QPointer<Classic> sent(command);
        ServiceCall::send(command, &caller, &ClassicCaller::onReply,
                          static_cast<Qt::ConnectionType>(connection));
        QCOMPARE(caller.answers, 0);
        QTRY_COMPARE(caller.answers, 1);
        QCOMPARE(caller.usable, usable);
        QCOMPARE(caller.failure, failure);
        QCOMPARE(caller.data.contains(QStringLiteral("storageConnection")), usable);
        QTRY_VERIFY(sent.isNull());
        QCOMPARE(journalled(Name), 1);
    }

    // One way to send a classic request and wait for it: every outcome of the service, and a service
    // that never answers, end the wait with a usable answer or with the text the caller prints.
    void blockingOutcomes_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("error");
        const QString format = QStringLiteral("Local command reply format error");
        QTest::newRow("success") << QJsonObject() << true << QString();
        QTest::newRow("refused") << QJsonObject{{"status", 3}, {"message", "Disk is full"}} << false
                                 << "Disk is full";
        QTest::newRow("error") << QJsonObject{{"error", true}} << false << format;
        QTest::newRow("timeout") << QJsonObject{{"timeout", true}} << false << format;
        QTest::newRow("malformed") << QJsonObject{{"malformed", true}} << false << format;
        // Ten minutes away against a bound of a few milliseconds: the wait ends at the bound.
        QTest::newRow("no answer within the bound") << QJsonObject{{"delay", 600000}} << false << format;
    }
    void blockingOutcomes() {
        QFETCH(QJsonObject, step);
        QFETCH(bool, answered);
        QFETCH(QString, error);
        scriptSteps(Name, {step});
        QPointer<Classic> command(ServiceCall::classic(Name));
        QVERIFY(command);
        QJsonObject data;
        QString failure;
        QCOMPARE(ServiceCall::sendAndWait(command, &data, &failure, 20), answered);
        QCOMPARE(failure, error);
        QCOMPARE(data.contains(QStringLiteral("storageConnection")), answered);
        QTRY_VERIFY(command.isNull());
    }

    // A wait that the command's signal or the bound ends was not cut short.
    void waitEndsWithTheCommandOrTheBound_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::newRow("answer") << QJsonObject();
        QTest::newRow("error") << QJsonObject{{"error", true}};
        QTest::newRow("no answer within the bound") << QJsonObject{{"delay", 60000}};
    }
    void waitEndsWithTheCommandOrTheBound() {
        QFETCH(QJsonObject, step);
        scriptSteps(Name, {step});
        QScopedPointer<Classic> command(ServiceCall::classic(Name));
        QVERIFY(command);
        QVERIFY(ServiceCall::wait(command.data(), 20));
    }

    // An interrupt ends a run by quitting every event loop of the thread: a wait it cuts short
    // ends without an answer and tells so, and a wait begun after it ends at once the same way.
    // Last of the tests: no event loop runs in this process after it.
    void endOfTheRunEndsTheWait() {
        scriptSteps(Name, {QJsonObject{{"delay", 60000}}});
        QScopedPointer<Classic> cutShort(ServiceCall::classic(Name));
        QVERIFY(cutShort);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(130); });
        QVERIFY(!ServiceCall::wait(cutShort.data(), 60000));
        QVERIFY(!cutShort->isComplite());

        scriptSteps(Name, {QJsonObject{{"delay", 60000}}});
        QScopedPointer<Classic> later(ServiceCall::classic(Name));
        QVERIFY(later);
        QVERIFY(!ServiceCall::wait(later.data(), 60000));
    }
};

QTEST_GUILESS_MAIN(ServiceCallTest)
#include "tst_servicecall.moc"
