#include "common/UnixSignalHandler.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <fcntl.h>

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

    // A child process must not inherit the socket pairs: it would hold them open, and a signal
    // byte written there would reach nobody.
    void childProcessesGetNoSocketPair() {
        const QStringList sockets = socketDescriptors(QStringLiteral("/proc/self/fd"));
        QVERIFY2(sockets.size() >= 6, qPrintable(sockets.join(' ')));
        for (const QString& fd : sockets) {
            const int flags = ::fcntl(fd.toInt(), F_GETFD);
            QVERIFY2(flags >= 0 && (flags & FD_CLOEXEC), qPrintable(QStringLiteral("descriptor ") + fd));
        }
        QProcess child;
        child.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("ls -l /proc/$$/fd; sleep 0")});
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0);
        const QString listing = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(listing.contains(QLatin1String(" 0 -> ")), qPrintable(listing));
        QVERIFY2(!listing.contains(QLatin1String("socket:")), qPrintable(listing));
    }

    // A process that makes the handler again and again (the in-process fuzz run of the command
    // line does) must not open new pairs each time until socketpair fails.
    void handlerMadeAgainOpensNoNewPair() {
        const int before = socketDescriptors(QStringLiteral("/proc/self/fd")).size();
        for (int i = 0; i < 50; ++i) {
            m_handler.reset();
            m_handler.reset(new UnixSignalHandler);
        }
        QCOMPARE(socketDescriptors(QStringLiteral("/proc/self/fd")).size(), before);
        QSignalSpy interrupt(m_handler.data(), &UnixSignalHandler::sigInt);
        QCOMPARE(::raise(SIGINT), 0);
        QTRY_COMPARE(interrupt.count(), 1);
    }

private:
    // The descriptors of the folder's process that are sockets.
    static QStringList socketDescriptors(const QString& folder) {
        QStringList sockets;
        for (const QString& fd :
             QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (QFile::symLinkTarget(folder + QLatin1Char('/') + fd).contains(QLatin1String("socket:")))
                sockets.append(fd);
        }
        return sockets;
    }

    QScopedPointer<UnixSignalHandler> m_handler;
};

QTEST_GUILESS_MAIN(UnixSignalHandlerTest)
#include "tst_unixsignalhandler.moc"
