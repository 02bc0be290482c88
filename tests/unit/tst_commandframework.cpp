/*
 * Drives the command-line framework with small commands, groups and an application derived from
 * its base classes. Words go in through process() or run(); the tests then check the returned
 * code, the captured console text, the words from logInfo() and the finished and error signals.
 * One console capture serves the whole test object, and take() both reads and empties it, so text
 * left by one step would show up in the next comparison. Settings, signal handlers, pending items
 * and the rules on loggable option names are reached through static calls and so are not tied to
 * one command object.
 */
#include "ConsoleCapture.h"
#include "TestHome.h"

#include "cli-gen2/AccountEditLookup.h"
#include "cli-gen2/Application.h"
#include "cli-gen2/CommandGroupBase.h"
#include "cli-gen2/PendingItems.h"
#include "cli-gen2/account/AccountList.h"
#include "common/ServiceCall.h"
#include "platform/communication/ICommand.h"
#include "platform/communication/v2/Plan.h"
#include "platform/settings/DefaultSettings.h"
#include "platform/settings/Property.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <csignal>

using namespace ZUN::CLI;

namespace {
// Both ids are 38 characters long, braces included. The account look-up rows depend on this when
// they cut out the 36 characters between the braces.
const QString AccountId = QStringLiteral("{6a1f0c52-93d4-4c1e-9b7a-2f5e8d3c4b10}");
const QString OtherId = QStringLiteral("{0b2c4d6e-8f10-4a3b-9c5d-7e9f1a2b3c4d}");

// A command with the kinds of options real commands have. Every reader is reachable through
// run(), so the rejection messages come out exactly as a command prints them.
class OptionsCommand : public CommandBase {
public:
    explicit OptionsCommand(const QString& name = QStringLiteral("opts"), bool noArgs = false)
        : CommandBase(name, QStringLiteral("options under test"), nullptr, true)
        , m_noArgs(noArgs) {
        // The second argument says whether the value may appear in the log: name, id, flag and
        // mode may, password and key may not.
        addOption(nameOption, true);
        addOption(idOption, true);
        addOption(passwordOption, false);
        addOption(keyOption, false);
        addOption(flagOption, true);
        addOption(modeOption, true);
    }

    // The two entry points differ when there is nothing to parse: without words exec() shows the
    // help and returns 1, while execNoArgs() goes on and returns 4. For a help key they return 1
    // and 0.
    int process(const QStringList& arguments) override {
        return m_noArgs ? execNoArgs(arguments) : exec(arguments);
    }

    // The options are initialised in the class, so they are complete before the constructor body
    // passes them to addOption().
    const QCommandLineOption nameOption{
        {QStringLiteral("n"), QStringLiteral("name")}, QStringLiteral("Name"), QStringLiteral("name")};
    const QCommandLineOption idOption{QStringLiteral("id"), QStringLiteral("Id"), QStringLiteral("id")};
    const QCommandLineOption passwordOption{QStringLiteral("password"), QStringLiteral("Password"),
                                            QStringLiteral("password")};
    const QCommandLineOption keyOption{
        {QStringLiteral("k"), QStringLiteral("key")}, QStringLiteral("Key"), QStringLiteral("key")};
    const QCommandLineOption flagOption{{QStringLiteral("f"), QStringLiteral("flag")},
                                        QStringLiteral("Flag")};
    const QCommandLineOption modeOption{QStringLiteral("mode"), QStringLiteral("Mode"),
                                        QStringLiteral("mode")};

    // Registers a further option as secret, which lets a test choose a name that another command
    // marks loggable.
    void addOptionForTest(const QCommandLineOption& secret) { addOption(secret, false); }

    using CommandBase::checkAllowValue;
    using CommandBase::checkIncompatibleParams;
    using CommandBase::checkMandatoryParams;
    using CommandBase::initProcess;
    using CommandBase::setMandatoryOption;
    using CommandBase::setOptionalOption;
    using CommandBase::setSwitchModeOption;

private:
    // Chooses between exec() and execNoArgs() in process().
    bool m_noArgs;
};

// Registers option names as loggable that another command registers as secret: one before and
// one after it, so both orders of registration are covered.
class LooseCommand : public CommandBase {
public:
    LooseCommand(const QString& name, const QString& option)
        : CommandBase(name, QStringLiteral("marks an option loggable"), nullptr, true) {
        // Passing true does not settle the matter: if another command registers the same name as
        // secret, the value stays masked here too.
        addOption(QCommandLineOption(option, QStringLiteral("value"), QStringLiteral("value")), true);
    }
    int process(const QStringList& arguments) override { return exec(arguments); }
};

// A command that parses nothing and reports no outcome of its own. It records what dispatch handed
// to it, and the tests emit finished or error on its behalf.
class PlainCommand : public CommandBase {
public:
    PlainCommand(const QString& name, const QString& help, bool visible = true)
        : CommandBase(name, help, nullptr, visible) {}
    int process(const QStringList& arguments) override {
        // Each call replaces the recorded words, and 4 is also what exec() returns for an accepted
        // command line. A command that never ran keeps an empty list and a count of 0.
        m_received = arguments;
        ++m_calls;
        return 4;
    }
    QStringList m_received;
    int m_calls = 0;
};

// A group that adds no behaviour, so dispatch, listing and relaying of signals are those of
// CommandGroupBase.
class Group : public CommandGroupBase {
public:
    Group(const QString& name, const QString& help, bool visible = true)
        : CommandGroupBase(name, help, nullptr, visible) {}
    using CommandGroupBase::accountCreateGroup;
};

class OutcomeApplication : public Application {
public:
    explicit OutcomeApplication(const QStringList& arguments = {QStringLiteral("zunV2")})
        : Application(arguments, nullptr) {}
    // Left empty so that the test itself decides when the run starts or an outcome arrives.
    void onStarted() override {}
    // The root goes in first, so that the words have a group to be dispatched to.
    void run(const QSharedPointer<CommandGroupBase>& root) {
        setRoot(root);
        checkAndProcess();
    }
};

// Receives the outcome of a request it sent.
class ReplyOwner : public QObject {
public:
    int m_replies = 0;
    void onReply() { ++m_replies; }
};

// Suits items that the test does not look at again. Where the recorded words matter, the test
// creates the PlainCommand itself and keeps a raw pointer beside the shared one.
QSharedPointer<CommandBase> plain(const QString& name, const QString& help, bool visible = true) {
    return QSharedPointer<CommandBase>(new PlainCommand(name, help, visible));
}

// Builds an entry as insertTypeWords() expects it: display name, id with braces, and the type as a
// number, for example 1 for an account whose word is "filesystem".
QJsonObject account(const QString& name, const QString& id, int type) {
    return {
        {QStringLiteral("DisplayName"), name}, {QStringLiteral("ID"), id}, {QStringLiteral("Type"), type}};
}
} // namespace

// The command base and groups: option readers and their messages, the masked command line for
// the log, help lines and trees, dispatch, the account-edit lookup and how the run ends.
class CommandFrameworkTest : public QObject {
    Q_OBJECT
private:
    ConsoleCapture m_console;

private slots:
    // Runs once, ahead of the other slots, so the temporary home is in place before a test reaches
    // DefaultSettings.
    void initTestCase() {
        useTemporaryHome();
        // The finished signal travels through queued connections, and Qt can copy its argument
        // into an event only if the type is registered under the name used in the signal.
        qRegisterMetaType<ZUN::CLI::CommandBase::ShowSuccess>("ZUN::CLI::CommandBase::ShowSuccess");
    }

    // QtTest calls init() before each test function and each data row. A failed comparison leaves
    // a test early, and the text it had not collected must not leak into the next one.
    void init() { m_console.take(); }

    // "reader" selects the call to make, "printed" is the complete console text, and "value" is
    // what the reader stored, empty if it stored nothing.
    void readersPrintTheirMessage_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("value");

        const QString none;
        QTest::newRow("mandatory missing")
            << QStringList{"--id", "1"} << "mandatory" << false << "Option [ n,name ] is mandatory.\n"
            << none;
        QTest::newRow("mandatory value trimmed")
            << QStringList{"--name", "  my plan "} << "mandatory" << true << none << "my plan";
        QTest::newRow("optional absent") << QStringList{"--id", "1"} << "optional" << true << none << none;
        QTest::newRow("optional trimmed") << QStringList{"-n", " a "} << "optional" << true << none << "a";
        QTest::newRow("switch true") << QStringList{"--mode", "true"} << "switch" << true << none << "true";
        QTest::newRow("switch false")
            << QStringList{"--mode", "false"} << "switch" << true << none << "false";
        // The switch reader neither trims nor ignores letter case, unlike the name readers above,
        // which accept "  my plan " and store "my plan".
        for (const char* wrong : {"True", " true", "1", "yes", "false "})
            QTest::newRow(qPrintable(QStringLiteral("switch rejects '%1'").arg(QLatin1String(wrong))))
                << QStringList{"--mode", QLatin1String(wrong)} << "switch" << false
                << "Options [ mode ] must be 'true' or 'false'.\n"
                << none;
        QTest::newRow("mandatory switch missing")
            << QStringList{"--id", "1"} << "switch mandatory" << false << "Options [ mode ] is mandatory.\n"
            << none;
        QTest::newRow("optional switch missing")
            << QStringList{"--id", "1"} << "switch" << true << none << none;
        QTest::newRow("incompatible") << QStringList{"--id", "1", "-n", "x"} << "incompatible" << false
                                      << "Options [ n,name ] and [ id ] are incompatible.\n"
                                      << none;
        QTest::newRow("one of two given")
            << QStringList{"--id", "1"} << "incompatible" << true << none << none;
        // The flag is there just to give the parser a word; neither of the two options being
        // checked is present.
        QTest::newRow("neither of two")
            << QStringList{"-f"} << "one of" << false << "Options [ n,name ] or [ id ] is mandatory.\n"
            << none;
    }

    void readersPrintTheirMessage() {
        QFETCH(QStringList, words);
        QFETCH(QString, reader);
        QFETCH(bool, accepted);
        QFETCH(QString, printed);
        QFETCH(QString, value);

        OptionsCommand command;
        // The readers look at parsed options, so parsing has to succeed before one of them is
        // called.
        QVERIFY(command.initProcess(words));
        QVariant read;
        bool result = false;
        // "switch mandatory" carries two facts: its start selects setSwitchModeOption() and its
        // end turns on the mandatory check. A word that matches no branch, such as "one of", falls
        // through to checkMandatoryParams().
        if (reader == QLatin1String("mandatory"))
            result = command.setMandatoryOption(command.nameOption, read);
        else if (reader == QLatin1String("optional"))
            result = command.setOptionalOption(command.nameOption, read);
        else if (reader.startsWith(QLatin1String("switch")))
            result = command.setSwitchModeOption(command.modeOption, read,
                                                 reader.endsWith(QLatin1String("mandatory")));
        else if (reader == QLatin1String("incompatible"))
            result = command.checkIncompatibleParams(command.nameOption, command.idOption);
        else
            result = command.checkMandatoryParams(command.nameOption, command.idOption);
        QCOMPARE(result, accepted);
        QCOMPARE(m_console.take(), printed);
        // An option that was not given may leave the variant invalid, which counts as an empty
        // text here.
        QCOMPARE(read.isValid() ? read.toString() : QString(), value);
    }

    void checkAllowValueKeepsOrderOfRejected() {
        OptionsCommand command;
        // "b" and "a" are allowed and drop out; "x" and "y" come back in the order given. Nothing
        // is printed, so telling the user is left to the caller.
        QCOMPARE(command.checkAllowValue({"b", "x", "a", "y"}, {"a", "b"}), (QStringList{"x", "y"}));
        QCOMPARE(m_console.take(), QString());
    }

    void execCodes_data() {
        QTest::addColumn<bool>("noArgs");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("printedStart");

        // Just the beginning of the help screen is compared, so the option list that follows may
        // change without touching these rows.
        const QString helpScreen = QStringLiteral("opts  - options under test\nUsage: ");
        QTest::newRow("exec without words shows help") << false << QStringList() << 1 << helpScreen;
        QTest::newRow("execNoArgs without words parses") << true << QStringList() << 4 << QString();
        // A help key in first place wins over whatever follows: "help --id 1" shows the help and
        // the id is not used.
        for (const char* key : {"help", "-h", "--help"}) {
            QTest::newRow(qPrintable(QStringLiteral("exec %1").arg(QLatin1String(key))))
                << false << QStringList{QLatin1String(key), "--id", "1"} << 1 << helpScreen;
            QTest::newRow(qPrintable(QStringLiteral("execNoArgs %1").arg(QLatin1String(key))))
                << true << QStringList{QLatin1String(key)} << 0 << helpScreen;
        }
        // Help keys count in first place only. Further on, -h is parsed like another option, and
        // this command has none of that name.
        QTest::newRow("help key later is a parse error")
            << false << QStringList{"--id", "1", "-h"} << 2 << "Unknown option 'h'.";
        QTest::newRow("unknown option")
            << false << QStringList{"--colour", "red"} << 2 << "Unknown option 'colour'.";
        QTest::newRow("missing value") << false << QStringList{"--id"} << 2 << "Missing value after '--id'.";
        // A loose word that equals a registered option name is taken for an option typed without
        // its dashes and rejected with 2. The loose word "words" is no option name, so the last
        // row passes with 4.
        QTest::newRow("stray option name")
            << false << QStringList{"--id", "1", "name"} << 2 << "Missing ('-','--') before option [name]\n";
        QTest::newRow("stray one-letter name")
            << false << QStringList{"k", "--id", "1"} << 2 << "Missing ('-','--') before option [k]\n";
        QTest::newRow("other plain words pass")
            << false << QStringList{"--id", "1", "words"} << 4 << QString();
    }

    void execCodes() {
        QFETCH(bool, noArgs);
        QFETCH(QStringList, words);
        QFETCH(int, code);
        QFETCH(QString, printedStart);

        OptionsCommand command(QStringLiteral("opts"), noArgs);
        QCOMPARE(command.process(words), code);
        const QString printed = m_console.take();
        // Every text starts with an empty prefix, so startsWith() would accept stray output. Rows
        // that expect silence need the exact comparison.
        if (printedStart.isEmpty())
            QCOMPARE(printed, QString());
        else
            QVERIFY2(printed.startsWith(printedStart), qPrintable(printed));
    }

    // Option names appear as typed, "-n" or "--name", each followed by its value or by "****" if
    // the option is secret.
    void logInfoMasksSecrets_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("logged");

        QTest::newRow("loggable value trimmed")
            << QStringList{"--name", " plan A "} << QStringList{"--name", "plan A"};
        QTest::newRow("one-letter dash") << QStringList{"-n", "x"} << QStringList{"-n", "x"};
        QTest::newRow("secret masked")
            << QStringList{"--password", "hunter2"} << QStringList{"--password", "****"};
        QTest::newRow("short secret masked") << QStringList{"-k", "AKIA"} << QStringList{"-k", "****"};
        // A switch has no value but is still followed by an empty text, so the list keeps its
        // pairs of name and value.
        QTest::newRow("loggable switch") << QStringList{"-f"} << QStringList{"-f", ""};
        QTest::newRow("given twice, each value as given")
            << QStringList{"--name", "a", "-n", "b"} << QStringList{"--name", "a", "-n", "b"};
        // The form with an equals sign is split: "--key=s3cr3t" is logged as "--key" and "****",
        // so the value cannot slip through as part of the name.
        QTest::newRow("command line order") << QStringList{"--key=s3cr3t", "--id", "7", "--name", "n"}
                                            << QStringList{"--key", "****", "--id", "7", "--name", "n"};
        QTest::newRow("name marked loggable earlier by another command")
            << QStringList{"--early", "s3cr3t"} << QStringList{"--early", "****"};
        QTest::newRow("name marked loggable later by another command")
            << QStringList{"--late", "s3cr3t"} << QStringList{"--late", "****"};
    }

    void logInfoMasksSecrets() {
        QFETCH(QStringList, words);
        QFETCH(QStringList, logged);

        // The order of these objects is the test: "early" is marked loggable before the command
        // registers it as secret, and "late" afterwards. In both cases the secret marking has to
        // win.
        LooseCommand early(QStringLiteral("early"), QStringLiteral("early"));
        OptionsCommand command;
        command.addOptionForTest(
            QCommandLineOption(QStringLiteral("early"), QStringLiteral("e"), QStringLiteral("v")));
        command.addOptionForTest(
            QCommandLineOption(QStringLiteral("late"), QStringLiteral("l"), QStringLiteral("v")));
        LooseCommand late(QStringLiteral("late"), QStringLiteral("late"));
        QVERIFY(command.initProcess(words));
        QCOMPARE(command.logInfo(), logged);
        // The comparison above has shown both lists to be equal, so searching the expected one
        // covers the logged one as well.
        QVERIFY(!logged.join(' ').contains(QLatin1String("s3cr3t")));
        QVERIFY(!logged.join(' ').contains(QLatin1String("hunter2")));
    }

    void secretNameStaysMaskedInTheLooseCommand() {
        OptionsCommand secret;
        secret.addOptionForTest(
            QCommandLineOption(QStringLiteral("token"), QStringLiteral("t"), QStringLiteral("v")));
        LooseCommand loose(QStringLiteral("loose"), QStringLiteral("token"));
        // The command that asked to log its value is the one that runs here, and it still gets
        // "****": masking goes by option name across commands, not by the command that parsed it.
        QCOMPARE(loose.process({"--token", "abc"}), 4);
        QCOMPARE(loose.logInfo(), (QStringList{"--token", "****"}));
    }

    // Names are filled up to 20 characters before " - ": "list" gets 20 - 4 = 16 blanks, a name of
    // 19 gets one. Longer names are not cut and push the text to the right.
    void helpLinePadsTheName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");

        QTest::newRow("short name") << "list" << QString("\tlist" + QString(16, ' ') + " - text");
        QTest::newRow("19 characters") << "abcdefghijklmnopqrs"
                                       << "\tabcdefghijklmnopqrs  - text";
        QTest::newRow("20 characters") << "abcdefghijklmnopqrst"
                                       << "\tabcdefghijklmnopqrst - text";
        QTest::newRow("longer than 20") << "abcdefghijklmnopqrstuvw"
                                        << "\tabcdefghijklmnopqrstuvw - text";
        // "version" and "check_update" go without the leading tab but keep the same padding: 7 +
        // 13 and 12 + 8 characters.
        QTest::newRow("version has no tab") << "version" << QString("version" + QString(13, ' ') + " - text");
        QTest::newRow("check_update has no tab")
            << "check_update" << QString("check_update" + QString(8, ' ') + " - text");
    }

    void helpLinePadsTheName() {
        QFETCH(QString, name);
        QFETCH(QString, line);
        QCOMPARE(PlainCommand(name, QStringLiteral("text")).help(), line);
    }

    void groupDispatch_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("printsListing");
        QTest::addColumn<QStringList>("received");
        QTest::addColumn<QStringList>("logged");

        // An empty command line and a help key print the same listing and differ in the code: 1
        // without words, 0 on request.
        QTest::newRow("no words") << QStringList() << 1 << true << QStringList() << QStringList();
        // The word "list" after the help key is not run, so the recorded words stay empty.
        for (const char* key : {"help", "-h", "--help"})
            QTest::newRow(key) << QStringList{QLatin1String(key), "list"} << 0 << true << QStringList()
                               << QStringList();
        QTest::newRow("unknown word")
            << QStringList{"nothing", "list"} << 2 << false << QStringList() << QStringList();
        QTest::newRow("help key is case-sensitive")
            << QStringList{"HELP"} << 2 << false << QStringList() << QStringList();
        // The group takes its own word off and passes on the rest. The log shows the path alone,
        // since PlainCommand parses no options.
        QTest::newRow("command") << QStringList{"list", "-x"} << 4 << false << QStringList{"-x"}
                                 << QStringList{"list"};
        QTest::newRow("hidden command runs")
            << QStringList{"secret"} << 4 << false << QStringList() << QStringList{"secret"};
        // Each level consumes one word: the outer group takes "get", the inner one "list", and the
        // command receives "a" and "b".
        QTest::newRow("nested group") << QStringList{"get", "list", "a", "b"} << 4 << false
                                      << QStringList{"a", "b"} << QStringList{"get", "list"};
    }

    void groupDispatch() {
        QFETCH(QStringList, words);
        QFETCH(int, code);
        QFETCH(bool, printsListing);
        QFETCH(QStringList, received);
        QFETCH(QStringList, logged);

        Group group(QStringLiteral("things"), QStringLiteral("thing commands"));
        // The raw pointer stays valid because the group holds the command through the shared
        // pointer for the length of the test.
        auto* list = new PlainCommand(QStringLiteral("list"), QStringLiteral("list things"));
        group.addSubItem(QSharedPointer<CommandBase>(list));
        group.addSubItem(plain(QStringLiteral("secret"), QStringLiteral("hidden"), false));
        auto get = QSharedPointer<Group>::create(QStringLiteral("get"), QStringLiteral("get values"));
        auto* nested = new PlainCommand(QStringLiteral("list"), QStringLiteral("list values"));
        get->addSubItem(QSharedPointer<CommandBase>(nested));
        group.addSubItem(get);

        QCOMPARE(group.process(words), code);
        // Items are listed by name, so "get" precedes "list" although it was added later. The
        // invisible "secret" has no line, and a blank line closes the listing.
        const QString listing = "\tget" + QString(17, ' ') + " - get values\n" + "\tlist" + QString(16, ' ') +
                                " - list things\n" + "\n";
        QCOMPARE(m_console.take(), printsListing ? listing : QString());
        // value(0) returns an empty string for an empty list, so the row without words does not
        // assert. In rows where no command runs both recorded lists are empty, and it makes no
        // difference which one is compared.
        QCOMPARE(words.value(0) == QLatin1String("get") ? nested->m_received : list->m_received, received);
        QCOMPARE(group.logInfo(), logged);
    }

    void helpTreeFormats() {
        // Braces are needed: with round brackets C++ would read the line as the declaration of a
        // function called root.
        Group root{QString(), QString()};
        root.addSubItem(plain(QStringLiteral("version"), QStringLiteral("Show product version")));
        root.addSubItem(plain(QStringLiteral("hidden"), QStringLiteral("not shown"), false));
        auto things =
            QSharedPointer<Group>::create(QStringLiteral("things"), QStringLiteral("thing commands"));
        // Two items with the same word follow each other; the later one replaces the first, so the
        // expected text has just "list things".
        things->addSubItem(plain(QStringLiteral("list"), QStringLiteral("first list")));
        things->addSubItem(plain(QStringLiteral("list"), QStringLiteral("list things")));
        // A group inside a listed group is shown as a single line with its own help text, and its
        // items are left out.
        auto add = QSharedPointer<Group>::create(QStringLiteral("add"), QStringLiteral("add a thing"));
        add->addSubItem(plain(QStringLiteral("one"), QStringLiteral("never listed here")));
        things->addSubItem(add);
        // Without a help text the line is the bare word: no padding and no dash.
        auto set = QSharedPointer<Group>::create(QStringLiteral("set"), QString());
        set->addSubItem(plain(QStringLiteral("two"), QStringLiteral("never listed here")));
        things->addSubItem(set);
        // An invisible group hides its content too; neither "inner" nor "three" may appear.
        auto hiddenGroup =
            QSharedPointer<Group>::create(QStringLiteral("inner"), QStringLiteral("hidden"), false);
        hiddenGroup->addSubItem(plain(QStringLiteral("three"), QStringLiteral("never listed")));
        things->addSubItem(hiddenGroup);
        root.addSubItem(things);
        root.addSubItem(
            QSharedPointer<Group>::create(QStringLiteral("empty"), QStringLiteral("nothing yet")));

        // The root lives on the stack, so the shared pointer gets a deleter that does nothing. The
        // default one would delete an object that was not allocated with new.
        root.subitemsHelp(QSharedPointer<CommandBase>(&root, [](CommandBase*) {}));
        // The root's items come in name order: empty, things, version. Each group closes with a
        // blank line, and the last "\n" is that of the root itself.
        const QString expected = QStringLiteral("\n") + // the empty group: no line of its own
                                 "things <command> - thing commands: \n" + "\tadd" + QString(17, ' ') +
                                 " - add a thing\n" + "\tlist" + QString(16, ' ') + " - list things\n" +
                                 "\tset\n" + "\n" + "version" + QString(13, ' ') +
                                 " - Show product version\n" + "\n";
        // Comparing lists of lines instead of one long text makes a failure report the index of
        // the first line that differs.
        QCOMPARE(m_console.take().split('\n'), expected.split('\n'));
    }

    // Pending items are made when their word runs, when a listing shows them, or before a command
    // checks loose words; a group listed on one line does not make its own.
    void pendingItemsAreMadeWhenNeeded() {
        // Collects the names in the order in which the factories run. It is declared before the
        // root, so it outlives the factories that write to it.
        QStringList made;
        // Returns a factory that makes nothing until it is called. Name and help are captured by
        // copy because the arguments are temporaries; the list is captured by reference so that
        // the test sees the entries.
        const auto counted = [&made](const QString& name, const QString& help) {
            return [&made, name, help] {
                made.append(name);
                return plain(name, help);
            };
        };
        Group root{QString(), QString()};
        root.addPendingItem(QStringLiteral("version"),
                            counted(QStringLiteral("version"), QStringLiteral("v")));
        root.addPendingItem(QStringLiteral("things"), [&made, counted] {
            made.append(QStringLiteral("things"));
            auto things =
                QSharedPointer<Group>::create(QStringLiteral("things"), QStringLiteral("thing commands"));
            things->addPendingItem(QStringLiteral("list"),
                                   counted(QStringLiteral("list"), QStringLiteral("list things")));
            auto add = QSharedPointer<Group>::create(QStringLiteral("add"), QStringLiteral("add a thing"));
            // Sits two groups deep, where neither the dispatch nor the listing below reaches it.
            add->addPendingItem(QStringLiteral("deep"), [&made] {
                made.append(QStringLiteral("deep"));
                return QSharedPointer<CommandBase>(
                    new LooseCommand(QStringLiteral("deep"), QStringLiteral("pendingoption")));
            });
            things->addSubItem(add);
            return QSharedPointer<CommandBase>(things);
        });
        // A group with nothing but pending items already counts as having sub-items, and asking
        // does not make them.
        QVERIFY(root.hasSubItems());
        QVERIFY(made.isEmpty());

        // Dispatch makes just the item whose word was given; "things" stays pending.
        QCOMPARE(root.process({QStringLiteral("version")}), 4);
        QCOMPARE(made, QStringList{QStringLiteral("version")});
        // An unknown word is answered from the registered words alone, so no factory runs to find
        // out.
        QCOMPARE(root.process({QStringLiteral("nothing")}), int(CommandBase::ProcessUnknownCommand));
        QCOMPARE(made, QStringList{QStringLiteral("version")});

        // Listing "things" means making that group and its "list". The already made "version" is
        // reused, which is why it is not recorded a second time.
        root.subitemsHelp(QSharedPointer<CommandBase>(&root, [](CommandBase*) {}));
        const QString expected = QStringLiteral("things <command> - thing commands: \n") + "\tadd" +
                                 QString(17, ' ') + " - add a thing\n" + "\tlist" + QString(16, ' ') +
                                 " - list things\n" + "\n" + "version" + QString(13, ' ') + " - v\n" + "\n";
        QCOMPARE(m_console.take().split('\n'), expected.split('\n'));
        QCOMPARE(made, (QStringList{"version", "things", "list"}));

        // Whether an option is logged is known without making a command; the rules on option words
        // see the options of the command still pending under "add".
        QVERIFY(CommandBase::isLoggable(QStringLiteral("pendingoption")));
        // The list is unchanged, so asking about "pendingoption" ran no factory.
        QCOMPARE(made, (QStringList{"version", "things", "list"}));
        // The call is static and is given no group, yet it reaches the item under the nested
        // "add": "deep" is made now, as the fourth and last name.
        PendingItems::makeEvery();
        QCOMPARE(made, (QStringList{"version", "things", "list", "deep"}));
    }

    void pendingItemMakesEveryOptionKnownBeforeAParse() {
        Group root{QString(), QString()};
        auto* command = new OptionsCommand(QStringLiteral("first"));
        root.addSubItem(QSharedPointer<CommandBase>(command));
        root.addPendingItem(QStringLiteral("later"), [] {
            return QSharedPointer<CommandBase>(
                new LooseCommand(QStringLiteral("later"), QStringLiteral("laterword")));
        });
        // "x" is the value of --name, while "laterword" stands alone. It is an option name just
        // for the pending command, so the check can reject it only after that command has been
        // made.
        QCOMPARE(root.process({QStringLiteral("first"), QStringLiteral("--name"), QStringLiteral("x"),
                               QStringLiteral("laterword")}),
                 int(CommandBase::ProcessUnknownCommand));
        QCOMPARE(m_console.take(), QStringLiteral("Missing ('-','--') before option [laterword]\n"));
        // "later" is now among the made items although its word was never run.
        QVERIFY(root.subItems().contains(QStringLiteral("later")));
    }

    // Only a loose word needs the options of every command: a command line without one makes no
    // command it does not run.
    void commandLineWithoutLooseWordsMakesNoOtherCommand() {
        Group root{QString(), QString()};
        root.addSubItem(QSharedPointer<CommandBase>(new OptionsCommand(QStringLiteral("first"))));
        bool made = false;
        // The flag turns true the moment the factory runs, which is all this test needs to know
        // about the other command.
        root.addPendingItem(QStringLiteral("later"), [&made] {
            made = true;
            return QSharedPointer<CommandBase>(
                new LooseCommand(QStringLiteral("later"), QStringLiteral("laterword")));
        });
        // "x" belongs to --name and is no loose word, so the options of other commands are not
        // needed and the command starts.
        QCOMPARE(root.process({QStringLiteral("first"), QStringLiteral("--name"), QStringLiteral("x")}),
                 int(CommandBase::ProcessStarted));
        QVERIFY(!made);
        QCOMPARE(root.logInfo(), (QStringList{"first", "--name", "x"}));
    }

    void outcomesClimbTheGroups() {
        Group root{QString(), QString()};
        auto group =
            QSharedPointer<Group>::create(QStringLiteral("things"), QStringLiteral("thing commands"));
        auto* leaf = new PlainCommand(QStringLiteral("list"), QStringLiteral("list things"));
        group->addSubItem(QSharedPointer<CommandBase>(leaf));
        root.addSubItem(group);
        // The spies listen to the root while the signals are sent by the leaf, two levels further
        // down.
        QSignalSpy finished(&root, &CommandBase::finished);
        QSignalSpy failed(&root, &CommandBase::error);

        // Errors are relayed directly, so the count can be checked at once without running the
        // event loop.
        emit leaf->error(QStringLiteral("bad"));
        QCOMPARE(failed.count(), 1); // errors pass the groups at once
        QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("bad"));

        emit leaf->finished(CommandBase::ShowSuccessNo);
        QCOMPARE(finished.count(), 0); // one queued hop per group
        // QTRY_COMPARE runs the event loop, and that delivers the queued signal from one group to
        // the next until the root emits it.
        QTRY_COMPARE(finished.count(), 1);
        // The enum value has to survive being copied into the queued events, which relies on the
        // registration in initTestCase().
        QCOMPARE(finished.at(0).at(0).value<CommandBase::ShowSuccess>(), CommandBase::ShowSuccessNo);
    }

    void replacedItemNoLongerRelays() {
        Group group(QStringLiteral("things"), QStringLiteral("thing commands"));
        // The local shared pointer keeps the first command alive after its replacement, so it can
        // still emit a signal.
        auto first = plain(QStringLiteral("list"), QStringLiteral("first"));
        group.addSubItem(first);
        group.addSubItem(plain(QStringLiteral("list"), QStringLiteral("second")));
        QCOMPARE(group.subItems().value(QStringLiteral("list"))->helpMessage(), QStringLiteral("second"));
        QSignalSpy failed(&group, &CommandBase::error);
        emit first->error(QStringLiteral("stale"));
        // Errors would arrive at once, so a count of 0 right after the emit shows that the
        // connection is gone.
        QCOMPARE(failed.count(), 0);
    }

    void accountTypesPerMode_data() {
        QTest::addColumn<bool>("allTypes");
        QTest::addColumn<QString>("showAll");
        QTest::addColumn<QStringList>("words");

        // The normal choice has eight words. Showing every type adds "alibaba", "amazons3chinese"
        // and "sftp" for eleven in total, in alphabetical order.
        const QStringList current{"amazons3",      "azure", "backblaze",    "filesystem",
                                  "googlestorage", "minio", "s3compatible", "wasabi"};
        const QStringList every{"alibaba",      "amazons3",   "amazons3chinese", "azure",
                                "backblaze",    "filesystem", "googlestorage",   "minio",
                                "s3compatible", "sftp",       "wasabi"};
        // Without allTypes the setting has no effect: "true" still offers nothing but
        // "filesystem".
        QTest::newRow("managed") << false << "true" << QStringList{"filesystem"};
        QTest::newRow("standalone") << true << "false" << current;
        QTest::newRow("standalone, setting empty") << true << "" << current;
        // The setting is read without regard to letter case, and an empty value counts as off.
        QTest::newRow("standalone, show all") << true << "TRUE" << every;
    }

    void accountTypesPerMode() {
        QFETCH(bool, allTypes);
        QFETCH(QString, showAll);
        QFETCH(QStringList, words);

        ZUN::Property* setting =
            ZUN::DefaultSettings::instance()->items().value(QStringLiteral("ShowAllAccounts"));
        // value() returns a null pointer for an unknown setting name, so the pointer is checked
        // before it is used.
        QVERIFY(setting);
        // The settings object is shared and keeps the value after the row ends, so each row writes
        // its own value before asking for the types.
        QVERIFY(setting->setValue(showAll));
        QStringList offered;
        const auto types = CommandGroupBase::accountTypes(allTypes);
        for (const auto& entry : types)
            offered.append(entry.first);
        QCOMPARE(offered, words);
    }

    // The look-up applies if the first word is "account" and the second is "edit", in that order
    // and letter case. The same words as option values further on do not count.
    void accountLookupApplies_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("applies");

        QTest::newRow("account edit") << QStringList{"account", "edit", "--name", "x"} << true;
        QTest::newRow("account edit alone") << QStringList{"account", "edit"} << true;
        QTest::newRow("words elsewhere")
            << QStringList{"plan", "create", "--name", "edit", "--account", "account"} << false;
        QTest::newRow("swapped") << QStringList{"edit", "account"} << false;
        QTest::newRow("letter case") << QStringList{"Account", "edit"} << false;
        QTest::newRow("account add") << QStringList{"account", "add", "edit"} << false;
    }

    void accountLookupApplies() {
        QFETCH(QStringList, words);
        QFETCH(bool, applies);
        QCOMPARE(AccountEditLookup::applies(words), applies);
    }

    void accountLookupInsertsTheTypeWord_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QJsonArray>("accounts");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<bool>("canNotFind");

        // The first two entries are a plain text and an empty object, which the look-up has to
        // pass over. Type 6 of "Odd" stands for a type without a command word.
        const QJsonArray accounts{QStringLiteral("not an object"), QJsonObject(),
                                  account(QStringLiteral("Disk"), AccountId, 1),
                                  account(QStringLiteral("Cloud"), OtherId, 2),
                                  account(QStringLiteral("Odd"), QStringLiteral("{odd}"), 6)};
        // Drops the braces: 38 characters become the 36 between them.
        const QString bare = AccountId.mid(1, 36);
        QTest::newRow("by long name")
            << QStringList{"account", "edit", "--name", "Disk"} << accounts
            << QStringList{"account", "edit", "filesystem", "--name", "Disk"} << false;
        QTest::newRow("by short name")
            << QStringList{"account", "edit", "-n", "Cloud", "--path", "p"} << accounts
            << QStringList{"account", "edit", "amazons3", "-n", "Cloud", "--path", "p"} << false;
        // The short option wins over the long one regardless of the order typed: "-n Cloud"
        // selects the account of type 2, hence "amazons3".
        QTest::newRow("short name read first")
            << QStringList{"account", "edit", "--name", "Disk", "-n", "Cloud"} << accounts
            << QStringList{"account", "edit", "amazons3", "--name", "Disk", "-n", "Cloud"} << false;
        // An id of 36 characters is put in braces for the comparison, but the command line keeps
        // it as typed; the type word is all that is added.
        QTest::newRow("36-character id in braces")
            << QStringList{"account", "edit", "--id", bare} << accounts
            << QStringList{"account", "edit", "filesystem", "--id", bare} << false;
        QTest::newRow("braced id unchanged")
            << QStringList{"account", "edit", "-i", OtherId} << accounts
            << QStringList{"account", "edit", "amazons3", "-i", OtherId} << false;
        // The comparison respects letter case, so the id in capitals matches no account. The words
        // stay as they are, and that alone is not reported as an error.
        QTest::newRow("id compared with letter case")
            << QStringList{"account", "edit", "--id", bare.toUpper()} << accounts
            << QStringList{"account", "edit", "--id", bare.toUpper()} << false;
        QTest::newRow("no match") << QStringList{"account", "edit", "--name", "None"} << accounts
                                  << QStringList{"account", "edit", "--name", "None"} << false;
        // Each match inserts its word at the third position. Disk matches by name and adds
        // "filesystem"; Cloud then matches by id, and its "amazons3" lands in front of it.
        QTest::newRow("name and id of two accounts, last match first")
            << QStringList{"account", "edit", "--name", "Disk", "--id", OtherId} << accounts
            << QStringList{"account", "edit", "amazons3", "filesystem", "--name", "Disk", "--id", OtherId}
            << false;
        // A match whose type has no word still inserts an entry, an empty text, so the list grows
        // by one.
        QTest::newRow("type without a word") << QStringList{"account", "edit", "--name", "Odd"} << accounts
                                             << QStringList{"account", "edit", "", "--name", "Odd"} << false;
        // CanNotFindAccount needs three things together: an --id without a value, no name, and at
        // least one account to compare. The rows below take away the name or the list condition
        // and get no error.
        QTest::newRow("id option last, no name") << QStringList{"account", "edit", "--id"} << accounts
                                                 << QStringList{"account", "edit", "--id"} << true;
        QTest::newRow("id option last with a name")
            << QStringList{"account", "edit", "--name", "Disk", "--id"} << accounts
            << QStringList{"account", "edit", "filesystem", "--name", "Disk", "--id"} << false;
        QTest::newRow("empty list") << QStringList{"account", "edit", "--id"} << QJsonArray()
                                    << QStringList{"account", "edit", "--id"} << false;
        QTest::newRow("name option last") << QStringList{"account", "edit", "--name"} << accounts
                                          << QStringList{"account", "edit", "--name"} << false;
    }

    void accountLookupInsertsTheTypeWord() {
        QFETCH(QStringList, words);
        QFETCH(QJsonArray, accounts);
        QFETCH(QStringList, result);
        QFETCH(bool, canNotFind);

        // The words are changed in place; the return value just tells whether the look-up gave up.
        const auto outcome = AccountEditLookup::insertTypeWords(words, accounts);
        QCOMPARE(outcome == AccountEditLookup::CanNotFindAccount, canNotFind);
        QCOMPARE(words, result);
    }

    // Each event is one call to the application. "quiet" is a success that prints no line, and
    // "endings" counts how often the application announced its end.
    void runEndsOnce_data() {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("endings");

        QTest::newRow("success") << QStringList{"finished"} << 0 << "\nSuccess.\n" << 1;
        QTest::newRow("success without line") << QStringList{"quiet"} << 0 << "" << 1;
        QTest::newRow("error") << QStringList{"error:it failed"} << 255 << "it failed\n" << 1;
        // The first outcome decides the result: a success after an error neither prints "Success."
        // nor brings 255 back to 0.
        QTest::newRow("error then finished")
            << QStringList{"error:it failed", "finished"} << 255 << "it failed\n"
            << 1;
        // A second error is still printed and announced, so finished is emitted twice; the later
        // success adds nothing.
        QTest::newRow("two errors both print")
            << QStringList{"error:first", "error:second", "finished"} << 255 << "first\nsecond\n"
            << 2;
        // After a success a late error is dropped: it is not printed and the result stays 0.
        QTest::newRow("finished then error") << QStringList{"finished", "error:late"} << 0 << "\nSuccess.\n"
                                             << 1;
        QTest::newRow("finished twice") << QStringList{"finished", "finished"} << 0 << "\nSuccess.\n" << 1;
    }

    void runEndsOnce() {
        QFETCH(QStringList, events);
        QFETCH(int, result);
        QFETCH(QString, printed);
        QFETCH(int, endings);

        OutcomeApplication application;
        QSignalSpy ended(&application, &Application::finished);
        // An event that is neither "finished" nor "quiet" is an error. Cutting off the 6
        // characters of "error:" turns "error:it failed" into "it failed".
        for (const QString& event : events) {
            if (event == QLatin1String("finished"))
                application.onCommandFinished(CommandBase::ShowSuccessYes);
            else if (event == QLatin1String("quiet"))
                application.onCommandFinished(CommandBase::ShowSuccessNo);
            else
                application.onCommandError(event.mid(6));
        }
        QCOMPARE(application.result(), result);
        QCOMPARE(m_console.take(), printed);
        QCOMPARE(ended.count(), endings);
        QVERIFY(CommandBase::runEnded());
    }

    // The shell sees fewer cases than the framework: help counts as success, both kinds of wrong
    // input give 2, and a failure gives 255 like a reported error.
    void exitStatusOfProcessResult_data() {
        QTest::addColumn<int>("processResult");
        QTest::addColumn<int>("status");
        QTest::newRow("done") << int(CommandBase::ProcessDone) << 0;
        QTest::newRow("help shown") << int(CommandBase::ProcessHelpShown) << 0;
        QTest::newRow("unknown command") << int(CommandBase::ProcessUnknownCommand) << 2;
        QTest::newRow("invalid options") << int(CommandBase::ProcessInvalidOptions) << 2;
        QTest::newRow("failed") << int(CommandBase::ProcessFailed) << 255;
    }

    void exitStatusOfProcessResult() {
        QFETCH(int, processResult);
        QFETCH(int, status);
        QCOMPARE(Application::exitStatusOf(processResult), status);
    }

    void interruptEndsWithTheResultSoFar_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("errorFirst");
        QTest::addColumn<int>("result");
        // Follows the shell convention of 128 plus the signal number: 128 + 2 = 130 for SIGINT and
        // 128 + 15 = 143 for SIGTERM. An error reported earlier keeps its 255.
        QTest::newRow("SIGINT, nothing reported yet") << SIGINT << false << 130;
        QTest::newRow("SIGINT after an error") << SIGINT << true << 255;
        QTest::newRow("SIGTERM, nothing reported yet") << SIGTERM << false << 143;
        QTest::newRow("SIGTERM after an error") << SIGTERM << true << 255;
    }

    void interruptEndsWithTheResultSoFar() {
        QFETCH(int, signalNumber);
        QFETCH(bool, errorFirst);
        QFETCH(int, result);

        OutcomeApplication application;
        // The handlers must be installed before raise(), or the default action of the signal would
        // end the test process.
        QCOMPARE(Application::setupUnixSignalHandlers(), 0);
        QSignalSpy ended(&application, &Application::finished);
        if (errorFirst)
            application.onCommandError(QStringLiteral("failed"));
        // Throws away the line printed for the first error, so the check at the end sees just the
        // output that follows the interrupt.
        m_console.take();
        ::raise(signalNumber);
        // The handler does not finish the run by itself; the end arrives through the event loop.
        // With errorFirst the error has already been counted once, so the interrupt makes it 2.
        QTRY_COMPARE(ended.count(), errorFirst ? 2 : 1);
        QCOMPARE(application.result(), result);
        // The interrupted run takes no later outcome.
        application.onCommandFinished(CommandBase::ShowSuccessYes);
        application.onCommandError(QStringLiteral("late"));
        // Neither the success nor the late error may touch the result: 130 becomes neither 0 nor
        // 255.
        QCOMPARE(application.result(), result);
        QCOMPARE(m_console.take(), QString());
    }

    // A run can end (SIGINT, SIGTERM) while a request waits for its answer: the object that sent
    // it owns the command, so the command goes with it instead of outliving the run.
    void requestInFlightIsFreedWithItsSender() {
        namespace Plan = ZUN::Common::Communication::V2::Plan;
        using ZUN::Common::Communication::ICommand;
        using ZUN::Common::Communication::V2::Command;

        // Created with new because the test deletes it by hand while the request is still open.
        auto* owner = new ReplyOwner;
        ServiceCall::send(Plan::GetPlanList::CommandId, QSharedPointer<Plan::GetPlanList::Request>::create(),
                          owner, &ReplyOwner::onReply);
        auto* list = new AccountList(nullptr);
        QVERIFY(list->exec());
        // Finding the command among the children of the sender proves the ownership: a QObject
        // deletes its children in its destructor.
        const QList<Command*> sent = owner->findChildren<Command*>();
        const QList<ICommand*> listed = list->findChildren<ICommand*>();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(listed.size(), 1);
        // A QPointer turns null when its object is destroyed, so the checks after the deletes do
        // not touch freed memory.
        const QPointer<Command> command(sent.first());
        const QPointer<ICommand> classic(listed.first());
        // The test runs no event loop between sending and deleting, so the requests are still
        // unanswered at this point.
        delete owner;
        delete list;
        QVERIFY(command.isNull());
        QVERIFY(classic.isNull());
    }

    void interruptBeforeTheStartRunsNothing() {
        // The arguments name a command that would run if the start were not interrupted, which
        // gives the call count of 0 its meaning.
        OutcomeApplication application({QStringLiteral("zunV2"), QStringLiteral("list")});
        auto root = QSharedPointer<Group>::create(QString(), QString());
        auto* list = new PlainCommand(QStringLiteral("list"), QStringLiteral("list things"));
        root->addSubItem(QSharedPointer<CommandBase>(list));
        QCOMPARE(Application::setupUnixSignalHandlers(), 0);
        QSignalSpy ended(&application, &Application::finished);
        ::raise(SIGINT);
        // Waits until the interrupt has been handled, so that the run below starts in a state that
        // has already ended.
        QTRY_COMPARE(ended.count(), 1);
        // The loop that took the first quit was not the main one; the run must ask again.
        application.run(root);
        // The second ending comes from run() itself, which announces the end again instead of
        // dispatching "list".
        QCOMPARE(ended.count(), 2);
        QCOMPARE(list->m_calls, 0);
        QCOMPARE(m_console.take(), QString());
    }
};

QTEST_GUILESS_MAIN(CommandFrameworkTest)
#include "tst_commandframework.moc"
