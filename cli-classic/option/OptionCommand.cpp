/*
 * Runs the option command: it builds the settings from a table, reads the command line and asks
 * one setting to change or to show itself. addSettings() fills a handler with the rows that apply,
 * and the parser then collects the value options into a map under their keys. Last, the handler
 * finds the setting by name and passes it that map, or just the request to show its value.
 */
#include "cli-classic/CommandsParser.h"
#include "cli-classic/ParseCommand.h"
#include "cli-classic/RunResult.h"
#include "cli-classic/option/ConnectionSettings.h"
#include "cli-classic/option/LoggingMode.h"
#include "cli-classic/option/NotificationOption.h"
#include "cli-classic/option/OptionHandler.h"
#include "cli-classic/option/ProxySettings.h"
#include "cli-classic/option/RowOption.h"
#include "cli-classic/option/SymlinksBackup.h"
#include "cli-classic/option/WebAccess.h"
#include "platform/core/KorDebug.h"
#include "platform/core/Templates.h"
#include "platform/defines/SharedDefines.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace ParseCommand {

namespace {

// The value options of the command line with the key each stores its value under.
const QList<QPair<const char*, int>>& valueOptions() {
    // An option missing here is neither registered with the parser nor resolvable for a table row,
    // so a new value option needs its entry in this list.
    static const QList<QPair<const char*, int>> options{
        {"-e", OptionKey::Email},
        {"-u", OptionKey::User},
        {"-v", OptionKey::Value},
        {"-b", OptionKey::Bandwidth},
        {"-pt", OptionKey::ProxyType},
        {"-pa", OptionKey::ProxyAddress},
        {"-pp", OptionKey::ProxyPort},
        {"-pu", OptionKey::ProxyUser},
        {"-ps", OptionKey::ProxyPassword},
        {"-http", OptionKey::Http},
        {"-http_port", OptionKey::HttpPort},
        {"-https", OptionKey::Https},
        {"-https_port", OptionKey::HttpsPort},
        {"-mode", OptionKey::Mode},
        {"-rotation", OptionKey::Rotation},
        {"-path", OptionKey::Path},
        {"-retryCount", OptionKey::RetryCount},
        {"-retryInterval", OptionKey::RetryInterval},
    };
    return options;
}

// The key of a value option of the command line; -1 for a word that is none.
int valueKey(const char* word) {
    for (const auto& valueOption : valueOptions()) {
        if (qstrcmp(valueOption.first, word) == 0)
            return valueOption.second;
    }
    // No option is stored under -1, so a RowOption built with it finds no value and its Set()
    // shows the usage text.
    return -1;
}

template <typename Setting> Option* make(const ZUN::CLI::SettingRow& row) {
    return new Setting(QString::fromLatin1(row.classic.shortName), QString::fromLatin1(row.classic.longName),
                       ZUN::CLI::settingText(row.classic.description));
}

// Returns null for a row whose class is not made here; addSettings() leaves such a row out.
Option* ownClass(const ZUN::CLI::SettingRow& row) {
    using ZUN::CLI::SettingClass;
    switch (row.ownClass) {
    case SettingClass::Notification:
        return make<NotificationOption>(row);
    case SettingClass::Proxy:
        return make<ProxySettings>(row);
    case SettingClass::WebAccess:
        return make<WebAccess>(row);
    case SettingClass::SymlinksBackup:
        return make<SymlinksBackup>(row);
    case SettingClass::Logging:
        return make<LoggingMode>(row);
    case SettingClass::Connection:
        return make<ConnectionSettings>(row);
    case SettingClass::RetentionPolicy:
    case SettingClass::None:
        break;
    }
    return nullptr;
}

// The settings of the table that zun offers in the product's mode, in the order of their places.
void addSettings(OptionHandler& handler, const ZUN::CLI::SettingTable& table) {
    const bool standalone = SHARED::defines::common::is_standalone();
    std::vector<const ZUN::CLI::SettingRow*> rows;
    for (const ZUN::CLI::SettingRow& row : table) {
        // A row without a short name is not offered by this command, and a standalone-only row
        // needs standalone mode.
        if (row.classic.shortName != nullptr && (standalone || !row.classic.standaloneOnly))
            rows.push_back(&row);
    }
    // Rows with the same place keep their table order: places 3, 1, 3 come out as the 1, then the
    // two 3s as they stood.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ZUN::CLI::SettingRow* left, const ZUN::CLI::SettingRow* right) {
                         return left->classic.place < right->classic.place;
                     });
    for (const ZUN::CLI::SettingRow* row : rows) {
        Option* setting = row->rule.kind == ZUN::CLI::SettingKind::OwnClass
                              ? ownClass(*row)
                              : new RowOption(*row, valueKey(row->classic.valueWord));
        if (setting != nullptr)
            handler.addOption(setting);
    }
}

} // namespace

void option(const QStringList& args) {
    optionFrom(args, ZUN::CLI::Settings);
}

void optionFrom(const QStringList& args, const ZUN::CLI::SettingTable& table) {
    QTextStream& console = KOR::KorDebug("").output();
    OptionHandler handler;
    addSettings(handler, table);
    // With -set or -get present, -h does not bring up the general usage: -set ps -h goes on to the
    // named setting, which gets the Help key.
    const bool named = args.contains(QStringLiteral("-set")) || args.contains(QStringLiteral("-get"));
    if (!named &&
        (args.isEmpty() || args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help")))) {
        console << QCoreApplication::translate(
            "ParseCommand", "option <-set option | -get option>\n\t-set option: Set option "
                            "value\n\t-get option: Get option value\n");
        return;
    }
    QString setName;
    QString getName;
    bool help = false;
    OptionValues values;
    zun::PARSER::commands_parser parser;
    parser.register_node("-set", SHARED::Templates::get_func_to_save(setName), false);
    parser.register_node("-get", SHARED::Templates::get_func_to_save(getName), false);
    for (const auto& valueOption : valueOptions()) {
        // The key is copied into each handler because the loop variable is gone by the time
        // start_parse() runs, while values is shared by reference and must outlive the parsing.
        // The words -v 5 leave 5 under OptionKey::Value.
        const int key = valueOption.second;
        parser.register_node(
            valueOption.first, [&values, key](const QString& value) { values.insert(key, value); }, false);
    }
    parser.register_node("-h", SHARED::Templates::get_func_to_save(help), true);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    // The settings here test only that the Help key is present, so the text stored with it has no
    // effect.
    if (help)
        values.insert(OptionKey::Help, QStringLiteral("CAP"));
    // The search in args catches a bare -set, whose name stays empty and makes the handler list
    // the settings. When both words are given, -set wins and -get is not carried out.
    if (!setName.isEmpty() || args.contains(QStringLiteral("-set"))) {
        handler.setOption(setName, values);
    } else if (!getName.isEmpty() || args.contains(QStringLiteral("-get"))) {
        handler.getOption(getName);
    } else {
        console << QCoreApplication::translate("ParseCommand", "-set or -get must be specifed!\n");
        Cli::RunResult::markFailed();
    }
}

} // namespace ParseCommand
