#include "CliRun.h"
#include "TestHome.h"

#include <QJsonDocument>
#include <QtTest>

// zun importconfig tells what became of the settings of the file: imported, or how many of them
// were and why the others were not; settings refused are never reported as imported.
namespace {
const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n");

// The configuration exported from a fresh installation, with the extra settings added to it.
QString exportWith(CliRun& run, const QJsonObject& extraSettings) {
    const QString file = run.path(QStringLiteral("saved.zunconfiguration"));
    if (run.zun({"exportconfig", "-f", file}).status != 0)
        return QString();
    QFile stored(file);
    if (!stored.open(QIODevice::ReadOnly))
        return QString();
    QJsonObject document = QJsonDocument::fromJson(stored.readAll()).object();
    stored.close();
    QJsonObject settings = document.value(QStringLiteral("settings")).toObject();
    for (auto it = extraSettings.constBegin(); it != extraSettings.constEnd(); ++it)
        settings.insert(it.key(), it.value());
    document.insert(QStringLiteral("settings"), settings);
    if (!stored.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    stored.write(QJsonDocument(document).toJson());
    return file;
}

// The settings an import of the file counts: the service's, the product's and the proxy setting.
int settingsCount(const QString& file) {
    QFile stored(file);
    if (!stored.open(QIODevice::ReadOnly))
        return -1;
    const QJsonObject document = QJsonDocument::fromJson(stored.readAll()).object();
    return document.value(QStringLiteral("settings")).toObject().size() +
           document.value(QStringLiteral("product")).toObject().size() +
           (document.value(QStringLiteral("proxy")).toObject().isEmpty() ? 0 : 1);
}
} // namespace

class TestZunImportSummary : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTemporaryHome(); }
    void refusedSettingsAreNotReportedAsImported();
    void settingsAllImportedAreReportedSo();
};

void TestZunImportSummary::refusedSettingsAreNotReportedAsImported() {
    CliRun run;
    run.setScript(QJsonObject());
    const QString file = exportWith(run, {{"NoSuchSetting", "1"}});
    QVERIFY(!file.isEmpty());
    const int total = settingsCount(file);
    QVERIFY(total > 1);
    const CliRun::Result r = run.zun({"importconfig", "-f", file});
    QCOMPARE(r.stdoutText(),
             Welcome + QStringLiteral("Default settings imported: %1 from %2\n").arg(total - 1).arg(total) +
                 "The setting NoSuchSetting is not known here\n\n");
    QCOMPARE(r.status, 1);
}

void TestZunImportSummary::settingsAllImportedAreReportedSo() {
    CliRun run;
    run.setScript(QJsonObject());
    const QString file = exportWith(run, QJsonObject());
    QVERIFY(!file.isEmpty());
    const CliRun::Result r = run.zun({"importconfig", "-f", file});
    QCOMPARE(r.stdoutText(),
             Welcome + "Default settings imported successfully\nConfiguration successfully imported from " +
                 file + "\n\n");
    QCOMPARE(r.status, 0);
}

QTEST_GUILESS_MAIN(TestZunImportSummary)
#include "tst_zun_import_summary.moc"
