#include "platform/settings/DefaultSettings.h"

#include <QtTest>

// A setting is one row of the settings table: its key and the value a new store starts with, from
// which the keys and the values of a new store both come.
class TestSettingsTable : public QObject {
    Q_OBJECT

private slots:
    void everyRowIsInTheNewStore_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("builtIn");
#define ZUN_SETTING_ROW(name, text, builtIn)                                                                 \
    QTest::newRow(#name) << QString(ZUN::SettingKey::name) << QStringLiteral(builtIn);
        ZUN_SETTINGS(ZUN_SETTING_ROW)
#undef ZUN_SETTING_ROW
    }

    void everyRowIsInTheNewStore() {
        QFETCH(QString, key);
        QFETCH(QString, builtIn);
        QVERIFY(ZUN::DefaultSettings::builtInValues().contains(key));
        QCOMPARE(ZUN::DefaultSettings::builtInValues().value(key), builtIn);
        QCOMPARE(ZUN::DefaultSettings::builtInValue(QLatin1String(key.toLatin1())), builtIn);
    }

    void newStoreHoldsTheRowsAlone() {
        int rows = 0;
#define ZUN_SETTING_COUNT(name, text, builtIn) ++rows;
        ZUN_SETTINGS(ZUN_SETTING_COUNT)
#undef ZUN_SETTING_COUNT
        QCOMPARE(ZUN::DefaultSettings::builtInValues().size(), rows);
        QVERIFY(ZUN::DefaultSettings::builtInValue(QLatin1String("No such setting")).isNull());
    }
};

QTEST_GUILESS_MAIN(TestSettingsTable)
#include "tst_settingstable.moc"
