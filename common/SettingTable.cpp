/*
 * Holds the settings of both programs as constant rows, each joining a store key and a value rule
 * with the words the two programs use for that setting. The rule part drives SettingRules:
 * checkRowValue() and shownRowValue() pick their branch by its kind and take their bounds from it.
 * Plain settings are described completely by their row, while those with a class of their own
 * carry only names, a description and the class. The rows are reached through the Settings table
 * built over them, and their texts are translated only when settingText() is called.
 */
#include "common/SettingTable.h"

#include "platform/settings/DefaultSettings.h"

#include <QCoreApplication>

#include <limits>

namespace ZUN::CLI {

namespace {

// Leaves an amount as it is. Rows that are no amounts carry it as well, as checkRowValue() uses
// the unit for amounts alone.
constexpr quint64 Bytes = 1;
// A value typed in this unit is multiplied by it before it is stored: 512 becomes 536870912.
constexpr quint64 Megabytes = 1048576;
// No bound beyond the type's own. Divided by the unit it still guards the multiplication: in
// megabytes the largest amount taken is 17592186044415, and one more would wrap around to 0.
constexpr quint64 AnyAmount = std::numeric_limits<quint64>::max();
// The signed maximum, although the field is unsigned, because countVerdict() parses a signed
// number; a larger text already fails there.
constexpr quint64 AnyCount = std::numeric_limits<qint64>::max();

// The bounds are in the store's unit, whatever unit a program takes its values in. Switch, limit
// and folder rules leave them at 0 because their checks do not read them; an amount or count rule
// has to give its most, or it would accept nothing but 0.
constexpr SettingRule rule(SettingKind kind, qint64 least = 0, quint64 most = 0,
                           bool belowLeastAlone = false) {
    return SettingRule{kind, least, most, belowLeastAlone};
}

// A setting with a class of its own in each program.
constexpr SettingRow ownClass(SettingClass ownClass, const char* name, const char* description,
                              const char* shortName, const char* longName, bool standaloneOnly, int place) {
    // The kind and the class go together: OwnClass comes with a real class here, and the plain
    // rows pair another kind with SettingClass::None. There is no store key and there are no value
    // texts, so such a row must not be passed to shownRowValue(), which would look the missing key
    // up; checkRowValue() refuses any value for it.
    return SettingRow{
        QLatin1String(), rule(SettingKind::OwnClass), ownClass,
        Gen2SettingWords{name, description, nullptr, nullptr, nullptr, nullptr, Bytes, {}},
        ClassicSettingWords{shortName, longName, description, standaloneOnly, place, nullptr, {}}};
}

// The help text of both programs' bandwidth settings after the command words.
#define ZUN_BANDWIDTH_USAGE                                                                                  \
    " -b limit\n\t-b Bandwidth for a plan. Possible values: u(unlimited), value in KB/sec\n"

// The fields go by position: key, rule, class, then the words of each program. The five texts
// closing each half are the usage, the refusal, a second refusal that only the folder row has, the
// line for a shown value, and the line for the `other` case of RowShown; nullptr marks one the
// setting has no need of. One rule serves both halves even where their units differ: memory usage
// is asked for in MB by one and in bytes by the other. The classic place numbers run from 1 to 14
// without a repeat but not in row order, and the retention policy, which has no classic names,
// carries 0.
const SettingRow Rows[] = {
    ownClass(SettingClass::Notification, "notification", "Notification email and user name", "n",
             "-notification", true, 1),
    {SettingKey::IgnoreSSL,
     rule(SettingKind::Switch),
     SettingClass::None,
     {"ignoressl",
      "Ignore SSL certificates",
      "v",
      "value",
      "Value",
      "yes | no",
      Bytes,
      {"set ignoressl -v <yes|no>\n\t-v <yes|no>: To ignore SSL "
       "certificates type \"yes\", else \"no\"\n",
       "Wrong value specified\n", nullptr, "Ignore SSl certificates: %1\n", nullptr}},
     {"is",
      "ignoressl",
      "Ignore SSL certificates",
      true,
      2,
      "-v",
      {"zun option -set ignoressl -v <yes|no>\n\t-v <yes|no>: To ignore SSL certificates type \"yes\", else "
       "\"no\"\n",
       "Wrong value specified\n", nullptr, "Ignore SSl certificates: %1\n", nullptr}}},
    {SettingKey::CloudBandwidth,
     rule(SettingKind::Limit),
     SettingClass::None,
     {"bandwidthcloud",
      "Bandwidth on backup to cloud storages",
      "l",
      "limit",
      "u(unlimited), value in KB/sec",
      "bandwidthLimit",
      Bytes,
      {"zun option -set cloud" ZUN_BANDWIDTH_USAGE, "Wrong Bandwidth specified!\n", nullptr,
       "Cloud bandwidth: %1 KB/sec\n", "Unlimited\n"}},
     {"bw",
      "-bandwidth",
      "Bandwidth on backup to cloud storages",
      false,
      3,
      "-b",
      {"zun option -set bw" ZUN_BANDWIDTH_USAGE, "Wrong Bandwidth specified!\n", nullptr,
       "Cloud bandwith: %1 KB/sec\n", "Unlimited\n"}}},
    {SettingKey::LocalBandwidth,
     rule(SettingKind::Limit),
     SettingClass::None,
     {"bandwidthlocal",
      "Bandwidth on backup to local storages",
      "l",
      "limit",
      "u(unlimited), value in KB/sec",
      "bandwidthLimit",
      Bytes,
      {"zun option -set local" ZUN_BANDWIDTH_USAGE, "Wrong Bandwidth specified!\n", nullptr,
       "Local bandwidth: %1 KB/sec\n", "Unlimited\n"}},
     {"bwl",
      "-bandwidthLocal",
      "Bandwidth on backup to local storages",
      false,
      4,
      "-b",
      {"zun option -set bwl" ZUN_BANDWIDTH_USAGE, "Wrong Bandwidth specified!\n", nullptr,
       "Local bandwith: %1 KB/sec\n", "Unlimited\n"}}},
    {SettingKey::MultiThreadMemoryUsage,
     rule(SettingKind::Amount, 0, AnyAmount),
     SettingClass::None,
     {"memoryusage",
      "Max allowed memory usage for multi threaded operations",
      "v",
      "value",
      "Memory usage (value in MBytes)",
      "value",
      Megabytes,
      {"config set memoryusage -v value\n\t-v value: value in MB\n", "Wrong memory usage value specified\n",
       nullptr, "Memory usage: %1 MB\n", nullptr}},
     {"mu",
      "-memoryusage",
      "Max allowed memory usage for multi threaded operations",
      false,
      5,
      "-v",
      {"zun option -set mu -v value\n\t-v value: value in bytes\n", "Wrong memory usage value specified\n",
       nullptr, "Memory usage: %1 (%2)\n", nullptr}}},
    {SettingKey::MultiThreadThreadsCount,
     rule(SettingKind::Count, 1, 100),
     SettingClass::None,
     {"threadcount",
      "Thread count",
      "v",
      "value",
      "Thread count",
      "value",
      Bytes,
      {"set threadcount -v value\n\t-v value: count of threads used in "
       "backup/restore. Possible values: 1..100\n",
       "Wrong thread count value specified\n", nullptr, "Thread count: %1\n", nullptr}},
     {"tc",
      "-threadcount",
      "Thread count",
      false,
      6,
      "-v",
      {"zun option -set tc -v value\n\t-v value: count of threads used in backup/restore. Possible values: "
       "1..100\n",
       "Wrong thread count value specified\n", nullptr, "Thread count: %1\n", nullptr}}},
    {SettingKey::DefaultChunkSize,
     rule(SettingKind::Amount, 5242880, 5368709120),
     SettingClass::None,
     {"chunksize",
      "Default chunk size",
      "v",
      "value",
      "Chunk size value",
      "chunkSize",
      Megabytes,
      {"config set chunksize -v value\n\t-v value: default chunk size in MB.\n",
       "Wrong chunk size value specified\n", nullptr, "Chunk size: %1 MB\n", nullptr}},
     {"cs",
      "-chunksize",
      "Default chunk size",
      false,
      7,
      "-v",
      {"zun option -set cs -v value\n\t-v value: default chunk size in multipart upload. Possible values: "
       "1048576...\n",
       "Wrong chunk size value specified\n", nullptr, "Chunk size: %1 (%2)\n", nullptr}}},
    {SettingKey::GlacierQueueSize,
     rule(SettingKind::Count, 0, AnyCount, true),
     SettingClass::None,
     {"queuesize",
      "Queue size for Glacier restores",
      "v",
      "value",
      "Queue size",
      "value",
      Bytes,
      {"set queuesize -v value\n\t-v value: default queue size in waiting "
       "mode. Possible values: 0...\n",
       "Wrong queue size value specified\n", nullptr, "Queue size: %1\n", nullptr}},
     {"qs",
      "-queuesize",
      "Queue size for Glacier restores",
      false,
      8,
      "-v",
      {"zun option -set qs -v value\n\t-v value: default queue size in waiting mode. Possible values: 0...\n",
       "Wrong queue size value specified\n", nullptr, "Queue size: %1\n", nullptr}}},
    {SettingKey::TmpChunkPath,
     rule(SettingKind::Folder),
     SettingClass::None,
     {"chunkpath",
      "Temporary chunks path, used on multipart upload",
      "v",
      "value",
      "Temporary chunk path",
      "value",
      Bytes,
      {"set chunkpath -v value\n\t-v value: Path for temporary chunks. default : \"%1\"\n",
       "Can't create path %1\n", "Can't run chmod for path.\n", "Path for temporary chunks: %1.\n",
       "Path for temporary chunks: %1\n"}},
     {"cp",
      "-chunkpath",
      "Temporary chunks path, used on multipart upload",
      false,
      10,
      "-v",
      {"zun option -set cp -v value\n\t-v value: Path for temporary chunks. default : \"%1\"\n",
       "Can't create path %1\n", "Can't run chmod for path", "Path for temporary chunks: %1\n",
       "Path for temporary chunks: %1\n"}}},
    ownClass(SettingClass::Proxy, "proxy", "Proxy settings", "ps", "-proxy", false, 9),
    ownClass(SettingClass::WebAccess, "webaccess", "Web Interface settings", "wa", "-webaccess", false, 11),
    ownClass(SettingClass::SymlinksBackup, "symlinksbackup", "Symlinks backup mode", "sb", "symlinkbackup",
             false, 12),
    ownClass(SettingClass::Logging, "logging", "Logging settings", "l", "logging", false, 13),
    ownClass(SettingClass::Connection, "connection", "Connection settings", "c", "connection", false, 14),
    ownClass(SettingClass::RetentionPolicy, "retentionpolicy", "Global retention policy settings", nullptr,
             nullptr, false, 0),
};

#undef ZUN_BANDWIDTH_USAGE

} // namespace

// Must stay below Rows: objects in one source file are initialised in the order of their
// definitions, so the rows are ready when the table is built. Code that runs during the static
// initialisation of another source file cannot count on that order.
const SettingTable Settings(Rows);

// The English text itself is the lookup key within this context, so rewording a row's text loses
// its translation until the catalogue follows. For the bandwidth usages the key is the whole
// joined literal, command words included. Placeholders such as %1 come back unfilled, for the
// caller to replace with arg().
QString settingText(const char* text) {
    return QCoreApplication::translate("ZUN::CLI::Settings", text);
}

} // namespace ZUN::CLI
