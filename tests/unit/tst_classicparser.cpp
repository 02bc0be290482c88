/*
 * Feeds token lists to the classic option parser and checks what it stored, its error flag, its
 * console text and its log text. Cases in which the parser returns run inside the test process.
 * Cases that end the process start this executable again with a switch as first argument, and
 * main() acts on that switch before Qt Test reads the arguments. The in-process rows and the
 * "--as-parser" child share one registration and one summary line, so both compare plain text.
 */
#include "StdoutCapture.h"
#include "TestHome.h"

#include "cli-classic/CommandsParser.h"
#include "cli-classic/RunResult.h"
#include "platform/core/KorDebug.h"
#include "platform/core/LogManager.h"
#include "platform/core/Templates.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QtTest>

using SHARED::Templates::get_func_to_save;
using zun::PARSER::commands_parser;

// The classic option parser over one option set: -n value, -json and -l flags, -r value with a
// sub-option -f, and -s value; -l, -r and -s exclude each other (ids 0, 1, 2). A conflict ends
// the process, so those rows run this test again as a child ("--as-parser" and the tokens).
namespace {

// The option callbacks write into this object by reference, so it must stay alive until the parse
// is over. The defaults here are what summary() shows for options that were not given.
struct Parsed {
    QString name;
    bool json = false;
    bool list = false;
    QString run;
    bool force = false;
    QString stop;
    // Counts callback runs, not options stored: "-n a -n b" gives b with a count of 2, so the
    // first value was delivered too and then overwritten.
    int nameCalls = 0;
};

// Order matters: -r with id 1 comes before -f, which names 1 as its parent, because registering
// under an unknown parent ends the process. The third argument is true for a flag and false for an
// option that takes the next token.
void registerAll(commands_parser& parser, Parsed& parsed) {
    parser.register_node(
        "-n",
        [&parsed](const QString& value) {
            parsed.name = value;
            ++parsed.nameCalls;
        },
        false);
    parser.register_node("-json", get_func_to_save(parsed.json), true);
    parser.register_node("-l", get_func_to_save(parsed.list), true, 0);
    parser.register_node("-r", get_func_to_save(parsed.run), false, 1);
    // Id 3 under parent 1: the parser knows -f after -r, as in "-r Plan -f", while "-f" alone is
    // an unexpected node.
    parser.register_node("-f", get_func_to_save(parsed.force), true, 3, 1);
    parser.register_node(QStringLiteral("-s"), get_func_to_save(parsed.stop), false, 2);
    parser.register_depricated_node({0, 1, 2});
}

// Flags come out as 0 or 1. Each arg() fills the lowest marker still in the text, so row values
// must not contain a percent sign followed by a digit.
QString summary(const Parsed& parsed, bool error) {
    return QStringLiteral("n=%1(%2) json=%3 l=%4 r=%5 f=%6 s=%7 error=%8")
        .arg(parsed.name)
        .arg(parsed.nameCalls)
        .arg(parsed.json)
        .arg(parsed.list)
        .arg(parsed.run)
        .arg(parsed.force)
        .arg(parsed.stop)
        .arg(error);
}

int runAsParser(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Drops the program path and the "--as-parser" switch, so the parser sees just the tokens of
    // the row.
    QStringList tokens = app.arguments().mid(2);
    Parsed parsed;
    commands_parser parser;
    registerAll(parser, parsed);
    parser.set_str_list_to_parse(tokens);
    parser.start_parse();
    // Reached when start_parse() returns. On a group conflict the process ends before this, so the
    // child prints the error screen and no summary.
    KOR::KorDebug("").output() << summary(parsed, parser.getIsError()) << "\n";
    return 0;
}

} // namespace

class TestClassicParser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTemporaryHome(); }

    void parses_data() {
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("console");
        QTest::newRow("nothing parses and passes every group")
            << QStringList() << "n=(0) json=0 l=0 r= f=0 s= error=0"
            << "";
        QTest::newRow("value option takes the next token")
            << QStringList{"-n", "Plan one"} << "n=Plan one(1) json=0 l=0 r= f=0 s= error=0"
            << "";
        // "-JSON" and "-Json" both reach the callback registered as "-json", and "-N" reaches
        // "-n".
        QTest::newRow("names match in any letter case")
            << QStringList{"-JSON", "-N", "x", "-Json"} << "n=x(1) json=1 l=0 r= f=0 s= error=0"
            << "";
        QTest::newRow("a value that looks like an option is taken as the value")
            << QStringList{"-n", "-h"} << "n=-h(1) json=0 l=0 r= f=0 s= error=0"
            << "";
        // The count of 0 shows that the callback was not run with an empty value, and no error is
        // raised either.
        QTest::newRow("a value option as the last token is ignored")
            << QStringList{"-json", "-n"} << "n=(0) json=1 l=0 r= f=0 s= error=0"
            << "";
        QTest::newRow("an option given twice keeps the last value")
            << QStringList{"-n", "a", "-n", "b"} << "n=b(2) json=0 l=0 r= f=0 s= error=0"
            << "";
        QTest::newRow("a sub-option follows its option")
            << QStringList{"-r", "Plan", "-f"} << "n=(0) json=0 l=0 r=Plan f=1 s= error=0"
            << "";
        QTest::newRow("a sub-option alone is unknown")
            << QStringList{"-f"} << "n=(0) json=0 l=0 r= f=0 s= error=1"
            << "Unexpected node : -f\n";
        // "-json" stands after the unknown "-x" and is never reached, so json stays 0 while n=a is
        // kept.
        QTest::newRow("an unknown token stops the parse; options before it stay")
            << QStringList{"-n", "a", "-x", "-json"} << "n=a(1) json=0 l=0 r= f=0 s= error=1"
            << "Unexpected node : -x\n";
        // "-l" with "-s" would end the process, but "bare" stops the parse before groups are
        // checked. That is why this row can run in the test process.
        QTest::newRow("an unknown token skips the group check")
            << QStringList{"-l", "-s", "p", "bare"} << "n=(0) json=0 l=1 r= f=0 s=p error=1"
            << "Unexpected node : bare\n";
    }

    void parses() {
        QFETCH(QStringList, tokens);
        QFETCH(QString, expected);
        QFETCH(QString, console);
        Parsed parsed;
        commands_parser parser;
        registerAll(parser, parsed);
        parser.set_str_list_to_parse(tokens);
        // The run result is shared by the whole process, so a failure left by an earlier row would
        // break the last comparison here.
        Cli::RunResult::reset();
        QByteArray printed;
        {
            // The inner scope ends the capture before the comparisons, which keeps Qt Test's own
            // messages out of it. The flush must come before text(), or buffered output would be
            // missing.
            StdoutCapture capture;
            parser.start_parse();
            KOR::KorDebug::console().flush();
            printed = capture.text();
        }
        QCOMPARE(summary(parsed, parser.getIsError()), expected);
        QCOMPARE(QString::fromUtf8(printed), console);
        // A token the parser did not understand fails the run.
        QCOMPARE(Cli::RunResult::failed(), parser.getIsError());
    }

    void groups_data() {
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        // The names are listed as registered and in the order of the group's ids, not as typed:
        // "-S p -l" gives "-l,-s".
        QTest::newRow("two of a group end with the error screen, names as registered")
            << QStringList{"-S", "p", "-l"} << 1
            << "\nError:This params can't be used simultaneously : -l,-s\n";
        QTest::newRow("three of a group") << QStringList{"-r", "a", "-s", "b", "-l"} << 1
                                          << "\nError:This params can't be used simultaneously : -l,-r,-s\n";
        QTest::newRow("one of a group is fine")
            << QStringList{"-r", "a", "-json"} << 0 << "n=(0) json=1 l=0 r=a f=0 s= error=0\n";
    }

    void groups() {
        QFETCH(QStringList, tokens);
        QFETCH(int, status);
        QFETCH(QString, output);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), QStringList{"--as-parser"} + tokens);
        // Output and exit code count only once the child has ended. A child still running after 30
        // seconds fails the row.
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), output);
        QCOMPARE(child.exitCode(), status);
    }

    // The console shows an unknown token in full, as "bare" in the rows above, but the log shows
    // it only if it reads as an option word. Otherwise the log gets four asterisks.
    void unknownTokenReachesTheLogOnlyAsAnOptionWord_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("logged");
        QTest::newRow("option word") << "-bogus"
                                     << "Unexpected node : -bogus";
        QTest::newRow("long option word") << "--no-such"
                                          << "Unexpected node : --no-such";
        QTest::newRow("a value that may be a secret") << "s3cr3t!"
                                                      << "Unexpected node : ****";
        QTest::newRow("a dash and digits") << "-123456"
                                           << "Unexpected node : ****";
    }

    void unknownTokenReachesTheLogOnlyAsAnOptionWord() {
        QFETCH(QString, token);
        QFETCH(QString, logged);
        // The expected log text also says what the word check must return: true exactly in the
        // rows whose text does not end in asterisks.
        QCOMPARE(zun::PARSER::_private::is_option_word(token), !logged.endsWith(QLatin1String("****")));
        const QString logs = QDir(qEnvironmentVariable("ZUN_HOME")).filePath(QStringLiteral("logs"));
        // The log object is shared, and the prefix, file output and folder are set before init()
        // puts them to use.
        KOR::LogManager* log = KOR::LogManager::instance();
        log->setAppPrefix(QStringLiteral("ParserTest"));
        log->setOutToFile(true);
        log->setLogPath(logs);
        log->init();
        Parsed parsed;
        commands_parser parser;
        registerAll(parser, parsed);
        parser.set_str_list_to_parse({token});
        {
            // The captured text is thrown away; the capture just keeps the parser's message out of
            // the test output.
            StdoutCapture capture;
            parser.start_parse();
            KOR::KorDebug::console().flush();
            capture.text();
        }
        // Log files of earlier rows stay in the folder and are read again, so each row needs a
        // token of its own for the search to prove something.
        QByteArray all;
        QDirIterator it(logs, QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        QVERIFY2(all.contains(logged.toUtf8()), all.constData());
        if (logged.endsWith(QLatin1String("****")))
            QVERIFY(!all.contains(token.toUtf8()));
    }

    // The text "kept" is what the variable holds before the call, so finding it afterwards means
    // that nothing was written.
    void existingFlag_data() {
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("withValue");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("value");
        // With no value wanted, the result is true and the variable is left alone.
        QTest::newRow("flag without value") << QStringList{"-a", "-i"} << "-i" << false << true << "kept";
        QTest::newRow("flag with value") << QStringList{"-p", "/x", "-i"} << "-p" << true << true << "/x";
        // A flag that is present but has no token after it counts as not found when a value is
        // wanted.
        QTest::newRow("flag last, value wanted")
            << QStringList{"-i", "-p"} << "-p" << true << false << "kept";
        QTest::newRow("absent") << QStringList{"-i"} << "-p" << true << false << "kept";
        // Unlike the parser, this lookup compares letter case: "-P" is not "-p".
        QTest::newRow("exact case only") << QStringList{"-P", "/x"} << "-p" << true << false << "kept";
    }

    void existingFlag() {
        QFETCH(QStringList, tokens);
        QFETCH(QString, flag);
        QFETCH(bool, withValue);
        QFETCH(bool, result);
        QFETCH(QString, value);
        QString found = QStringLiteral("kept");
        QCOMPARE(commands_parser::get_existing_flag(&found, flag, tokens, withValue), result);
        QCOMPARE(found, value);
    }

    // The expected text joins two messages, with one of the line breaks between them written by
    // main(). The second message names 4, the id being registered, not the missing parent 7.
    void registeringUnderUnknownParentEndsTheProcess() {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), QStringList{"--as-unknown-parent"});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()),
                 QStringLiteral(
                     "Unregistered node : 9\n\nError:Unregistered node : Can't find optional node enum:4 "
                     "arg = -x\n"));
        QCOMPARE(child.exitCode(), 1);
    }
};

// The switches are handled before an application object exists, because each branch builds its own
// and a process may hold only one.
int main(int argc, char* argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "--as-parser") == 0)
        return runAsParser(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--as-unknown-parent") == 0) {
        QCoreApplication app(argc, argv);
        commands_parser parser;
        // A group under an unknown node is reported and dropped; a node under one ends the run.
        parser.register_depricated_node({1, 2}, 9);
        // Flushed here because the next call ends the process, and text still buffered could be
        // lost.
        KOR::KorDebug("").output() << "\n" << Qt::flush;
        // The null callback is never run, since registration fails first. Were it to succeed, the
        // exit code 0 below would fail the test that expects 1.
        parser.register_node("-x", nullptr, true, 4, 7);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestClassicParser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_classicparser.moc"
