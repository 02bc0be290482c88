/*
 * Tests a command-line program from outside: a test slot starts it as a child process, then
 * compares its standard output, exit status, log file and the requests the service noted in its
 * journal. The binary has two roles, chosen in main() by the first argument: with the marker word
 * it becomes the program under test over a small command tree, otherwise it is the Qt Test runner.
 * A slot with a _data partner runs once per row and fetches the row's columns by name. Output is
 * compared as exact text, the welcome first, so a changed word or blank line in the program fails
 * a row. The signal tests drive a QProcess themselves, because they have to act while the child is
 * still waiting.
 */
#include "CliRun.h"

#include "cli-gen2/Application.h"
#include "cli-gen2/CommandGroupBase.h"
#include "cli-gen2/Program.h"
#include "definitions/ClassicCommands.h"
#include "platform/communication/Manager.h"
#include "platform/core/KorDebug.h"
#include "platform/core/Version.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <vector>

using namespace ZUN::CLI;

// Besides the real zunV2, this test runs itself as a program ("--as-zunV2"): zunV2's own entry,
// application and groups, over a small command tree of the test's own. It stands in for the
// plan, account and other commands where the framework's behaviour needs a command with options,
// one that fails, or one per storage type.
namespace {

// Has to be the first argument: main() looks only at argv[1], and runAsProgram() drops that one
// word before the program sees its command line.
const char* const AsProgram = "--as-zunV2";

// Adds no line end, so callers bring their own. The tests read this text back from the child's
// standard output.
void print(const QString& text) {
    KOR::KorDebug("").output() << text;
}

// Prints what it received; an account edit command per storage type in the test tree.
class EchoCommand : public CommandBase {
public:
    explicit EchoCommand(const QString& name)
        : CommandBase(name, QStringLiteral("echo"), nullptr, true) {}
    // Shows which storage type the account lookup chose and that the user's words came through
    // unchanged: "account edit --name Disk" prints "ran filesystem: --name Disk". Returning 0 ends
    // the run at once, with nothing to wait for.
    int process(const QStringList& arguments) override {
        print(QStringLiteral("ran ") + name() + QStringLiteral(": ") + arguments.join(QLatin1Char(' ')) +
              QStringLiteral("\n"));
        return 0;
    }
};

// Marks one option name loggable. The tree builds one before and one after OptionsCommand,
// which registers the same names as secret.
class LooseCommand : public CommandBase {
public:
    LooseCommand(const QString& name, const QString& option)
        : CommandBase(name, QStringLiteral("loose"), nullptr, true) {
        // The second argument marks the option loggable. OptionsCommand registers the same names
        // with false, and the log rows expect the secret marking to win, even for a line that runs
        // this command, such as "test late --password hunter2".
        addOption(QCommandLineOption(option, QStringLiteral("value"), QStringLiteral("value")), true);
    }
    int process(const QStringList& arguments) override {
        const int code = exec(arguments);
        // exec() gives 4 when the options were accepted and the command may go on. There is no
        // work to wait for here, so 4 becomes 0; passed on as it is, it would leave the run
        // waiting for a signal that is not sent.
        return code == 4 ? 0 : code;
    }
};

class OptionsCommand : public CommandBase {
public:
    // Mixes loggable and secret options, with and without a short name, so that one line can show
    // both treatments: "--name" keeps its value in the log, while "-k AKIA" becomes "-k ****".
    OptionsCommand()
        : CommandBase(QStringLiteral("opts"), QStringLiteral("options"), nullptr, true) {
        addOption(QCommandLineOption({QStringLiteral("n"), QStringLiteral("name")}, QStringLiteral("Name"),
                                     QStringLiteral("name")),
                  true);
        addOption(QCommandLineOption(QStringLiteral("password"), QStringLiteral("Password"),
                                     QStringLiteral("password")),
                  false);
        addOption(QCommandLineOption({QStringLiteral("k"), QStringLiteral("key")}, QStringLiteral("Key"),
                                     QStringLiteral("key")),
                  false);
        addOption(
            QCommandLineOption(QStringLiteral("token"), QStringLiteral("Token"), QStringLiteral("token")),
            false);
        // Has no value name, which makes it a switch for QCommandLineOption: the word after it is
        // not taken as its value.
        addOption(QCommandLineOption({QStringLiteral("f"), QStringLiteral("force")}, QStringLiteral("Force")),
                  true);
    }
    int process(const QStringList& arguments) override {
        const int code = exec(arguments);
        // Any code other than 4 means exec() has already dealt with the line, so it goes back
        // untouched. An unknown option ends in exit status 2 this way, and a call without words
        // shows the help and ends in 0.
        if (code != 4)
            return code;
        // The row for this command expects "parsed" and then an empty line; only the first line
        // end comes from here.
        print(QStringLiteral("parsed\n"));
        return 0;
    }
};

// Reports an error, and a success right after it that must not undo it.
class FailCommand : public CommandBase {
public:
    FailCommand()
        : CommandBase(QStringLiteral("fail"), QStringLiteral("fails"), nullptr, true) {}
    int process(const QStringList& arguments) override {
        const int code = execNoArgs(arguments);
        if (code != 4)
            return code;
        // The zero timer fires from the event loop, after process() has returned 4, so both
        // outcomes arrive while the run is waiting. With this as context object, the timer does
        // not fire once the command is destroyed.
        QTimer::singleShot(0, this, [this] {
            emit error(QStringLiteral("it failed"));
            // Must stay after the error. The application's connections are queued and keep the
            // order of emission, so the error is handled first; the row then expects "it failed",
            // status 255 and no success line.
            emit finished(ShowSuccessYes);
        });
        // 4 tells the caller that the command is still at work and will report its end through a
        // signal.
        return 4;
    }
};

// Reports an error while it runs, then returns the code its one word names, as a command does
// that fails before it has anything to wait for.
class EarlyFailCommand : public CommandBase {
public:
    EarlyFailCommand()
        : CommandBase(QStringLiteral("early-fail"), QStringLiteral("fails before it returns"), nullptr,
                      true) {}
    int process(const QStringList& arguments) override {
        // The application's slot is connected as queued, so it does not run inside this emit; the
        // code below is returned first. The rows try 0, 2, 3 and 4 and expect 255 for each.
        emit error(QStringLiteral("it failed early"));
        // Without a word, value(0) is an empty string and toInt() makes it 0, the code of a
        // command that is done.
        return arguments.value(0).toInt();
    }
};

// Ends well but asks for no success line, so its row expects nothing after the welcome and status
// 0. Having no options of its own, it also serves to show that a stray word is checked against the
// option names of other commands: "test quiet password" is refused.
class QuietCommand : public CommandBase {
public:
    QuietCommand()
        : CommandBase(QStringLiteral("quiet"), QStringLiteral("ends without the success line"), nullptr,
                      true) {}
    int process(const QStringList& arguments) override {
        const int code = execNoArgs(arguments);
        if (code != 4)
            return code;
        // Sent from the event loop, after process() has returned, so that the end arrives in the
        // waiting phase as it would for a real command.
        QTimer::singleShot(0, this, [this] { emit finished(ShowSuccessNo); });
        return 4;
    }
};

// Waits in the main event loop for a classic request.
class WaitCommand : public CommandBase {
public:
    WaitCommand()
        : CommandBase(QStringLiteral("wait"), QStringLiteral("waits for the service"), nullptr, true) {}
    int process(const QStringList&) override {
        using ZUN::Common::Communication::ICommand;
        // The same request as the real program's uninstall notice sends. Tests can therefore
        // script or delay "UninstallNotification" once and use it for both programs.
        ICommand* command = ZUN::Common::Communication::Manager::instance()->commandFactory(
            ZUN::Common::Communication::Commands::Format::System::UninstallNotification::Name);
        // Owned by the command, as the program's own commands own theirs: a signal that ends the
        // run during the wait must not leave it behind.
        command->setParent(this);
        // Connected before exec(), so that a completion that comes at once is not missed. The
        // request is released with deleteLater() because it is still emitting its own signal here;
        // a direct delete would destroy it in the middle of that call.
        connect(command, &ICommand::complite, this, [this, command] {
            command->deleteLater();
            emit finished(ShowSuccessYes);
        });
        command->exec();
        // The run now stays in the main event loop until the connection above reports the end.
        // This is the wait that the "main loop wait" rows interrupt.
        return 4;
    }
};

// Lets TestApplication build a tree out of plain pointers.
class Group : public CommandGroupBase {
public:
    Group(const QString& name, const QString& help)
        : CommandGroupBase(name, help, nullptr, true) {}
    // The shared pointer takes ownership, so pass a newly created item and pass it once. Adding
    // the same pointer to a second group would create a second owner and delete the item twice.
    void add(CommandBase* item) { addSubItem(QSharedPointer<CommandBase>(item)); }
};

class TestApplication : public Application {
public:
    // Builds the tree bottom up and hands its root to the application before connecting the root's
    // signals. A new command needs only an add() here to be reachable as "test <name>".
    explicit TestApplication(const QStringList& arguments)
        : Application(arguments, nullptr) {
        auto* root = new Group(QString(), QString());
        auto* test = new Group(QStringLiteral("test"), QStringLiteral("test commands"));
        // The order of the next three lines matters. "early" marks "token" loggable before
        // OptionsCommand calls it secret, and "late" marks "password" loggable afterwards, so the
        // log rows cover both orders of registration.
        test->add(new LooseCommand(QStringLiteral("early"), QStringLiteral("token")));
        test->add(new OptionsCommand);
        test->add(new LooseCommand(QStringLiteral("late"), QStringLiteral("password")));
        test->add(new FailCommand);
        test->add(new EarlyFailCommand);
        test->add(new QuietCommand);
        test->add(new WaitCommand);
        root->add(test);
        // The group names come from the framework's own constants, so that "account edit" in this
        // tree is the same pair of words the account lookup reacts to.
        auto* account = new Group(CommandBase::Account, QStringLiteral("account commands"));
        auto* edit = new Group(CommandBase::Edit, QStringLiteral("edit storage account"));
        // One command per storage type used in the lookup tests: an account added with type 1 is
        // expected to reach "filesystem", one with type 2 "amazons3".
        edit->add(new EchoCommand(QStringLiteral("filesystem")));
        edit->add(new EchoCommand(QStringLiteral("amazons3")));
        account->add(edit);
        root->add(account);
        // The shared pointer owns the root from here on. The raw pointer is used only for the two
        // connections below.
        setRoot(QSharedPointer<CommandGroupBase>(root));
        // Both connections are queued to the same receiver, so Qt delivers them in the order they
        // were emitted. Making just one of them direct would let it overtake the other and change
        // which outcome counts first.
        connect(root, &CommandBase::finished, this, &Application::onCommandFinished, Qt::QueuedConnection);
        connect(root, &CommandBase::error, this, &Application::onCommandError, Qt::QueuedConnection);
    }
    // Prints the welcome before any word is looked at, which is why even refused and interrupted
    // runs are expected to begin with Welcome. The extra line end supplies its closing empty line.
    void onStarted() override {
        print(welcomeString());
        print(QStringLiteral("\n"));
        checkAndProcess();
    }
};

// Rebuilds the argument list without the marker: {test, --as-zunV2, test, fail} becomes {test,
// test, fail}, so the framework sees the words as if they had been typed after the program's name.
int runAsProgram(int argc, char* argv[]) {
    std::vector<char*> arguments{argv[0]};
    for (int i = 2; i < argc; ++i)
        arguments.push_back(argv[i]);
    // Counted before the null pointer is appended, because argc does not include the terminator
    // that argv ends with.
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    // The vector is local and outlives the call, so the pointers passed in stay valid while the
    // program runs. The callback decides which application, and so which command tree, the shared
    // entry code works with.
    return runProgram(count, arguments.data(), [](const QStringList& words) {
        return QSharedPointer<Application>(new TestApplication(words));
    });
}

const QString Welcome = QStringLiteral("Zun Backup Command Line Interface started\n\n");
// Expected only when there are no words or the single word "help"; "-h" and "--help" show the tree
// without it. It has no line end of its own, so the rows add one.
const QString Hints =
    QStringLiteral("To see the help info about any command input:\nzunV2 <command> -h(--help)");
// Begins with a line end that closes a message printed without one, as in "Unknown option
// 'colour'." After a message that ends its own line, the same character shows as an empty line.
const QString Unknown = QStringLiteral("\nUnknown command.\n");

// The whole tree as the groups stand today. Only the standalone root offers check_update.
QString wholeTree(const QString& mode) {
    // Empty in managed mode, so the account group is followed directly by config. The unknown-word
    // rows check the other side of this: managed refuses "check_update" as a command.
    const QString checkUpdate =
        mode == QLatin1String("standalone")
            ? QStringLiteral("check_update         - Check update of the current license.\n")
            : QString();
    // Names are padded to 20 characters before " - ", so "version" gets 13 spaces. Entries are in
    // alphabetical order at both levels. The managed tree does not list
    // "senduninstallnotification", although that mode accepts it.
    return QStringLiteral("account <command> - account commands: \n") +
           "\tadd                  - add storage account\n" +
           "\tdelete               - delete storage account\n" +
           "\tedit                 - edit storage account\n" +
           "\tinfo                 - get storage account details\n" +
           "\tlist                 - list of existing storage accounts\n" +
           "\tsync                 - sync storage account\n" + "\n" + checkUpdate +
           "config <command> - general settings: \n" +
           "\texport               - export backup configuration to the specific file\n" +
           "\tget                  - get the current value for a setting\n" +
           "\timport               - import backup configuration from the file\n" +
           "\tset                  - set a new value for a setting\n" + "\n" +
           "feedback <command> - feedback commands: \n" + "\tsave-log             - save error report\n" +
           "\tsend-log             - send error report\n" + "\n" + "plan <command> - plan commands: \n" +
           "\tcreate_backup        - create a new plan to backup files to storage\n" +
           "\tcreate_restore       - create a new plan to restore files from storage\n" +
           "\tdelete               - delete plan\n" + "\tdetails              - get plan details\n" +
           "\tedit_backup          - edit an existing backup plan\n" +
           "\tedit_restore         - edit an existing restore plan\n" +
           "\tlist                 - list all plan names and ids \n" +
           "\tstart                - run custom plan now\n" + "\tstop                 - stop plan now\n" +
           "\n" + "storage <command> - storage commands: \n" + "\tdeep-sync            - storage deepsync\n" +
           "\tdelete               - storage delete backup data\n" +
           "\tlist                 - storage list\n" + "\n" + "version" + QString(13, ' ') +
           " - Show product version\n" + "\n";
}

// Returns the logged command lines without what precedes them on the line. Several matches are
// joined with line ends, so a command logged twice fails an exact comparison; no match gives an
// empty string, which tests read as "nothing was dispatched".
QString commandLogLine(const CliRun& run) {
    const QStringList lines =
        QString::fromUtf8(run.readFile(QStringLiteral("logs/CommandLineV2.log"))).split('\n');
    QStringList found;
    for (const QString& line : lines) {
        const int at = line.indexOf(QLatin1String(" Command: "));
        // The search text starts with a space, so one is added to begin the result at "Command:".
        if (at >= 0)
            found.append(line.mid(at + 1));
    }
    return found.join('\n');
}

// The environment for children that are started without CliRun's run calls. It begins with the
// tester's own environment and then overrides what could change the output or lead the child to
// real data.
QProcessEnvironment environmentOf(const CliRun& run, const QString& mode) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZUN_HOME"), run.home());
    env.insert(QStringLiteral("TMPDIR"), run.tmp());
    // The directory above ZUN_HOME, which runWithSignals() also uses as the working directory.
    env.insert(QStringLiteral("HOME"), QFileInfo(run.home()).absolutePath());
    // A fixed locale and time zone keep the output the same on every machine.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("USER"), QStringLiteral("tester"));
    env.insert(QStringLiteral("ZUN_TEST_TIME_SCALE"), QStringLiteral("0.001"));
    // Removed first, so that a mode set in the tester's shell does not leak in. An empty mode
    // therefore means the variable is unset, not that it holds an empty value.
    env.remove(QStringLiteral("ZUN_MODE"));
    if (!mode.isEmpty())
        env.insert(QStringLiteral("ZUN_MODE"), mode);
    return env;
}

// The defaults describe a run that never got going. A status of -1 also stands for a child that
// was killed by a signal, which keeps it apart from one that caught the signal and exited with 130
// or 143.
struct Signalled {
    QByteArray out;
    int status = -1;
    bool finished = false;
    bool requestSeen = false;
};

// Starts the program, waits until the service has received the named request, sends the signals
// and gives the program `grace` ms to end.
Signalled runWithSignals(const CliRun& run, const QString& program, const QStringList& arguments,
                         const QString& mode, const QString& request, const QList<int>& signalNumbers,
                         int grace) {
    QProcess process;
    process.setProcessEnvironment(environmentOf(run, mode));
    process.setWorkingDirectory(QFileInfo(run.home()).absolutePath());
    process.start(program, arguments);
    Signalled result;
    // Returns the defaults, so the caller fails on requestSeen, its first check.
    if (!process.waitForStarted(10000))
        return result;
    // The child sees end of file if it reads standard input, instead of blocking on it.
    process.closeWriteChannel();
    QElapsedTimer clock;
    clock.start();
    // Polls for up to ten seconds. qWait() keeps this process's event loop running, so QProcess
    // can go on collecting output and notice an early exit.
    while (!run.journalNames().contains(request) && clock.elapsed() < 10000)
        QTest::qWait(20);
    // Asked again because the loop can also end by running out of time. A false value tells the
    // caller that the signals may have come before the wait they were meant for.
    result.requestSeen = run.journalNames().contains(request);
    // Back to back, so that several arrive while the run is still ending. A finished process has
    // no id any more, and kill(0) would hit this test's own process group.
    const qint64 pid = process.processId();
    if (pid > 0 && process.state() != QProcess::NotRunning) {
        for (int number : signalNumbers)
            ::kill(static_cast<pid_t>(pid), number);
    }
    // The state is tested first because waitForFinished() returns false for a process that has
    // already ended, which would look like a run that hangs.
    result.finished = process.state() == QProcess::NotRunning || process.waitForFinished(grace);
    if (!result.finished) {
        // Cleans up a child that ignored the signals. The finished flag stays false, so the test
        // still fails.
        process.kill();
        process.waitForFinished(5000);
    }
    // Read after the end of the process, so that its last output is included.
    result.out = process.readAllStandardOutput();
    // A child that dies from a signal has no exit code of its own and gets -1. The expected 130
    // and 143 can thus come only from a program that handles the signal and exits normally.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// The requests of the command line: what the service received besides the load of the trusted
// certificates that comes before a first TLS connection.
QStringList afterStartUp(const CliRun& run) {
    QStringList names = run.journalNames();
    // Takes out one entry at most, so a second load of the certificates would stay in the list and
    // fail the comparison.
    names.removeOne(ZUN::Common::Communication::Commands::Format::System::ReadFromSslStorage::Name);
    return names;
}

} // namespace

// zunV2 end to end: the whole-tree help, unknown words, the outcome of a run and its exit status,
// signals, the account-edit lookup and the command line in the log.
class ZunV2FrameworkTest : public QObject {
    Q_OBJECT
private:
    static QString self() { return QCoreApplication::applicationFilePath(); }

    // Runs this binary in its program role, with the test's command tree. Tests that need the real
    // commands call run.zunV2() instead.
    CliRun::Result frame(CliRun& run, const QStringList& words, int timeoutMs = 30000) {
        return run.run(self(), QStringList{QLatin1String(AsProgram)} + words, QByteArray(), timeoutMs);
    }

private slots:
    void wholeTreeHelp_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("expected");

        for (const char* mode : {"standalone", "managed"}) {
            const QString m = QLatin1String(mode);
            // The two expected texts differ only in the hints. "help" alone counts as a request
            // for the full text, while "help plan" gets the same answer as "-h".
            const QString full = Welcome + wholeTree(m) + Hints + "\n";
            const QString rootHelp = Welcome + wholeTree(m) + "\n";
            QTest::newRow(qPrintable(m + ", no argument")) << m << QStringList() << full;
            QTest::newRow(qPrintable(m + ", help")) << m << QStringList{"help"} << full;
            QTest::newRow(qPrintable(m + ", -h")) << m << QStringList{"-h"} << rootHelp;
            QTest::newRow(qPrintable(m + ", --help")) << m << QStringList{"--help"} << rootHelp;
            QTest::newRow(qPrintable(m + ", help and more")) << m << QStringList{"help", "plan"} << rootHelp;
        }
    }

    void wholeTreeHelp() {
        QFETCH(QString, mode);
        QFETCH(QStringList, words);
        QFETCH(QString, expected);

        CliRun run;
        run.setEnv(QStringLiteral("ZUN_MODE"), mode);
        const CliRun::Result r = run.zunV2(words);
        QCOMPARE(r.status, 0);
        // Compared as lists of lines, so that a failure names the first line that differs instead
        // of printing two long texts.
        QCOMPARE(r.stdoutText().split('\n'), expected.split('\n'));
        // A run with no words, or with just "help", is expected to leave no command line in the
        // log; the other help forms do leave one.
        QCOMPARE(commandLogLine(run).isEmpty(), words.isEmpty() || words == QStringList{"help"});
    }

    void unknownWords_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("words");

        QTest::newRow("unknown first word") << "standalone" << QStringList{"nothing"};
        QTest::newRow("letter case counts") << "standalone" << QStringList{"Version"};
        // The group is found and its second word is not. The options that follow must not change
        // the answer.
        QTest::newRow("unknown word in a group")
            << "standalone" << QStringList{"plan", "nothing", "--name", "x"};
        QTest::newRow("uninstall notice is managed only")
            << "standalone" << QStringList{"senduninstallnotification"};
        QTest::newRow("managed has no check_update") << "managed" << QStringList{"check_update"};
        QTest::newRow("removeapplication is in no group") << "managed" << QStringList{"removeapplication"};
    }

    void unknownWords() {
        QFETCH(QString, mode);
        QFETCH(QStringList, words);

        CliRun run;
        run.setEnv(QStringLiteral("ZUN_MODE"), mode);
        const CliRun::Result r = run.zunV2(words);
        QCOMPARE(r.status, 2);
        QCOMPARE(r.stdoutText(), Welcome + Unknown + "\n");
        // Unknown words are refused without asking the service for anything; only the certificate
        // load is left out of this check.
        QVERIFY(afterStartUp(run).isEmpty());
    }

    // The exit status of each kind of command line the real program meets, with its exact output.
    void exitStatuses_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("status");

        const QString id = QStringLiteral("{6a1f0c52-93d4-4c1e-9b7a-2f5e8d3c4b10}");
        QTest::newRow("success") << QStringList{"version"}
                                 << QString("Version: " + KOR::Core::Version::string() + "\n\n") << 0;
        // The help of a group lists its commands without the group's heading line that the whole
        // tree shows.
        QTest::newRow("help of a group")
            << QStringList{"feedback", "--help"}
            << "\tsave-log             - save error report\n\tsend-log             - send error report\n\n\n"
            << 0;
        QTest::newRow("unknown command word") << QStringList{"nothing"} << QString(Unknown + "\n") << 2;
        QTest::newRow("option the parser does not know")
            << QStringList{"plan", "stop", "--colour", "red"}
            << QString("Unknown option 'colour'." + Unknown + "\n") << 2;
        // "name" matches the name of an option, so the line is refused as one with forgotten
        // dashes instead of being accepted with a spare word.
        QTest::newRow("option name without dashes")
            << QStringList{"plan", "stop", "name", "x"}
            << QString("Missing ('-','--') before option [name]\n" + Unknown + "\n") << 2;
        QTest::newRow("mandatory option missing")
            << QStringList{"feedback", "save-log", "logs"}
            << QString("Option [ p,path ] is mandatory.\n" + Unknown + "\n") << 2;
        // Messages about a pair of options stand alone, without the unknown-command text, in this
        // row and the two conflict rows. The status is 2 all the same.
        QTest::newRow("one of two options mandatory")
            << QStringList{"plan", "stop", "word"} << "Options [ id ] or [ n,name ] is mandatory\n"
            << 2;
        QTest::newRow("conflicting options") << QStringList{"plan", "stop", "--id", id, "-n", "Docs"}
                                             << "Parameter conflict: [ id ] and [ n,name ]\n"
                                             << 2;
        // The message lists the spellings the command itself offers: "i,id" here, but only "id"
        // for stop, which has no short form.
        QTest::newRow("conflicting options of details")
            << QStringList{"plan", "details", "-i", id, "-n", "Docs"}
            << "Parameter conflict: [ i,id ] and [ n,name ]\n"
            << 2;
        QTest::newRow("invalid id") << QStringList{"plan", "start", "--id", "Docs"}
                                    << "Invalid format data for ID: Docs\n\n"
                                    << 2;
        QTest::newRow("switch value refused")
            << QStringList{"feedback", "send-log", "-u", "me", "-e", "me@example.com", "-l", "yes"}
            << QString("Options [ l,local ] must be 'true' or 'false'.\n" + Unknown + "\n") << 2;
        // A line that was understood but could not be carried out ends in 255, while lines refused
        // for their words or options end in 2.
        QTest::newRow("failure") << QStringList{"plan", "stop", "-n", "Nothing"}
                                 << "Unknown plan name: Nothing.\n\n"
                                 << 255;
    }

    void exitStatuses() {
        QFETCH(QStringList, words);
        QFETCH(QString, printed);
        QFETCH(int, status);

        CliRun run;
        const CliRun::Result r = run.zunV2(words);
        QCOMPARE(r.stdoutText(), Welcome + printed);
        QCOMPARE(r.status, status);
    }

    void version_data() {
        QTest::addColumn<QStringList>("words");
        QTest::newRow("alone") << QStringList{"version"};
        QTest::newRow("further words ignored") << QStringList{"version", "--name", "x", "more"};
    }

    void version() {
        QFETCH(QStringList, words);
        CliRun run;
        const CliRun::Result r = run.zunV2(words);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.stdoutText(), Welcome + "Version: " + KOR::Core::Version::string() + "\n" + "\n");
        // Only the command word is logged. The further words in the second row are ignored by the
        // command and do not reach the log either.
        QCOMPARE(commandLogLine(run), QStringLiteral("Command: version"));
    }

    // A command that opens no TLS connection does not read the service's certificate store.
    void startUpRegistersWithoutReadingTheCertificateStore() {
        CliRun run;
        const CliRun::Result r = run.zunV2({"version"});
        QCOMPARE(r.status, 0);
        // journalNames() is empty although the journal is not: the entry read below has the kind
        // "agent" and is not counted among the names.
        QCOMPARE(run.journalNames(), QStringList());
        const QJsonObject agent = run.journal().first().toObject();
        QCOMPARE(agent.value("kind").toString(), QStringLiteral("agent"));
        QCOMPARE(agent.value("name").toString(), QStringLiteral("6"));
    }

    void versionHelpScreen() {
        CliRun run;
        const CliRun::Result r = run.zunV2({"version", "-h"});
        QCOMPARE(r.status, 0);
        QString text = r.stdoutText();
        // The help prints the full path of the program, which depends on the build directory, so
        // it is replaced before the comparison.
        text.replace(programPath(QStringLiteral("zunV2")), QStringLiteral("<program>"));
        QCOMPARE(text, Welcome + "version  - Show product version\n" + "Usage: <program>\n\n" + "\n");
    }

    // The steps script how the service answers; an empty array leaves its normal answer in place.
    // The last column says whether the service should have recorded the notice, which is expected
    // only when the command succeeds.
    void uninstallNotification_data() {
        QTest::addColumn<QJsonArray>("steps");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("stored");

        QTest::newRow("service takes it") << QJsonArray() << "\nSuccess.\n" << 0 << true;
        // The service's own message is printed when it refuses. The three rows after this one fail
        // without a usable reply and share one general text.
        QTest::newRow("service refuses")
            << QJsonArray{QJsonObject{{"status", 3}, {"message", "Service refused"}}} << "Service refused\n"
            << 255 << false;
        QTest::newRow("command error")
            << QJsonArray{QJsonObject{{"error", true}}} << "Local command reply format error\n"
            << 255 << false;
        QTest::newRow("time-out") << QJsonArray{QJsonObject{{"timeout", true}}}
                                  << "Local command reply format error\n"
                                  << 255 << false;
        QTest::newRow("reply not an object")
            << QJsonArray{QJsonObject{{"malformed", true}}} << "Local command reply format error\n"
            << 255 << false;
        QTest::newRow("not registered") << QJsonArray{QJsonObject{{"notRegistered", true}}}
                                        << "Communication command does not registered.\n\n"
                                        << 255 << false;
    }

    void uninstallNotification() {
        QFETCH(QJsonArray, steps);
        QFETCH(QString, printed);
        QFETCH(int, status);
        QFETCH(bool, stored);

        CliRun run;
        run.setEnv(QStringLiteral("ZUN_MODE"), QStringLiteral("managed"));
        // Skipped for the row without steps, so that the service gives its normal answer.
        if (!steps.isEmpty())
            run.script(QStringLiteral("UninstallNotification"), steps);
        const CliRun::Result r = run.zunV2({"senduninstallnotification"});
        QCOMPARE(r.stdoutText(), Welcome + printed);
        QCOMPARE(r.status, status);
        // Looks at the service's state as well as the output, so a success line without a stored
        // notice fails, and so does a stored notice behind an error.
        QCOMPARE(run.state().contains(QLatin1String("uninstallNotified")), stored);
        // A rule for whatever rows are added later: the success line may appear only together with
        // status 0.
        QVERIFY(!r.stdoutText().contains(QLatin1String("Success.")) || status == 0);
    }

    void uninstallNotificationWithoutManager() {
        CliRun run;
        run.setEnv(QStringLiteral("ZUN_MODE"), QStringLiteral("managed"));
        run.setScript({{"noManager", true}});
        const CliRun::Result r = run.zunV2({"senduninstallnotification"});
        QCOMPARE(r.stdoutText(), Welcome + "Communication manager does not exist.\n\n");
        QCOMPARE(r.status, 255);
    }

    void commandOutcomes_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("status");

        QTest::newRow("error, then a success that changes nothing")
            << QStringList{"test", "fail"} << "it failed\n"
            << 255;
        // An error reported before process() returned is the run's first outcome, whatever the code.
        QTest::newRow("error before done") << QStringList{"test", "early-fail", "0"} << "it failed early\n"
                                           << 255;
        QTest::newRow("error before an unknown command")
            << QStringList{"test", "early-fail", "2"} << "it failed early\n"
            << 255;
        QTest::newRow("error before refused options")
            << QStringList{"test", "early-fail", "3"} << "it failed early\n"
            << 255;
        QTest::newRow("error before the wait")
            << QStringList{"test", "early-fail", "4"} << "it failed early\n"
            << 255;
        // The expected text is empty, so the output must be the welcome and nothing else.
        QTest::newRow("finished without the success line") << QStringList{"test", "quiet"} << "" << 0;
        QTest::newRow("waited for the service") << QStringList{"test", "wait"} << "\nSuccess.\n" << 0;
        QTest::newRow("options parsed") << QStringList{"test", "opts", "-n", "x"} << "parsed\n\n" << 0;
        QTest::newRow("stray word equal to an option name")
            << QStringList{"test", "opts", "-n", "x", "name"}
            << QString("Missing ('-','--') before option [name]\n" + Unknown + "\n") << 2;
        QTest::newRow("option name of another command")
            << QStringList{"test", "quiet", "password"}
            << QString("Missing ('-','--') before option [password]\n" + Unknown + "\n") << 2;
        QTest::newRow("unknown option") << QStringList{"test", "opts", "--colour", "red"}
                                        << QString("Unknown option 'colour'." + Unknown + "\n") << 2;
        // The usage line goes on with a path that varies, so the expected text stops at "Usage: "
        // and the test compares only the beginning.
        QTest::newRow("no words shows the command's help")
            << QStringList{"test", "opts"} << "opts  - options\nUsage: " << 0;
    }

    void commandOutcomes() {
        QFETCH(QStringList, words);
        QFETCH(QString, printed);
        QFETCH(int, status);

        CliRun run;
        const CliRun::Result r = frame(run, words);
        QCOMPARE(r.status, status);
        // The ending of the expected text selects the comparison. A new row that ends in "Usage: "
        // is therefore checked only as a prefix.
        if (printed.endsWith(QLatin1String("Usage: ")))
            QVERIFY2(r.stdoutText().startsWith(Welcome + printed), qPrintable(r.stdoutText()));
        else
            QCOMPARE(r.stdoutText(), Welcome + printed);
    }

    void commandLineIsLoggedMasked_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<int>("status");

        // The name is given with blanks around it and logged without them: " plan A " becomes
        // "plan A". The switch "-f" has no value, and the expected line ends with the space after
        // it.
        QTest::newRow("secrets masked, values in clear")
            << QStringList{"test", "opts", "--name", " plan A ", "--password", "hunter2", "-k", "AKIA", "-f"}
            << "Command: test opts --name plan A --password **** -k **** -f " << 0;
        QTest::newRow("secret although another command marked it loggable first")
            << QStringList{"test", "opts", "--token", "t0k3n"} << "Command: test opts --token ****" << 0;
        QTest::newRow("secret although another command marked it loggable later")
            << QStringList{"test", "late", "--password", "hunter2"} << "Command: test late --password ****"
            << 0;
        // Both uses are logged in the order given and with the spelling the user chose; they are
        // not merged into one.
        QTest::newRow("given twice") << QStringList{"test", "opts", "-n", "a", "--name", "b"}
                                     << "Command: test opts -n a --name b" << 0;
        // The refused word itself stays out of the log, which names only the group and the
        // command.
        QTest::newRow("rejected line names only the words")
            << QStringList{"test", "opts", "name"} << "Command: test opts" << 2;
    }

    void commandLineIsLoggedMasked() {
        QFETCH(QStringList, words);
        QFETCH(QString, logged);
        QFETCH(int, status);

        CliRun run;
        const CliRun::Result r = frame(run, words);
        QCOMPARE(r.status, status);
        const QString log = commandLogLine(run);
        QCOMPARE(log, logged);
        const QByteArray whole = run.readFile(QStringLiteral("logs/CommandLineV2.log"));
        // Searches the whole file, because commandLogLine() sees only the command lines and a
        // secret could turn up in another one. A row with a new secret value needs its own check
        // here.
        QVERIFY(!whole.contains("hunter2"));
        QVERIFY(!whole.contains("AKIA"));
        QVERIFY(!whole.contains("t0k3n"));
    }

    void accountEditLookup_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("status");

        const QString diskId = QStringLiteral("{6a1f0c52-93d4-4c1e-9b7a-2f5e8d3c4b10}");
        // Characters 1 to 36 of the 38, that is the id without its braces. The lookup must accept
        // both forms and pass on the one the user typed.
        const QString bare = diskId.mid(1, 36);
        QTest::newRow("by name") << QStringList{"account", "edit", "--name", "Disk", "--path", "/x"}
                                 << "ran filesystem: --name Disk --path /x\n\n"
                                 << 0;
        QTest::newRow("by short name of a cloud account")
            << QStringList{"account", "edit", "-n", "Cloud"} << "ran amazons3: -n Cloud\n\n"
            << 0;
        QTest::newRow("by 36-character id") << QStringList{"account", "edit", "--id", bare}
                                            << QString("ran filesystem: --id " + bare + "\n\n") << 0;
        QTest::newRow("by braced id") << QStringList{"account", "edit", "-i", diskId}
                                      << QString("ran filesystem: -i " + diskId + "\n\n") << 0;
        // The list was read but holds no such account, so the storage type stays unknown and the
        // line ends like any unknown command.
        QTest::newRow("no such name")
            << QStringList{"account", "edit", "--name", "None"} << QString(Unknown + "\n") << 2;
        // The option has no value to search for. The message about the account comes first,
        // followed by the unknown-command text.
        QTest::newRow("id option last") << QStringList{"account", "edit", "--id"}
                                        << QString("Can not find account.\n" + Unknown + "\n") << 2;
    }

    void accountEditLookup() {
        QFETCH(QStringList, words);
        QFETCH(QString, printed);
        QFETCH(int, status);

        CliRun run;
        // This account gets a fixed id because the rows look for it. The two accounts have
        // different types, so a wrong match shows at once: the other command's name would be
        // printed.
        run.addAccount(QStringLiteral("Disk"), 1, QJsonObject(),
                       QStringLiteral("{6a1f0c52-93d4-4c1e-9b7a-2f5e8d3c4b10}"));
        run.addAccount(QStringLiteral("Cloud"), 2);
        const CliRun::Result r = frame(run, words);
        QCOMPARE(r.status, status);
        QCOMPARE(r.stdoutText(), Welcome + printed);
        // One list request is expected for each row, including the one whose "--id" has no value.
        QCOMPARE(afterStartUp(run), QStringList{"StorageGetConnection"});
    }

    void accountEditLookupFailures_data() {
        QTest::addColumn<QJsonObject>("script");
        QTest::addColumn<QJsonArray>("steps");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("status");

        // A list that cannot be asked for is a failure; one that came back without the account
        // leaves the edit group a word it does not know.
        QTest::newRow("list command not registered")
            << QJsonObject() << QJsonArray{QJsonObject{{"notRegistered", true}}}
            << "Account list is empty\n\n"
            << 255;
        QTest::newRow("no communication manager")
            << QJsonObject{{"noManager", true}} << QJsonArray() << "Account list is empty\n\n"
            << 255;
        // This message carries no line end; the one at the start of Unknown closes it.
        QTest::newRow("list command error")
            << QJsonObject() << QJsonArray{QJsonObject{{"error", true}}}
            << QString("Local command reply format error" + Unknown + "\n") << 2;
        QTest::newRow("service refuses the list")
            << QJsonObject() << QJsonArray{QJsonObject{{"status", 3}, {"message", "Service is busy"}}}
            << QString("Service is busy" + Unknown + "\n") << 2;
    }

    void accountEditLookupFailures() {
        QFETCH(QJsonObject, script);
        QFETCH(QJsonArray, steps);
        QFETCH(QString, printed);
        QFETCH(int, status);

        CliRun run;
        run.addAccount(QStringLiteral("Disk"), 1);
        // A row fills either the general script or the steps for the list request, and an empty
        // one is left unset.
        if (!script.isEmpty())
            run.setScript(script);
        if (!steps.isEmpty())
            run.script(QStringLiteral("StorageGetConnection"), steps);
        // Uses the real program. Its own edit commands play no part in the result, since each row
        // ends before one is run.
        const CliRun::Result r = run.zunV2({"account", "edit", "--name", "Disk"});
        QCOMPARE(r.status, status);
        QCOMPARE(r.stdoutText(), Welcome + printed);
    }

    void realProgramLooksUpTheAccountToEdit() {
        CliRun run;
        run.addAccount(QStringLiteral("Disk"), 1);
        const CliRun::Result r = run.zunV2({"account", "edit", "--id"});
        // The same text as the "id option last" row gets from the test tree, which shows that the
        // real program does the lookup in the same way.
        QCOMPARE(r.stdoutText(), Welcome + "Can not find account.\n" + Unknown + "\n");
        QCOMPARE(afterStartUp(run), QStringList{"StorageGetConnection"});
    }

    void otherLinesWithTheWordsAreNotRewritten_data() {
        QTest::addColumn<QStringList>("words");
        // Both words are present but not as the first two. Only a line that begins with "account
        // edit" may start a lookup.
        QTest::newRow("plan line") << QStringList{"plan", "create", "--name", "Disk", "edit", "account"};
        QTest::newRow("edit before account") << QStringList{"edit", "account", "--name", "Disk"};
        QTest::newRow("account later") << QStringList{"test", "account", "edit", "--name", "Disk"};
    }

    void otherLinesWithTheWordsAreNotRewritten() {
        QFETCH(QStringList, words);
        CliRun run;
        // The account exists on purpose: a lookup started by mistake would find it, and the
        // request would show up in the journal.
        run.addAccount(QStringLiteral("Disk"), 1);
        const CliRun::Result r = frame(run, words);
        QCOMPARE(r.stdoutText(), Welcome + Unknown + "\n");
        QVERIFY(afterStartUp(run).isEmpty());
    }

    // ownTree chooses between this binary and the real zunV2. The last column says whether the
    // command had already been logged as started when the signal came.
    void interruptWhileWaiting_data() {
        QTest::addColumn<bool>("ownTree");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("interrupts");
        QTest::addColumn<bool>("dispatched");

        QTest::newRow("nested wait of the uninstall notice")
            << false << "managed" << QStringList{"senduninstallnotification"} << "UninstallNotification" << 1
            << true;
        QTest::newRow("main loop wait")
            << true << "" << QStringList{"test", "wait"} << "UninstallNotification" << 1 << true;
        // More interrupts arrive while the first is still ending the run. They must change neither
        // the status nor the output.
        QTest::newRow("several interrupts")
            << true << "" << QStringList{"test", "wait"} << "UninstallNotification" << 3 << true;
        // The storage type is not known until the list arrives, so no command has been started and
        // no command line logged yet.
        QTest::newRow("during the account lookup")
            << true << "" << QStringList{"account", "edit", "--name", "Disk"} << "StorageGetConnection" << 1
            << false;
    }

    void interruptWhileWaiting() {
        QFETCH(bool, ownTree);
        QFETCH(QString, mode);
        QFETCH(QStringList, words);
        QFETCH(QString, request);
        QFETCH(int, interrupts);
        QFETCH(bool, dispatched);

        CliRun run;
        run.addAccount(QStringLiteral("Disk"), 1);
        // Holds the reply back so that the run is still waiting when the signals arrive.
        run.script(request, QJsonArray{QJsonObject{{"delay", 20000}}});
        const QString program = ownTree ? self() : programPath(QStringLiteral("zunV2"));
        const QStringList arguments = ownTree ? QStringList{QLatin1String(AsProgram)} + words : words;
        // Builds a list with the same signal repeated: 3 interrupts give {SIGINT, SIGINT, SIGINT}.
        const Signalled r = runWithSignals(run, program, arguments, mode, request,
                                           QVector<int>(interrupts, SIGINT).toList(), 10000);
        // Checked first: if the request was never seen, the signals did not hit the wait and the
        // later checks would say nothing about it.
        QVERIFY(r.requestSeen);
        QVERIFY2(r.finished, "SIGINT did not end the run");
        // 128 plus the signal number, 2 for SIGINT. The child must exit with this code itself,
        // since a death by the signal is reported as -1.
        QCOMPARE(r.status, 130);
        // The run ends with what it had: nothing after the welcome, no dispatch after the lookup.
        QCOMPARE(QString::fromUtf8(r.out), Welcome);
        QCOMPARE(afterStartUp(run), QStringList{request});
        QCOMPARE(!commandLogLine(run).isEmpty(), dispatched);
    }

    void terminateEndsTheRun_data() {
        QTest::addColumn<bool>("ownTree");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QList<int>>("signalNumbers");
        QTest::addColumn<int>("status");

        // The expected status in these rows is 128 plus 15, the number of SIGTERM.
        const QStringList uninstall{"senduninstallnotification"};
        const QStringList wait{"test", "wait"};
        const QStringList edit{"account", "edit", "--name", "Disk"};
        QTest::newRow("SIGTERM, nested wait")
            << false << "managed" << uninstall << "UninstallNotification" << QList<int>{SIGTERM} << 143;
        QTest::newRow("SIGTERM, main loop wait")
            << true << "" << wait << "UninstallNotification" << QList<int>{SIGTERM} << 143;
        QTest::newRow("SIGTERM during the account lookup")
            << true << "" << edit << "StorageGetConnection" << QList<int>{SIGTERM} << 143;
        // SIGHUP goes first. By default it would kill the process and give -1, so 143 shows that
        // it was ignored and that SIGTERM still worked after it.
        QTest::newRow("SIGHUP ignored, then SIGTERM")
            << true << "" << wait << "UninstallNotification" << QList<int>{SIGHUP, SIGTERM} << 143;
    }

    void terminateEndsTheRun() {
        QFETCH(bool, ownTree);
        QFETCH(QString, mode);
        QFETCH(QStringList, words);
        QFETCH(QString, request);
        QFETCH(QList<int>, signalNumbers);
        QFETCH(int, status);

        CliRun run;
        run.addAccount(QStringLiteral("Disk"), 1);
        run.script(request, QJsonArray{QJsonObject{{"delay", 20000}}});
        const QString program = ownTree ? self() : programPath(QStringLiteral("zunV2"));
        const QStringList arguments = ownTree ? QStringList{QLatin1String(AsProgram)} + words : words;
        const Signalled r = runWithSignals(run, program, arguments, mode, request, signalNumbers, 10000);
        QVERIFY(r.requestSeen);
        QVERIFY2(r.finished, "the signal did not end the run");
        QCOMPARE(r.status, status);
        // Nothing may follow the welcome, neither a success line nor an error.
        QCOMPARE(QString::fromUtf8(r.out), Welcome);
    }

    void hangUpIsIgnored_data() {
        QTest::addColumn<bool>("ownTree");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("words");

        QTest::newRow("nested wait") << false << "managed" << QStringList{"senduninstallnotification"};
        QTest::newRow("main loop wait") << true << "" << QStringList{"test", "wait"};
    }

    void hangUpIsIgnored() {
        QFETCH(bool, ownTree);
        QFETCH(QString, mode);
        QFETCH(QStringList, words);

        CliRun run;
        // Here the reply is meant to arrive: the delay only leaves time for the signals to land
        // during the wait, and the run must then end by itself within the 15000 ms allowed.
        run.script(QStringLiteral("UninstallNotification"), QJsonArray{QJsonObject{{"delay", 1500}}});
        const QString program = ownTree ? self() : programPath(QStringLiteral("zunV2"));
        const QStringList arguments = ownTree ? QStringList{QLatin1String(AsProgram)} + words : words;
        const Signalled r = runWithSignals(run, program, arguments, mode,
                                           QStringLiteral("UninstallNotification"), {SIGHUP, SIGHUP}, 15000);
        QVERIFY(r.requestSeen);
        QVERIFY(r.finished);
        // Status 0 and the success line together show that the wait went on after both signals and
        // ended with the service's reply.
        QCOMPARE(r.status, 0);
        QCOMPARE(QString::fromUtf8(r.out), Welcome + "\nSuccess.\n");
    }
};

int main(int argc, char* argv[]) {
    // Decided before anything else is set up. In the program role the words must not reach QTest,
    // which would read them as its own options and test names.
    if (argc > 1 && std::strcmp(argv[1], AsProgram) == 0)
        return runAsProgram(argc, argv);
    // Has to exist before the tests run, because self() asks it for the path of this binary and
    // the waits in runWithSignals() need its event handling.
    QCoreApplication app(argc, argv);
    ZunV2FrameworkTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zunv2_framework.moc"
