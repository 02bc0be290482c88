#include "platform/core/LogManager.h"

#include <QtTest>

#include <ctime>

// The time a log line starts with reads as Qt's ISO form with milliseconds of the same local
// time, in zones east and west of Greenwich, at half and three-quarter hours, on both sides of a
// summer-time change, at the ends of a year, a leap day and the last millisecond of a second. The
// zones are POSIX rules in TZ, which need no zone files.
class TestLogTimestamp : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        if (m_zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_zone);
        ::tzset();
    }

    void readsAsQtIsoWithMilliseconds_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("msecs");

        const struct {
            const char* name;
            const char* zone;
        } zones[] = {{"UTC", "UTC0"},
                     {"central Europe", "CET-1CEST,M3.5.0,M10.5.0/3"},
                     {"Newfoundland, half an hour", "NST3:30NDT,M3.2.0,M11.1.0"},
                     {"Nepal, three quarters", "<+0545>-5:45"},
                     {"Hawaii", "HST10"}};
        const struct {
            const char* name;
            qint64 msecs;
        } times[] = {{"the epoch", 0},
                     {"a leap day", 951825600123},
                     {"the last millisecond of a year", 1704067199999},
                     {"before the spring change", 1711846799500},
                     {"after the spring change", 1711846800001},
                     {"in the autumn's repeated hour", 1729990800042},
                     {"far ahead", 4102444800007}};
        for (const auto& zone : zones)
            for (const auto& time : times)
                QTest::addRow("%s, %s", zone.name, time.name) << QByteArray(zone.zone) << time.msecs;
    }

    void readsAsQtIsoWithMilliseconds() {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, msecs);
        qputenv("TZ", zone);
        ::tzset();
        QCOMPARE(KOR::LogManager::timestamp(msecs),
                 QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime).toString(Qt::ISODateWithMs));
    }

private:
    const QByteArray m_zone = qgetenv("TZ");
};

QTEST_GUILESS_MAIN(TestLogTimestamp)
#include "tst_logtimestamp.moc"
