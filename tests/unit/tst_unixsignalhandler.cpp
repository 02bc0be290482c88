#include "common/UnixSignalHandler.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

using ZUN::CLI::UnixSignalHandler;

// Each Unix signal arrives as its own Qt signal on the main thread, once per delivery, and none
// of them ends the process by itself.
class UnixSignalHandlerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        m_handler.reset(new UnixSignalHandler);
        QCOMPARE(UnixSignalHandler::install(), 0);
    }

    void eachSignalHasItsOwnQtSignal_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("raised");
        QTest::newRow("SIGHUP") << SIGHUP << 1;
        QTest::newRow("SIGTERM") << SIGTERM << 1;
        QTest::newRow("SIGINT") << SIGINT << 1;
        QTest::newRow("SIGINT three times") << SIGINT << 3;
    }

    void eachSignalHasItsOwnQtSignal() {
        QFETCH(int, number);
        QFETCH(int, raised);

        QSignalSpy hup(m_handler.data(), &UnixSignalHandler::sigHup);
        QSignalSpy term(m_handler.data(), &UnixSignalHandler::sigTerm);
        QSignalSpy interrupt(m_handler.data(), &UnixSignalHandler::sigInt);
        for (int i = 0; i < raised; ++i)
            QCOMPARE(::raise(number), 0);
        QSignalSpy& expected = number == SIGHUP ? hup : number == SIGTERM ? term : interrupt;
        QTRY_COMPARE(expected.count(), raised);
        QTest::qWait(20);
        QCOMPARE(hup.count() + term.count() + interrupt.count(), raised);
    }

    void restartsInterruptedCalls() {
        struct sigaction action = {};
        QCOMPARE(sigaction(SIGTERM, nullptr, &action), 0);
        QVERIFY(action.sa_flags & SA_RESTART);
        QVERIFY(action.sa_handler == &UnixSignalHandler::termSignalHandler);
    }

private:
    QScopedPointer<UnixSignalHandler> m_handler;
};

QTEST_GUILESS_MAIN(UnixSignalHandlerTest)
#include "tst_unixsignalhandler.moc"
