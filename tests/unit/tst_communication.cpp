#include "TestHome.h"

#include "platform/communication/Manager.h"
#include "platform/communication/V2ResponseRecords.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"
#include "platform/service/Service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>

using namespace ZUN::Common::Communication;

namespace {
const QUuid ProbeId(QStringLiteral("{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F0}"));

class ProbeResponse : public V2::Command::Response {
public:
    bool fromJson(const QJsonObject& data) override {
        m_value = data.value(QStringLiteral("echo")).toString();
        return data.contains(QStringLiteral("echo"));
    }
    QString m_value;
};

class ProbeRequest : public V2::Command::Request {
public:
    QJsonObject toJson() const override { return {{QStringLiteral("echo"), QStringLiteral("hello")}}; }
};

void writeScript(const QJsonObject& script) {
    Platform::JsonFile::writeAtomic(ZUN::Defines::AppPath::to().service() + QStringLiteral("/script.json"),
                                    script);
}

QJsonObject scriptWith(const QString& key, const QJsonObject& step) {
    return {{QStringLiteral("journal"), true},
            {QStringLiteral("commands"), QJsonObject{{key, QJsonArray{step}}}}};
}
} // namespace

// The manager and the embedded service: when signals arrive, what each scripted outcome looks
// like to a caller, and that concurrent runs lose no update.
class CommunicationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useTemporaryHome();
        writeScript({{QStringLiteral("journal"), true}});
        Platform::Service::instance().addSecondGeneration(ProbeId, [](const QJsonObject& fields) {
            return QJsonObject{{QStringLiteral("echo"), fields.value(QStringLiteral("echo"))}};
        });
        V2::ResponseRecords::add(ProbeId,
                                 [] { return QSharedPointer<V2::Command::Response>(new ProbeResponse); });
        QVERIFY(!Manager::instance().isNull());
    }

    void signalsArriveAfterExecReturns_data() {
        QTest::addColumn<int>("connection");
        QTest::newRow("direct") << int(Qt::DirectConnection);
        QTest::newRow("queued") << int(Qt::QueuedConnection);
    }
    void signalsArriveAfterExecReturns() {
        QFETCH(int, connection);
        QScopedPointer<ICommand> command(
            Manager::instance()->commandFactory(QStringLiteral("StorageGetConnection")));
        QVERIFY(command);
        int delivered = 0;
        connect(
            command.data(), &ICommand::complite, this, [&] { ++delivered; },
            static_cast<Qt::ConnectionType>(connection));
        command->exec();
        QCOMPARE(delivered, 0);
        QTRY_COMPARE(delivered, 1);
        QVERIFY(command->isComplite());
        QVERIFY(!command->isError());
        QVERIFY(!command->isReplyError());
        QVERIFY(command->reply()
                    .object()
                    .value(QStringLiteral("data"))
                    .toObject()
                    .contains(QStringLiteral("storageConnection")));
    }

    void unknownNameIsNotRegistered() {
        QVERIFY(!Manager::instance()->commandFactory(QStringLiteral("NoSuchCommand")));
        QVERIFY(!Manager::instance()->commandFactoryV2(QUuid::createUuid()));
    }

    void classicOutcomes_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("replyError");
        QTest::newRow("refused") << QJsonObject{{"status", 3}, {"message", "Disk is full"}} << "complite"
                                 << true << "Disk is full";
        QTest::newRow("error") << QJsonObject{{"error", true}} << "error" << false << "";
        QTest::newRow("timeout") << QJsonObject{{"timeout", true}} << "timeout" << false << "";
        QTest::newRow("malformed") << QJsonObject{{"malformed", true}} << "complite" << false << "";
        QTest::newRow("delayed success") << QJsonObject{{"delay", 50}} << "complite" << true << "";
    }
    void classicOutcomes() {
        QFETCH(QJsonObject, step);
        QFETCH(QString, signal);
        QFETCH(bool, usable);
        QFETCH(QString, replyError);
        writeScript(scriptWith(QStringLiteral("StorageGetConnection"), step));
        QScopedPointer<ICommand> command(
            Manager::instance()->commandFactory(QStringLiteral("StorageGetConnection")));
        QVERIFY(command);
        QString got;
        connect(command.data(), &ICommand::complite, this, [&] { got = QStringLiteral("complite"); });
        connect(command.data(), &ICommand::error, this, [&] { got = QStringLiteral("error"); });
        connect(command.data(), &ICommand::timeout, this, [&] { got = QStringLiteral("timeout"); });
        command->exec();
        QTRY_COMPARE(got, signal);
        const bool replyUsable = !command->isError() && command->isComplite() && command->reply().isObject();
        QCOMPARE(replyUsable, usable);
        if (usable) {
            QCOMPARE(command->isReplyError(), !replyError.isEmpty());
            QCOMPARE(command->replyErrorString(), replyError);
        }
    }

    void secondGenerationOutcomes_data() {
        QTest::addColumn<QJsonObject>("step");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("response");
        QTest::newRow("success") << QJsonObject{} << "complite" << 2 << ""
                                 << "hello";
        QTest::newRow("refused") << QJsonObject{{"status", 3}, {"message", "No such plan"}} << "complite" << 3
                                 << "No such plan"
                                 << "";
        QTest::newRow("need retry") << QJsonObject{{"status", 5}} << "complite" << 5 << ""
                                    << "";
        QTest::newRow("malformed") << QJsonObject{{"malformed", true}} << "complite" << 2 << ""
                                   << "none";
        QTest::newRow("wrong type") << QJsonObject{{"wrongType", true}} << "complite" << 2 << ""
                                    << "foreign";
        QTest::newRow("error") << QJsonObject{{"error", true}} << "error" << 0 << ""
                               << "";
        QTest::newRow("timeout") << QJsonObject{{"timeout", true}} << "timeout" << 0 << ""
                                 << "";
    }
    void secondGenerationOutcomes() {
        QFETCH(QJsonObject, step);
        QFETCH(QString, signal);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, response);
        writeScript(scriptWith(ProbeId.toString(), step));
        QScopedPointer<V2::Command> command(Manager::instance()->commandFactoryV2(ProbeId));
        QVERIFY(command);
        command->setRequest(QSharedPointer<ProbeRequest>::create());
        QString got;
        connect(command.data(), &V2::Command::complite, this, [&] { got = QStringLiteral("complite"); });
        connect(command.data(), &V2::Command::error, this, [&] { got = QStringLiteral("error"); });
        connect(command.data(), &V2::Command::timeout, this, [&] { got = QStringLiteral("timeout"); });
        command->exec();
        QTRY_COMPARE(got, signal);
        QCOMPARE(command->status(), status);
        QCOMPARE(command->errorMessage(), message);
        const auto probe = command->response().dynamicCast<ProbeResponse>();
        if (response == QLatin1String("none"))
            QVERIFY(!command->response());
        else if (response == QLatin1String("foreign"))
            QVERIFY(command->response() && !probe);
        else if (!response.isEmpty())
            QCOMPARE(probe->m_value, response);
    }

    void scriptedNotRegisteredAppliesOnce() {
        writeScript(
            scriptWith(QStringLiteral("UninstallNotification"), {{QStringLiteral("notRegistered"), true}}));
        QVERIFY(!Manager::instance()->commandFactory(QStringLiteral("UninstallNotification")));
        QScopedPointer<ICommand> second(
            Manager::instance()->commandFactory(QStringLiteral("UninstallNotification")));
        QVERIFY(second);
    }

    void journalRecordsRequestsWithoutSecrets() {
        writeScript({{QStringLiteral("journal"), true}});
        QFile::remove(ZUN::Defines::AppPath::to().service() + QStringLiteral("/journal.jsonl"));
        QScopedPointer<ICommand> command(
            Manager::instance()->commandFactory(QStringLiteral("AppendToSslStorage")));
        QJsonObject request = command->request().object();
        request.insert(QStringLiteral("params"),
                       QJsonObject{{QStringLiteral("pem"), QStringLiteral("x")},
                                   {QStringLiteral("Password"), QStringLiteral("hunter2")},
                                   {QStringLiteral("DetailParams"),
                                    QJsonObject{{QStringLiteral("ApiKey"), QStringLiteral("k-7731")},
                                                {QStringLiteral("SecretKey"), QStringLiteral("s-9902")}}}});
        command->setRequest(QJsonDocument(request));
        command->exec();
        QFile journal(ZUN::Defines::AppPath::to().service() + QStringLiteral("/journal.jsonl"));
        QVERIFY(journal.open(QIODevice::ReadOnly));
        const QByteArray lines = journal.readAll();
        QVERIFY(lines.contains("\"AppendToSslStorage\""));
        QVERIFY(!lines.contains("hunter2"));
        QVERIFY(!lines.contains("k-7731"));
        QVERIFY(!lines.contains("s-9902"));
    }

    void noManagerWhenScriptSaysSo() {
        QTemporaryDir other;
        Platform::JsonFile::writeAtomic(other.path() + QStringLiteral("/service/script.json"),
                                        {{QStringLiteral("noManager"), true}});
        QCOMPARE(runChild(other.path(), {QStringLiteral("--manager")}), QByteArray("null"));
    }

    void parallelRunsLoseNoUpdate() {
        QTemporaryDir other;
        QList<QProcess*> children;
        for (int i = 0; i < 20; ++i) {
            auto* child = new QProcess(this);
            child->setProcessEnvironment(environmentFor(other.path()));
            child->start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--save"), QString::number(i)});
            children.append(child);
        }
        for (QProcess* child : children) {
            QVERIFY(child->waitForFinished(30000));
            QCOMPARE(child->exitCode(), 0);
        }
        QJsonObject state;
        QVERIFY(Platform::StateStore(other.path() + QStringLiteral("/service/state.json")).read(&state));
        QCOMPARE(state.size(), 20);
    }

    // The writer is killed while it keeps replacing the state, after it has reported writes of its
    // own: the state still reads, and holds the last write reported or one after it.
    void killedWriterLeavesPreviousStateReadable() {
        QTemporaryDir other;
        const QString path = other.path() + QStringLiteral("/service/state.json");
        Platform::StateStore store(path);
        QVERIFY(store.update([](QJsonObject& s) {
            s.insert(QStringLiteral("kept"), true);
            return true;
        }));
        QProcess child;
        child.setProcessEnvironment(environmentFor(other.path()));
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--churn")});
        int written = -1;
        while (written < 3 && child.waitForReadyRead(10000)) {
            while (child.canReadLine())
                written = child.readLine().trimmed().toInt();
        }
        QVERIFY2(written >= 3, "the writer reported no writes");
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        QFile::remove(path + QStringLiteral(".lock"));
        QJsonObject state;
        QVERIFY(store.read(&state));
        QVERIFY(state.value(QStringLiteral("kept")).toBool());
        const QString big = state.value(QStringLiteral("big")).toString();
        QCOMPARE(big.size() > 200000, true);
        QVERIFY2(big.mid(200000).toInt() >= written, qPrintable(big.mid(200000)));
    }

private:
    static QProcessEnvironment environmentFor(const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZUN_HOME"), home);
        return env;
    }
    QByteArray runChild(const QString& home, const QStringList& arguments) {
        QProcess child;
        child.setProcessEnvironment(environmentFor(home));
        child.start(QCoreApplication::applicationFilePath(), arguments);
        child.waitForFinished(10000);
        return child.readAllStandardOutput();
    }
};

// Child modes: the test starts itself with one of these to act as another run of a program.
static int childMode(int argc, char* argv[]) {
    const QByteArray mode = argv[1];
    if (mode == "--manager") {
        fputs(Manager::instance().isNull() ? "null" : "manager", stdout);
        return 0;
    }
    Platform::StateStore& store = Platform::Service::instance().state();
    if (mode == "--save" && argc == 3) {
        const QString key = QStringLiteral("record-") + QString::fromLatin1(argv[2]);
        return store.update([&](QJsonObject& s) {
            s.insert(key, true);
            return true;
        })
                   ? 0
                   : 1;
    }
    if (mode == "--churn") {
        // Each completed write is reported by its number.
        const QString big(200000, QLatin1Char('x'));
        for (int i = 0;; ++i) {
            if (store.update([&](QJsonObject& s) {
                    s.insert(QStringLiteral("big"), big + QString::number(i));
                    return true;
                })) {
                printf("%d\n", i);
                fflush(stdout);
            }
        }
    }
    return 2;
}

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc >= 2 && argv[1][0] == '-' && argv[1][1] == '-' && qstrcmp(argv[1], "--") != 0 &&
        (qstrcmp(argv[1], "--manager") == 0 || qstrcmp(argv[1], "--save") == 0 ||
         qstrcmp(argv[1], "--churn") == 0))
        return childMode(argc, argv);
    CommunicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_communication.moc"
