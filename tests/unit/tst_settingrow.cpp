/*
 * Runs the setting commands of both programs over a settings table that has two extra rows, and
 * compares printed text, result and stored value. ExtendedTable copies the real rows and appends
 * its own; extendedTable keeps one such table alive for the whole run. runGen2 looks a command up
 * in the registry and watches its signals, while runClassic hands the words to ParseCommand and
 * reads the shared RunResult. Both capture stdout while the command runs. The store is reset
 * before each test and each data row, so the value expected after a refusal is the built-in one.
 */
#include "SettingsStoreFixture.h"
#include "StdoutCapture.h"
#include "TestHome.h"

#include "cli-classic/ParseCommand.h"
#include "cli-classic/RunResult.h"
#include "cli-gen2/settings/SettingsRegistry.h"
#include "common/SettingTable.h"
#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

#include <QSignalSpy>
#include <QtTest>

#include <vector>

// A plain setting is one row of the settings table: a copy of the table with two more rows, over
// keys of the store that no command offers, is offered by both programs. Each takes the row's
// option, stores the value under the row's key, shows it with the row's line and refuses a bad
// value with the row's text; the real table offers neither.
namespace {

using namespace ZUN::CLI;

// The names the gen2 registry gives the two added settings. The classic program knows the same
// rows as ns or -neversleep and vk or -versions.
const char* const SwitchName = "neversleep";
const char* const CountName = "versions";

// The real rows and, after them, a switch and a count.
class ExtendedTable {
public:
    // The real rows go in first, so the added ones stand last; classicListsTheAddedRows relies on
    // that order.
    ExtendedTable()
        : m_rows(Settings.begin(), Settings.end()) {
        // Of the five texts, the first is the usage, the second the refusal and the fourth the
        // line that shows the value in place of %1. For a switch that line is printed after a set
        // as well as by a get.
        m_rows.push_back(
            SettingRow{ZUN::SettingKey::SystemNeverSleep, SettingRule{SettingKind::Switch, 0, 0, false},
                       SettingClass::None,
                       Gen2SettingWords{SwitchName,
                                        "Never sleep",
                                        "v",
                                        "value",
                                        "Value",
                                        "yes | no",
                                        1,
                                        {"set neversleep -v <yes|no>\n", "Neither yes nor no\n", nullptr,
                                         "Never sleep: %1\n", nullptr}},
                       ClassicSettingWords{"ns",
                                           "-neversleep",
                                           "Never sleep",
                                           false,
                                           100,
                                           "-v",
                                           {"zun option -set ns -v <yes|no>\n", "Neither yes nor no\n",
                                            nullptr, "Never sleep: %1\n", nullptr}}});
        // The rule's 1 and 1000 are the least and the most accepted, so the tests try 0 and 1001.
        // The gen2 option is -n and the classic one -v, which shows that each program takes the
        // option from its own half of the row. After a set, the value line is not printed for a
        // count.
        m_rows.push_back(
            SettingRow{ZUN::SettingKey::RetentionNumberOfVersions,
                       SettingRule{SettingKind::Count, 1, 1000, false}, SettingClass::None,
                       Gen2SettingWords{CountName,
                                        "Versions kept",
                                        "n",
                                        "number",
                                        "Number of versions",
                                        "count",
                                        1,
                                        {"set versions -n count\n", "Not a number of versions\n", nullptr,
                                         "Versions kept: %1\n", nullptr}},
                       ClassicSettingWords{"vk",
                                           "-versions",
                                           "Versions kept",
                                           false,
                                           101,
                                           "-v",
                                           {"zun option -set vk -v count\n", "Not a number of versions\n",
                                            nullptr, "Versions kept: %1\n", nullptr}}});
    }
    // Passes a pointer into m_rows, so the vector must not grow once a table has been handed out:
    // growing could move the rows.
    SettingTable table() const { return SettingTable(m_rows.data(), m_rows.size()); }

private:
    std::vector<SettingRow> m_rows;
};

// The extended table, made once for every test: the settings made of its rows refer to them.
SettingTable extendedTable() {
    // Built on the first call and kept until the program ends, so a setting may go on using its
    // row after the test that made it.
    static const ExtendedTable extended;
    return extended.table();
}

struct Gen2Run {
    // Stays -1 when runGen2 finds no setting of the given name.
    int code = -1;
    QString out;
    // "finished", "error", or "" when the command emitted neither.
    QString signal;
};

// Returns the first setting of that name, or a null pointer when the table offers none. The shared
// pointer keeps the setting alive after the registry's list is gone.
QSharedPointer<CommandBase> gen2Setting(const QString& name, SettingCommandType type,
                                        const SettingTable& table) {
    for (const QSharedPointer<CommandBase>& setting : SettingsRegistry::create(type, table)) {
        if (setting->name() == name)
            return setting;
    }
    return {};
}

Gen2Run runGen2(const QString& name, SettingCommandType type, const QStringList& words) {
    Gen2Run run;
    const QSharedPointer<CommandBase> setting = gen2Setting(name, type, extendedTable());
    if (setting.isNull())
        return run;
    // Both spies must exist before process runs, since a spy records only what is emitted after it
    // was connected.
    QSignalSpy finished(setting.data(), &CommandBase::finished);
    QSignalSpy failed(setting.data(), &CommandBase::error);
    StdoutCapture capture;
    run.code = setting->process(words);
    // Flushed while the capture still stands; text left in the console's buffer would be missing
    // from this run.
    KOR::KorDebug::console().flush();
    run.out = QString::fromUtf8(capture.text());
    // If both signals were emitted, finished is the one reported. A refused value emits neither,
    // which leaves the text empty.
    run.signal = !finished.isEmpty() ? QStringLiteral("finished")
                                     : (!failed.isEmpty() ? QStringLiteral("error") : QString());
    return run;
}

struct ClassicRun {
    QString out;
    bool failed = false;
};

// Runs the classic option command. It has no return code to look at here, so success or failure is
// read from RunResult, which is shared between runs and has to be reset first; otherwise one
// failed run would make the next look failed.
ClassicRun runClassic(const QStringList& args, const SettingTable& table) {
    Cli::RunResult::reset();
    ClassicRun run;
    {
        // The inner block ends the capture before the result is read, so only the command's own
        // output is caught.
        StdoutCapture capture;
        ParseCommand::optionFrom(args, table);
        KOR::KorDebug::console().flush();
        run.out = QString::fromUtf8(capture.text());
    }
    run.failed = Cli::RunResult::failed();
    return run;
}

// Drops empty parts, so an empty value cannot be written in a line; gen2EmptyValueShowsTheUsage
// passes its words as a list instead.
QStringList words(const QString& line) {
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

using SettingsStoreFixture::resetStore;
using SettingsStoreFixture::storedText;

const QString NeverSleep = ZUN::SettingKey::SystemNeverSleep;
const QString Versions = ZUN::SettingKey::RetentionNumberOfVersions;
// What the store holds for the count after a reset. It lies far above the row's most of 1000, so
// it can stand in the store although a set would refuse it.
const QString BuiltInVersions = QStringLiteral("2147483647");

} // namespace

class TestSettingRow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporaryHome(); }
    void init() { resetStore(); }

    // Every plain row names a key of the store; no two rows share a program's name.
    void realRowsAreWhole() {
        QSet<QString> gen2Names;
        QSet<QString> classicNames;
        for (const SettingRow& row : Settings) {
            // Rows with a class of their own are left out of the key check; the others must name a
            // key that has a built-in value.
            if (row.rule.kind != SettingKind::OwnClass)
                QVERIFY2(ZUN::DefaultSettings::builtInValues().contains(row.key), row.gen2.name);
            // A row may lack a name for one program. Without this test, two such rows would both
            // give an empty string and count as duplicates.
            if (row.gen2.name != nullptr) {
                QVERIFY2(!gen2Names.contains(QString::fromLatin1(row.gen2.name)), row.gen2.name);
                gen2Names.insert(QString::fromLatin1(row.gen2.name));
            }
            if (row.classic.shortName != nullptr) {
                // Short and long names go into one set in lower case, so a short name may not
                // equal another row's long name, nor differ from it by case alone.
                for (const char* name : {row.classic.shortName, row.classic.longName}) {
                    QVERIFY2(!classicNames.contains(QString::fromLatin1(name).toLower()), name);
                    classicNames.insert(QString::fromLatin1(name).toLower());
                }
            }
        }
    }

    void gen2OffersTheAddedRows() {
        for (const SettingCommandType type : {SettingCommandGet, SettingCommandSet}) {
            for (const char* name : {SwitchName, CountName}) {
                QVERIFY(!gen2Setting(QString::fromLatin1(name), type, extendedTable()).isNull());
                QVERIFY(gen2Setting(QString::fromLatin1(name), type, Settings).isNull());
            }
            // The difference of exactly two shows that the added rows neither push out a real
            // setting nor appear twice.
            QCOMPARE(SettingsRegistry::create(type, extendedTable()).size(),
                     SettingsRegistry::create(type).size() + 2);
        }
    }

    void gen2Set_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");

        // Copied into int because the code column holds int, and QTest checks the type of each
        // value put into a row.
        const int started = CommandBase::ProcessStarted;
        const int refused = CommandBase::ProcessInvalidOptions;
        const int unknown = CommandBase::ProcessUnknownCommand;
        QTest::newRow("switch in capitals") << SwitchName << "-v YES"
                                            << "Never sleep: yes\n"
                                            << started << "finished" << NeverSleep << "true";
        QTest::newRow("switch by the long option") << SwitchName << "--value no"
                                                   << "Never sleep: no\n"
                                                   << started << "finished" << NeverSleep << "false";
        // A refused value gives ProcessInvalidOptions and no signal, and the store keeps its
        // built-in false.
        QTest::newRow("switch word of neither") << SwitchName << "-v maybe"
                                                << "Neither yes nor no\nCan't save values\n"
                                                << refused << "" << NeverSleep << "false";
        // A missing option is reported as ProcessUnknownCommand, not as a bad value, and the row's
        // own refusal text is not used.
        QTest::newRow("switch without its option") << SwitchName << "yes"
                                                   << "Option [ v,value ] is mandatory.\n"
                                                   << unknown << "" << NeverSleep << "false";
        QTest::newRow("count within the range") << CountName << "-n 12"
                                                << "" << started << "finished" << Versions << "12";
        // The range is checked on the number, 12, but the text is stored as typed, with its
        // leading zeros.
        QTest::newRow("count as typed") << CountName << "--number 0012"
                                        << "" << started << "finished" << Versions << "0012";
        QTest::newRow("count below the least") << CountName << "-n 0"
                                               << "Not a number of versions\nCan't save values\n"
                                               << refused << "" << Versions << BuiltInVersions;
        QTest::newRow("count above the most") << CountName << "-n 1001"
                                              << "Not a number of versions\nCan't save values\n"
                                              << refused << "" << Versions << BuiltInVersions;
        QTest::newRow("count of a word") << CountName << "-n many"
                                         << "Not a number of versions\nCan't save values\n"
                                         << refused << "" << Versions << BuiltInVersions;
        // -v belongs to the switch row only. The message has no line break at its end, and the
        // value is never stored.
        QTest::newRow("count by the switch's option")
            << CountName << "-v 12"
            << "Unknown option 'v'." << unknown << "" << Versions << BuiltInVersions;
    }

    // zunV2 parses the row's option, checks the value by the row's rule and stores it under the
    // row's key, with the row's texts.
    void gen2Set() {
        QFETCH(QString, setting);
        QFETCH(QString, line);
        QFETCH(QString, out);
        QFETCH(int, code);
        QFETCH(QString, signal);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        const Gen2Run run = runGen2(setting, SettingCommandSet, words(line));
        QCOMPARE(run.out, out);
        QCOMPARE(run.code, code);
        QCOMPARE(run.signal, signal);
        QCOMPARE(storedText(key), stored);
    }

    void gen2EmptyValueShowsTheUsage() {
        // An empty value prints the row's usage instead of its refusal, without the line about
        // saving, though the code is the same as for a bad value.
        const Gen2Run run = runGen2(QString::fromLatin1(CountName), SettingCommandSet, {"-n", ""});
        QCOMPARE(run.out, QStringLiteral("set versions -n count\n"));
        QCOMPARE(run.code, int(CommandBase::ProcessInvalidOptions));
        QCOMPARE(storedText(Versions), BuiltInVersions);
    }

    void gen2ShowsTheStoredValue() {
        QCOMPARE(runGen2(QString::fromLatin1(SwitchName), SettingCommandGet, {}).out,
                 QStringLiteral("Never sleep: no\n"));
        // Both settings are changed before either is shown, so a row that wrote to the other's key
        // would be noticed.
        runGen2(QString::fromLatin1(SwitchName), SettingCommandSet, {"-v", "yes"});
        runGen2(QString::fromLatin1(CountName), SettingCommandSet, {"-n", "7"});
        const Gen2Run get = runGen2(QString::fromLatin1(SwitchName), SettingCommandGet, {});
        QCOMPARE(get.out, QStringLiteral("Never sleep: yes\n"));
        QCOMPARE(get.signal, QStringLiteral("finished"));
        QCOMPARE(runGen2(QString::fromLatin1(CountName), SettingCommandGet, {}).out,
                 QStringLiteral("Versions kept: 7\n"));
    }

    // A stored count below the row's least is put back to the built-in value by a get.
    void gen2GetRestoresACountBelowTheLeast() {
        // Written straight to the store, because the set command would refuse 0.
        QVERIFY(ZUN::DefaultSettings::set(Versions, QStringLiteral("0")));
        QCOMPARE(runGen2(QString::fromLatin1(CountName), SettingCommandGet, {}).out,
                 QStringLiteral("Versions kept: %1\n").arg(BuiltInVersions));
        // The get repairs the store as well as the printed line. The value it puts back is above
        // 1000, and it is shown all the same.
        QCOMPARE(storedText(Versions), BuiltInVersions);
    }

    void classicSet_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");

        QTest::newRow("switch by its short name") << "-set ns -v YES"
                                                  << "Never sleep: yes\nSuccess\n"
                                                  << false << NeverSleep << "true";
        QTest::newRow("switch by its long name") << "-set -neversleep -v no"
                                                 << "Never sleep: no\nSuccess\n"
                                                 << false << NeverSleep << "false";
        QTest::newRow("switch word of neither") << "-set ns -v maybe"
                                                << "Neither yes nor no\nCan't save values\n"
                                                << true << NeverSleep << "false";
        // Asking for help prints the usage and does not count as a failure.
        QTest::newRow("switch help") << "-set ns -h"
                                     << "zun option -set ns -v <yes|no>\n"
                                     << false << NeverSleep << "false";
        // Here a missing value option shows the usage and succeeds, while the gen2 program reports
        // the option as mandatory.
        QTest::newRow("switch without its option") << "-set ns"
                                                   << "zun option -set ns -v <yes|no>\n"
                                                   << false << NeverSleep << "false";
        // Success is the only line for a count; for a switch the value line comes before it.
        QTest::newRow("count within the range") << "-set vk -v 12"
                                                << "Success\n"
                                                << false << Versions << "12";
        QTest::newRow("count below the least") << "-set vk -v 0"
                                               << "Not a number of versions\nCan't save values\n"
                                               << true << Versions << BuiltInVersions;
        // Covers the upper limit together with the long name: 1001 is one above the row's most.
        QTest::newRow("count above the most") << "-set -versions -v 1001"
                                              << "Not a number of versions\nCan't save values\n"
                                              << true << Versions << BuiltInVersions;
    }

    // zun takes the row's names and value option, checks the value by the row's rule and stores it
    // under the row's key, with the row's texts.
    void classicSet() {
        QFETCH(QString, line);
        QFETCH(QString, out);
        QFETCH(bool, failed);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        const ClassicRun run = runClassic(words(line), extendedTable());
        QCOMPARE(run.out, out);
        QCOMPARE(run.failed, failed);
        QCOMPARE(storedText(key), stored);
    }

    void classicShowsTheStoredValue() {
        const SettingTable table = extendedTable();
        QCOMPARE(runClassic(words("-get ns"), table).out, QStringLiteral("Never sleep: no\n"));
        runClassic(words("-set ns -v yes"), table);
        runClassic(words("-set vk -v 9"), table);
        QCOMPARE(runClassic(words("-get -neversleep"), table).out, QStringLiteral("Never sleep: yes\n"));
        QCOMPARE(runClassic(words("-get vk"), table).out, QStringLiteral("Versions kept: 9\n"));
    }

    // The lists of -set and -get end with the added rows, padded as the others.
    void classicListsTheAddedRows() {
        const SettingTable table = extendedTable();
        // The names are padded to a common column. With endsWith, the added rows must close the
        // list in this order, with nothing printed after them.
        const QString added = QStringLiteral("\t\tns(-neversleep)       Never sleep\n"
                                             "\t\tvk(-versions)         Versions kept\n");
        QVERIFY(runClassic(words("-set"), table).out.endsWith(added));
        QVERIFY(runClassic(words("-get"), table).out.endsWith(added));
        QVERIFY(!runClassic(words("-get"), Settings).out.contains(QStringLiteral("neversleep")));
    }

    void realTableOffersNeither() {
        const ClassicRun run = runClassic(words("-set ns -v yes"), Settings);
        // The real table does not know the name, so the command stops there: the run fails and the
        // store keeps false.
        QCOMPARE(run.out, QStringLiteral("Unknown option specified ns\n"));
        QVERIFY(run.failed);
        QCOMPARE(storedText(NeverSleep), QStringLiteral("false"));
    }
};

QTEST_GUILESS_MAIN(TestSettingRow)
#include "tst_settingrow.moc"
