#include "platform/core/JsonNumber.h"
#include "platform/plan/PlanObject.h"

#include <QJsonDocument>
#include <QtTest>

#include <cmath>
#include <limits>

using Platform::JsonNumber;

namespace {
// The value of "v" in a JSON text, as the readers of state files and replies get it.
QJsonValue parsed(const char* number) {
    return QJsonDocument::fromJson(QByteArray("{\"v\":") + number + '}').object().value(QStringLiteral("v"));
}
} // namespace

class TestJsonNumber : public QObject {
    Q_OBJECT

private slots:
    void readChecksRange_data();
    void readChecksRange();
    void objectReadersFallBack();
    void planRecordIgnoresOutOfRange();
};

void TestJsonNumber::readChecksRange_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<qint64>("min");
    QTest::addColumn<qint64>("max");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<qint64>("expected");
    const qint64 lo = JsonNumber::Lowest;
    const qint64 hi = JsonNumber::Highest;

    QTest::newRow("small whole number") << parsed("42") << lo << hi << true << qint64(42);
    QTest::newRow("negative whole number") << parsed("-7") << lo << hi << true << qint64(-7);
    QTest::newRow("fraction cut toward zero") << parsed("2.9") << lo << hi << true << qint64(2);
    QTest::newRow("negative fraction cut toward zero") << parsed("-2.9") << lo << hi << true << qint64(-2);
    QTest::newRow("largest 64-bit value kept exactly")
        << parsed("9223372036854775807") << lo << hi << true << hi;
    QTest::newRow("lowest 64-bit value kept exactly")
        << parsed("-9223372036854775808") << lo << hi << true << lo;
    QTest::newRow("2^63 is past the range")
        << parsed("9223372036854775808") << lo << hi << false << qint64(0);
    QTest::newRow("1e300") << parsed("1e300") << lo << hi << false << qint64(0);
    QTest::newRow("-1e300") << parsed("-1e300") << lo << hi << false << qint64(0);
    QTest::newRow("2^53 is below the exact limit")
        << parsed("9007199254740992") << qint64(0) << JsonNumber::ExactLimit << true
        << JsonNumber::ExactLimit;
    QTest::newRow("past the caller's upper bound")
        << parsed("100") << qint64(0) << qint64(99) << false << qint64(0);
    QTest::newRow("below the caller's lower bound") << parsed("-1") << qint64(0) << hi << false << qint64(0);
    QTest::newRow("far future time") << parsed("253402300800000") << qint64(0) << JsonNumber::LatestTime
                                     << false << qint64(0);
    QTest::newRow("not a number") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << lo << hi << false
                                  << qint64(0);
    QTest::newRow("infinity") << QJsonValue(std::numeric_limits<double>::infinity()) << lo << hi << false
                              << qint64(0);
    QTest::newRow("minus infinity") << QJsonValue(-std::numeric_limits<double>::infinity()) << lo << hi
                                    << false << qint64(0);
    QTest::newRow("number as text") << parsed("\"12\"") << lo << hi << false << qint64(0);
    QTest::newRow("text") << parsed("\"soon\"") << lo << hi << false << qint64(0);
    QTest::newRow("true") << parsed("true") << lo << hi << false << qint64(0);
    QTest::newRow("array") << parsed("[1]") << lo << hi << false << qint64(0);
    QTest::newRow("null") << parsed("null") << lo << hi << false << qint64(0);
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << lo << hi << false << qint64(0);
}

void TestJsonNumber::readChecksRange() {
    QFETCH(QJsonValue, value);
    QFETCH(qint64, min);
    QFETCH(qint64, max);
    QFETCH(bool, usable);
    QFETCH(qint64, expected);
    const std::optional<qint64> number = JsonNumber::read(value, min, max, QStringLiteral("v"));
    QCOMPARE(number.has_value(), usable);
    if (usable)
        QCOMPARE(*number, expected);
}

void TestJsonNumber::objectReadersFallBack() {
    const QJsonObject object =
        QJsonDocument::fromJson(
            "{\"big\": 1e300, \"int\": 2147483648, \"ok\": 5, \"neg\": -3, \"text\": \"9\"}")
            .object();
    QCOMPARE(JsonNumber::toInt64(object, QStringLiteral("big"), -1), qint64(-1));
    QCOMPARE(JsonNumber::toInt64(object, QStringLiteral("absent"), 17), qint64(17));
    QCOMPARE(JsonNumber::toInt64(object, QStringLiteral("int")), qint64(2147483648));
    QCOMPARE(JsonNumber::toInt(object, QStringLiteral("int"), -1), -1);
    QCOMPARE(JsonNumber::toInt(object, QStringLiteral("ok"), -1), 5);
    QCOMPARE(JsonNumber::toInt(object, QStringLiteral("neg"), 9, 0), 9);
    QCOMPARE(JsonNumber::toInt(object, QStringLiteral("text"), 4), 4);
}

// A plan record from the state with figures past every integer reads them as missing.
void TestJsonNumber::planRecordIgnoresOutOfRange() {
    const QJsonObject record = QJsonDocument::fromJson("{\"LastDuration\": 1e300, \"LastFileCount\": -1e300,"
                                                       " \"LastFileSize\": 9223372036854775808,"
                                                       " \"LastFailedCount\": 3, \"Status\": 1e20}")
                                   .object();
    const ZUN::Info::Plan::PlanObject plan = ZUN::Info::Plan::PlanObject::fromJson(record);
    QCOMPARE(plan.lastDuration(), qint64(0));
    QCOMPARE(plan.lastFileCount(), qint64(0));
    QCOMPARE(plan.lastFileSize(), qint64(0));
    QCOMPARE(plan.lastFailedCount(), qint64(3));
    QCOMPARE(plan.status().value(), 0);
}

QTEST_GUILESS_MAIN(TestJsonNumber)
#include "tst_jsonnumber.moc"
