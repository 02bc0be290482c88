/*
 * Runs the gen2 setting commands against a settings store in a temporary home and compares their
 * printed lines, return code, signal and stored text. runSetting finds a command in the registry,
 * runs it on a list of words and gathers the result in an Outcome; most tests are tables of rows
 * fed through it. The store is reset before each row, so a refused value must leave the built-in
 * one, unless the test first stores something else. A refused value returns a code and emits no
 * signal, whereas a failed write returns ProcessStarted and emits error. The notification tests
 * talk to a local HTTP server, whose address initTestCase writes into the product configuration.
 */
#include "LocalHttpServer.h"
#include "SettingsStoreFixture.h"
#include "SettingRuleRows.h"
#include "StdoutCapture.h"
#include "TestHome.h"

#include "cli-gen2/settings/SettingsRegistry.h"
#include "cli-gen2/settings/WebAccessSetting.h"
#include "platform/core/JsonFile.h"
#include "platform/crypt/CryptNS.h"
#include "platform/defines/ProxyDefines.h"
#include "platform/defines/AppPath.h"
#include "platform/defines/LogLevel.h"
#include "platform/defines/SymlinkBackupMode.h"
#include "platform/settings/DefaultSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <optional>

#include <sys/stat.h>

using namespace ZUN::CLI;

// Lets webAccessHost_data use a list of interfaces as a test column. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(KOR::Network::Interface)

namespace {

// What one run of a setting command showed.
struct Outcome {
    // Stays -1 when runSetting finds no command of the given name.
    int code = -1;
    QString out;
    // "finished", "error", or "" when the command emitted neither.
    QString signal;
};

// Asks the registry for the commands of one mode, picks the one with the given name and runs it on
// the words. An unknown name returns the default Outcome, so a mistyped name in a row fails on the
// comparison of the code.
Outcome runSetting(const QString& name, SettingCommandType type, const QStringList& words) {
    QSharedPointer<CommandBase> setting;
    for (const QSharedPointer<CommandBase>& candidate : SettingsRegistry::create(type)) {
        if (candidate->name() == name)
            setting = candidate;
    }
    Outcome outcome;
    if (setting.isNull())
        return outcome;
    // Connected before process runs, since signals emitted earlier than that would not be
    // recorded.
    QSignalSpy finished(setting.data(), &CommandBase::finished);
    QSignalSpy failed(setting.data(), &CommandBase::error);
    StdoutCapture capture;
    outcome.code = setting->process(words);
    outcome.out = QString::fromUtf8(capture.text());
    // An empty signal means that neither was emitted, which is how the rows describe refused
    // values and shown help.
    outcome.signal = !finished.isEmpty() ? QStringLiteral("finished")
                                         : (!failed.isEmpty() ? QStringLiteral("error") : QString());
    return outcome;
}

// Splits at spaces and drops empty parts. An empty value therefore needs extra care in set, and a
// value with a space in it needs the underscore trick in notification.
QStringList words(const QString& line) {
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

using SettingsStoreFixture::resetStore;
using SettingsStoreFixture::storedText;

using Values = QMap<QString, QString>;

// Plain int copies, because the code columns hold int and QTest checks the type of each value in a
// row.
const int Started = CommandBase::ProcessStarted;
const int Refused = CommandBase::ProcessInvalidOptions;
const int Unknown = CommandBase::ProcessUnknownCommand;
const int HelpShown = CommandBase::ProcessHelpShown;

} // namespace

// The settings commands against the settings store: accepted and refused values with the exact
// lines and the stored text, the get lines, and a store that refuses to write.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useTemporaryHome();
        // QSignalSpy keeps signal arguments as variants, so their types must be registered before
        // a spy can record them.
        qRegisterMetaType<ZUN::CLI::CommandBase::ShowSuccess>();
        // The confirmation service of the product configuration is this test's own server.
        QVERIFY(m_confirmation.isListening());
        // Must come after useTemporaryHome, so that the file written is the one in the temporary
        // home. From here on, a request to confirm an address goes to m_confirmation.
        QVERIFY(
            Platform::JsonFile::writeAtomic(ZUN::Defines::AppPath::to().zunDataConf(),
                                            QJsonObject{{QStringLiteral("emailConfirmUrl"),
                                                         m_confirmation.url(QStringLiteral("/confirm"))}}));
    }
    // QTest calls init before each data row as well as before each test, so rows do not see values
    // stored by earlier ones.
    void init() { resetStore(); }

    void set_data();
    void set();
    void get_data();
    void get();
    void sharedRules_data();
    void sharedRules();
    void storeRefusal_data();
    void storeRefusal();
    void settingsHalfStoredByAFailedWrite_data();
    void settingsHalfStoredByAFailedWrite();
    void getReplacesUnusableCounts_data();
    void getReplacesUnusableCounts();
    void frameworkSteps_data();
    void frameworkSteps();
    void retentionLoad_data();
    void retentionLoad();
    void chunkPathMakesStickyFolderWithoutShell();
    void chunkPathKeepsExistingFolderAndStoresAbsolutePath();
    void chunkPathCannotCreate();
    void symlinksAndLogging_data();
    void symlinksAndLogging();
    void notification_data();
    void notification();
    void proxy_data();
    void proxy();
    void proxyPasswordMaskedAndEncrypted();
    void webAccess_data();
    void webAccess();
    void webAccessRefusesPortInUse();
    void webAccessGet();
    void webAccessHost_data();
    void webAccessHost();
    void everySettingRegisteredInBothModes();

private:
    // One server for the whole class. It is made with the test object, so it already listens when
    // initTestCase asks for its address; each test that needs a reply sets it with answer before
    // running the command.
    LocalHttpServer m_confirmation;
};

// Each row gives a set command and everything it should leave behind. In a refused row, the last
// value is the built-in one under that key, which shows that nothing was written.
void TestSettings::set_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");

    const QString cantSave = QStringLiteral("Can't save values\n");
    // Takes the values in the order of the columns above; QTest matches them by position, so the
    // two lists must change together.
    auto row = [](const char* name, const char* setting, const char* line, int code, const char* signal,
                  const QString& out, const char* key, const QString& stored) {
        QTest::newRow(name) << QString::fromLatin1(setting) << QString::fromLatin1(line) << code
                            << QString::fromLatin1(signal) << out << QString::fromLatin1(key) << stored;
    };

    // The words yes and no are taken in either case, stored as true and false, and shown as yes or
    // no.
    row("ignoressl YES", "ignoressl", "-v YES", Started, "finished", "Ignore SSl certificates: yes\n",
        "IgnoreSSL", "true");
    row("ignoressl no", "ignoressl", "--value no", Started, "finished", "Ignore SSl certificates: no\n",
        "IgnoreSSL", "false");
    // Only the two words count: 1 is refused, although other programs often take it for yes.
    row("ignoressl 1", "ignoressl", "-v 1", Refused, "", "Wrong value specified\n" + cantSave, "IgnoreSSL",
        "false");

    // Both Unlimited and its short form u are stored as -1.
    row("bandwidth Unlimited", "bandwidthcloud", "-l Unlimited", Started, "finished", "", "Cloud Bandwidth",
        "-1");
    row("bandwidth u", "bandwidthlocal", "-l u", Started, "finished", "", "Local Bandwidth", "-1");
    // 0 is accepted and stored as it is, not turned into -1; a get shows both as Unlimited.
    row("bandwidth 0", "bandwidthlocal", "-l 0", Started, "finished", "", "Local Bandwidth", "0");
    row("bandwidth as typed", "bandwidthcloud", "--limit 0512", Started, "finished", "", "Cloud Bandwidth",
        "0512");
    // Although -1 is the stored form of unlimited, a negative number typed by the user is refused.
    row("bandwidth -5", "bandwidthcloud", "-l -5", Refused, "", "Wrong Bandwidth specified!\n" + cantSave,
        "Cloud Bandwidth", "-1");
    row("bandwidth words", "bandwidthcloud", "-l fast", Refused, "",
        "Wrong Bandwidth specified!\n" + cantSave, "Cloud Bandwidth", "-1");

    // The value is typed in MB and stored in bytes: 2048 times 1048576 is 2147483648.
    row("memory 2048", "memoryusage", "-v 2048", Started, "finished", "", "MultiThread memory usage",
        "2147483648");
    row("memory 0", "memoryusage", "-v 0", Started, "finished", "", "MultiThread memory usage", "0");
    // The largest number of MB whose bytes still fit in 64 unsigned bits: 2^44 - 1, times 2^20, is
    // 2^64 - 2^20.
    row("memory largest", "memoryusage", "-v 17592186044415", Started, "finished", "",
        "MultiThread memory usage", "18446744073708503040");
    // One MB more would be exactly 2^64 bytes and wrap to 0, so it must be refused before it is
    // multiplied.
    row("memory overflow", "memoryusage", "-v 17592186044416", Refused, "",
        "Wrong memory usage value specified\n" + cantSave, "MultiThread memory usage", "1073741824");
    row("memory negative", "memoryusage", "-v -1", Refused, "",
        "Wrong memory usage value specified\n" + cantSave, "MultiThread memory usage", "1073741824");

    // The limits 1 and 100 are both accepted; 0 and 101 below are the first values outside.
    row("threads 1", "threadcount", "-v 1", Started, "finished", "", "MultiThread threads count", "1");
    row("threads 100", "threadcount", "-v 100", Started, "finished", "", "MultiThread threads count", "100");
    // The number is checked but the text is stored, so the leading zero stays. Compare the
    // connection counts, which are stored anew as numbers.
    row("threads 05 as typed", "threadcount", "-v 05", Started, "finished", "", "MultiThread threads count",
        "05");
    row("threads 0", "threadcount", "-v 0", Refused, "", "Wrong thread count value specified\n" + cantSave,
        "MultiThread threads count", "5");
    row("threads 101", "threadcount", "-v 101", Refused, "",
        "Wrong thread count value specified\n" + cantSave, "MultiThread threads count", "5");
    row("threads word", "threadcount", "-v many", Refused, "",
        "Wrong thread count value specified\n" + cantSave, "MultiThread threads count", "5");

    // Typed in MB and stored in bytes, with 5 and 5120 as the accepted ends: 5 times 1048576 is
    // 5242880. The built-in 10485760 is 10 MB.
    row("chunk 5", "chunksize", "-v 5", Started, "finished", "", "DefaultChunkSize", "5242880");
    row("chunk 5120", "chunksize", "-v 5120", Started, "finished", "", "DefaultChunkSize", "5368709120");
    row("chunk 4", "chunksize", "-v 4", Refused, "", "Wrong chunk size value specified\n" + cantSave,
        "DefaultChunkSize", "10485760");
    row("chunk 5121", "chunksize", "-v 5121", Refused, "", "Wrong chunk size value specified\n" + cantSave,
        "DefaultChunkSize", "10485760");
    // 2^44 + 5 MB would be 5 MB once multiplied in 64 bits: it must not wrap into the range.
    row("chunk wraps", "chunksize", "-v 17592186044421", Refused, "",
        "Wrong chunk size value specified\n" + cantSave, "DefaultChunkSize", "10485760");

    // 0 is a valid queue size, and the next row shows that a large number is taken too.
    row("queue 0", "queuesize", "-v 0", Started, "finished", "", "Glacier queue size", "0");
    row("queue large", "queuesize", "-v 900000", Started, "finished", "", "Glacier queue size", "900000");
    // A negative number prints its refusal alone, while a word, in the next row, gets the line
    // about saving as well.
    row("queue -1", "queuesize", "-v -1", Refused, "", "Wrong queue size value specified\n",
        "Glacier queue size", "2000");
    row("queue abc", "queuesize", "-v abc", Refused, "", "Wrong queue size value specified\n" + cantSave,
        "Glacier queue size", "2000");

    // The space at the end of the line matters: set turns it into an empty value after the option.
    // An empty value shows the usage, but still returns the code of a refusal.
    row("empty ignoressl", "ignoressl", "-v ", Refused, "",
        "set ignoressl -v <yes|no>\n\t-v <yes|no>: To ignore SSL certificates type \"yes\", else \"no\"\n",
        "IgnoreSSL", "false");
    row("empty bandwidth", "bandwidthcloud", "-l ", Refused, "",
        "zun option -set cloud -b limit\n\t-b Bandwidth for a plan. Possible values: u(unlimited), value in "
        "KB/sec\n",
        "Cloud Bandwidth", "-1");
    row("empty memory", "memoryusage", "-v ", Refused, "",
        "config set memoryusage -v value\n\t-v value: value in MB\n", "MultiThread memory usage",
        "1073741824");
    row("empty threads", "threadcount", "-v ", Refused, "",
        "set threadcount -v value\n\t-v value: count of threads used in backup/restore. Possible values: "
        "1..100\n",
        "MultiThread threads count", "5");
    row("empty chunk", "chunksize", "-v ", Refused, "",
        "config set chunksize -v value\n\t-v value: default chunk size in MB.\n", "DefaultChunkSize",
        "10485760");
    row("empty queue", "queuesize", "-v ", Refused, "",
        "set queuesize -v value\n\t-v value: default queue size in waiting mode. Possible values: 0...\n",
        "Glacier queue size", "2000");

    row("connection count", "connection", "--retry-count 5", Started, "finished",
        "Connection retry count is set to: 5.\n", "RetryAttempts", "5");
    // This command stores the number it read, not the text: 007 becomes 7 in the store and in the
    // printed line.
    row("connection count reformatted", "connection", "--retry-count 007", Started, "finished",
        "Connection retry count is set to: 7.\n", "RetryAttempts", "7");
    // The interval must fit in a signed 32-bit int: 2147483647 is the last accepted value, and one
    // more, in the next row, is refused.
    row("connection interval largest", "connection", "--retry-interval 2147483647", Started, "finished",
        "Connection retry interval is set to: 2147483647 (msec).\n", "RetryInterval", "2147483647");
    row("connection interval too large", "connection", "--retry-interval 2147483648", Refused, "",
        "Connection retry interval exceeds maximum value or is not a number.\n" + cantSave, "RetryInterval",
        "30");
    // The good count comes with a bad interval and must not be stored: the command checks both
    // values before it writes either.
    row("connection bad interval keeps the count", "connection", "--retry-count 3 --retry-interval 0",
        Refused, "", "Connection retry interval must be greater than zero.\n" + cantSave, "RetryAttempts",
        "10");
    // A word gets the same text as a number that is too large, while a negative number has a text
    // of its own.
    row("connection count word", "connection", "--retry-count ten", Refused, "",
        "Connection retry count exceeds maximum value or is not a number.\n" + cantSave, "RetryAttempts",
        "10");
    row("connection count negative", "connection", "--retry-count -2", Refused, "",
        "Connection retry count must be greater than zero.\n" + cantSave, "RetryAttempts", "10");
    // Neither option is mandatory by itself, so a plain word leads to the usage, not to a
    // complaint about a missing option.
    row("connection plain word", "connection", "word", Refused, "",
        "connection [-retryCount <value>] [-retryInterval <msec>]\n\t-retryCount <value>:       Retry count\n"
        "\t-retryInterval <msec>: Retry interval, milliseconds\n",
        "RetryAttempts", "10");

    // The age is stored as a count of days followed by a time of day: 3 weeks are 21 days, hence
    // 21.00:00:00.
    row("retention week", "retentionpolicy",
        "-d true --delete-version-older-age 3 --delete-version-older-type Week", Started, "finished", "",
        "SerializationSupportRetentionTime", "21.00:00:00");
    // Without an age and a unit, the switch alone means one day.
    row("retention day default", "retentionpolicy", "-d true", Started, "finished", "",
        "SerializationSupportRetentionTime", "1.00:00:00");
    // Turning the versions off is stored as 2147483647, the same text as the built-in value.
    row("retention keep off", "retentionpolicy", "--keep-version false", Started, "finished", "",
        "RetentionNumberOfVersions", "2147483647");
    row("retention keep number", "retentionpolicy", "--keep-version true --keep-version-number 5", Started,
        "finished", "", "RetentionNumberOfVersions", "5");
    // This command reports bad combinations and values as ProcessUnknownCommand, not as
    // ProcessInvalidOptions. A number needs the switch beside it in the same command.
    row("retention number without keep", "retentionpolicy", "--keep-version-number 5", Unknown, "",
        "Option [ keep-version ] true is mandatory to use with option [ keep-version-number ].\n",
        "RetentionNumberOfVersions", "2147483647");
    row("retention number 0", "retentionpolicy", "--keep-version true --keep-version-number 0", Unknown, "",
        "Number versions number must be great then 1.\n", "RetentionNumberOfVersions", "2147483647");
    // The unit must be spelt with its capital. The long text that stays in the store is what a get
    // shows as no age set.
    row("retention lower-case unit", "retentionpolicy", "-d true --delete-version-older-type week", Unknown,
        "", "Delete versions older type has wrong value\nPossible: \"Day\", \"Week\", \"Month\"\n",
        "SerializationSupportRetentionTime", "10675199.02:48:05.4775807");
    row("retention date type case", "retentionpolicy", "-d true --delete-date-type Backup-Date", Unknown, "",
        "Delete data type must be 'backup-date' or 'modification-date'.\n",
        "SerializationSupportRetentionTime", "10675199.02:48:05.4775807");
    row("retention age 0", "retentionpolicy", "-d true --delete-version-older-age 0", Unknown, "",
        "Age versions number must be great then 1.\n", "SerializationSupportRetentionTime",
        "10675199.02:48:05.4775807");
    // These switches take true and false only, unlike ignoressl, which takes yes and no.
    row("retention switch", "retentionpolicy", "-d yes", Unknown, "",
        "Options [ d,delete-version-older ] must be 'true' or 'false'.\n",
        "SerializationSupportRetentionTime", "10675199.02:48:05.4775807");
    // The stored flag is the opposite of the option: it says that the last version is deleted.
    // With the backup date chosen, the request not to keep it has no effect, so the flag stays
    // false.
    row("retention backup date keeps last", "retentionpolicy",
        "-d true --delete-date-type backup-date --keep-last-version false", Started, "finished", "",
        "RetentionDeleteLastVersion", "false");
    // The same option without the backup date does take effect, and the flag becomes true.
    row("retention deletes last", "retentionpolicy", "-d true --keep-last-version false", Started, "finished",
        "", "RetentionDeleteLastVersion", "true");
    row("retention backup date", "retentionpolicy", "-d true --delete-date-type backup-date", Started,
        "finished", "", "RetentionUseBackupDate", "true");

    // The value is there, but without its option: the check for mandatory options fails before any
    // value is looked at.
    row("missing value option", "threadcount", "8", Unknown, "", "Option [ v,value ] is mandatory.\n",
        "MultiThread threads count", "5");
    row("missing limit option", "bandwidthcloud", "8", Unknown, "", "Option [ l,limit ] is mandatory.\n",
        "Cloud Bandwidth", "-1");
}

void TestSettings::set() {
    QFETCH(QString, setting);
    QFETCH(QString, line);
    QFETCH(int, code);
    QFETCH(QString, signal);
    QFETCH(QString, out);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QStringList arguments = words(line);
    // words drops empty parts, so the empty value that a trailing space stands for has to be added
    // back by hand.
    if (line.endsWith(QLatin1Char(' ')))
        arguments.append(QString());
    const Outcome outcome = runSetting(setting, SettingCommandSet, arguments);
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.code, code);
    QCOMPARE(outcome.signal, signal);
    QCOMPARE(storedText(key), stored);
}

// Each row puts values straight into the store and gives the exact text a get prints for them.
void TestSettings::get_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("out");

    // The stored text is read without regard to case, and an empty one, in the next row, counts as
    // no.
    QTest::newRow("ignoressl yes") << "ignoressl" << Values{{"IgnoreSSL", "TRUE"}}
                                   << "Ignore SSl certificates: yes\n";
    QTest::newRow("ignoressl empty") << "ignoressl" << Values{{"IgnoreSSL", ""}}
                                     << "Ignore SSl certificates: no\n";
    QTest::newRow("cloud 512") << "bandwidthcloud" << Values{{"Cloud Bandwidth", "512"}}
                               << "Cloud bandwidth: 512 KB/sec\n";
    QTest::newRow("local 64") << "bandwidthlocal" << Values{{"Local Bandwidth", "64"}}
                              << "Local bandwidth: 64 KB/sec\n";
    // Two stored values mean unlimited: -1 here and 0 in the next row.
    QTest::newRow("cloud unlimited") << "bandwidthcloud" << Values{{"Cloud Bandwidth", "-1"}}
                                     << "Unlimited\n";
    QTest::newRow("local 0") << "bandwidthlocal" << Values{{"Local Bandwidth", "0"}} << "Unlimited\n";
    // The stored bytes are shown in MB: 2147483648 divided by 1048576 is 2048.
    QTest::newRow("memory") << "memoryusage" << Values{{"MultiThread memory usage", "2147483648"}}
                            << "Memory usage: 2048 MB\n";
    // Text that is not a number is read as 0; the get still finishes normally.
    QTest::newRow("memory unreadable")
        << "memoryusage" << Values{{"MultiThread memory usage", "lots"}} << "Memory usage: 0 MB\n";
    QTest::newRow("threads") << "threadcount" << Values{{"MultiThread threads count", "12"}}
                             << "Thread count: 12\n";
    QTest::newRow("chunk") << "chunksize" << Values{{"DefaultChunkSize", "5368709120"}}
                           << "Chunk size: 5120 MB\n";
    QTest::newRow("queue 0") << "queuesize" << Values{{"Glacier queue size", "0"}} << "Queue size: 0\n";
    // An empty path makes the command show the default folder. That line ends without a full stop,
    // while a stored path, in the next row, is followed by one.
    QTest::newRow("chunk path default") << "chunkpath" << Values{{"TmpChunkPath", ""}}
                                        << "Path for temporary chunks: /tmp/Zun Backup/Plans/\n";
    QTest::newRow("chunk path stored") << "chunkpath" << Values{{"TmpChunkPath", "/var/chunks"}}
                                       << "Path for temporary chunks: /var/chunks.\n";
    // Both values are shown as stored, without being read as numbers, so x7 appears unchanged.
    QTest::newRow("connection")
        << "connection" << Values{{"RetryAttempts", "x7"}, {"RetryInterval", "250"}}
        << "Connection settings:\n    retry count:     x7\n    retry interval:  250 (msec)\n";
    // The mode is not among the row's values: it is kept in the product configuration, apart from
    // rotation and path.
    QTest::newRow("logging")
        << "logging" << Values{{"Logs Rotate TimeOut", "14"}, {"LogPath", ""}}
        << "Logging settings:\n    mode:     Low\n    rotation: 14 day(s)\n    location: \n";
    // With the built-in values, the lines for age, interval and number of versions are left out;
    // they appear only when their switch is on.
    QTest::newRow("retention off") << "retentionpolicy" << Values{}
                                   << "Retention policy settings:\nDelete version older  : false\nData type  "
                                      "           : modification data\n"
                                      "Keep last version     : true\nKeep versions         : false\n";
    // 14 days are shown as 2 weeks, the larger unit that divides them. Keep last version is true
    // because the stored delete flag is false.
    QTest::newRow("retention on")
        << "retentionpolicy"
        << Values{{"SerializationSupportRetentionTime", "14.00:00:00"},
                  {"RetentionDeleteLastVersion", "false"},
                  {"RetentionUseBackupDate", "true"},
                  {"RetentionNumberOfVersions", "3"}}
        << "Retention policy settings:\nDelete version older  : true\nAge version           : 2\n"
           "Age interval          : Week\nData type             : backup data\nKeep last version     : true\n"
           "Keep versions         : true\nNumber of versions    : 3\n";
    QTest::newRow("symlinks")
        << "symlinksbackup" << Values{}
        << "Symlinks backup mode:\n    Back up the link itself, not what it points to\n";
}

void TestSettings::get() {
    QFETCH(QString, setting);
    QFETCH(Values, values);
    QFETCH(QString, out);
    // Goes past the commands and their checks, so a row can store text a set would refuse. Each
    // key must be one the store knows, since the looked-up item is used directly.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        QVERIFY(ZUN::DefaultSettings::instance()->items().value(it.key())->setValue(it.value()));
    const Outcome outcome = runSetting(setting, SettingCommandGet, {});
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.code, Started);
    QCOMPARE(outcome.signal, QStringLiteral("finished"));
}

// The rules both programs share, on the rows the classic option command is tested with.
void TestSettings::sharedRules_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("key");
    // Puts the setting's name before the row's, so rows from a list that is used twice still have
    // different names.
    auto rows = [](const char* setting, const char* option, const QList<SettingRuleRow>& list,
                   const char* key) {
        for (const SettingRuleRow& row : list)
            QTest::addRow("%s %s", setting, row.name)
                << QString::fromLatin1(setting) << QString::fromLatin1(option) << row.value << row.accepted
                << QString::fromLatin1(key);
    };
    rows("threadcount", "-v", SettingRuleRows::threadCount(), "MultiThread threads count");
    rows("queuesize", "-v", SettingRuleRows::queueSize(), "Glacier queue size");
    rows("connection", "--retry-count", SettingRuleRows::positiveNumber(), "RetryAttempts");
    rows("logging", "--rotation", SettingRuleRows::positiveNumber(), "Logs Rotate TimeOut");
}

void TestSettings::sharedRules() {
    QFETCH(QString, setting);
    QFETCH(QString, option);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(QString, key);
    // Taken after the reset in init, so for a refused value the store must still hold exactly this
    // text.
    const QString before = storedText(key);
    const Outcome outcome = runSetting(setting, SettingCommandSet, {option, value});
    QCOMPARE(outcome.signal, accepted ? QStringLiteral("finished") : QString());
    QCOMPARE(outcome.code, accepted ? Started : Refused);
    // These two settings store the number they read, so 007 would become 7. The others store the
    // text as typed, so 05 stays 05.
    const bool reformatted = setting == QLatin1String("connection") || setting == QLatin1String("logging");
    QCOMPARE(storedText(key), !accepted ? before : (reformatted ? QString::number(value.toInt()) : value));
}

void TestSettings::storeRefusal_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("out");
    // Says which of two files refuses the write: the product configuration when true, the settings
    // store when false.
    QTest::addColumn<bool>("productFile");

    const QString cantSave = QStringLiteral("Can't save values\n");
    QTest::newRow("ignoressl") << "ignoressl"
                               << "-v yes" << cantSave << false;
    QTest::newRow("bandwidthcloud") << "bandwidthcloud"
                                    << "-l 100" << cantSave << false;
    QTest::newRow("bandwidthlocal unlimited") << "bandwidthlocal"
                                              << "-l u" << cantSave << false;
    QTest::newRow("memoryusage") << "memoryusage"
                                 << "-v 10" << cantSave << false;
    QTest::newRow("threadcount") << "threadcount"
                                 << "-v 10" << cantSave << false;
    QTest::newRow("chunksize") << "chunksize"
                               << "-v 10" << cantSave << false;
    QTest::newRow("queuesize") << "queuesize"
                               << "-v 10" << cantSave << false;
    QTest::newRow("connection") << "connection"
                                << "--retry-count 4" << cantSave << false;
    QTest::newRow("logging rotation") << "logging"
                                      << "--rotation 4" << cantSave << false;
    // The logging mode and the symlink mode are kept in the product configuration, so the refusal
    // has to be set on that file.
    QTest::newRow("logging mode") << "logging"
                                  << "--mode high" << cantSave << true;
    QTest::newRow("symlinks") << "symlinksbackup"
                              << "-m ignore" << cantSave << true;
    // This command reports a failed write with a text of its own instead of the common line.
    QTest::newRow("retention") << "retentionpolicy"
                               << "-d true"
                               << "Error can't create default purge settings! Check permission for folder "
                                  "/etc/zunData/config/.\n"
                               << false;
}

void TestSettings::storeRefusal() {
    QFETCH(QString, setting);
    QFETCH(QString, line);
    QFETCH(QString, out);
    QFETCH(bool, productFile);
    const QString file = productFile ? ZUN::Defines::AppPath::to().zunDataConf()
                                     : ZUN::Defines::AppPath::to().defaultSettings();
    // Reads the whole file before the command runs, for comparison afterwards. A file that cannot
    // be opened counts as empty on both sides.
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Outcome outcome;
    {
        // Lives only for this block, so writes are refused while the command runs and no longer.
        RefusedWrites refused(file);
        outcome = runSetting(setting, SettingCommandSet, words(line));
    }
    QCOMPARE(outcome.out, out);
    // The values were good and the command did start, so the code alone does not show the failure;
    // the error signal does.
    QCOMPARE(outcome.code, Started);
    QCOMPARE(outcome.signal, QStringLiteral("error"));
    QFile after(file);
    // Compares every byte, so a write that cut the file short or replaced part of it would be
    // noticed too.
    QCOMPARE(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), before);
}

// A command that sets several values stores them with one write. The rows start from values where
// storing the first one alone keeps the file at its size and a later one makes it grow: under a size
// limit of the file's size, a write of one value at a time would keep the first and fail on a later.
void TestSettings::settingsHalfStoredByAFailedWrite_data() {
    // failedOut is the text of the run whose write fails and storedOut that of the run that
    // succeeds; stored and logLevel are what the successful run should leave.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<Values>("preset");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("failedOut");
    QTest::addColumn<QString>("storedOut");
    QTest::addColumn<Values>("stored");
    QTest::addColumn<int>("logLevel");
    const QString cantSave = QStringLiteral("Can't save values\n");
    const int low = ZUN::Defines::Log::Level::Low;
    // Going from 3 to 4 keeps the size of the file. The interval goes from the built-in 30 to
    // 900000 and needs four characters more.
    QTest::newRow("connection") << "connection" << Values{{"RetryAttempts", "3"}}
                                << "--retry-count 4 --retry-interval 900000" << cantSave
                                << "Connection retry count is set to: 4.\n"
                                   "Connection retry interval is set to: 900000 (msec).\n"
                                << Values{{"RetryAttempts", "4"}, {"RetryInterval", "900000"}} << low;
    // The switch goes from true to false, which makes its text one character longer.
    QTest::newRow("web access") << "webaccess"
                                << Values{{"WebAccessEnabled", "true"}, {"WebAccessUseHttps", "true"}}
                                << "--http-port FREE --http false" << cantSave << ""
                                << Values{{"WebAccessEnabled", "false"},
                                          {"WebAccessPort", "FREE"},
                                          {"WebAccessUseHttps", "true"}}
                                << low;
    // The two values go to different files, which is why the expected level has a column of its
    // own. The rotation grows from 30 to 365, by one character.
    QTest::newRow("logging mode and rotation")
        << "logging" << Values{} << "--mode high --rotation 365" << cantSave
        << "Logging mode is set to: High\nLogging rotation timeout is set to: 365 day(s)\n"
        << Values{{"Logs Rotate TimeOut", "365"}} << int(ZUN::Defines::Log::Level::High);
    // 30 to 31 keeps the size; the path starts empty, so storing any path makes the file grow.
    QTest::newRow("logging rotation and path")
        << "logging" << Values{} << "--rotation 31 --path LOGS" << cantSave
        << "Logging rotation timeout is set to: 31 day(s)\nLogging path is set to: LOGS\n"
        << Values{{"Logs Rotate TimeOut", "31"}, {"LogPath", "LOGS"}} << low;
    const QString sent = QStringLiteral(
        "Confirmation email is sent to \"new@example.com\". Please check your email to confirm your "
        "registration. \nYou will not receive notification until you confirm your email address.\n");
    // The confirmation text is printed in the failing run as well, because the service is asked
    // before anything is stored. The new address is as long as the old one; the user name is seven
    // characters longer.
    QTest::newRow("notification") << "notification"
                                  << Values{{"Notification email", "old@example.com"},
                                            {"Notification user name", "old"}}
                                  << "--mail new@example.com --user AnnabelLee" << sent + cantSave << sent
                                  << Values{{"Notification email", "new@example.com"},
                                            {"Notification user name", "AnnabelLee"}}
                                  << low;
    // One day to two keeps the length of the age, while the number of versions grows from one
    // digit to six.
    QTest::newRow("retention policy")
        << "retentionpolicy"
        << Values{{"SerializationSupportRetentionTime", "1.00:00:00"}, {"RetentionNumberOfVersions", "5"}}
        << "--delete-version-older-age 2 --delete-version-older-type Day --keep-version true "
           "--keep-version-number 123456"
        << "Error can't create default purge settings! Check permission for folder /etc/zunData/config/.\n"
        << ""
        << Values{{"SerializationSupportRetentionTime", "2.00:00:00"},
                  {"RetentionNumberOfVersions", "123456"}}
        << low;
}

void TestSettings::settingsHalfStoredByAFailedWrite() {
    QFETCH(QString, setting);
    QFETCH(Values, preset);
    QFETCH(QString, line);
    QFETCH(QString, failedOut);
    QFETCH(QString, storedOut);
    QFETCH(Values, stored);
    QFETCH(int, logLevel);
    // Only the notification row asks the service; allowed set to true makes it print that a mail
    // was sent.
    m_confirmation.answer(QStringLiteral("/confirm"), 200, "{\"allowed\": true}");
    // The fixture is given a function that runs one command, so the check itself does not depend
    // on how this program is started.
    SettingsStoreFixture::checkStoredTogether(
        [&setting](const QStringList& words) {
            const Outcome outcome = runSetting(setting, SettingCommandSet, words);
            // The failure flag starts empty and is filled in only when a signal came, so a
            // refusal, which emits none, is not mistaken for success or for a failed write.
            SettingsStoreFixture::CommandRun run{outcome.out, std::nullopt};
            if (outcome.signal == QLatin1String("error") || outcome.signal == QLatin1String("finished"))
                run.failed = outcome.signal == QLatin1String("error");
            return run;
        },
        preset, line, failedOut, storedOut, stored, logLevel);
}

// Values a set would refuse, placed in the store directly, and what a get makes of them both on
// the screen and in the store.
void TestSettings::getReplacesUnusableCounts_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("stored");
    QTest::newRow("threads 0") << "threadcount"
                               << "MultiThread threads count"
                               << "0"
                               << "Thread count: 5\n"
                               << "5";
    // For threads, an empty text is treated like 0: the built-in 5 is shown and written back.
    QTest::newRow("threads none") << "threadcount"
                                  << "MultiThread threads count"
                                  << ""
                                  << "Thread count: 5\n"
                                  << "5";
    QTest::newRow("queue -3") << "queuesize"
                              << "Glacier queue size"
                              << "-3"
                              << "Queue size: 2000\n"
                              << "2000";
    // The queue size differs: an empty text is shown as 0 and left empty in the store, because 0
    // is a valid size. Only a negative number is replaced.
    QTest::newRow("queue none") << "queuesize"
                                << "Glacier queue size"
                                << ""
                                << "Queue size: 0\n"
                                << "";
}

void TestSettings::getReplacesUnusableCounts() {
    QFETCH(QString, setting);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, out);
    QFETCH(QString, stored);
    QVERIFY(ZUN::DefaultSettings::instance()->items().value(key)->setValue(value));
    QCOMPARE(runSetting(setting, SettingCommandGet, {}).out, out);
    // A get can write to the store here, so the stored text is checked along with the printed
    // line.
    QCOMPARE(storedText(key), stored);
}

// Steps common to the setting commands, tried on threadcount: when help is shown, when a stray
// word is ignored and when an option is unknown.
void TestSettings::frameworkSteps_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("firstLine");
    // A set needs options, so an empty line shows the help. A get without words prints the value
    // instead, as the other tests rely on.
    QTest::newRow("set without words") << int(SettingCommandSet) << "" << HelpShown << ""
                                       << "Usage: ";
    QTest::newRow("set help word") << int(SettingCommandSet) << "--help" << HelpShown << ""
                                   << "Usage: ";
    QTest::newRow("get help word") << int(SettingCommandGet) << "help" << HelpShown << ""
                                   << "Usage: ";
    // A get ignores a plain word and shows the value; the same kind of word makes a set complain
    // about its missing option.
    QTest::newRow("get plain word") << int(SettingCommandGet) << "extra" << Started << "finished"
                                    << "Thread count: 5";
    QTest::newRow("set unknown option") << int(SettingCommandSet) << "-x 3" << Unknown << ""
                                        << "Unknown option 'x'.";
}

void TestSettings::frameworkSteps() {
    QFETCH(int, type);
    QFETCH(QString, line);
    QFETCH(int, code);
    QFETCH(QString, signal);
    QFETCH(QString, firstLine);
    // The mode travels through the table as an int and is turned back into the enum here.
    const Outcome outcome = runSetting(QStringLiteral("threadcount"), SettingCommandType(type), words(line));
    QCOMPARE(outcome.code, code);
    QCOMPARE(outcome.signal, signal);
    // Only the start is compared, so the wording of the rest of the help may change without
    // breaking these rows.
    QVERIFY2(outcome.out.startsWith(firstLine), qPrintable(outcome.out));
}

// The age is stored in days only, so the unit is worked out again on loading: months of 30 days
// are tried first, then weeks, then days.
void TestSettings::retentionLoad_data() {
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("versions");
    QTest::addColumn<QString>("lines");
    QTest::newRow("14 days") << "14.00:00:00"
                             << "2147483647"
                             << "Delete version older  : true\nAge version           : 2\n"
                                "Age interval          : Week\n";
    QTest::newRow("60 days") << "60.00:00:00"
                             << "2147483647"
                             << "Delete version older  : true\nAge version           : 2\n"
                                "Age interval          : Month\n";
    // 10 divides by neither 30 nor 7, so it stays in days.
    QTest::newRow("10 days") << "10.00:00:00"
                             << "2147483647"
                             << "Delete version older  : true\nAge version           : 10\n"
                                "Age interval          : Day\n";
    // 210 is both 30 weeks and 7 months; the month wins, which fixes the order in which the units
    // are tried.
    QTest::newRow("210 days") << "210.00:00:00"
                              << "2147483647"
                              << "Delete version older  : true\nAge version           : 7\n"
                                 "Age interval          : Month\n";
    QTest::newRow("marker") << "10675199.02:48:05.4775807"
                            << "2147483647"
                            << "Delete version older  : false\n";
    // Without the dot between days and time, the text is not read as an age, and deleting by age
    // counts as off.
    QTest::newRow("one part") << "14"
                              << "2147483647"
                              << "Delete version older  : false\n";
    // Any text other than 2147483647 turns the versions on, even one that is not a number, which
    // is then shown as 0.
    QTest::newRow("versions no number") << "10675199.02:48:05.4775807"
                                        << "many"
                                        << "Keep versions         : true\nNumber of versions    : 0\n";
    QTest::newRow("versions 4") << "10675199.02:48:05.4775807"
                                << "4"
                                << "Keep versions         : true\nNumber of versions    : 4\n";
}

void TestSettings::retentionLoad() {
    QFETCH(QString, age);
    QFETCH(QString, versions);
    QFETCH(QString, lines);
    // Stored directly, since some of these texts could not be produced by the set command.
    QVERIFY(ZUN::DefaultSettings::setSerializationSupportRetentionTime(age));
    QVERIFY(ZUN::DefaultSettings::setRetentionNumberOfVersions(versions));
    const Outcome outcome = runSetting(QStringLiteral("retentionpolicy"), SettingCommandGet, {});
    QVERIFY2(outcome.out.contains(lines), qPrintable(outcome.out));
    // A set that touches only the versions writes the loaded age back as it was.
    runSetting(QStringLiteral("retentionpolicy"), SettingCommandSet,
               words(QStringLiteral("--keep-version true")));
    // An age that loaded as off is written back as the long marker, so the one-part 14 is replaced
    // by it. A real age must survive the way through unit and number: 14.00:00:00 becomes 2 weeks
    // and then 14 days again.
    if (age.contains(QLatin1String("02:48")) || !age.contains(QLatin1Char('.')))
        QCOMPARE(storedText(QStringLiteral("SerializationSupportRetentionTime")),
                 QStringLiteral("10675199.02:48:05.4775807"));
    else
        QCOMPARE(storedText(QStringLiteral("SerializationSupportRetentionTime")), age);
}

void TestSettings::chunkPathMakesStickyFolderWithoutShell() {
    QTemporaryDir base;
    // The space, the semicolon and the $(...) would each change the meaning of a shell command.
    // The missing parent folder shows that the whole path is made, not only its last part.
    const QString path = base.path() + QStringLiteral("/new parent/a;b $(touch x)/chunks");
    const Outcome outcome =
        runSetting(QStringLiteral("chunkpath"), SettingCommandSet, {QStringLiteral("-v"), path});
    QCOMPARE(outcome.out, QString());
    QCOMPARE(outcome.signal, QStringLiteral("finished"));
    QCOMPARE(storedText(QStringLiteral("TmpChunkPath")), path);
    // Asks the system directly, because Qt's file permissions do not include the sticky bit.
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask removes the file type bits. 01777 lets everybody write, while the sticky bit keeps
    // users from deleting each other's files; the exact match also means that the process's umask
    // took nothing away.
    QCOMPARE(int(info.st_mode & 07777), 01777);
    // This file would appear in the current folder if the $(touch x) in the path had been run.
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("x"))));
}

void TestSettings::chunkPathKeepsExistingFolderAndStoresAbsolutePath() {
    QTemporaryDir base;
    QVERIFY(QDir(base.path()).mkdir(QStringLiteral("kept")));
    const QString kept = base.path() + QStringLiteral("/kept");
    // Owner-only rights, clearly different from the 01777 a new folder gets, so a change to them
    // would be seen at the end.
    QVERIFY(QFile::setPermissions(kept,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString before = QDir::currentPath();
    // The command is given the relative name kept, which has a meaning only while this is the
    // current folder.
    QDir::setCurrent(base.path());
    const Outcome outcome = runSetting(QStringLiteral("chunkpath"), SettingCommandSet,
                                       {QStringLiteral("-v"), QStringLiteral("kept")});
    // Put back before the first check, since a failed QCOMPARE leaves the function at once and the
    // later tests would run inside a folder that is already deleted.
    QDir::setCurrent(before);
    QCOMPARE(outcome.signal, QStringLiteral("finished"));
    // The canonical path is expected because the temporary folder may itself be reached through a
    // link, which the current folder then shows resolved.
    QCOMPARE(storedText(QStringLiteral("TmpChunkPath")), QFileInfo(kept).canonicalFilePath());
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(kept).constData(), &info), 0);
    // The folder existed before, so it keeps its 0700 and is not opened to everybody.
    QCOMPARE(int(info.st_mode & 07777), 0700);
}

void TestSettings::chunkPathCannotCreate() {
    QTemporaryDir base;
    const QString file = base.path() + QStringLiteral("/plain");
    // A plain file stands where a parent folder is needed, so making the folder fails even for
    // root, whom missing write rights would not stop.
    QFile plain(file);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const Outcome outcome =
        runSetting(QStringLiteral("chunkpath"), SettingCommandSet, {QStringLiteral("-v"), file + "/sub"});
    QCOMPARE(outcome.out, "Can't create path " + file + "/sub\nCan't save values\n");
    // Failing to make the folder counts as an error while storing, with a signal, not as a refused
    // value.
    QCOMPARE(outcome.signal, QStringLiteral("error"));
    QCOMPARE(storedText(QStringLiteral("TmpChunkPath")), QString());
}

void TestSettings::symlinksAndLogging_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("symlinkMode");
    QTest::addColumn<int>("logLevel");
    QTest::addColumn<QString>("rotation");
    // Marks a mode the row should leave alone; symlinksAndLogging then expects the value it stored
    // at the start.
    const int keep = -1;
    // The name is matched without regard to case and printed in its proper spelling. The 2 is the
    // number of that mode.
    QTest::newRow("symlinks any case") << "symlinksbackup"
                                       << "-m currentplace" << Started
                                       << "Symlinks backup mode is set to: CurrentPlace - Back up what the "
                                          "link points to, in the place of the "
                                          "link\n"
                                       << 2 << keep << "30";
    // The message repeats the name as typed, whereas the logging command, further down, repeats it
    // in lower case.
    QTest::newRow("symlinks unknown")
        << "symlinksbackup"
        << "--mode Follow" << Refused << "Mode \"Follow\" does not exist.\nCan't save values\n"
        << keep << keep << "30";
    // A missing mode also lists the possible ones, and it returns the code of a refused value,
    // unlike the missing options of threadcount or bandwidthcloud.
    QTest::newRow("symlinks missing")
        << "symlinksbackup"
        << "word" << Refused
        << "Option [ m,mode ] is mandatory.\nset symlinksbackup -mode mode_name\nModes:\n"
           "  Ignore: Skip symbolic links\n  SymlinkOnly: Back up the link itself, not what it points to\n"
           "  CurrentPlace: Back up what the link points to, in the place of the link\n"
           "  OriginalPlaces: Back up what the link points to, in its original place\n"
           "  OriginalPlaceAndSymlink: Back up the link and what it points to, in its original place\n"
        << keep << keep << "30";
    QTest::newRow("logging LOW") << "logging"
                                 << "--mode LOW" << Started << "Logging mode is set to: Low\n"
                                 << keep << 1 << "30";
    QTest::newRow("logging unknown") << "logging"
                                     << "--mode Verbose" << Refused
                                     << "Mode \"verbose\" does not exist.\nCan't save values\n"
                                     << keep << keep << "30";
    QTest::newRow("logging rotation 0")
        << "logging"
        << "--rotation 0" << Refused << "Rotation timeout must be greater than zero.\nCan't save values\n"
        << keep << keep << "30";
    QTest::newRow("logging rotation -3")
        << "logging"
        << "--rotation -3" << Refused << "Rotation timeout must be greater than zero.\nCan't save values\n"
        << keep << keep << "30";
    // 2147483648 is one more than a signed 32-bit int can hold. It shares its text with a word, in
    // the next row.
    QTest::newRow("logging rotation large")
        << "logging"
        << "--rotation 2147483648" << Refused
        << "Rotation timeout exceeds maximum value or is not a number.\nCan't save values\n"
        << keep << keep << "30";
    QTest::newRow("logging rotation ten")
        << "logging"
        << "--rotation ten" << Refused
        << "Rotation timeout exceeds maximum value or is not a number.\nCan't save values\n"
        << keep << keep << "30";
    // The mode is good and comes first, yet it is not stored: all values are checked before any is
    // written.
    QTest::newRow("logging bad rotation keeps the mode")
        << "logging"
        << "--mode high --rotation 0" << Refused
        << "Rotation timeout must be greater than zero.\nCan't save values\n"
        << keep << keep << "30";
    // Only the rotation is given, so the mode has to stay as it was. In the other rows 30 is the
    // built-in rotation.
    QTest::newRow("logging rotation 7")
        << "logging"
        << "--rotation 7" << Started << "Logging rotation timeout is set to: 7 day(s)\n"
        << keep << keep << "7";
    QTest::newRow("logging usage") << "logging"
                                   << "word" << Refused
                                   << "set logging -mode <Disable|Low (default)|High|Debug> -rotation <days> "
                                      "-path <path>\n\t-mode <value>:  "
                                      "Possible values: Disable, Low (default), High, Debug "
                                      "day(s)\n\t-rotation <days>: Number of days to purge "
                                      "log files\n\t-path <value>: Path to logs\n"
                                   << keep << keep << "30";
}

void TestSettings::symlinksAndLogging() {
    QFETCH(QString, setting);
    QFETCH(QString, line);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(int, symlinkMode);
    QFETCH(int, logLevel);
    QFETCH(QString, rotation);
    // Both modes are given a known start, so that a row marked keep has something definite to
    // compare with.
    QVERIFY(ZUN::Defines::SymlinkBackupMode(ZUN::Defines::SymlinkBackupMode::SymlinkOnly).saveToDefault());
    QVERIFY(ZUN::Defines::Log::Level(ZUN::Defines::Log::Level::Low).saveToDefault());
    const Outcome outcome = runSetting(setting, SettingCommandSet, words(line));
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.code, code);
    // A negative number in the row stands for the starting mode; the logging level below is
    // treated in the same way.
    QCOMPARE(ZUN::Defines::SymlinkBackupMode::getFromDefault().backupMode(),
             symlinkMode < 0 ? int(ZUN::Defines::SymlinkBackupMode::SymlinkOnly) : symlinkMode);
    QCOMPARE(ZUN::Defines::Log::Level::getFromDefault().level(),
             logLevel < 0 ? int(ZUN::Defines::Log::Level::Low) : logLevel);
    QCOMPARE(storedText(QStringLiteral("Logs Rotate TimeOut")), rotation);
}

// status and answer are what the local server replies; mail and user are what should be stored
// afterwards.
void TestSettings::notification_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("mail");
    QTest::addColumn<QString>("user");
    const QString sent = QStringLiteral(
        "Confirmation email is sent to \"a@example.com,b@example.org\". Please check your email to confirm "
        "your "
        "registration. \nYou will not receive notification until you confirm your email address.\n");
    // The two addresses are typed with a semicolon and a space between them, and are stored and
    // sent with a single comma.
    QTest::newRow("two addresses normalised") << "-m a@example.com;_b@example.org -u Ann" << 200
                                              << QByteArray("{\"allowed\": true}") << sent << "finished"
                                              << "a@example.com,b@example.org"
                                              << "Ann";
    // allowed set to false means that no mail goes out. The address is stored all the same, and
    // nothing is printed.
    QTest::newRow("known list, no mail sent")
        << "-m a@example.com -u Ann" << 200 << QByteArray("{\"allowed\": false}") << ""
        << "finished"
        << "a@example.com"
        << "Ann";
    // Without an address there is nothing to confirm: the user name changes and the old address
    // stays.
    QTest::newRow("only user") << "-u Bob" << 200 << QByteArray("{}") << ""
                               << "finished"
                               << "old@example.com"
                               << "Bob";
    // The reverse is not the same: an address given without a user name empties the stored one.
    QTest::newRow("only mail empties user")
        << "-m a@example.com" << 200 << QByteArray("{\"allowed\": false}") << ""
        << "finished"
        << "a@example.com"
        << "";
    // The address is refused by its form, so there is no signal and both old values stay.
    QTest::newRow("invalid") << "-m not-an-address -u Ann" << 200 << QByteArray("{}")
                             << "Email is not valid!\nCan't save values\n"
                             << ""
                             << "old@example.com"
                             << "old user";
    // When the service answers with an error, nothing is stored. This is an error signal and not a
    // refusal, and its text has no line break at the end.
    QTest::newRow("service fails") << "-m a@example.com -u Ann" << 500 << QByteArray("down")
                                   << "Cannot reach Zun email service, check connection and try again"
                                   << "error"
                                   << "old@example.com"
                                   << "old user";
}

void TestSettings::notification() {
    QFETCH(QString, line);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, out);
    QFETCH(QString, signal);
    QFETCH(QString, mail);
    QFETCH(QString, user);
    // Starts from a known old address and user name, so that rows can show which of the two was
    // kept.
    QVERIFY(SettingsStoreFixture::storeOldNotification());
    // The reply has to be set before the command runs, because the command asks the service while
    // it is being processed.
    m_confirmation.answer(QStringLiteral("/confirm"), status, answer);
    // "_" stands for a space inside one option value.
    QStringList arguments = words(line);
    // Must come after the split, or the spaces put back here would cut the value into two words.
    for (QString& word : arguments)
        word.replace(QLatin1Char('_'), QLatin1Char(' '));
    const Outcome outcome = runSetting(QStringLiteral("notification"), SettingCommandSet, arguments);
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.signal, signal);
    QCOMPARE(storedText(QStringLiteral("Notification email")), mail);
    QCOMPARE(storedText(QStringLiteral("Notification user name")), user);
    const Outcome get = runSetting(QStringLiteral("notification"), SettingCommandGet, {});
    // The get must agree with the store in every row, including those where nothing was changed.
    QCOMPARE(get.out, "Email     : " + mail + "\nUser Name : " + user + "\n");
}

// The get column is the full text shown after the set. The rows build it from the text for the old
// proxy, replacing only the parts that should change.
void TestSettings::proxy_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("get");
    const QString stored = QStringLiteral(
        "Proxy settings:\nState               : enabled\nAddress             : old.example\nPort             "
        "   : "
        "3128\nUse authentication  : yes\nUser                : olduser\nPassword            : ******\n");
    // Turning the proxy off changes the state alone; the other options in the line are not stored.
    // The copy is needed because replace changes the string it is called on.
    QTest::newRow("off keeps the rest")
        << "--use-proxy false --address new.example --port 1 --user x --password y" << Started << ""
        << QString(stored).replace("enabled", "disabled");
    // Both ends of the range, 0 here and 65535 in the next row, are accepted.
    QTest::newRow("port 0") << "--use-proxy true --address p.example --port 0" << Started << ""
                            << QString(stored).replace("old.example", "p.example").replace("3128", "0");
    QTest::newRow("port 65535")
        << "--use-proxy true --address p.example --port 65535" << Started << ""
        << QString(stored).replace("old.example", "p.example").replace("3128", "65535");
    QTest::newRow("port -1") << "--use-proxy true --address p.example --port -1" << Refused
                             << "Port must be in range [0 -65535].\n"
                             << stored;
    QTest::newRow("port 65536") << "--use-proxy true --address p.example --port 65536" << Refused
                                << "Port must be in range [0 -65535].\n"
                                << stored;
    // A word has a text of its own, so it is not reported as being outside the range.
    QTest::newRow("port word") << "--use-proxy true --address p.example --port http" << Refused
                               << "Wrong port specified.\n"
                               << stored;
    // With the proxy on, the address must be given in the command itself; the stored one is not
    // used in its place.
    QTest::newRow("no address") << "--use-proxy true --port 8080" << Unknown
                                << "Option [ address ] is mandatory.\n"
                                << stored;
    QTest::newRow("use-proxy missing")
        << "--address p.example" << Unknown << "Options [ use-proxy ] is mandatory.\n"
        << stored;
    QTest::newRow("use-proxy yes") << "--use-proxy yes" << Unknown
                                   << "Options [ use-proxy ] must be 'true' or 'false'.\n"
                                   << stored;
    // Only the use of the login is turned off. The stored user and password stay and are still
    // shown.
    QTest::newRow("authentication off")
        << "--use-proxy true --address old.example --port 3128 --authentication false" << Started << ""
        << QString(stored).replace("Use authentication  : yes", "Use authentication  : no");
}

void TestSettings::proxy() {
    QFETCH(QString, line);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, get);
    QVERIFY(SettingsStoreFixture::storeOldProxy());
    const Outcome outcome = runSetting(QStringLiteral("proxy"), SettingCommandSet, words(line));
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.code, code);
    QCOMPARE(runSetting(QStringLiteral("proxy"), SettingCommandGet, {}).out, get);
}

void TestSettings::proxyPasswordMaskedAndEncrypted() {
    // Starts from empty settings. The get below then shows an empty password field, so the
    // asterisks appear only when there is a password to hide.
    QVERIFY(ZUN::defines::ProxyDefines::setProxySettings({}));
    QCOMPARE(runSetting(QStringLiteral("proxy"), SettingCommandGet, {}).out,
             QStringLiteral("Proxy settings:\nState               : disabled\nAddress             : \n"
                            "Port                : 0\nUse authentication  : no\nUser                : \n"
                            "Password            : \n"));
    // No user is stored and none is given, so a password alone is refused.
    Outcome outcome =
        runSetting(QStringLiteral("proxy"), SettingCommandSet,
                   words(QStringLiteral("--use-proxy true --address p --port 8080 --password pw-1")));
    QCOMPARE(outcome.out, QStringLiteral("User name must be specified.\n"));
    QCOMPARE(outcome.code, Refused);
    outcome = runSetting(QStringLiteral("proxy"), SettingCommandSet,
                         words(QStringLiteral("--use-proxy true --address p --port 8080 --user u1")));
    QCOMPARE(outcome.signal, QStringLiteral("finished"));
    // A new user starts with an empty password, kept encrypted.
    ZUN::defines::ProxyDefines::ProxySettings stored = ZUN::defines::ProxyDefines::proxySettings();
    QVERIFY(stored.isPasswordEncrypted);
    // The empty password is encrypted like any other and gives an empty text when decrypted.
    QCOMPARE(SHARED::cryptNS::decrypt_local_password(stored.password), QString());
    // The same kind of command is accepted now, since the run before stored a user; that user must
    // still be there afterwards.
    outcome = runSetting(
        QStringLiteral("proxy"), SettingCommandSet,
        words(QStringLiteral("--use-proxy true --address p --port 8080 --password secret-proxy-77")));
    QCOMPARE(outcome.signal, QStringLiteral("finished"));
    stored = ZUN::defines::ProxyDefines::proxySettings();
    QCOMPARE(stored.user, QStringLiteral("u1"));
    QVERIFY(SHARED::cryptNS::is_encrypted(stored.password));
    QCOMPARE(SHARED::cryptNS::decrypt_local_password(stored.password), QStringLiteral("secret-proxy-77"));
    // Reads the raw file, so the clear password would be found in whatever field it had been
    // written to.
    QFile file(ZUN::Defines::AppPath::to().proxy());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("secret-proxy-77"));
    const Outcome get = runSetting(QStringLiteral("proxy"), SettingCommandGet, {});
    QVERIFY(get.out.endsWith(QLatin1String("Password            : ******\n")));
    QVERIFY(!get.out.contains(QLatin1String("secret-proxy-77")));
    // The option's name must also be marked as one whose value is not logged.
    QVERIFY(!CommandBase::isLoggable(QStringLiteral("password")));
}

// stored lists http on, http port, https on and https port, in that order. FREE, HTTP and HTTPS in
// the rows are placeholders that webAccess has replaced by port numbers before the run.
void TestSettings::webAccess_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("stored");
    const QString cantSave = QStringLiteral("Can't save values\n");
    const QStringList unchanged{"false", "HTTP", "false", "HTTPS"};
    // The highest port number is refused here, although the proxy setting accepts it.
    QTest::newRow("https 65535") << "--https-port 65535"
                                 << "Port number 65535 is invalid\n" + cantSave << unchanged;
    // A word is read as the number 0, and it is that 0 which the message names.
    QTest::newRow("http word") << "--http-port abc"
                               << "Port 0 is invalid\n" + cantSave << unchanged;
    QTest::newRow("same ports") << "--http-port FREE --https-port FREE"
                                << "The ports you specify are the same\n" + cantSave << unchanged;
    // Only one port is given, so it is compared with the stored port of the other protocol.
    QTest::newRow("swap clash") << "--http-port HTTPS"
                                << "The port you specify is the same as the https connection "
                                   "port\n" +
                                       cantSave
                                << unchanged;
    QTest::newRow("https clash") << "--https-port HTTP"
                                 << "The port you specify is the same as the http connection port\n" +
                                        cantSave
                                 << unchanged;
    QTest::newRow("http yes") << "--http yes"
                              << "-http parameter is invalid\n" + cantSave << unchanged;
    // The switches are compared exactly, in lower case; TRUE is as wrong as yes.
    QTest::newRow("https TRUE") << "--https TRUE"
                                << "-https parameter is invalid\n" + cantSave << unchanged;
    // Every value is checked before any is stored: the good port stays out with the bad switch.
    QTest::newRow("port then bad switch") << "--http-port FREE --http on"
                                          << "-http parameter is invalid\n" + cantSave << unchanged;
    // Turning on one protocol leaves the other, and both ports, as they were.
    QTest::newRow("https on alone") << "--https true"
                                    << "" << QStringList{"false", "HTTP", "true", "HTTPS"};
    QTest::newRow("http on alone") << "--http true"
                                   << "" << QStringList{"true", "HTTP", "false", "HTTPS"};
    QTest::newRow("http port") << "--http-port FREE"
                               << "" << QStringList{"false", "FREE", "false", "HTTPS"};
}

void TestSettings::webAccess() {
    QFETCH(QString, line);
    QFETCH(QString, out);
    QFETCH(QStringList, stored);
    // Changes the local copies of the line and of the expected values together, so both name the
    // same ports.
    QVERIFY(SettingsStoreFixture::placeWebAccessPorts(&line, &stored));
    const Outcome outcome = runSetting(QStringLiteral("webaccess"), SettingCommandSet, words(line));
    QCOMPARE(outcome.out, out);
    // A successful set prints nothing, so an empty expected text also tells which code to expect.
    QCOMPARE(outcome.code, out.isEmpty() ? Started : Refused);
    // The extra parentheses keep the macro from taking the commas in the list as separate
    // arguments.
    QCOMPARE((QStringList{storedText("WebAccessEnabled"), storedText("WebAccessPort"),
                          storedText("WebAccessUseHttps"), storedText("WebAccessHttpsPort")}),
             stored);
}

void TestSettings::webAccessRefusesPortInUse() {
    QTcpServer taken;
    // Port 0 lets the system choose a free one. The server has to stay alive through both runs, so
    // that the port is really taken.
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(taken.serverPort());
    Outcome outcome = runSetting(QStringLiteral("webaccess"), SettingCommandSet, {"--http-port", port});
    QCOMPARE(outcome.out, "Port " + port + " is already in use\nCan't save values\n");
    // The two protocols word the message differently, so each is tried with the same port.
    outcome = runSetting(QStringLiteral("webaccess"), SettingCommandSet, {"--https-port", port});
    QCOMPARE(outcome.out, "Port number " + port + " is already in use\nCan't save values\n");
    // The built-in ports must still be in the store after both refusals.
    QCOMPARE(storedText("WebAccessPort"), QStringLiteral("43210"));
    QCOMPARE(storedText("WebAccessHttpsPort"), QStringLiteral("43211"));
}

void TestSettings::webAccessGet() {
    QVERIFY(ZUN::DefaultSettings::setWebAccessUseHttp(QStringLiteral("true")));
    // The host depends on the machine that runs the test, so it is worked out by the same function
    // the command offers; webAccessHost checks that function with fixed input.
    const QString host = WebAccessSetting::hostText(KOR::Network::Interface::allInterfaces());
    QCOMPARE(runSetting(QStringLiteral("webaccess"), SettingCommandGet, {}).out,
             "Web Interface:\n    http connection: " + host +
                 ":43210\n        port:    43210\n        state:   "
                 "enabled\n    https connection: " +
                 host + ":43211\n        port:    43211\n        state:   disabled\n");
}

void TestSettings::webAccessHost_data() {
    using KOR::Network::HostAddress;
    using KOR::Network::Interface;
    QTest::addColumn<QList<Interface>>("interfaces");
    QTest::addColumn<QString>("host");
    // Loopback and IPv6 addresses are passed over, and with nothing left the name localhost is
    // used.
    QTest::newRow("loopback and IPv6 only")
        << QList<Interface>{Interface({HostAddress(QHostAddress::LocalHost)}),
                            Interface({HostAddress(QHostAddress(QStringLiteral("fe80::1")))})}
        << "localhost";
    // The first IPv4 address that is not loopback is taken, in the order of the interfaces. Here
    // it stands behind an IPv6 address in the second interface, and the third interface is not
    // reached.
    QTest::newRow("first usable")
        << QList<Interface>{Interface({HostAddress(QHostAddress::LocalHost)}),
                            Interface({HostAddress(QHostAddress(QStringLiteral("2001:db8::5"))),
                                       HostAddress(QHostAddress(QStringLiteral("192.0.2.7")))}),
                            Interface({HostAddress(QHostAddress(QStringLiteral("198.51.100.1")))})}
        << "192.0.2.7";
    QTest::newRow("none") << QList<Interface>{} << "localhost";
}

void TestSettings::webAccessHost() {
    QFETCH(QList<KOR::Network::Interface>, interfaces);
    QFETCH(QString, host);
    QCOMPARE(WebAccessSetting::hostText(interfaces), host);
}

void TestSettings::everySettingRegisteredInBothModes() {
    // The order counts as well as the names, since whole lists are compared. A new setting must be
    // added here at the place the registry gives it.
    const QStringList expected{"notification", "ignoressl",   "bandwidthcloud", "bandwidthlocal",
                               "memoryusage",  "threadcount", "chunksize",      "queuesize",
                               "chunkpath",    "proxy",       "webaccess",      "symlinksbackup",
                               "logging",      "connection",  "retentionpolicy"};
    // Get and set must offer the same settings in the same order, so no setting can be registered
    // for one mode alone.
    for (const SettingCommandType type : {SettingCommandGet, SettingCommandSet}) {
        QStringList names;
        for (const QSharedPointer<CommandBase>& setting : SettingsRegistry::create(type))
            names.append(setting->name());
        QCOMPARE(names, expected);
    }
}

// Runs the tests with a core application, so no display is needed.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
