/*
 * Runs word lists through a commands_parser that the Options registration functions have filled,
 * then checks the resulting ValueTable. The parse helper picks the registrations for one of four
 * command forms and reports whether the parser met an unknown word. The _data functions supply
 * rows of form, words and expected key or text, and the test functions of the same name run them.
 * Values are treated as raw strings; nothing here judges whether they make sense. The console
 * capture is shared by the tests and emptied before each of them, so that printed text can be
 * compared exactly.
 */
#include "ClassicPlanTestSupport.h"
#include "ConsoleCapture.h"
#include "TestHome.h"

#include "cli-classic/CommandsParser.h"
#include "cli-classic/plan/PlanOptions.h"

#include <QtTest>

// The value table of the classic plan commands: which words each command knows, how the parser
// files their values, and what a word it does not know does to the parse.
class ClassicPlanOptionsTest : public QObject {
    Q_OBJECT
private:
    enum Form { AddBackup, EditBackup, AddRestore, EditRestore };

    // Parses the words in the form's registration; false when the parser met a word it does not know.
    bool parse(Form form, const QStringList& words, Options::ValueTable* values, bool* help = nullptr) {
        // Used when the caller passes no help pointer. It is declared ahead of the parser because
        // the flag is written during start_parse, after the registration call has returned, so the
        // variable has to live until then.
        bool unusedHelp = false;
        zun::PARSER::commands_parser parser;
        // The help flag comes with the selection words, which just the edit forms register; that
        // is why -h is an unknown word when adding a restore plan.
        if (form == EditBackup || form == EditRestore)
            Options::registerEditSelection(parser, help ? *help : unusedHelp);
        // The last argument tells the registration whether it serves an edit. For a backup this
        // changes the name words: -n files PlanName on an add, while on an edit -nn does and -n
        // does not.
        if (form == AddBackup || form == EditBackup)
            Options::registerBackupPlanOptions(parser, *values, form == EditBackup);
        else
            Options::registerRestorePlanOptions(parser, *values, form == EditRestore);
        // Options must be registered before the words are parsed. The error state is read
        // afterwards, and values filed before an unknown word remain in the table.
        parser.set_str_list_to_parse(words);
        parser.start_parse();
        return !parser.getIsError();
    }

    ConsoleCapture m_console;

private slots:
    void initTestCase() { useTemporaryHome(); }

    void init() { m_console.take(); }

    void valuesReachTheirEntry_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("upper-case word") << int(AddBackup) << QStringList{"-C", "yes"}
                                         << int(Options::UseCompression) << QStringList{"yes"};
        QTest::newRow("word of other case") << int(AddBackup) << QStringList{"-FORCESTOP", "01:00"}
                                            << int(Options::ScheduleForceStop) << QStringList{"01:00"};
        QTest::newRow("edit form's own spelling") << int(EditBackup) << QStringList{"-forcestop", "02:00"}
                                                  << int(Options::ScheduleForceStop) << QStringList{"02:00"};
        // A word that takes a value consumes whatever follows it, so -h is stored as the subject
        // and not looked up as a word.
        QTest::newRow("value beginning with a dash")
            << int(AddBackup) << QStringList{"-subject", "-h"} << int(Options::NotificationSubject)
            << QStringList{"-h"};
        // values() hands back the latest entry first, so /b comes before /a. Code that needs the
        // typed order has to reverse the list.
        QTest::newRow("every folder, the last first") << int(AddBackup) << QStringList{"-f", "/a", "-f", "/b"}
                                                      << int(Options::IncludeItem) << QStringList{"/b", "/a"};
        QTest::newRow("repeated single value") << int(AddBackup) << QStringList{"-c", "yes", "-c", "no"}
                                               << int(Options::UseCompression) << QStringList{"no", "yes"};
        // An empty string counts as a given value: the expected list has one empty element, so
        // contains must be true, unlike the next row, where the list itself is empty.
        QTest::newRow("empty value is given")
            << int(AddBackup) << QStringList{"-a", ""} << int(Options::AccountName) << QStringList{""};
        // A word at the end of the line with nothing after it files no entry, yet the parse still
        // succeeds and prints nothing.
        QTest::newRow("last word has no value")
            << int(AddBackup) << QStringList{"-a", "acc", "-n"} << int(Options::PlanName) << QStringList{};
        QTest::newRow("standard-IA is stored") << int(AddBackup) << QStringList{"-standardia", "yes"}
                                               << int(Options::UseSIA) << QStringList{"yes"};
        // On an edit, -n names the plan to change and is kept out of PlanName; -nn supplies the
        // new name, so the list holds just "new".
        QTest::newRow("new name of an edit") << int(EditBackup) << QStringList{"-n", "old", "-nn", "new"}
                                             << int(Options::PlanName) << QStringList{"new"};
        QTest::newRow("edit drops the selecting name")
            << int(EditBackup) << QStringList{"-N", "old"} << int(Options::PlanName) << QStringList{};
        // The meaning of -f depends on the command: RestoreItem here, IncludeItem for a backup.
        // The next row checks the other half, that nothing lands under IncludeItem.
        QTest::newRow("restore -f is a restore item")
            << int(AddRestore) << QStringList{"-f", "/r"} << int(Options::RestoreItem) << QStringList{"/r"};
        QTest::newRow("restore -f leaves backup items")
            << int(AddRestore) << QStringList{"-f", "/r"} << int(Options::IncludeItem) << QStringList{};
        QTest::newRow("restore volume") << int(EditRestore) << QStringList{"-VOL", "usb1/p"}
                                        << int(Options::RestoreVolume) << QStringList{"usb1/p"};
        QTest::newRow("glacier type in standalone mode")
            << int(AddRestore) << QStringList{"-grt", "bulk"} << int(Options::GlacierRestoreType)
            << QStringList{"bulk"};
        QTest::newRow("add restore run-missed") << int(AddRestore) << QStringList{"-RunMissed", "yes"}
                                                << int(Options::ScheduleRunMissed) << QStringList{"yes"};
        QTest::newRow("full-backup force") << int(EditBackup) << QStringList{"-forcefull", "50"}
                                           << int(Options::ScheduleFullForceRun) << QStringList{"50"};
    }
    void valuesReachTheirEntry() {
        QFETCH(int, form);
        QFETCH(QStringList, words);
        QFETCH(int, key);
        QFETCH(QStringList, values);
        Options::ValueTable table;
        QVERIFY(parse(Form(form), words, &table));
        QCOMPARE(table.values(key), values);
        QCOMPARE(table.contains(key), !values.isEmpty());
        QCOMPARE(m_console.take(), QString());
    }

    // Every value a backup command files, under the key of its word.
    void everyBackupWordHasItsKey_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("key");
        const QList<QPair<QString, int>> words{
            {"-n", Options::PlanName},
            {"-a", Options::AccountName},
            {"-sy", Options::SyncBeforeRun},
            {"-f", Options::IncludeItem},
            {"-ef", Options::ExcludeItem},
            {"-es", Options::ExcludeSystem},
            {"-ifm", Options::IncludeFileMask},
            {"-efm", Options::ExcludeFileMask},
            {"-skipFolders", Options::SkipFolders},
            {"-bef", Options::BackupEmptyFolders},
            {"-sse", Options::UseSSE},
            {"-standardia", Options::UseSIA},
            {"-onezoneia", Options::UseOneZoneIA},
            {"-amazonStorageClass", Options::AmazonStorageClass},
            {"-azureBlobTier", Options::AzureBlobTier},
            {"-sta", Options::UseS3Accelerate},
            {"-c", Options::UseCompression},
            {"-ea", Options::EncryptionAlg},
            {"-ep", Options::EncryptionPass},
            {"-useBlockLevelBackup", Options::BlockLevelBackup},
            {"-sp", Options::SavePlanToCloud},
            {"-rd", Options::UseDefaultRetention},
            {"-purge", Options::Purge},
            {"-purgeBy", Options::PurgeBy},
            {"-dlv", Options::DeleteLastVersion},
            {"-keeplastversion", Options::KeepLastVersion},
            {"-keep", Options::KeepNumberOfVersions},
            {"-dl", Options::DeleteLocallyDeleted},
            {"-dld", Options::DeleteLocallyDeletedDelay},
            {"-en", Options::ScheduleEnable},
            {"-every", Options::ScheduleEvery},
            {"-worktime", Options::ScheduleWorkTime},
            {"-recurrenceperiod", Options::ScheduleRecurrencePeriod},
            {"-at", Options::ScheduleAt},
            {"-day", Options::ScheduleDay},
            {"-weekday", Options::ScheduleWeekDay},
            {"-weeknumber", Options::ScheduleWeekNumber},
            {"-repeatevery", Options::ScheduleRepeatEvery},
            {"-repeatfrom", Options::ScheduleRepeatFrom},
            {"-forcestop", Options::ScheduleForceStop},
            {"-runmissed", Options::ScheduleRunMissed},
            {"-enFull", Options::ScheduleFullEnable},
            {"-everyFull", Options::ScheduleFullEvery},
            {"-worktimeFull", Options::ScheduleFullWorkTime},
            {"-recurrenceperiodFull", Options::ScheduleFullRecurrencePeriod},
            {"-atFull", Options::ScheduleFullAt},
            {"-dayFull", Options::ScheduleFullDay},
            {"-weekdayFull", Options::ScheduleFullWeekDay},
            {"-weeknumberFull", Options::ScheduleFullWeekNumber},
            {"-repeateveryFull", Options::ScheduleFullRepeatEvery},
            {"-repeatfromFull", Options::ScheduleFullRepeatFrom},
            {"-forcestopFull", Options::ScheduleFullForceStop},
            {"-forceFull", Options::ScheduleFullForceRun},
            {"-notification", Options::NotificationEnable},
            {"-subject", Options::NotificationSubject},
            {"-detailedReport", Options::NotificationDetailedReport},
            {"-preAction", Options::PreActionEnable},
            {"-preActionPath", Options::PreActionPath},
            {"-preActionExitOnFail", Options::PreActionExitOnFail},
            {"-postAction", Options::PostActionEnable},
            {"-postActionPath", Options::PostActionPath},
            {"-postActionRunOnFail", Options::PostActionRunOnFail}};
        for (const auto& word : words)
            QTest::newRow(qPrintable(word.first)) << word.first << word.second;
    }
    void everyBackupWordHasItsKey() {
        QFETCH(QString, word);
        QFETCH(int, key);
        Options::ValueTable table;
        // "v1" is no sensible value for a yes/no word or a time, yet it must be accepted: the
        // parser stores the text and leaves judging it to others.
        QVERIFY(parse(AddBackup, {word, "v1"}, &table));
        // A size of one shows that the word files its value under its own key and nowhere else.
        QCOMPARE(table.size(), 1);
        QCOMPARE(table.value(key), QString("v1"));
        // An edit takes -n as the selecting name and files nothing under PlanName, so the second
        // half would fail for it.
        if (word == "-n")
            return;
        Options::ValueTable edited;
        QVERIFY(parse(EditBackup, {word, "v2"}, &edited));
        QCOMPARE(edited.size(), 1);
        QCOMPARE(edited.value(key), QString("v2"));
    }

    // The first unknown word ends the parse. storedKey names the one entry filed before that
    // point, or is -1 when the table must stay empty.
    void unknownWordsEndTheParse_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("storedKey");
        // -a takes "-c" as the account name, which leaves "yes" standing where an option word is
        // expected. The message therefore names "yes", and AccountName is the entry stored.
        QTest::newRow("a value swallowed the option word")
            << int(AddBackup) << QStringList{"-a", "-c", "yes"} << "Unexpected node : yes\n"
            << int(Options::AccountName);
        // The pair before the unknown word stays filed. The trailing "x" is not reported, since
        // parsing stops at -bogus.
        QTest::newRow("unknown word after a value")
            << int(AddBackup) << QStringList{"-c", "yes", "-bogus", "x"} << "Unexpected node : -bogus\n"
            << int(Options::UseCompression);
        QTest::newRow("add has no new-name word")
            << int(AddBackup) << QStringList{"-nn", "x"} << "Unexpected node : -nn\n"
            << -1;
        QTest::newRow("backup has no restore word")
            << int(AddBackup) << QStringList{"-rt", "pointintime"} << "Unexpected node : -rt\n"
            << -1;
        QTest::newRow("edit restore has no switch")
            << int(EditRestore) << QStringList{"-en", "yes"} << "Unexpected node : -en\n"
            << -1;
        QTest::newRow("edit restore has no force stop")
            << int(EditRestore) << QStringList{"-forceStop", "01:00"} << "Unexpected node : -forceStop\n"
            << -1;
        QTest::newRow("restore has no full-backup schedule")
            << int(AddRestore) << QStringList{"-everyFull", "day"} << "Unexpected node : -everyFull\n"
            << -1;
        QTest::newRow("restore has no detailed report")
            << int(AddRestore) << QStringList{"-detailedReport", "yes"}
            << "Unexpected node : -detailedReport\n"
            << -1;
        QTest::newRow("add restore has no help flag")
            << int(AddRestore) << QStringList{"-h"} << "Unexpected node : -h\n"
            << -1;
    }
    void unknownWordsEndTheParse() {
        QFETCH(int, form);
        QFETCH(QStringList, words);
        QFETCH(QString, printed);
        QFETCH(int, storedKey);
        Options::ValueTable table;
        QVERIFY(!parse(Form(form), words, &table));
        QCOMPARE(m_console.take(), printed);
        QCOMPARE(table.size(), storedKey < 0 ? 0 : 1);
        if (storedKey >= 0)
            QVERIFY(table.contains(storedKey));
    }

    void editHelpIsAFlag() {
        Options::ValueTable table;
        bool help = false;
        // -H takes no value; if it did, it would swallow -c, and "no" would be an unknown word.
        // The check on UseCompression below shows that the pair was read normally.
        QVERIFY(parse(EditBackup, {"-H", "-c", "no"}, &table, &help));
        QVERIFY(help);
        QCOMPARE(table.value(Options::UseCompression), QString("no"));
        bool restoreHelp = false;
        QVERIFY(parse(EditRestore, {"-h"}, &table, &restoreHelp));
        QVERIFY(restoreHelp);
    }
};

// The guiless main sets up a QCoreApplication, so the test needs no display. The .moc include
// after it is required because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(ClassicPlanOptionsTest)
#include "tst_classicplanoptions.moc"
