/*
 * Runs the real zun with exportconfig and importconfig and checks the text, the exit status, the
 * service's journal and the files left on disk. The transfer rows cover help and refusals, with a
 * scripted answer standing in for a service that lacks the command. The other two tests need a
 * prepared surrounding, a full file system or a password sealed elsewhere, and it has to be in
 * place before zun starts. Together they hold that a failed export ends with status 1 and leaves
 * no partial file.
 */
#include "CliRun.h"
#include "SealedElsewhere.h"
#include "SmallFilesystem.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QtTest>

#include <cerrno>

// zun exportconfig and importconfig: help texts, the checks before a request, and refusals that
// are shown and fail the run.
namespace {
const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n");
const QString ExportHelp = QStringLiteral(
    "exportConfig -f <filePath> [-rp]\n\t-f   Specify path to export file\n\t-rp  specify to remove "
    "encryption "
    "passwords (should be specified during import via the Import Configuration dialog. Not supported in "
    "importConfig command.)\n\t-h   show help\n");
} // namespace

class TestZunConfig : public QObject {
    Q_OBJECT
private slots:
    void transfer_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("unregistered"); // the command the service does not know
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        // Without options the export shows its help and ends with 0 instead of exporting to some
        // default place.
        QTest::newRow("export help") << QStringList{"exportconfig"} << QString()
                                     << Welcome + ExportHelp + "\n\n"
                                     << 0;
        // Both the command word and the switch are matched without regard to case.
        QTest::newRow("export -h") << QStringList{"ExportConfig", "-H"} << QString()
                                   << Welcome + ExportHelp + "\n\n"
                                   << 0;
        // With -rp and no -f the request still goes out, so the service's refusal is shown here
        // and not the help.
        QTest::newRow("export the service does not take is shown")
            << QStringList{"exportconfig", "-rp"} << "ExportConfiguration"
            << Welcome + "Commnunication command does not registrate\n\n"
            << 1;
        QTest::newRow("import the service does not take is shown in its own words")
            << QStringList{"importconfig", "-f", "home/saved.zunconfiguration"} << "ImportConfiguration"
            << Welcome + "Commnunication command does not registered\n\n"
            << 1;
        // The path is repeated in the message as it was typed, not made absolute.
        QTest::newRow("import of a missing file is shown")
            << QStringList{"importconfig", "-f", "missing.zunconfiguration"} << QString()
            << Welcome + "file does not exist missing.zunconfiguration\n\n"
            << 1;
        // A folder exists but is no file to import, so it gets the same answer as a missing path.
        QTest::newRow("import of a folder is shown") << QStringList{"importconfig", "-f", "/tmp"} << QString()
                                                     << Welcome + "file does not exist /tmp\n\n"
                                                     << 1;
        QTest::newRow("import without a path is shown")
            << QStringList{"importconfig", "-m"} << QString() << Welcome + "filePath parameter is empty\n\n"
            << 1;
    }

    void transfer() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, unregistered);
        QFETCH(QString, output);
        QFETCH(int, status);
        CliRun run;
        // The programs run in the folder above the state folder.
        run.writeFile(QStringLiteral("saved.zunconfiguration"), "{}");
        // An empty name leaves the service as it is; otherwise the next call of that command is
        // answered as not registered.
        if (!unregistered.isEmpty())
            run.script(unregistered, QJsonArray{QJsonObject{{"notRegistered", true}}});
        const CliRun::Result result = run.zun(arguments);
        QVERIFY(result.finished);
        // Comparing lists of lines makes a failure name the first line that differs instead of
        // printing two long texts.
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, status);
        // This holds for the unregistered row as well: a call the service does not take leaves no
        // entry under its name.
        QVERIFY(!run.journalNames().contains(QStringLiteral("ImportConfiguration")));
    }

    void exportOntoFullDiskFailsAndLeavesNothing() {
        CliRun run;
        run.setScript(QJsonObject());
        SmallFilesystem small(run.path(QStringLiteral("full")), 64);
        // Mounting may be refused where the tests run, and then the case is skipped with the
        // reason instead of failing.
        if (!small.mounted())
            QSKIP(qPrintable(QStringLiteral("no tmpfs: %1").arg(small.refusal())));
        QVERIFY(small.fill());
        // The program adds the suffix itself: -f .../conf is written to .../conf.zunconfiguration,
        // and the error must name that longer path.
        const QString target = small.folder() + QStringLiteral("/conf.zunconfiguration");
        const CliRun::Result result =
            run.zun({QStringLiteral("exportconfig"), QStringLiteral("-f"), small.folder() + "/conf"});
        QVERIFY(result.finished);
        // The system's own text for ENOSPC is taken, so the expectation follows the platform
        // instead of a fixed wording.
        const QString output = Welcome + "Cannot write " + target + ": " + qt_error_string(ENOSPC) + "\n\n";
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, 1);
        // The request did reach the service, so the failure comes from the writing and not from an
        // earlier check.
        QVERIFY(run.journalNames().contains(QStringLiteral("ExportConfiguration")));
        // Neither the file nor the temporary file it was written through is left.
        QCOMPARE(QDir(small.folder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("filler")});
    }

    // A proxy password sealed by another installation's key: the export fails, as it does for an
    // account secret it cannot read, and leaves no file.
    void exportFailsOnProxyPasswordItCannotRead() {
        CliRun run;
        // The sealed password must be stored before the export, which is the run that tries to
        // read it.
        writeProxySealedElsewhere(run);
        const QString file = run.path(QStringLiteral("proxy.zunconfiguration"));
        const CliRun::Result result = run.zun({QStringLiteral("exportconfig"), QStringLiteral("-f"), file});
        QVERIFY(result.finished);
        const QString output = Welcome + "The proxy password cannot be read on this installation\n\n";
        QCOMPARE(result.stdoutText().split('\n'), output.split('\n'));
        QCOMPARE(result.status, 1);
        QVERIFY(!QFileInfo::exists(file));
    }
};

QTEST_GUILESS_MAIN(TestZunConfig)
#include "tst_zun_config.moc"
