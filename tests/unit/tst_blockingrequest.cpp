#include "TestHome.h"

#include "common/BlockingRequest.h"
#include "platform/communication/Manager.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"

#include <QJsonArray>
#include <QtTest>

using namespace ZUN::Common::Communication;

namespace {
const QString Name = QStringLiteral("StorageGetConnection");

void scriptStep(const QJsonObject& step) {
    Platform::JsonFile::writeAtomic(ZUN::Defines::AppPath::to().service() + QStringLiteral("/script.json"),
                                    {{QStringLiteral("commands"), QJsonObject{{Name, QJsonArray{step}}}}});
}
} // namespace

// One way to send a classic request and wait for it: every outcome of the service, and a service
// that never answers, end the wait with a usable answer or with the text the caller prints.
class BlockingRequestTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useTemporaryHome();
        // The service reads its script when it starts: one must be there from the start.
        scriptStep(QJsonObject());
        QVERIFY(!Manager::instance().isNull());
    }

    void outcomes_data() {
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
    void outcomes() {
        QFETCH(QJsonObject, step);
        QFETCH(bool, answered);
        QFETCH(QString, error);
        scriptStep(step);
        QPointer<ICommand> command(Manager::instance()->commandFactory(Name));
        QVERIFY(command);
        QJsonObject data;
        QString failure;
        QCOMPARE(ZUN::CLI::BlockingRequest::send(command, &data, &failure, 20), answered);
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
        scriptStep(step);
        QScopedPointer<ICommand> command(Manager::instance()->commandFactory(Name));
        QVERIFY(command);
        QVERIFY(ZUN::CLI::BlockingRequest::wait(command.data(), 20));
    }

    // An interrupt ends a run by quitting every event loop of the thread: a wait it cuts short
    // ends without an answer and tells so, and a wait begun after it ends at once the same way.
    // Last of the tests: no event loop runs in this process after it.
    void endOfTheRunEndsTheWait() {
        scriptStep(QJsonObject{{"delay", 60000}});
        QScopedPointer<ICommand> cutShort(Manager::instance()->commandFactory(Name));
        QVERIFY(cutShort);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(130); });
        QVERIFY(!ZUN::CLI::BlockingRequest::wait(cutShort.data(), 60000));
        QVERIFY(!cutShort->isComplite());

        scriptStep(QJsonObject{{"delay", 60000}});
        QScopedPointer<ICommand> later(Manager::instance()->commandFactory(Name));
        QVERIFY(later);
        QVERIFY(!ZUN::CLI::BlockingRequest::wait(later.data(), 60000));
    }
};

QTEST_GUILESS_MAIN(BlockingRequestTest)
#include "tst_blockingrequest.moc"
