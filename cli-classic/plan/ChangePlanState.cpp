/*
 * Switches the schedule of a stored plan on or off. The name is resolved to an id, the id to the
 * plan's XML, and the XML to a plan object, which is changed and sent back through
 * PlanEditRequest. Each stage needs the result of the one before, and a failed one ends the
 * command through refuse().
 */
#include "cli-classic/CommandsParser.h"
#include "cli-classic/RunResult.h"
#include "cli-classic/plan/PlanCommands.h"
#include "cli-classic/plan/PlanEditRequest.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"
#include "platform/core/Templates.h"
#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"

#include <QCoreApplication>
#include <QScopedPointer>

namespace ParseCommand {

namespace {

void refuse(const QString& text) {
    KOR::KorDebug("").output() << text;
    Cli::RunResult::markFailed();
}

} // namespace

void changePlanState(const QStringList& args) {
    using SHARED::Templates::get_func_to_save;
    using ZUN::Common::Communication::Commands::Sync;
    QTextStream& console = KOR::KorDebug("").output();
    // Help is looked for in the raw arguments because "--help" is not registered with the parser.
    if (args.isEmpty() || args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help"))) {
        console
            << "changePlanState -n PlanName -s state\n\t-n PlanName  : plan name\n\t-s state     : state. "
               "Possible values: on, off.\n\t-h show help\n";
        return;
    }
    QString name;
    QString state;
    bool help = false;
    zun::PARSER::commands_parser parser;
    parser.register_node("-n", get_func_to_save(name), false);
    parser.register_node("-s", get_func_to_save(state), false);
    parser.register_node("-h", get_func_to_save(help), true);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    // A null id means that no plan was found under this name.
    const QUuid id = Sync::planIdByName(name);
    if (id.isNull())
        return refuse(QStringLiteral("Wrong plan name specified!\n"));
    const QPair<bool, QString> stored = Sync::getPlanXml(id);
    if (!stored.first || stored.second.isEmpty())
        return refuse(QStringLiteral("Unable to load plan!\n"));
    // The scoped pointer owns the created plan and frees it on each return below.
    QScopedPointer<ZUN::Info::Plan::Base> plan(ZUN::Info::Plan::Factory::create(stored.second));
    if (!plan)
        return refuse(QStringLiteral("Wrong plan name specified!\n"));
    // This check must precede the assignment, which treats every word but "on" as off. The words
    // are compared as typed, so "ON" is refused.
    if (state != QLatin1String("on") && state != QLatin1String("off"))
        return refuse(QStringLiteral("Error: wrong specified state :\"") + state + QStringLiteral("\"!\n"));
    plan->schedule().setEnable(state == QLatin1String("on"));
    PlanEditRequest::send(*plan, {QStringLiteral("Commnunication manager is 0x00\n"),
                                  QCoreApplication::translate(
                                      "ParseCommand", "Commnunication command don't registrate\nFail\n")});
}

} // namespace ParseCommand
