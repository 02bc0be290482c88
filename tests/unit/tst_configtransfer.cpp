#include "StdoutCapture.h"
#include "TestHome.h"

#include "cli-gen2/config/CommandExportConfig.h"
#include "cli-gen2/config/CommandImportConfig.h"
#include "platform/product/UserProfiles.h"
#include "platform/service/Outcome.h"
#include "platform/service/Service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ZUN::CLI;

namespace {

struct Ending {
    int code = -1;
    QString out;
    QString signal;
    QString error;
};

// Runs one command to its end: the reply comes through the event loop.
Ending runToEnd(CommandBase& command, const QStringList& words) {
    QSignalSpy finished(&command, &CommandBase::finished);
    QSignalSpy failed(&command, &CommandBase::error);
    Ending ending;
    {
        StdoutCapture capture;
        ending.code = command.process(words);
        // The answer is delivered from the event loop; the bound only keeps a broken run from hanging.
        QElapsedTimer waited;
        waited.start();
        while (ending.code == CommandBase::ProcessStarted && finished.isEmpty() && failed.isEmpty() &&
               waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ending.out = QString::fromUtf8(capture.text());
    }
    if (!finished.isEmpty())
        ending.signal = QStringLiteral("finished");
    if (!failed.isEmpty()) {
        ending.signal = QStringLiteral("error");
        ending.error = failed.first().first().toString();
    }
    return ending;
}

} // namespace

// The export and import commands against service answers of every shape: the path the export asks
// for, and how each import result ends the run.
class TestConfigTransfer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useTemporaryHome();
        qRegisterMetaType<ZUN::CLI::CommandBase::ShowSuccess>();
    }

    void targetPath_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        const QString name = QStringLiteral("configuration_2026-01-02_03-04-05.zunconfiguration");
        QTest::newRow("folder") << "/backup/"
                                << "/backup/" + name;
        QTest::newRow("name") << "/backup/conf"
                              << "/backup/conf.zunconfiguration";
        QTest::newRow("with extension") << "/backup/conf.zunconfiguration"
                                        << "/backup/conf.zunconfiguration";
        QTest::newRow("other case") << "/backup/conf.ZUNCONFIGURATION"
                                    << "/backup/conf.ZUNCONFIGURATION.zunconfiguration";
        QTest::newRow("relative name") << "sub/../conf"
                                       << "/work/here/conf.zunconfiguration";
        QTest::newRow("relative folder") << "out/"
                                         << "/work/here/out/" + name;
        QTest::newRow("current folder") << "./"
                                        << "/work/here/" + name;
    }
    void targetPath() {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        QCOMPARE(CommandExportConfig::targetPath(
                     given, QStringLiteral("/work/here"),
                     QStringLiteral("configuration_2026-01-02_03-04-05.zunconfiguration")),
                 expected);
    }

    void importEndings_data() {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("error");
        QTest::newRow("success with counters")
            << QJsonObject{{"result", 2}, {"storageSize", 3}, {"storageFailed", 1}}
            << "Cloud accounts imported: 2 from 3\nConfiguration successfully imported from FILE\n"
            << "finished"
            << "";
        QTest::newRow("partial") << QJsonObject{{"result", 1},
                                                {"settingsSize", 4},
                                                {"planSize", 2},
                                                {"planFailed", 1},
                                                {"message", "The plan P cannot be stored"}}
                                 << "Default settings imported successfully\nPlans imported: 1 from 2\n"
                                 << "error"
                                 << "The plan P cannot be stored";
        QTest::newRow("failed") << QJsonObject{{"result", 0}, {"message", "broken"}} << ""
                                << "error"
                                << "broken";
        QTest::newRow("no result") << QJsonObject{{"message", "why"}} << ""
                                   << "error"
                                   << "why";
        QTest::newRow("nothing") << QJsonObject{} << ""
                                 << "error"
                                 << "";
        QTest::newRow("other result") << QJsonObject{{"result", 5}} << ""
                                      << "finished"
                                      << "";
        QTest::newRow("result as text") << QJsonObject{{"result", "2"}, {"message", "m"}} << ""
                                        << "error"
                                        << "m";
    }
    void importEndings() {
        QFETCH(QJsonObject, data);
        QFETCH(QString, out);
        QFETCH(QString, signal);
        QFETCH(QString, error);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("in.zunconfiguration"));
        QFile(file).open(QIODevice::WriteOnly);
        QJsonObject received;
        Platform::Service::instance().addClassic(QStringLiteral("ImportConfiguration"),
                                                 [&](const QJsonObject& params) {
                                                     received = params;
                                                     return data;
                                                 });
        qunsetenv("USER");
        CommandImportConfig command;
        const Ending ending = runToEnd(command, {QStringLiteral("-p"), file,
                                                 QStringLiteral("--replace-prefix"), QStringLiteral("true")});
        QCOMPARE(ending.code, int(CommandBase::ProcessStarted));
        QCOMPARE(ending.out, QString(out).replace(QLatin1String("FILE"), file));
        QCOMPARE(ending.signal, signal);
        QCOMPARE(ending.error, error);
        QCOMPARE(received, (QJsonObject{{"profile", ZUN::INFO::UserProfiles::currentName()},
                                        {"filePath", file},
                                        {"replaceBackupPrefix", true}}));
    }

    void exportEndings_data() {
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("error");
        QTest::newRow("written") << false << QJsonObject{{"error", ""}} << "finished"
                                 << "";
        QTest::newRow("error text") << false << QJsonObject{{"error", "disk full"}} << "error"
                                    << "disk full";
        QTest::newRow("service refusal") << true << QJsonObject{} << "error"
                                         << "refused here";
    }
    void exportEndings() {
        QFETCH(bool, refuse);
        QFETCH(QJsonObject, data);
        QFETCH(QString, signal);
        QFETCH(QString, error);
        QJsonObject received;
        Platform::Service::instance().addClassic(
            QStringLiteral("ExportConfiguration"), [&](const QJsonObject& params) {
                received = params;
                if (refuse)
                    throw Platform::ServiceError{QStringLiteral("refused here")};
                return data;
            });
        qputenv("USER", "exporter");
        CommandExportConfig command;
        const Ending ending = runToEnd(command, {QStringLiteral("-p"), QStringLiteral("/backup/conf")});
        QCOMPARE(ending.signal, signal);
        QCOMPARE(ending.error, error);
        QCOMPARE(
            ending.out,
            signal == QLatin1String("finished")
                ? QStringLiteral("Configuration successfully exported to /backup/conf.zunconfiguration \n")
                : QString());
        QCOMPARE(received, (QJsonObject{{"profile", ZUN::INFO::UserProfiles::currentName()},
                                        {"path", "/backup/conf.zunconfiguration"},
                                        {"removePasswords", false}}));
    }

    void switchValues_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("out");
        QTest::newRow("export yes") << "export" << QStringList{"-p", "/x", "--remove-password", "yes"}
                                    << "Options [ remove-password ] must be 'true' or 'false'.\n";
        QTest::newRow("import no path")
            << "import" << QStringList{"--replace-prefix", "true"} << "Option [ p,path ] is mandatory.\n";
        QTest::newRow("import TRUE") << "import" << QStringList{"-p", "/x", "--replace-prefix", "TRUE"}
                                     << "Options [ replace-prefix ] must be 'true' or 'false'.\n";
    }
    void switchValues() {
        QFETCH(QString, command);
        QFETCH(QStringList, words);
        QFETCH(QString, out);
        QScopedPointer<CommandBase> made(command == QLatin1String("export")
                                             ? static_cast<CommandBase*>(new CommandExportConfig)
                                             : static_cast<CommandBase*>(new CommandImportConfig));
        const Ending ending = runToEnd(*made, words);
        QCOMPARE(ending.code, int(CommandBase::ProcessUnknownCommand));
        QCOMPARE(ending.out, out);
        QCOMPARE(ending.signal, QString());
    }
};

QTEST_GUILESS_MAIN(TestConfigTransfer)
#include "tst_configtransfer.moc"
