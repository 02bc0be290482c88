#include "cli-classic/CommandsParser.h"
#include "cli-classic/ParseCommand.h"
#include "cli-classic/RunResult.h"
#include "cli-classic/option/BandwithOption.h"
#include "cli-classic/option/BandwithOptionLocal.h"
#include "cli-classic/option/ChunkSize.h"
#include "cli-classic/option/ConnectionSettings.h"
#include "cli-classic/option/IgnoreSsl.h"
#include "cli-classic/option/LoggingMode.h"
#include "cli-classic/option/MemoryUsage.h"
#include "cli-classic/option/NotificationOption.h"
#include "cli-classic/option/OptionHandler.h"
#include "cli-classic/option/ProxySettings.h"
#include "cli-classic/option/QueueSize.h"
#include "cli-classic/option/SymlinksBackup.h"
#include "cli-classic/option/ThreadCount.h"
#include "cli-classic/option/TmpChunkPath.h"
#include "cli-classic/option/WebAccess.h"
#include "platform/core/KorDebug.h"
#include "platform/core/Templates.h"
#include "platform/defines/SharedDefines.h"

#include <QCoreApplication>

namespace ParseCommand {

namespace {

// The value options of the command line with the key each stores its value under.
const QList<QPair<const char*, int>>& valueOptions() {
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

void addSettings(OptionHandler& handler) {
    if (SHARED::defines::common::is_standalone()) {
        handler.addOption(new NotificationOption);
        handler.addOption(new IgnoreSsl);
    }
    handler.addOption(new BandwithOption);
    handler.addOption(new BandwithOptionLocal);
    handler.addOption(new MemoryUsage);
    handler.addOption(new ThreadCount);
    handler.addOption(new ChunkSize);
    handler.addOption(new QueueSize);
    handler.addOption(new ProxySettings);
    handler.addOption(new TmpChunkPath);
    handler.addOption(new WebAccess);
    handler.addOption(new SymlinksBackup);
    handler.addOption(new LoggingMode);
    handler.addOption(new ConnectionSettings);
}

} // namespace

void option(const QStringList& args) {
    QTextStream& console = KOR::KorDebug("").output();
    OptionHandler handler;
    addSettings(handler);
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
        const int key = valueOption.second;
        parser.register_node(
            valueOption.first, [&values, key](const QString& value) { values.insert(key, value); }, false);
    }
    parser.register_node("-h", SHARED::Templates::get_func_to_save(help), true);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    if (help)
        values.insert(OptionKey::Help, QStringLiteral("CAP"));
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
