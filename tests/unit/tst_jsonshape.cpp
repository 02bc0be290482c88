#include "platform/core/JsonShape.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// Objects made from one shape are those that inserting their members makes: the same members, of
// the same types, written alike, whatever the first object made held.
class TestJsonShape : public QObject {
    Q_OBJECT
private slots:
    void sameAsInserted_data() {
        QTest::addColumn<QList<QVector<QJsonValue>>>("objects");
        const QString text = QStringLiteral("Daily, at 21:30");
        QTest::newRow("texts shared with the first and not") << QList<QVector<QJsonValue>>{
            {QStringLiteral("a"), text, 1, QString()},
            {QStringLiteral("b"), text, 2, QString()},
            {QStringLiteral("a"), QStringLiteral("other"), 3, QStringLiteral("x")},
            {QStringLiteral("c"), text, 4, QString()}};
        QTest::newRow("numbers of either kind, truth values, nulls")
            << QList<QVector<QJsonValue>>{{0, 1.5, true, QJsonValue::Null},
                                          {0.0, 1.5, false, QJsonValue::Null},
                                          {-0.0, 2, true, 0},
                                          {double(1LL << 60), qint64(1) << 60, false, QStringLiteral("")}};
        QTest::newRow("a text where the first held another type, and back")
            << QList<QVector<QJsonValue>>{{1, QStringLiteral("t"), QJsonArray{1}, QJsonObject{{"k", 1}}},
                                          {QStringLiteral("1"), 2, QJsonObject(), QJsonArray()},
                                          {1, QStringLiteral("t"), QJsonArray{1}, QJsonObject{{"k", 1}}}};
        QTest::newRow("texts to escape") << QList<QVector<QJsonValue>>{
            {QStringLiteral("\"\\\n"), QString(QChar(0xd800)), QString::fromUtf8("\xc3\xa9"), 1},
            {QStringLiteral("\"\\\n"), QStringLiteral("\u20ac"), QString::fromUtf8("\xc3\xa9"), 2}};
    }

    void sameAsInserted() {
        QFETCH(QList<QVector<QJsonValue>>, objects);
        // Out of order, so that the object's order is not the keys'.
        const QStringList keys{QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("Mid"),
                               QStringLiteral("Beta")};
        Platform::JsonShape shape(keys);
        for (const QVector<QJsonValue>& values : objects) {
            QJsonObject inserted;
            for (int i = 0; i < keys.size(); ++i)
                inserted.insert(keys.at(i), values.at(i));
            const QJsonObject made = shape.make(values);
            QCOMPARE(made, inserted);
            QCOMPARE(QJsonDocument(made).toJson(), QJsonDocument(inserted).toJson());
            QCOMPARE(made.toVariantMap(), inserted.toVariantMap());
        }
    }
};

QTEST_GUILESS_MAIN(TestJsonShape)
#include "tst_jsonshape.moc"
