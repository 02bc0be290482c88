#include "cli-classic/CommandsParser.h"
#include "cli-classic/ParseCommand.h"
#include "cli-classic/RunResult.h"
#include "common/Feedback.h"
#include "platform/core/KorDebug.h"
#include "platform/core/Templates.h"
#include "platform/defines/SharedDefines.h"

#include <QCoreApplication>

namespace ParseCommand {

using SHARED::Templates::get_func_to_save;

QString get_help_string() {
    if (SHARED::defines::common::is_standalone())
        return QStringLiteral(
            "sendLog -u user_name -e user_email [-l] -m message\n\t-u user_name    : user name\n\t-e "
            "user_email   : user email\n\t-m message      : message\n\t-l              : save logs in "
            "temporary directory\n\t-h show help");
    return QStringLiteral(
        "sendLog -u user_name [-l] -m message\n\t-u user_name    : user name\n\t-m message      : "
        "message\n\t-l              : save logs in temporary directory\n\t-h show help");
}

void sendLog(const QStringList& args) {
    QTextStream& console = KOR::KorDebug("").output();
    if (args.isEmpty()) {
        console << get_help_string() << "\n";
        return;
    }
    bool help = false;
    bool local = false;
    QString user;
    QString email;
    QString message;
    zun::PARSER::commands_parser parser;
    parser.register_node("-h", get_func_to_save(help), true);
    parser.register_node("-l", get_func_to_save(local), true);
    parser.register_node("--local", get_func_to_save(local), true);
    parser.register_node("-u", get_func_to_save(user), false);
    parser.register_node("-e", get_func_to_save(email), false);
    parser.register_node("-m", get_func_to_save(message), false);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    if (help) {
        console << get_help_string() << "\n";
        return;
    }
    // The collector prints its progress and outcome; a report that did not go out fails the run.
    if (!ZUN::CLI::Feedback::sendLog(user, email, message, local))
        Cli::RunResult::markFailed();
}

void saveLog(const QStringList& args) {
    QTextStream& console = KOR::KorDebug("").output();
    const QString help =
        QCoreApplication::translate("ParseCommand", "saveLog -p Path\n\t-p Path: path to save logs");
    if (args.isEmpty()) {
        console << help << "\n";
        return;
    }
    bool wantsHelp = false;
    QString path;
    zun::PARSER::commands_parser parser;
    parser.register_node("-h", get_func_to_save(wantsHelp), true);
    parser.register_node("-p", get_func_to_save(path), false);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    if (wantsHelp) {
        console << help << "\n";
        return;
    }
    if (path.isEmpty()) {
        console << QCoreApplication::translate("ParseCommand", "Path to save must be specified\n");
        Cli::RunResult::markFailed();
        return;
    }
    if (!ZUN::CLI::Feedback::saveLog(path))
        Cli::RunResult::markFailed();
}

} // namespace ParseCommand
