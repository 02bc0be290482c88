/*
 * Parses the words of the plan command and starts one action: listing, running or stopping. The
 * actions are thin forwards to the interprocess functions; the code here chooses among them and
 * passes on the view or the full-backup switch. Words that parse but choose no action are reported
 * and mark the run failed.
 */
#include "cli-classic/CommandsParser.h"
#include "cli-classic/Interprocess.h"
#include "cli-classic/RunResult.h"
#include "cli-classic/TextGenerator.h"
#include "cli-classic/plan/PlanCommands.h"
#include "platform/core/KorDebug.h"
#include "platform/core/Templates.h"

namespace ParseCommand {

namespace _private {

void show_plans(int view) {
    interprocess::show_states(view);
}

void run_plan(const QString& name, bool forceFull) {
    interprocess::run_plan(name, forceFull);
}

void stop_plan(const QString& name) {
    interprocess::stop_plan(name);
}

} // namespace _private

void plan(const QStringList& args) {
    using SHARED::Templates::get_func_to_save;
    if (args.isEmpty() || args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help")))
        zun::text_generator_new::show_help(zun::text_generator_new::help_plan);
    // Only the options that start an action get an id, by which register_depricated_node is given
    // the three as one group.
    enum NodeId { List = 0, Run = 1, Stop = 2 };
    bool list = false;
    bool json = false;
    bool help = false;
    bool forceFull = false;
    QString toRun;
    QString toStop;
    zun::PARSER::commands_parser parser;
    parser.register_node("-l", get_func_to_save(list), true, List);
    parser.register_node("-json", get_func_to_save(json), true);
    parser.register_node("-r", get_func_to_save(toRun), false, Run);
    parser.register_node("-s", get_func_to_save(toStop), false, Stop);
    parser.register_node("-h", get_func_to_save(help), true);
    parser.register_node("-f", get_func_to_save(forceFull), true);
    parser.register_depricated_node({List, Run, Stop});
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    // The first match wins, in the order list, run, stop. -json counts only with -l and -f only
    // with -r; beside another action they are parsed and have no effect.
    if (list) {
        _private::show_plans(json ? interprocess::JsonView : interprocess::TextView);
    } else if (!toRun.isEmpty()) {
        KOR::KorDebug("ZUN").debug() << "Run plan";
        _private::run_plan(toRun, forceFull);
    } else if (!toStop.isEmpty()) {
        _private::stop_plan(toStop);
    } else {
        // Reached when the words parsed but chose nothing to do, for example -json alone or -r
        // with an empty value.
        KOR::KorDebug("").output() << "Unknown params: " << args.first();
        Cli::RunResult::markFailed();
    }
}

} // namespace ParseCommand
