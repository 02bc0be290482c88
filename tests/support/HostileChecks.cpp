#include "HostileChecks.h"
#include "TestPaths.h"
#include "TestShard.h"

#include <QFile>
#include <QJsonDocument>
#include <QtTest>

namespace {

const QString Script = TestPaths::fixtures() + QStringLiteral("/../hostile/peak_memory.py");

bool isSlow(const QString& mode) {
    return mode == QLatin1String("silent") || mode == QLatin1String("drip");
}

bool isListing(const QString& mode) {
    return mode == QLatin1String("repeat") || mode == QLatin1String("endless");
}

} // namespace

HostileChecks::HostileChecks(const QString& program)
    : m_program(program) {}

QStringList HostileChecks::modes() {
    return {"good",   "repeat", "endless", "huge", "announced", "garbage",     "wrongtype",  "redirect",
            "silent", "reset",  "short",   "drip", "tls-name",  "tls-expired", "tls-private"};
}

void HostileChecks::addRows(const QList<Storage>& storages) {
    QTest::addColumn<int>("storage");
    QTest::addColumn<QString>("mode");
    TestShard shard;
    QVERIFY2(shard.read("ZUN_HOSTILE_SHARD"), "ZUN_HOSTILE_SHARD is not k/n with 0 <= k < n");
    int index = 0;
    for (int i = 0; i < storages.size(); ++i) {
        for (const QString& mode : modes()) {
            if (isListing(mode) && !storages.at(i).pages)
                continue;
            if (!shard.keeps(index++))
                continue;
            const QString row = storages.at(i).name + QStringLiteral(", ") + mode;
            QTest::newRow(qPrintable(row)) << i << mode;
        }
    }
}

HostileServer& HostileChecks::server(const QString& mode) {
    std::unique_ptr<HostileServer>& server = m_servers[mode];
    if (!server)
        server = std::make_unique<HostileServer>(mode);
    return *server;
}

HostileChecks::Outcome HostileChecks::run(const Storage& storage, const QString& mode) {
    const HostileServer& hostile = server(mode);
    CliRun cli;
    cli.setScript(QJsonObject());
    QJsonObject configuration = storage.configuration ? storage.configuration(hostile) : QJsonObject();
    if (isSlow(mode))
        configuration.insert(QStringLiteral("RequestTimeoutSeconds"), SlowModeTimeoutSeconds);
    cli.writeJson(QStringLiteral("config/zunData.conf"), configuration);
    if (!hostile.trustedRoot().isEmpty())
        cli.writeFile(QStringLiteral("config/certs/trusted.pem"), hostile.trustedRoot());
    const QString report = cli.tmp() + QStringLiteral("/peak-memory");
    const CliRun::Result result = cli.run(
        TestPaths::python(), QStringList{Script, report, programPath(m_program)} + storage.words(hostile),
        QByteArray("no\n"), RunTimeoutMs);
    Outcome outcome;
    outcome.finished = result.finished;
    outcome.status = result.status;
    outcome.printed = result.stdoutText();
    QFile peak(report);
    if (peak.open(QIODevice::ReadOnly))
        outcome.peakKiB = peak.readAll().trimmed().toLongLong();
    return outcome;
}

QString HostileChecks::expected(const Storage& storage, const QString& mode) {
    if (storage.printed.contains(mode))
        return storage.printed.value(mode);
    if (mode == QLatin1String("repeat"))
        return QStringLiteral("The storage returned the same %1 twice.").arg(storage.tokenName);
    if (mode == QLatin1String("endless"))
        return QStringLiteral("The storage's listing did not end within 1000 pages.");
    if (mode == QLatin1String("huge") || mode == QLatin1String("announced"))
        return QStringLiteral("The storage's answer is larger than 8 MiB.");
    if (mode == QLatin1String("garbage"))
        return storage.garbage;
    if (mode == QLatin1String("wrongtype"))
        return storage.wrongType;
    if (mode == QLatin1String("redirect"))
        return QStringLiteral("302");
    if (isSlow(mode))
        return QStringLiteral(" within %1 s.").arg(SlowModeTimeoutSeconds);
    // A reset that comes before the status line was read leaves only the connection's own error;
    // one that comes after it, the answer cut short. Which of the two a client sees is a race.
    if (mode == QLatin1String("reset"))
        return QStringLiteral("Connection closed");
    // However the close is reported, an answer short of the length it announced is not taken.
    if (mode == QLatin1String("short"))
        return QStringLiteral(" ended before the whole answer came: Connection closed.");
    if (mode == QLatin1String("tls-name"))
        return QStringLiteral("SSL handshake failed\nThe certificate is issued to ");
    if (mode == QLatin1String("tls-expired"))
        return QStringLiteral("SSL handshake failed\nThe certificate expired on ");
    // Some commands offer the certificate for trust first: the answer "no" declines it.
    return QStringLiteral("not trusted");
}

void HostileChecks::verify(const Storage& storage, const QString& mode, const Outcome& outcome,
                           int failureStatus) {
    const QString wanted = expected(storage, mode);
    const bool sound = outcome.finished && outcome.status == failureStatus && !wanted.isEmpty() &&
                       outcome.printed.contains(wanted) &&
                       !outcome.printed.contains(QLatin1String("Success.")) && outcome.peakKiB > 0 &&
                       outcome.peakKiB < PeakLimitKiB;
    record(storage.name, mode,
           (sound ? QStringLiteral("ok ") : QStringLiteral("FAIL ")) +
               QString::number(outcome.peakKiB / 1024) + QStringLiteral("M"));
    QVERIFY2(outcome.finished, qPrintable(outcome.printed));
    QVERIFY2(!outcome.printed.contains(QLatin1String("Success.")), qPrintable(outcome.printed));
    QVERIFY2(outcome.printed.contains(wanted), qPrintable(outcome.printed));
    QCOMPARE(outcome.status, failureStatus);
    QVERIFY2(outcome.peakKiB > 0 && outcome.peakKiB < PeakLimitKiB,
             qPrintable(QString::number(outcome.peakKiB)));
}

void HostileChecks::check(const Storage& storage, const QString& mode, const QString& goodOutput,
                          int failureStatus) {
    HostileServer& hostile = server(mode);
    QVERIFY2(hostile.isRunning(), qPrintable(hostile.errorText()));
    const Outcome outcome = run(storage, mode);
    if (mode == QLatin1String("good")) {
        record(storage.name, mode, outcome.status == 0 ? QStringLiteral("ok") : QStringLiteral("FAIL"));
        QCOMPARE(outcome.printed, goodOutput);
        QCOMPARE(outcome.status, 0);
        return;
    }
    verify(storage, mode, outcome, failureStatus);
}

void HostileChecks::record(const QString& storage, const QString& mode, const QString& cell) {
    m_cells.insert(storage + QLatin1Char('\n') + mode, cell);
}

QString HostileChecks::table(const QList<Storage>& storages) const {
    constexpr int FirstColumn = 14;
    constexpr int Column = 13;
    QString text = m_program.leftJustified(FirstColumn);
    for (const QString& mode : modes())
        text += mode.leftJustified(Column);
    text += QLatin1Char('\n');
    for (const Storage& storage : storages) {
        text += storage.name.leftJustified(FirstColumn);
        for (const QString& mode : modes())
            text += m_cells.value(storage.name + QLatin1Char('\n') + mode, QStringLiteral("-"))
                        .leftJustified(Column);
        text += QLatin1Char('\n');
    }
    return text;
}
