#include "platform/defines/SharedDefines.h"

#include <QtTest>

// A mode value names the managed mode exactly when Qt's case-insensitive comparison finds it equal
// to "managed": letter cases, look-alike letters outside ASCII (full-width, dotless, Kelvin and
// long-s forms, which fold to ASCII letters or near them) and lengths either side.
class TestModeName : public QObject {
    Q_OBJECT
private slots:
    void decidesAsCaseInsensitiveComparison_data() {
        QTest::addColumn<QString>("mode");

        QTest::newRow("managed") << QStringLiteral("managed");
        QTest::newRow("upper case") << QStringLiteral("MANAGED");
        QTest::newRow("mixed case") << QStringLiteral("mAnAgEd");
        QTest::newRow("standalone") << QStringLiteral("standalone");
        QTest::newRow("empty") << QString();
        QTest::newRow("one letter short") << QStringLiteral("manage");
        QTest::newRow("a blank after it") << QStringLiteral("managed ");
        QTest::newRow("a full-width first letter") << QStringLiteral("\uFF4Danaged");
        QTest::newRow("a Kelvin sign among its letters") << QStringLiteral("man\u212Aged");
        QTest::newRow("a long s among its letters") << QStringLiteral("man\u017Fged");
        QTest::newRow("a dotless i among its letters") << QStringLiteral("man\u0131ged");
        QTest::newRow("a letter a with a ring") << QStringLiteral("m\u00E5naged");
    }

    void decidesAsCaseInsensitiveComparison() {
        QFETCH(QString, mode);
        QCOMPARE(SHARED::defines::common::namesManagedMode(mode),
                 mode.compare(QLatin1String("managed"), Qt::CaseInsensitive) == 0);
    }
};

QTEST_GUILESS_MAIN(TestModeName)
#include "tst_modename.moc"
