#include "TestHome.h"

#include "platform/communication/Notification.h"
#include "platform/core/LogManager.h"
#include "platform/defines/AppPath.h"
#include "platform/service/Service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QtTest>

using ZUN::Common::Communication::NotificationCenter;

namespace {

const QUuid Type(QStringLiteral("{5d6e7f80-9102-4a3b-8c4d-5e6f70819203}"));

QString queuePath() {
    return ZUN::Defines::AppPath::to().service() + QStringLiteral("/notifications.jsonl");
}

QByteArray line(int number, int size) {
    const QByteArray head =
        QJsonDocument(
            QJsonObject{{QStringLiteral("type"), Type.toString()},
                        {QStringLiteral("message"),
                         QJsonObject{{QStringLiteral("n"), number}, {QStringLiteral("pad"), QString()}}}})
            .toJson(QJsonDocument::Compact);
    // Pads the message so that the line, its end included, has the size asked for.
    QByteArray padded = head;
    padded.replace("\"pad\":\"\"", "\"pad\":\"" + QByteArray(qMax(0, size - head.size() - 1), 'x') + "\"");
    return padded + '\n';
}

int numberOf(const QJsonDocument& document) {
    return document.object().value(QStringLiteral("message")).toObject().value(QStringLiteral("n")).toInt();
}

QList<int> numbersIn(const QString& path) {
    QFile file(path);
    QList<int> numbers;
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd())
            numbers.append(numberOf(QJsonDocument::fromJson(file.readLine())));
    }
    return numbers;
}

} // namespace

// The files that keep growing while the programs run, the notification queue and the logs,
// start over at their size limit and keep one file before.
class BoundedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTemporaryHome(); }

    // The queue moves on at its limit, and a program that follows it misses nothing of what was
    // posted around the move.
    void notificationQueueMovesOnAtItsLimit() {
        QDir().mkpath(ZUN::Defines::AppPath::to().service());
        const qint64 limit = Platform::Service::NotificationQueueLimit;
        {
            QFile queue(queuePath());
            QVERIFY(queue.open(QIODevice::WriteOnly));
            // One line short of the limit.
            for (qint64 written = 0; written < limit - 1000; written += 1000)
                queue.write(line(0, 1000));
        }
        QPointer<NotificationCenter> center = NotificationCenter::instance();
        QVERIFY(center);
        QList<int> seen;
        connect(center, &NotificationCenter::notification, this,
                [&](const QJsonDocument& document) { seen.append(numberOf(document)); });

        Platform::Service& service = Platform::Service::instance();
        service.post(Type, QJsonObject{{QStringLiteral("n"), 1}});
        QVERIFY(QFileInfo(queuePath()).size() < limit);
        service.post(Type,
                     QJsonObject{{QStringLiteral("n"), 2}, {QStringLiteral("pad"), QString(2000, 'y')}});
        QVERIFY(QFileInfo(queuePath()).size() >= limit);
        service.post(Type, QJsonObject{{QStringLiteral("n"), 3}});
        QCOMPARE(numbersIn(queuePath()), QList<int>{3});
        QCOMPARE(numbersIn(queuePath() + QStringLiteral(".1")).mid(numbersIn(queuePath() + ".1").size() - 2),
                 (QList<int>{1, 2}));

        QTRY_COMPARE_WITH_TIMEOUT(seen, (QList<int>{1, 2, 3}), 10000);

        // Moving on again replaces the file before.
        {
            QFile queue(queuePath());
            QVERIFY(queue.open(QIODevice::Append));
            queue.write(line(4, int(limit)));
        }
        service.post(Type, QJsonObject{{QStringLiteral("n"), 5}});
        QCOMPARE(numbersIn(queuePath()), QList<int>{5});
        QCOMPARE(numbersIn(queuePath() + QStringLiteral(".1")), (QList<int>{3, 4}));
        QTRY_COMPARE_WITH_TIMEOUT(seen, (QList<int>{1, 2, 3, 4, 5}), 10000);
    }

    void logFileMovesOnAtItsLimit() {
        KOR::LogManager* log = KOR::LogManager::instance();
        const QString folder = ZUN::Defines::AppPath::to().logs();
        log->setLogPath(folder);
        log->setAppPrefix(QStringLiteral("bounded"));
        log->setRawOutput(true);
        log->setMaxFileSize(1000);
        QVERIFY(log->init());
        const QString path = folder + QStringLiteral("/bounded.log");
        const QString older = path + QStringLiteral(".1");
        const QString text(99, QLatin1Char('a'));
        for (int i = 0; i < 9; ++i)
            log->write(KOR::LogManager::Info, QStringLiteral("ZUN"), text);
        QCOMPARE(QFileInfo(path).size(), 900);
        QVERIFY(!QFile::exists(older));
        log->write(KOR::LogManager::Info, QStringLiteral("ZUN"), text);
        QCOMPARE(QFileInfo(older).size(), 1000);
        QCOMPARE(QFileInfo(path).size(), 0);
        log->write(KOR::LogManager::Info, QStringLiteral("ZUN"), QStringLiteral("after"));
        QFile current(path);
        QVERIFY(current.open(QIODevice::ReadOnly));
        QCOMPARE(current.readAll(), QByteArray("after\n"));
        for (int i = 0; i < 30; ++i)
            log->write(KOR::LogManager::Info, QStringLiteral("ZUN"), text);
        QVERIFY(QFileInfo(path).size() < 1000);
        QVERIFY(QFileInfo(older).size() <= 1100);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("bounded*")}, QDir::Files).size(), 2);
    }

    // Another run that shares the log file may have moved it on already: this one then goes on
    // in the new file and leaves the file before as it is.
    void logFileMovedByAnotherRunIsFollowed() {
        KOR::LogManager* log = KOR::LogManager::instance();
        const QString folder = ZUN::Defines::AppPath::to().logs();
        log->setAppPrefix(QStringLiteral("shared"));
        log->setMaxFileSize(100);
        QVERIFY(log->init());
        const QString path = folder + QStringLiteral("/shared.log");
        log->write(KOR::LogManager::Info, QStringLiteral("ZUN"), QStringLiteral("mine"));
        QVERIFY(QFile::rename(path, path + QStringLiteral(".1")));
        {
            QFile other(path);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("other\n");
        }
        log->write(KOR::LogManager::Info, QStringLiteral("ZUN"), QString(120, QLatin1Char('b')));
        QFile before(path + QStringLiteral(".1"));
        QVERIFY(before.open(QIODevice::ReadOnly));
        QCOMPARE(before.readAll(), "mine\n" + QByteArray(120, 'b') + '\n');
        QFile current(path);
        QVERIFY(current.open(QIODevice::ReadOnly));
        QCOMPARE(current.readAll(), QByteArray("other\n"));
        log->write(KOR::LogManager::Info, QStringLiteral("ZUN"), QStringLiteral("next"));
        current.seek(0);
        QCOMPARE(current.readAll(), QByteArray("other\nnext\n"));
    }
};

QTEST_GUILESS_MAIN(BoundedFilesTest)
#include "tst_boundedfiles.moc"
