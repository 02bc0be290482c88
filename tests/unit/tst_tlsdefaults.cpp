#include "platform/network/TlsDefaults.h"

#include <QtTest>

using Platform::TlsDefaults;

// What the programs record for their TLS connections is recorded at the first connection of a run,
// once, and never by a run that opens none.
class TestTlsDefaults : public QObject {
    Q_OBJECT
private slots:
    void recordingWaitsForTheFirstConnectionAndRunsOnce() {
        int recorded = 0;
        TlsDefaults::recordBeforeFirstUse([&recorded] { ++recorded; });
        QCOMPARE(recorded, 0);
        TlsDefaults::apply();
        QCOMPARE(recorded, 1);
        TlsDefaults::apply();
        QCOMPARE(recorded, 1);
    }

    // Given again before the first connection, only the last one runs.
    void theLastRecordingGivenRuns() {
        QStringList ran;
        TlsDefaults::recordBeforeFirstUse([&ran] { ran.append(QStringLiteral("first")); });
        TlsDefaults::recordBeforeFirstUse([&ran] { ran.append(QStringLiteral("second")); });
        TlsDefaults::apply();
        QCOMPARE(ran, QStringList{QStringLiteral("second")});
    }
};

QTEST_GUILESS_MAIN(TestTlsDefaults)
#include "tst_tlsdefaults.moc"
