/*
 * Drives the classic option command in-process and checks three things after a run: the printed
 * text, the failure flag and what the settings store then holds. Rows give a command line as one
 * string, words() splits it, and option() runs it and returns an Outcome. The store is reset
 * before every row, so a refused command is expected to leave the default or the value preset by
 * the test. Settings live in more than one file, which is why the refusal tests choose the file
 * whose writes are blocked. Notification rows talk to a local HTTP server whose answer the test
 * sets before the command runs.
 */
#include "LocalHttpServer.h"
#include "SettingsStoreFixture.h"
#include "SettingRuleRows.h"
#include "StdoutCapture.h"
#include "TestHome.h"

#include "cli-classic/ParseCommand.h"
#include "cli-classic/RunResult.h"
#include "platform/core/JsonFile.h"
#include "platform/core/KorDebug.h"
#include "platform/crypt/CryptNS.h"
#include "platform/defines/AppPath.h"
#include "platform/defines/ConfigurationFile.h"
#include "platform/defines/LogLevel.h"
#include "platform/defines/ProxyDefines.h"
#include "platform/settings/DefaultSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The result of one command run: the console text and the failure flag as they stood when the
// command returned.
struct Outcome {
    QString out;
    bool failed = false;
};

// Clears the failure flag first, because it is shared static state and a failed earlier command
// would otherwise show up in this outcome.
Outcome option(const QStringList& args) {
    Cli::RunResult::reset();
    Outcome outcome;
    {
        StdoutCapture capture;
        ParseCommand::option(args);
        // Without the flush, text still buffered by the console could miss the capture, which ends
        // with this block.
        KOR::KorDebug::console().flush();
        outcome.out = QString::fromUtf8(capture.text());
    }
    outcome.failed = Cli::RunResult::failed();
    return outcome;
}

// Splits at spaces and drops empty parts, so "" gives no arguments at all and "-set bw -b u" gives
// four. An argument that contains a space cannot be written this way; tests that need one build
// the list themselves.
QStringList words(const QString& line) {
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

using SettingsStoreFixture::freePort;
using SettingsStoreFixture::resetStore;
using SettingsStoreFixture::storedText;

// A file that cannot be opened gives the same empty result as an empty file, so a before and after
// comparison also works for a file that does not exist yet.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Values = QMap<QString, QString>;

// Many refusals print their own message first and then this line, so the rows build the expected
// text by joining the two. Some refusals leave this line out, and their rows say so by omitting
// it.
const QString CantSave = QStringLiteral("Can't save values\n");
const QString Success = QStringLiteral("Success\n");

} // namespace

// The classic option command in standalone mode: its usage texts and setting lists, each
// setting's accepted and refused values with the stored text, the get lines, and a store that
// refuses to write.
class TestClassicOption : public QObject {
    Q_OBJECT

private slots:
    // The temporary home has to be set up before the configuration path is asked for and written.
    // The file then points emailConfirmUrl at the local server, so the confirmation request of the
    // notification setting stays on this machine.
    void initTestCase() {
        useTemporaryHome();
        QVERIFY(m_confirmation.isListening());
        QVERIFY(
            Platform::JsonFile::writeAtomic(ZUN::Defines::AppPath::to().zunDataConf(),
                                            QJsonObject{{QStringLiteral("emailConfirmUrl"),
                                                         m_confirmation.url(QStringLiteral("/confirm"))}}));
    }
    // QtTest calls init() before each test function and before each of its data rows, so no row
    // sees values stored by the row before it.
    void init() { resetStore(); }

    // QtTest finds the rows of a test through the slot of the same name with _data added. Rename
    // both together, or QFETCH has no data to read.
    void usage_data();
    void usage();
    void set_data();
    void set();
    void sharedRules_data();
    void sharedRules();
    void get_data();
    void get();
    void getReplacesUnusableCounts_data();
    void getReplacesUnusableCounts();
    void storeRefusal_data();
    void storeRefusal();
    void settingsHalfStoredByAFailedWrite_data();
    void settingsHalfStoredByAFailedWrite();
    void chunkPathMakesStickyFolderAbsolute();
    void chunkPathKeepsExistingFolder();
    void notification_data();
    void notification();
    void proxy_data();
    void proxy();
    void proxyPasswordEncryptedAndNeverShown();
    void webAccess_data();
    void webAccess();
    void webAccessRefusesPortInUse();
    void symlinksAndLogging_data();
    void symlinksAndLogging();

private:
    // A member rather than a local, because its address is written to the configuration once and
    // has to stay valid for all tests.
    LocalHttpServer m_confirmation;
};

void TestClassicOption::usage_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("failed");
    // The texts below are compared character by character, including tabs and the padding between
    // columns.
    const QString general = QStringLiteral("option <-set option | -get option>\n\t-set option: Set option "
                                           "value\n\t-get option: Get option value\n");
    // The set list and the get list show the same entries and differ only in the heading put
    // before them.
    const QString entries =
        QStringLiteral("\t\tn(-notification)      Notification email and user name\n"
                       "\t\tis(ignoressl)         Ignore SSL certificates\n"
                       "\t\tbw(-bandwidth)        Bandwidth on backup to cloud storages\n"
                       "\t\tbwl(-bandwidthLocal)  Bandwidth on backup to local storages\n"
                       "\t\tmu(-memoryusage)      Max allowed memory usage for multi threaded operations\n"
                       "\t\ttc(-threadcount)      Thread count\n"
                       "\t\tcs(-chunksize)        Default chunk size\n"
                       "\t\tqs(-queuesize)        Queue size for Glacier restores\n"
                       "\t\tps(-proxy)            Proxy settings\n"
                       "\t\tcp(-chunkpath)        Temporary chunks path, used on multipart upload\n"
                       "\t\twa(-webaccess)        Web Interface settings\n"
                       "\t\tsb(symlinkbackup)     Symlinks backup mode\n"
                       "\t\tl(logging)            Logging settings\n"
                       "\t\tc(connection)         Connection settings\n");
    const QString bandwidthHelp = QStringLiteral("zun option -set bw -b limit\n\t-b Bandwidth for a plan. "
                                                 "Possible values: u(unlimited), value in KB/sec\n");
    // The empty line becomes an empty argument list, which prints the general help and counts as
    // success.
    QTest::newRow("no words") << "" << general << false;
    QTest::newRow("-h alone") << "-h" << general << false;
    QTest::newRow("--help alone") << "--help" << general << false;
    QTest::newRow("set list")
        << "-set"
        << "option -set <default_option>\n\t -set <default_option>: Possible values:\n" + entries << false;
    QTest::newRow("get list")
        << "-get"
        << "option -get <default_option>\n\t -get <default_option>: Possible values:\n" + entries << false;
    // The help word works before and after the setting name, and a setting that is named narrows
    // the help to that setting.
    QTest::newRow("-h with -set bw: the setting's help") << "-h -set bw" << bandwidthHelp << false;
    QTest::newRow("-set bw -h") << "-set bw -h" << bandwidthHelp << false;
    // Setting names are compared with case, so BW is unknown although bw exists. The word -set
    // itself is matched in either case, as the -SET row shows.
    QTest::newRow("name in capitals is unknown") << "-set BW -b 10"
                                                 << "Unknown option specified BW\n"
                                                 << true;
    QTest::newRow("long name in lower case") << "-set -bandwidthlocal -b 10" << Success << false;
    // The lists print this name with a capital L, while the command takes it in lower case only.
    // The refusal repeats the word as typed.
    QTest::newRow("long name as listed is unknown") << "-set -bandwidthLocal -b 10"
                                                    << "Unknown option specified -bandwidthLocal\n"
                                                    << true;
    QTest::newRow("-SET matches -set") << "-SET bwl -b 10" << Success << false;
    QTest::newRow("get unknown") << "-get nothing"
                                 << "Unknown option specified nothing\n"
                                 << true;
    QTest::newRow("neither -set nor -get") << "-v 3"
                                           << "-set or -get must be specifed!\n"
                                           << true;
    // A word starting with a dash that the setting does not know is reported by itself, before
    // anything is said about the missing value.
    QTest::newRow("an unknown option word") << "-set bw -x 3"
                                            << "Unexpected node : -x\n"
                                            << true;
    // The connection setting does not use -v, and this line names neither of its own values. The
    // result is no output and no failure.
    QTest::newRow("a value map without the setting's values") << "-set c -v 3"
                                                              << "" << false;
}

void TestClassicOption::usage() {
    QFETCH(QString, line);
    QFETCH(QString, out);
    QFETCH(bool, failed);
    const Outcome outcome = option(words(line));
    // Split into lines, a mismatch in these long texts is reported at the first line that differs
    // instead of as one large string.
    QCOMPARE(outcome.out.split(QLatin1Char('\n')), out.split(QLatin1Char('\n')));
    QCOMPARE(outcome.failed, failed);
}

// Every row names the store key to look at and the text expected there afterwards. For refused
// values and help this is the default, as the store has just been reset: -1 for bandwidth or
// 10485760 for the chunk size, for example.
void TestClassicOption::set_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");

    // Both words for no limit are stored as -1, which is also the default. The output and the
    // failure flag therefore carry the check in these rows, not the stored text alone.
    QTest::newRow("bandwidth u") << "-set bw -b u" << Success << false << "Cloud Bandwidth"
                                 << "-1";
    QTest::newRow("bandwidth unlimited") << "-set bwl -b unlimited" << Success << false << "Local Bandwidth"
                                         << "-1";
    QTest::newRow("bandwidth Unlimited is no word it knows")
        << "-set bw -b Unlimited"
        << "Wrong Bandwidth specified!\n" + CantSave << true << "Cloud Bandwidth"
        << "-1";
    // Zero is accepted and stored as 0, not turned into -1; the get command shows both as
    // unlimited.
    QTest::newRow("bandwidth 0") << "-set bw -b 0" << Success << false << "Cloud Bandwidth"
                                 << "0";
    // The leading zero survives, because the text is stored as it was given and not as a number.
    QTest::newRow("bandwidth as typed") << "-set bw -b 0512" << Success << false << "Cloud Bandwidth"
                                        << "0512";
    // Although it starts with a dash, -5 is taken as the value of -b and not as another option
    // word. It then fails the bandwidth check.
    QTest::newRow("bandwidth -5") << "-set bw -b -5"
                                  << "Wrong Bandwidth specified!\n" + CantSave << true << "Cloud Bandwidth"
                                  << "-1";
    // Leaving out the value is a request for help and not an error, so the run does not fail.
    QTest::newRow("bandwidth without -b: help") << "-set bwl"
                                                << "zun option -set bwl -b limit\n\t-b Bandwidth for a plan. "
                                                   "Possible values: u(unlimited), value in KB/sec\n"
                                                << false << "Local Bandwidth"
                                                << "-1";

    QTest::newRow("memory in bytes, as typed")
        << "-set mu -v 2048" << Success << false << "MultiThread memory usage"
        << "2048";
    // 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit number. The next row adds one
    // and must be refused instead of wrapping round to 0.
    QTest::newRow("memory largest") << "-set mu -v 18446744073709551615" << Success << false
                                    << "MultiThread memory usage"
                                    << "18446744073709551615";
    QTest::newRow("memory overflow") << "-set mu -v 18446744073709551616"
                                     << "Wrong memory usage value specified\n" + CantSave << true
                                     << "MultiThread memory usage"
                                     << "1073741824";
    QTest::newRow("memory help") << "-set mu"
                                 << "zun option -set mu -v value\n\t-v value: value in bytes\n"
                                 << false << "MultiThread memory usage"
                                 << "1073741824";

    // The lower bound is 5 * 1024 * 1024 = 5242880 bytes and is itself accepted, so this row is
    // one byte too small.
    QTest::newRow("chunk below 5 MiB")
        << "-set cs -v 5242879"
        << "Wrong chunk size value specified\n" + CantSave << true << "DefaultChunkSize"
        << "10485760";
    QTest::newRow("chunk 5 MiB") << "-set cs -v 5242880" << Success << false << "DefaultChunkSize"
                                 << "5242880";
    // The upper bound is 5 * 1024^3 = 5368709120 bytes and also belongs to the range. It does not
    // fit in 32 bits, so the check needs a wider integer type.
    QTest::newRow("chunk 5 GiB") << "-set cs -v 5368709120" << Success << false << "DefaultChunkSize"
                                 << "5368709120";
    QTest::newRow("chunk above 5 GiB")
        << "-set cs -v 5368709121"
        << "Wrong chunk size value specified\n" + CantSave << true << "DefaultChunkSize"
        << "10485760";
    QTest::newRow("chunk word") << "-set cs -v big"
                                << "Wrong chunk size value specified\n" + CantSave << true
                                << "DefaultChunkSize"
                                << "10485760";

    // Help wins over a value on the same line: the 3 is ignored and the default of 5 stays.
    QTest::newRow("threads help") << "-set tc -h -v 3"
                                  << "zun option -set tc -v value\n\t-v value: count of threads used in "
                                     "backup/restore. Possible values: 1..100\n"
                                  << false << "MultiThread threads count"
                                  << "5";
    // This refusal prints its own line and no general line about saving, unlike the one for
    // threads or chunk size.
    QTest::newRow("queue -1: the line alone") << "-set qs -v -1"
                                              << "Wrong queue size value specified\n"
                                              << true << "Glacier queue size"
                                              << "2000";

    // The words yes and no are matched in either case and stored as true and false. The stored
    // form is not accepted as input, as the row with "true" shows.
    QTest::newRow("ignoressl YES") << "-set is -v YES"
                                   << "Ignore SSl certificates: yes\n" + Success << false << "IgnoreSSL"
                                   << "true";
    QTest::newRow("ignoressl no") << "-set ignoressl -v no"
                                  << "Ignore SSl certificates: no\n" + Success << false << "IgnoreSSL"
                                  << "false";
    QTest::newRow("ignoressl true") << "-set is -v true"
                                    << "Wrong value specified\n" + CantSave << true << "IgnoreSSL"
                                    << "false";

    // The count is read as a number and written back in decimal, so 007 is both reported and
    // stored as 7.
    QTest::newRow("connection count") << "-set c -retryCount 007"
                                      << "Connection retry count is set to: 7\n"
                                      << false << "RetryAttempts"
                                      << "7";
    QTest::newRow("connection interval") << "-set connection -retryInterval 250"
                                         << "Connection retry interval is set to: 250\n"
                                         << false << "RetryInterval"
                                         << "250";
    // The count of 3 is valid, but the interval of 0 is refused, and then neither is stored. The
    // key checked is that of the count, which keeps its default of 10.
    QTest::newRow("connection bad interval keeps the count")
        << "-set c -retryCount 3 -retryInterval 0"
        << "Connection retry interval must be greater than zero" << true << "RetryAttempts"
        << "10";
    // The bad count ends the command, so the interval of 9 is not stored and stays at 30.
    QTest::newRow("connection bad count stops")
        << "-set c -retryCount x -retryInterval 9"
        << "Connection retry count exceeds maximum value or is not a number" << true << "RetryInterval"
        << "30";
    QTest::newRow("connection help")
        << "-set c"
        << "zun option -set connection [-retryCount <value>] [-retryInterval <mseconds>]\n\t-retryCount "
           "<value>:  "
           "     Retry count\n\t-retryInterval <mseconds>: Retry interval, milliseconds\n"
        << false << "RetryAttempts"
        << "10";
}

void TestClassicOption::set() {
    QFETCH(QString, line);
    QFETCH(QString, out);
    QFETCH(bool, failed);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    const Outcome outcome = option(words(line));
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.failed, failed);
    // The store is read for failed commands too, which shows that a refusal has no effect on the
    // setting.
    QCOMPARE(storedText(key), stored);
}

// Applies rule rows kept in SettingRuleRows to four settings. Each generated row holds the setting
// with its switch, such as "tc -v", the value to try and whether it must be accepted.
void TestClassicOption::sharedRules_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("refusal");
    // The row name joins the setting and the rule, which keeps names apart when the same list is
    // used twice, as positiveNumber() is.
    auto rows = [](const char* setting, const QList<SettingRuleRow>& list, const char* key,
                   const QString& refusal) {
        for (const SettingRuleRow& row : list)
            QTest::addRow("%s %s", setting, row.name) << QString::fromLatin1(setting) << row.value
                                                      << row.accepted << QString::fromLatin1(key) << refusal;
    };
    rows("tc -v", SettingRuleRows::threadCount(), "MultiThread threads count",
         "Wrong thread count value specified\n" + CantSave);
    rows("qs -v", SettingRuleRows::queueSize(), "Glacier queue size",
         QStringLiteral("Wrong queue size value specified\n"));
    // An empty refusal means that the text is not checked for this setting; the failure flag and
    // the unchanged store still are.
    rows("c -retryCount", SettingRuleRows::positiveNumber(), "RetryAttempts", QString());
    rows("l -rotation", SettingRuleRows::positiveNumber(), "Logs Rotate TimeOut", QString());
}

void TestClassicOption::sharedRules() {
    QFETCH(QString, setting);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(QString, key);
    QFETCH(QString, refusal);
    // Read before the command, because the four settings have different defaults and a refused
    // value must leave whichever one applies.
    const QString before = storedText(key);
    // The value is added as one list item and does not pass through words(), so an empty value or
    // one with spaces still reaches the command as a single argument.
    const Outcome outcome = option(QStringList{QStringLiteral("-set")} + words(setting) + QStringList{value});
    QCOMPARE(outcome.failed, !accepted);
    if (!accepted) {
        QCOMPARE(storedText(key), before);
        // Only the beginning of the output is compared, so text after the refusal does not matter;
        // the whole output is shown if the check fails.
        if (!refusal.isEmpty())
            QVERIFY2(outcome.out.startsWith(refusal), qPrintable(outcome.out));
        return;
    }
    // Counts the service reads as numbers are stored in decimal; the others as typed.
    const bool reformatted = setting.startsWith(QLatin1Char('c')) || setting.startsWith(QLatin1Char('l'));
    // With an accepted value of 007 this expects 7 for the reformatted settings and 007 for the
    // others.
    QCOMPARE(storedText(key), reformatted ? QString::number(value.toInt()) : value);
}

// Each row puts values straight into the store and gives the text that -get must print for them,
// so the display is checked apart from the rules of -set.
void TestClassicOption::get_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("out");
    QTest::newRow("bandwidth, the typo kept")
        << "bw" << Values{{"Cloud Bandwidth", "512"}} << "Cloud bandwith: 512 KB/sec\n";
    QTest::newRow("local bandwidth") << "bwl" << Values{{"Local Bandwidth", "64"}}
                                     << "Local bandwith: 64 KB/sec\n";
    // Zero and -1 both print as unlimited, without the name of the bandwidth and without a unit.
    QTest::newRow("bandwidth 0") << "-bandwidth" << Values{{"Cloud Bandwidth", "0"}} << "Unlimited\n";
    QTest::newRow("bandwidth -1") << "bwl" << Values{{"Local Bandwidth", "-1"}} << "Unlimited\n";
    // The readable size uses steps of 1024: 1073741824 / 1024^3 = 1.00 GB, and in the next row
    // 5242880 / 1024^2 = 5.00 MB.
    QTest::newRow("memory with its readable size")
        << "mu" << Values{{"MultiThread memory usage", "1073741824"}}
        << "Memory usage: 1073741824 (1.00 GB)\n";
    QTest::newRow("chunk size") << "cs" << Values{{"DefaultChunkSize", "5242880"}}
                                << "Chunk size: 5242880 (5.00 MB)\n";
    QTest::newRow("threads") << "tc" << Values{{"MultiThread threads count", "12"}} << "Thread count: 12\n";
    QTest::newRow("queue") << "qs" << Values{{"Glacier queue size", "0"}} << "Queue size: 0\n";
    // An empty stored path makes the command show the default folder. That path ends in a slash,
    // while a stored path is printed as it is.
    QTest::newRow("chunk path default")
        << "cp" << Values{{"TmpChunkPath", ""}} << "Path for temporary chunks: /tmp/Zun Backup/Plans/\n";
    QTest::newRow("chunk path stored")
        << "cp" << Values{{"TmpChunkPath", "/var/chunks"}} << "Path for temporary chunks: /var/chunks\n";
    // The stored word is matched in either case here, and an empty value counts as no.
    QTest::newRow("ignoressl") << "is" << Values{{"IgnoreSSL", "TRUE"}} << "Ignore SSl certificates: yes\n";
    QTest::newRow("ignoressl unset") << "is" << Values{{"IgnoreSSL", ""}} << "Ignore SSl certificates: no\n";
    // The count is shown without being read as a number, so even x7 comes back unchanged.
    QTest::newRow("connection, as stored")
        << "c" << Values{{"RetryAttempts", "x7"}, {"RetryInterval", "250"}}
        << "Connection settings:\n    retry count:     x7\n    retry interval:  250(msecs)\n";
    QTest::newRow("notification") << "n"
                                  << Values{{"Notification email", "a@b.c"},
                                            {"Notification user name", "Ann"}}
                                  << "Email     : a@b.c\nUser Name : Ann\n";
    // The https port is not preset, so its default of 43211 appears. The stored "true" shows as
    // enabled for http, while the "TRUE" stored for https shows as disabled.
    QTest::newRow("web access, no host")
        << "wa"
        << Values{{"WebAccessEnabled", "true"}, {"WebAccessPort", "8080"}, {"WebAccessUseHttps", "TRUE"}}
        << "Web Interface:\n    http connection:\n        port:    8080\n        state:   enabled\n    https "
           "connection:\n        port:    43211\n        state:   disabled\n";
    // The mode is not part of the preset values, so the line shows the default, Low.
    QTest::newRow("logging")
        << "l" << Values{{"Logs Rotate TimeOut", "14"}, {"LogPath", "/var/log/zun"}}
        << "Logging settings:\n    mode:     Low\n    rotation: 14 day(s)\n    location: "
           "/var/log/zun\n";
    QTest::newRow("symlinks")
        << "sb" << Values{} << "Symlinks backup mode:\n    Back up the link itself, not what it points to\n";
}

void TestClassicOption::get() {
    QFETCH(QString, name);
    QFETCH(Values, values);
    QFETCH(QString, out);
    // The keys must be names that items() knows, because its result is used without a check.
    // QVERIFY stops the row if a value cannot be stored.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        QVERIFY(ZUN::DefaultSettings::instance()->items().value(it.key())->setValue(it.value()));
    const Outcome outcome = option({QStringLiteral("-get"), name});
    QCOMPARE(outcome.out, out);
    QVERIFY(!outcome.failed);
}

// For thread count and queue size, reading is not free of side effects: a value that cannot be
// used is shown as the default, and the default is also written back to the store.
void TestClassicOption::getReplacesUnusableCounts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("stored");
    QTest::newRow("threads -3") << "tc"
                                << "MultiThread threads count"
                                << "-3"
                                << "Thread count: 5\n"
                                << "5";
    QTest::newRow("threads word") << "tc"
                                  << "MultiThread threads count"
                                  << "abc"
                                  << "Thread count: 5\n"
                                  << "5";
    QTest::newRow("queue -3") << "qs"
                              << "Glacier queue size"
                              << "-3"
                              << "Queue size: 2000\n"
                              << "2000";
}

void TestClassicOption::getReplacesUnusableCounts() {
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, out);
    QFETCH(QString, stored);
    // Written straight into the store, past the checks of -set, to get a value there that the
    // command would have to replace.
    QVERIFY(ZUN::DefaultSettings::instance()->items().value(key)->setValue(value));
    QCOMPARE(option({QStringLiteral("-get"), name}).out, out);
    // This is the point of the test: after a mere -get the store holds 5 or 2000 in place of the
    // unusable text.
    QCOMPARE(storedText(key), stored);
}

// Each row is a valid command whose write is blocked, so the failure comes from the store and not
// from a check of the value. The file column selects the file to block.
void TestClassicOption::storeRefusal_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("file");
    // The numbers are used again in storeRefusal(), where 0 is the default settings file, 1 the
    // product configuration and anything else the proxy file. Keep the order in step with that
    // choice.
    enum { Settings, Product, Proxy };
    QTest::newRow("bandwidth") << "-set bw -b 100" << CantSave << int(Settings);
    QTest::newRow("bandwidth unlimited") << "-set bwl -b u" << CantSave << int(Settings);
    QTest::newRow("ignoressl") << "-set is -v yes" << CantSave << int(Settings);
    QTest::newRow("memory") << "-set mu -v 10" << CantSave << int(Settings);
    QTest::newRow("threads") << "-set tc -v 10" << CantSave << int(Settings);
    QTest::newRow("chunk size") << "-set cs -v 5242880" << CantSave << int(Settings);
    QTest::newRow("queue") << "-set qs -v 10" << CantSave << int(Settings);
    QTest::newRow("connection") << "-set c -retryCount 4" << CantSave << int(Settings);
    // The word FREE is replaced by a free port number when the row runs, since a fixed number
    // could be in use on the machine.
    QTest::newRow("web access port") << "-set wa -http_port FREE"
                                     << "Can't save values\nFail\n"
                                     << int(Settings);
    QTest::newRow("web access switch") << "-set wa -https on"
                                       << "Can't save values\nFail\n"
                                       << int(Settings);
    QTest::newRow("logging rotation") << "-set l -rotation 4" << CantSave << int(Settings);
    // The row above blocks the settings file for the rotation alone. With a mode on the line,
    // blocking the product configuration is enough to refuse the command.
    QTest::newRow("logging mode") << "-set l -mode high -rotation 4" << CantSave << int(Product);
    QTest::newRow("symlinks") << "-set sb -mode ignore" << CantSave << int(Product);
    QTest::newRow("notification") << "-set n -e a@example.com -u Ann" << CantSave << int(Settings);
    QTest::newRow("proxy") << "-set ps -pt no"
                           << "Fail\n"
                           << int(Proxy);
}

void TestClassicOption::storeRefusal() {
    QFETCH(QString, line);
    QFETCH(QString, out);
    QFETCH(int, file);
    // Needed for the notification row. With allowed set to false no mail is reported, so its
    // output is just the line about saving.
    m_confirmation.answer(QStringLiteral("/confirm"), 200, "{\"allowed\": false}");
    const QString path = file == 0   ? ZUN::Defines::AppPath::to().defaultSettings()
                         : file == 1 ? ZUN::Defines::AppPath::to().zunDataConf()
                                     : ZUN::Defines::AppPath::to().proxy();
    line.replace(QLatin1String("FREE"), QString::number(freePort()));
    const QByteArray before = fileBytes(path);
    Outcome outcome;
    {
        // The block limits the refusal to the command itself, so the comparison below reads the
        // file after the object is gone.
        RefusedWrites refused(path);
        outcome = option(words(line));
    }
    QCOMPARE(outcome.out, out);
    QVERIFY(outcome.failed);
    // The bytes are compared, not just the setting, so a partly written or rewritten file would be
    // noticed too.
    QCOMPARE(fileBytes(path), before);
}

// A command that sets several values stores them with one write. The rows start from values where
// storing the first one alone keeps the file at its size and a later one makes it grow: under a size
// limit of the file's size, a write of one value at a time would keep the first and fail on a later.
void TestClassicOption::settingsHalfStoredByAFailedWrite_data() {
    // The preset column prepares the sizes. failedOut is the text expected when the write is
    // refused and storedOut the text when it succeeds.
    QTest::addColumn<Values>("preset");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("failedOut");
    QTest::addColumn<QString>("storedOut");
    QTest::addColumn<Values>("stored");
    QTest::addColumn<int>("logLevel");
    // The log level expected in rows that do not set a mode.
    const int low = ZUN::Defines::Log::Level::Low;
    // From 3 to 4 the count keeps its length, while the interval grows from the default 30 to
    // 900000, four characters more.
    QTest::newRow("connection")
        << Values{{"RetryAttempts", "3"}} << "-set c -retryCount 4 -retryInterval 900000" << CantSave
        << "Connection retry count is set to: 4\nConnection retry interval is set to: 900000\n"
        << Values{{"RetryAttempts", "4"}, {"RetryInterval", "900000"}} << low;
    // The switch goes from "true" to "false" and so needs one character more than before.
    QTest::newRow("web access") << Values{{"WebAccessEnabled", "true"}, {"WebAccessUseHttps", "true"}}
                                << "-set wa -http_port FREE -http off"
                                << "Can't save values\nFail\n"
                                << Success
                                << Values{{"WebAccessEnabled", "false"},
                                          {"WebAccessPort", "FREE"},
                                          {"WebAccessUseHttps", "true"}}
                                << low;
    QTest::newRow("logging mode and rotation")
        << Values{} << "-set l -mode high -rotation 365" << CantSave
        << "Logging mode is set to: High\nLogging rotation timeout is set to: 365\n"
        << Values{{"Logs Rotate TimeOut", "365"}} << int(ZUN::Defines::Log::Level::High);
    // The rotation goes from the default 30 to 31 at equal length, while the path, empty by
    // default, gets longer.
    QTest::newRow("logging rotation and path")
        << Values{} << "-set l -rotation 31 -path LOGS" << CantSave
        << "Logging rotation timeout is set to: 31\nLogging path is set to: LOGS\n"
        << Values{{"Logs Rotate TimeOut", "31"}, {"LogPath", "LOGS"}} << low;
    // Expected in both outputs of the notification row, because the confirmation is requested
    // before the values are written; a refused write does not take that message back.
    const QString sent = QStringLiteral(
        "Confirmation email is sent to \"new@example.com\". Please check your email to confirm your "
        "registration. \nYou will not receive notification until you confirm your email address.\n");
    // Both addresses have 15 characters, so the name makes the difference: "old" has three and
    // "AnnabelLee" ten.
    QTest::newRow("notification")
        << Values{{"Notification email", "old@example.com"}, {"Notification user name", "old"}}
        << "-set n -e new@example.com -u AnnabelLee" << sent + CantSave << sent + Success
        << Values{{"Notification email", "new@example.com"}, {"Notification user name", "AnnabelLee"}} << low;
}

void TestClassicOption::settingsHalfStoredByAFailedWrite() {
    QFETCH(Values, preset);
    QFETCH(QString, line);
    QFETCH(QString, failedOut);
    QFETCH(QString, storedOut);
    QFETCH(Values, stored);
    QFETCH(int, logLevel);
    // With allowed set to true the command prints the text about the sent mail, which the
    // notification row expects in both of its outputs.
    m_confirmation.answer(QStringLiteral("/confirm"), 200, "{\"allowed\": true}");
    // The shared check knows nothing of this command; the lambda runs it and converts the Outcome.
    // Its parameter hides the function words() and is already a split list.
    SettingsStoreFixture::checkStoredTogether(
        [](const QStringList& words) {
            const Outcome outcome = option(words);
            return SettingsStoreFixture::CommandRun{outcome.out, outcome.failed};
        },
        preset, line, failedOut, storedOut, stored, logLevel);
}

// Gives a relative path with two levels that do not exist and expects the folder to be created and
// its absolute path to be stored.
void TestClassicOption::chunkPathMakesStickyFolderAbsolute() {
    const QString base = QDir::currentPath();
    QTemporaryDir work;
    QVERIFY(QDir::setCurrent(work.path()));
    const Outcome outcome = option(words(QStringLiteral("-set cp -v chunks/new")));
    // The working directory is restored before the comparisons. A failing QCOMPARE returns at once
    // and would leave later tests in a temporary folder that has been removed.
    QVERIFY(QDir::setCurrent(base));
    QCOMPARE(outcome.out, Success);
    const QString folder = work.path() + QStringLiteral("/chunks/new");
    QCOMPARE(storedText(QStringLiteral("TmpChunkPath")), folder);
    // QFile permissions have no value for the sticky bit, so the mode is read with stat().
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // The mask keeps the permission and special bits and drops the file type. 01777 is the sticky
    // bit plus read, write and execute for everyone.
    QCOMPARE(info.st_mode & 07777, mode_t(01777));
}

void TestClassicOption::chunkPathKeepsExistingFolder() {
    QTemporaryDir work;
    // These three flags make mode 0700, which differs from the 01777 given to a new folder, so a
    // change by the command would be seen below.
    QVERIFY(QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The list is built by hand, so the path stays one argument whatever characters the temporary
    // directory contains.
    Outcome outcome =
        option({QStringLiteral("-set"), QStringLiteral("cp"), QStringLiteral("-v"), work.path()});
    QCOMPARE(outcome.out, Success);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(work.path()).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0700));
    QCOMPARE(storedText(QStringLiteral("TmpChunkPath")), work.path());
    const QString file = work.path() + QStringLiteral("/plain");
    // Opening for writing creates an empty file, and the unnamed object closes it at the end of
    // the statement. A plain file at this path cannot be used as a folder.
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    outcome = option({QStringLiteral("-set"), QStringLiteral("cp"), QStringLiteral("-v"), file});
    QCOMPARE(outcome.out, "Can't create path " + file + "\n" + CantSave);
    QVERIFY(outcome.failed);
    // The folder accepted in the first half is still stored, so the refused path did not replace
    // it.
    QCOMPARE(storedText(QStringLiteral("TmpChunkPath")), work.path());
}

// The status and answer columns are what the local server replies; mail and user are the values
// expected in the store afterwards. Refused rows expect the old pair stored by the test.
void TestClassicOption::notification_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("mail");
    QTest::addColumn<QString>("user");
    const QString sent = QStringLiteral(
        "Confirmation email is sent to \"a@example.com,b@example.org\". Please check your email to confirm "
        "your "
        "registration. \nYou will not receive notification until you confirm your email address.\n");
    QTest::newRow("two addresses cleaned")
        << "-e a@example.com;_b@example.org -u Ann" << 200 << QByteArray("{\"allowed\": true}")
        << sent + Success << false << "a@example.com,b@example.org"
        << "Ann";
    // When the answer says that no confirmation is allowed, the values are stored all the same and
    // the text about a sent mail is missing.
    QTest::newRow("known list, no mail sent")
        << "-e a@example.com -u Ann" << 200 << QByteArray("{\"allowed\": false}") << Success << false
        << "a@example.com"
        << "Ann";
    // Address and name are required together. With one of them missing, the pair stored before
    // stays as it was.
    QTest::newRow("no user") << "-e a@example.com" << 200 << QByteArray("{}")
                             << "User name must be specified!\n" + CantSave << true << "old@example.com"
                             << "old user";
    QTest::newRow("no mail") << "-u Bob" << 200 << QByteArray("{}") << "Email must be specified!\n" + CantSave
                             << true << "old@example.com"
                             << "old user";
    QTest::newRow("refused address, not cleaned")
        << "-e not_an-address;_x -u Ann" << 200 << QByteArray("{}") << "Email is not valid!\n" + CantSave
        << true << "old@example.com"
        << "old user";
    // With status 500 nothing is stored. The message has no final newline, and the general line
    // about saving does not follow.
    QTest::newRow("service unreachable")
        << "-e a@example.com -u Ann" << 500 << QByteArray("down")
        << "Cannot reach Zun email service, check connection and try again" << true << "old@example.com"
        << "old user";
    QTest::newRow("help")
        << "-h" << 200 << QByteArray("{}")
        << "option -set notification <-e email> <-u user_name>\n\t-e email: user email.\n\t-u "
           "user_name: user name.\n"
        << false << "old@example.com"
        << "old user";
}

void TestClassicOption::notification() {
    QFETCH(QString, line);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, out);
    QFETCH(bool, failed);
    QFETCH(QString, mail);
    QFETCH(QString, user);
    // The store gets a known old pair first, so that the rows can tell a refusal from a reset to
    // defaults.
    QVERIFY(SettingsStoreFixture::storeOldNotification());
    m_confirmation.answer(QStringLiteral("/confirm"), status, answer);
    // "_" stands for a space inside one option value.
    QStringList arguments = QStringList{QStringLiteral("-set"), QStringLiteral("n")} + words(line);
    // The replacement covers every argument, so a row cannot contain a real underscore in an
    // address or a name.
    for (QString& word : arguments)
        word.replace(QLatin1Char('_'), QLatin1Char(' '));
    const Outcome outcome = option(arguments);
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.failed, failed);
    QCOMPARE(storedText(QStringLiteral("Notification email")), mail);
    QCOMPARE(storedText(QStringLiteral("Notification user name")), user);
}

void TestClassicOption::proxy_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("get");
    // What -get prints for the settings placed by storeOldProxy(). Rows for refused commands
    // expect exactly this text, and the others derive theirs from it.
    const QString stored = QStringLiteral(
        "Proxy settings:\nState               : enabled\nAddress             : old.example\nPort             "
        "   : "
        "3128\nUse authentication  : yes\nUser                : olduser\nPassword            : ******\n");
    // The type is matched in either case. With it only the state changes: the address and port on
    // the same line are ignored. QString(stored) makes a copy, because replace() changes the
    // string it is called on.
    QTest::newRow("NO keeps the rest")
        << "-pt NO -pa new.example -pp 1" << Success << QString(stored).replace("enabled", "disabled");
    // Without -pu, authentication is switched off, but the old user name is still there and is
    // still printed.
    QTest::newRow("manual without user drops authentication")
        << "-pt manual -pa p.example -pp 8080" << Success
        << QString(stored)
               .replace("old.example", "p.example")
               .replace("3128", "8080")
               .replace("authentication  : yes", "authentication  : no");
    QTest::newRow("no type") << "-pa p.example"
                             << "Proxy type must be specified\n"
                             << stored;
    QTest::newRow("wrong type") << "-pt auto -pa p.example"
                                << "Wrong proxy type specified.\n"
                                << stored;
    QTest::newRow("no address") << "-pt manual -pp 8080"
                                << "Host name must be specified.\n"
                                << stored;
    QTest::newRow("no port") << "-pt manual -pa p.example"
                             << "Port must be specified.\n"
                             << stored;
    // The address and user repeat the old values, so an accepted port changes the port line alone.
    // The expected text uses the port as typed.
    for (const SettingRuleRow& row : SettingRuleRows::proxyPort()) {
        QTest::addRow("port %s", row.name)
            << "-pt manual -pa old.example -pu olduser -pp " + row.value
            << (row.accepted ? Success : QStringLiteral("Wrong port specified\n"))
            << (row.accepted ? QString(stored).replace("3128", row.value) : stored);
    }
    QTest::newRow("help")
        << "-h"
        << QStringLiteral(
               "zun option -set ps <-pt type> <-pa proxyAddress> <-pp proxyPort> [-pu proxyUser] [-ps "
               "proxyPassword]\n\t-pt  "
               "  type          : Proxy type. Possible values: no, manual\n\t-pa    proxyAddress  : "
               "Address\n\t-pp    "
               "proxyPort     : Port\n\t-pu    proxyUser     : User\n\t-ps    proxyPassword : Password\n")
        << stored;
}

void TestClassicOption::proxy() {
    QFETCH(QString, line);
    QFETCH(QString, out);
    QFETCH(QString, get);
    QVERIFY(SettingsStoreFixture::storeOldProxy());
    const Outcome outcome = option(QStringList{QStringLiteral("-set"), QStringLiteral("ps")} + words(line));
    QCOMPARE(outcome.out, out);
    // Failure is derived from the text: a row fails unless it prints the success line or the help.
    // A new row with another harmless output would need this condition extended.
    QCOMPARE(outcome.failed, out != Success && !out.startsWith(QLatin1String("zun option")));
    // Reading the settings back with -get also shows that a refused command has changed none of
    // the displayed values.
    QCOMPARE(option({QStringLiteral("-get"), QStringLiteral("ps")}).out, get);
}

void TestClassicOption::proxyPasswordEncryptedAndNeverShown() {
    // Starts from empty settings. The password line below shows the same six stars although no
    // password was given, so the output does not tell whether there is one.
    QVERIFY(ZUN::defines::ProxyDefines::setProxySettings({}));
    QCOMPARE(option(words(QStringLiteral("-get -proxy"))).out,
             QStringLiteral(
                 "Proxy settings:\nState               : disabled\nAddress             : \nPort         "
                 "       : 0\nUse authentication  : no\nUser                : \nPassword            : "
                 "******\n"));
    // A password without a user name is refused, and the proxy stays disabled, so the valid
    // address and port on the line have not enabled it.
    Outcome outcome = option(words(QStringLiteral("-set ps -pt manual -pa p -pp 8080 -ps pw-1")));
    QCOMPARE(outcome.out, QStringLiteral("User name must be specified.\n"));
    QVERIFY(outcome.failed);
    QVERIFY(!ZUN::defines::ProxyDefines::proxySettings().enabled);
    outcome = option(words(QStringLiteral("-set ps -pt manual -pa p -pp 8080 -pu u1 -ps secret-proxy-77")));
    QCOMPARE(outcome.out, Success);
    const ZUN::defines::ProxyDefines::ProxySettings stored = ZUN::defines::ProxyDefines::proxySettings();
    QCOMPARE(stored.user, QStringLiteral("u1"));
    QVERIFY(stored.useAuth);
    // The flag tells readers of the settings that the password has to be decrypted first. The next
    // two checks make sure that it decrypts to the given text and that this text does not occur in
    // the file.
    QVERIFY(stored.isPasswordEncrypted);
    QCOMPARE(SHARED::cryptNS::decrypt_local_password(stored.password), QStringLiteral("secret-proxy-77"));
    QVERIFY(!fileBytes(ZUN::Defines::AppPath::to().proxy()).contains("secret-proxy-77"));
    // A new user without -ps does not inherit the password of u1: the stored one now decrypts to
    // an empty string.
    outcome = option(words(QStringLiteral("-set ps -pt manual -pa p -pp 8080 -pu u2")));
    QCOMPARE(SHARED::cryptNS::decrypt_local_password(ZUN::defines::ProxyDefines::proxySettings().password),
             QString());
    QVERIFY(!option(words(QStringLiteral("-get ps"))).out.contains(QLatin1String("secret")));
}

// The stored column lists the http switch, http port, https switch and https port, in this order.
// HTTP, HTTPS and FREE are filled in with port numbers by the test.
void TestClassicOption::webAccess_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("stored");
    const QString fail = QStringLiteral("Fail\n");
    const QStringList unchanged{"false", "HTTP", "false", "HTTPS"};
    // The two new ports are compared with each other, so the row fails even though the port itself
    // is free.
    QTest::newRow("same ports") << "-http_port FREE -https_port FREE"
                                << "The ports you specify are the same\n" + fail << unchanged;
    // 65535 is outside the range this command accepts. The wording for the https port differs from
    // that for the http port in the next row.
    QTest::newRow("https 65535") << "-https_port 65535"
                                 << "Port number 65535 is invalid\n" + fail << unchanged;
    QTest::newRow("http 0") << "-http_port 0"
                            << "Port 0 is invalid\n" + fail << unchanged;
    // A word that is not a number is reported as port 0, so it gives the same message as a typed
    // 0.
    QTest::newRow("http word") << "-http_port web"
                               << "Port 0 is invalid\n" + fail << unchanged;
    // A port given alone is compared with the stored port of the other connection, and the next
    // row does the same the other way round.
    QTest::newRow("http on the stored https port")
        << "-http_port HTTPS"
        << "The port you specify is the same as the https connection port\n" + fail << unchanged;
    QTest::newRow("https on the stored http port")
        << "-https_port HTTP"
        << "The port you specify is the same as the http connection port\n" + fail << unchanged;
    // The port is valid, but the bad switch word refuses the whole command, so the values are
    // applied together or not at all.
    QTest::newRow("http maybe: the port is not stored either")
        << "-http_port FREE -http maybe"
        << "-http parameter is invalid\n" + fail << unchanged;
    QTest::newRow("https true is no switch") << "-https true"
                                             << "-https parameter is invalid\n" + fail << unchanged;
    // The switch words on and off are matched in either case and stored as true and false.
    QTest::newRow("http ON") << "-http ON" << Success << QStringList{"true", "HTTP", "false", "HTTPS"};
    QTest::newRow("both switches") << "-http off -https on" << Success
                                   << QStringList{"false", "HTTP", "true", "HTTPS"};
    // Setting a port does not turn the connection on; both switches keep their value.
    QTest::newRow("a port alone") << "-https_port FREE" << Success
                                  << QStringList{"false", "HTTP", "false", "FREE"};
    QTest::newRow("help")
        << "-h"
        << "zun option -set wa [-http on|off] [-http_port port] [-https on|off] [-https_port "
           "port]\n    -http on|off        turn on/off http connection to web interface\n    "
           "-http_port port     set http connection port, default: 43210\n    -https on|off       "
           "turn on/off secure connection to web interface\n    -https_port port    set secure "
           "connection port, default: 43211\n"
        << unchanged;
}

void TestClassicOption::webAccess() {
    QFETCH(QString, line);
    QFETCH(QString, out);
    QFETCH(QStringList, stored);
    // Takes both by address, because the words in the command line and those in the expected
    // values have to become the same port numbers.
    QVERIFY(SettingsStoreFixture::placeWebAccessPorts(&line, &stored));
    const Outcome outcome = option(QStringList{QStringLiteral("-set"), QStringLiteral("wa")} + words(line));
    QCOMPARE(outcome.out, out);
    // Every refusal of this setting ends with the Fail line, so the expected flag can be read from
    // the text.
    QCOMPARE(outcome.failed, out.endsWith(QLatin1String("Fail\n")));
    // The extra parentheses make the braced list a single macro argument; without them the
    // preprocessor would split it at the commas.
    QCOMPARE((QStringList{storedText("WebAccessEnabled"), storedText("WebAccessPort"),
                          storedText("WebAccessUseHttps"), storedText("WebAccessHttpsPort")}),
             stored);
}

void TestClassicOption::webAccessRefusesPortInUse() {
    QTcpServer taken;
    // Port 0 lets the system choose a free port, and the socket holds it until the end of the
    // test.
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(taken.serverPort());
    QCOMPARE(option({"-set", "wa", "-http_port", port}).out, "Port " + port + " is already in use\nFail\n");
    QCOMPARE(option({"-set", "wa", "-https_port", port}).out,
             "Port number " + port + " is already in use\nFail\n");
    // Neither attempt has reached the store, so both ports still have their defaults.
    QCOMPARE(storedText("WebAccessPort"), QStringLiteral("43210"));
    QCOMPARE(storedText("WebAccessHttpsPort"), QStringLiteral("43211"));
}

// After the command each row runs the one in the get column and compares its output with shown, so
// a stored value is checked through the display.
void TestClassicOption::symlinksAndLogging_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("get");
    QTest::addColumn<QString>("shown");
    const QString symlinkOnly =
        QStringLiteral("Symlinks backup mode:\n    Back up the link itself, not what it points to\n");
    const QString logLow =
        QStringLiteral("Logging settings:\n    mode:     Low\n    rotation: 30 day(s)\n    location: \n");
    // The mode name is found in either case and printed in its listed spelling. This output has no
    // final newline.
    QTest::newRow("symlinks in another case")
        << "-set sb -mode currentplace"
        << "Symlinks backup mode is set to:\n    CurrentPlace: Back up what the link points to, in the place "
           "of the link"
        << false << "-get sb"
        << "Symlinks backup mode:\n    Back up what the link points to, in the place of the link\n";
    // The unknown name is repeated as typed here, while the logging command repeats it in lower
    // case: Loud becomes "loud" in its row below.
    QTest::newRow("symlinks unknown") << "-set symlinkbackup -mode Follow"
                                      << "Mode \"Follow\" does not exist" << true << "-get sb" << symlinkOnly;
    QTest::newRow("symlinks help")
        << "-set sb"
        << "zun option -set symlinksbackup -mode mode_name\nModes:\n  Ignore: Skip symbolic links\n  "
           "SymlinkOnly: Back "
           "up the link itself, not what it points to\n  CurrentPlace: Back up what the link points to, in "
           "the "
           "place of the link\n  OriginalPlaces: Back up what the link points to, in its original place\n  "
           "OriginalPlaceAndSymlink: Back up the link and what it points to, in its original place\n"
        << false << "-get sb" << symlinkOnly;
    // The mode is shown in its listed spelling, and 07 is read as a number and stored as 7.
    QTest::newRow("logging mode and rotation")
        << "-set l -mode HIGH -rotation 07"
        << "Logging mode is set to: High\nLogging rotation timeout is set to: 7\n"
        << false << "-get l"
        << "Logging settings:\n    mode:     High\n    rotation: 7 day(s)\n    location: \n";
    // The rotation of 9 is valid but is not stored, because the unknown mode stops the command;
    // the old 30 days are shown.
    QTest::newRow("unknown mode: the rotation is not applied")
        << "-set logging -mode Loud -rotation 9"
        << "Mode \"loud\" does not exist" << true << "-get l" << logLow;
    QTest::newRow("rotation 0") << "-set l -rotation 0"
                                << "Rotation timeout must be greater than zero" << true << "-get l" << logLow;
    // A word and a zero are both refused, but with different messages: the zero is a number and
    // only fails the lower limit.
    QTest::newRow("rotation word") << "-set l -rotation week"
                                   << "Rotation timeout exceeds maximum value or is not a number" << true
                                   << "-get l" << logLow;
    QTest::newRow("logging help") << "-set l -h"
                                  << "zun option -set logging -mode <Disable|Low (default)|High|Debug> "
                                     "-rotation <days> -path <path>\n\t-mode "
                                     "<value>:  Possible values: Disable, Low (default), High, "
                                     "Debug\n\t-rotation <days>: Number of days to "
                                     "purge log files\n\t-path <value>: Path to logs\n"
                                  << false << "-get l" << logLow;
}

void TestClassicOption::symlinksAndLogging() {
    QFETCH(QString, line);
    QFETCH(QString, out);
    QFETCH(bool, failed);
    QFETCH(QString, get);
    QFETCH(QString, shown);
    // Both settings are put back to 1 before each row, which -get shows as backing up the link
    // itself and as logging mode Low. The rows for refusals and help rely on this starting point.
    QVERIFY(Platform::ConfigurationFile::setValue(QStringLiteral("symlinkBackupMode"), 1));
    QVERIFY(Platform::ConfigurationFile::setValue(QStringLiteral("logLevel"), 1));
    const Outcome outcome = option(words(line));
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.failed, failed);
    QCOMPARE(option(words(get)).out, shown);
}

QTEST_GUILESS_MAIN(TestClassicOption)
#include "tst_classicoption.moc"
