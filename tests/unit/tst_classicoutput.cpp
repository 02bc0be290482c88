/*
 * Checks exact standard output and exit status of the command line layer, the path chosen for an
 * exported configuration, and the words in three command tables. Output and help rows start this
 * same executable again with a marker argument; main sees the marker, runs one scenario or one
 * help call, and the parent compares what the child printed and returned. Path and table rows call
 * the code directly in the test process. The marker strings and their argument positions are
 * shared between the test methods and main, so both sides have to change together.
 */
#include "StdoutCapture.h"
#include "TestHome.h"

#include "cli-classic/CommandTable.h"
#include "cli-classic/Output.h"
#include "cli-classic/OutputObject.h"
#include "cli-classic/ParseCommand.h"
#include "cli-classic/Settings.h"
#include "cli-classic/TextGenerator.h"
#include "platform/core/KorDebug.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <cstdlib>

// The classic output layer and command tables. The JSON document is written when the process
// ends, so its rows run this test again as a child ("--as-output" and a scenario).
namespace {

// Child side of documentAtExit. The scenario's first word picks the output mode and its last word
// picks the steps, so "text errors" and "json errors" run the same calls in different modes. Plain
// "json" matches no branch and only does the two prints common to every scenario.
int runScenario(const QString& scenario) {
    const bool json = !scenario.startsWith(QLatin1String("text"));
    // The mode is set before anything is printed, because the expected texts depend on it:
    // "printed" shows up in the text row only, while "console" shows up in all rows.
    Cli::Settings::setOutputType(json ? Cli::Settings::JsonOutput : Cli::Settings::TextOutput);
    KOR::KorDebug("").output() << "console\n";
    *Cli::Output::print() << "printed\n";
    if (scenario.endsWith(QLatin1String("errors"))) {
        Cli::Output::printError() << "first " << QStringLiteral("\"quoted\"\nline");
        // Success is stored between two errors on purpose. The expected document still says Fail,
        // so an error has to win over a Result the command has set itself.
        Cli::Json::OutputObject::instance()->object().insert(QStringLiteral("Result"),
                                                             QStringLiteral("Success"));
        Cli::Output::printError() << "second";
    } else if (scenario.endsWith(QLatin1String("keys"))) {
        // B goes in before A, yet the expected document lists A first: keys come out sorted, not
        // in insertion order.
        Cli::Json::OutputObject::instance()->object().insert(QStringLiteral("B"), 1);
        Cli::Json::OutputObject::instance()->object().insert(QStringLiteral("A"), QStringLiteral("x"));
    } else if (scenario.endsWith(QLatin1String("exit"))) {
        Cli::Output::printError() << "before the exit";
        // This call is expected to end the process with status 1, so the return below is not
        // reached in this scenario. The earlier error must still appear in the document, which
        // shows that the document is also written on this way out.
        zun::text_generator_new::show_error(zun::text_generator_new::error_params_simultaneously,
                                            QStringLiteral("-l,-s"));
    }
    return 0;
}

} // namespace

class TestClassicOutput : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before the data functions, so the home folder read in exportPath_data is
    // already the temporary one. Child processes inherit the variable as well.
    void initTestCase() {
        // A home folder without a documents folder.
        qputenv("HOME", useTemporaryHome().toUtf8() + "/user");
    }

    void documentAtExit_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::newRow("JSON mode, print stream only: no document") << "json"
                                                                   << "console\n"
                                                                   << 0;
        QTest::newRow("JSON mode, two errors: in order, Result Fail even after Success")
            << "json errors"
            << "console\n{\"Errors\":[\"first \\\"quoted\\\"\\nline\",\"second\"],\"Result\":\"Fail\"}" << 0;
        QTest::newRow("JSON mode, the command's keys only") << "json keys"
                                                            << "console\n{\"A\":\"x\",\"B\":1}" << 0;
        // The error screen goes to the console even in JSON mode and is not added to Errors, which
        // holds just the message printed before it.
        QTest::newRow("JSON mode, error screen: its text, then the document")
            << "json exit"
            << "console\n\nError:This params can't be used simultaneously : -l,-s\n{\"Errors\":[\"before the "
               "exit\"],\"Result\":\"Fail\"}"
            << 1;
        // Nothing is put between messages or after them in text mode: "line" and "second" join
        // into "linesecond".
        QTest::newRow("text mode: errors at once, nothing at exit")
            << "text errors"
            << "console\nprinted\nfirst \"quoted\"\nlinesecond" << 0;
    }

    void documentAtExit() {
        QFETCH(QString, scenario);
        QFETCH(QString, output);
        QFETCH(int, status);
        QProcess child;
        // The scenario is passed as a single argument, so one with a space, such as "json errors",
        // arrives whole in argv[2].
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--as-output"), scenario});
        // Waits up to 30 seconds. A child that cannot start or hangs fails here, before its output
        // is compared.
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), output);
        QCOMPARE(child.exitCode(), status);
    }

    void helpTexts_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::newRow("plan help ends with the help status")
            << 2 << QStringList()
            << "plan < -r PlanName | -s PlanName| -l >\n\t-r PlanName  run plan PlanName now.\n\t-s PlanName "
               " stop "
               "plan PlanName now.\n\t-l list all plan names and ids \n\t-f specify to run backup plan in "
               "force full "
               "mode.\n\t-h show help\n"
            << 0;
        QTest::newRow("edit account help")
            << 0 << QStringList()
            << "editAccount -d accountName \n\t provide valid account name for more "
               "info\n"
            << 0;
        // Status 0 is expected whether help ends the process or returns, so the status cannot tell
        // the two apart. The "went on" line can: main prints it after show_help returns, and the
        // rows without words must not contain it.
        QTest::newRow("with words, nothing is shown and the run goes on")
            << 1 << QStringList{"-st"} << "went on\n"
            << 0;
        QTest::newRow("an unknown help is an empty text") << 7 << QStringList() << "\n" << 0;
    }

    void helpTexts() {
        QFETCH(int, which);
        QFETCH(QStringList, args);
        QFETCH(QString, output);
        QFETCH(int, status);
        QProcess child;
        // The words follow the help number, so they start at index 3 of the child's arguments,
        // where main cuts the list.
        child.start(QCoreApplication::applicationFilePath(),
                    QStringList{QStringLiteral("--as-help"), QString::number(which)} + args);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), output);
        QCOMPARE(child.exitCode(), status);
    }

    void exportPath_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("a file keeps its name") << "/x/a.zunconfiguration"
                                               << "/x/a.zunconfiguration"
                                               << "";
        // The extension is compared with letter case, so this name counts as having none and gets
        // a second ending.
        QTest::newRow("another letter case gets the extension") << "/x/a.ZUNconfiguration"
                                                                << "/x/a.ZUNconfiguration.zunconfiguration"
                                                                << "";
        QTest::newRow("a name gets the extension") << "/x/a"
                                                   << "/x/a.zunconfiguration"
                                                   << "";
        QTest::newRow("a folder gets a generated name") << "/x/"
                                                        << "/x/"
                                                        << ".zunconfiguration";
        QTest::newRow("none: the home folder") << "" << QDir::home().absolutePath() + ".zunconfiguration"
                                               << "";
    }

    // An empty suffix means the path is known in full and must equal prefix. Otherwise the middle
    // is generated and only both ends can be checked.
    void exportPath() {
        QFETCH(QString, given);
        QFETCH(QString, prefix);
        QFETCH(QString, suffix);
        const QString path = ParseCommand::exportPath(given);
        if (suffix.isEmpty()) {
            QCOMPARE(path, prefix);
        } else {
            // The size check demands at least one generated character. For "/x/" (3) and
            // ".zunconfiguration" (17) the path needs 21 or more; a bare "/x/.zunconfiguration"
            // has 20 and fails.
            QVERIFY2(path.startsWith(prefix) && path.endsWith(suffix) &&
                         path.size() > prefix.size() + suffix.size(),
                     qPrintable(path));
        }
    }

    void tables_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("words");
        // Shared by two rows: a word added here is expected in the managed and the standalone
        // table alike.
        const QStringList managed{"-v",
                                  "exportconfig",
                                  "importconfig",
                                  "option",
                                  "removeapplication",
                                  "savelog",
                                  "senduninstallnotification",
                                  "sendlog",
                                  "status",
                                  "version",
                                  "list",
                                  "addbackupplan",
                                  "editbackupplan",
                                  "addrestoreplan",
                                  "editrestoreplan",
                                  "deleteplan",
                                  "plan",
                                  "changeplanstate",
                                  "getplandetails",
                                  "addaccount",
                                  "editaccount",
                                  "deleteaccount",
                                  "account"};
        QTest::newRow("managed") << "managed" << managed;
        QTest::newRow("standalone") << "standalone" << managed + QStringList{"checknewversion"};
        // The comparison is exact, so this row also proves that the other commands are absent from
        // the limited table.
        QTest::newRow("console lock") << "limited" << QStringList{"savelog", "sendlog", "addaccount"};
    }

    void tables() {
        QFETCH(QString, table);
        QFETCH(QStringList, words);
        // Any name other than the first two selects the limited table, so a misspelt name in a row
        // would test that one.
        const Cli::_private::Handlers handlers =
            table == QLatin1String("managed")      ? Cli::_private::get_tav_handlers()
            : table == QLatin1String("standalone") ? Cli::_private::get_standalon_handlers()
                                                   : Cli::_private::get_limited_handlers();
        QStringList found;
        for (auto it = handlers.constBegin(); it != handlers.constEnd(); ++it) {
            QVERIFY2(it.value() != nullptr, it.key().constData());
            // Keys have to be stored in lower case.
            QCOMPARE(it.key(), it.key().toLower());
            found.append(QString::fromUtf8(it.key()));
        }
        // Both lists are sorted because QCOMPARE on lists depends on order, while the order of
        // words in a table does not matter here. A missing, extra or repeated word still fails.
        words.sort();
        found.sort();
        QCOMPARE(found, words);
    }
};

// The child markers are handled before the test object exists, so a child runs its one task and
// never the suite, which would start further children. Requiring argc above 2 makes argv[2] valid
// to read.
int main(int argc, char* argv[]) {
    if (argc > 2 && qstrcmp(argv[1], "--as-output") == 0) {
        QCoreApplication app(argc, argv);
        return runScenario(QString::fromUtf8(argv[2]));
    }
    if (argc > 2 && qstrcmp(argv[1], "--as-help") == 0) {
        QCoreApplication app(argc, argv);
        // Skips the program name, the marker and the help number. With nothing after them the list
        // is empty, the case in which help is shown.
        const QStringList args = app.arguments().mid(3);
        zun::text_generator_new::show_help(
            args, static_cast<zun::text_generator_new::help_enumerator>(atoi(argv[2])));
        KOR::KorDebug("").output() << "went on\n";
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestClassicOutput test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_classicoutput.moc"
