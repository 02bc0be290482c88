/*
 * Prints one plan, picked by -n or -id, as text or as JSON. The words are parsed into a name or an
 * id, resolveId turns either into id text, and that text becomes the key under which the plan's
 * XML is looked up among the plans fetched through Sync. The XML then goes either straight to the
 * JSON converter or through a plan object to the text printer. Refusals made here print a message
 * and mark the run failed.
 */
#include "cli-classic/CommandsParser.h"
#include "cli-classic/Outputs.h"
#include "cli-classic/PlanLookup.h"
#include "cli-classic/RunResult.h"
#include "cli-classic/plan/PlanCommands.h"
#include "common/PlanInfo.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"
#include "platform/core/Templates.h"
#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"
#include "platform/plan/PlanToJson.h"

#include <QJsonDocument>
#include <QSharedPointer>

namespace ParseCommand {

namespace {

void refuse(const QString& text) {
    KOR::KorDebug("").output() << text;
    Cli::RunResult::markFailed();
}

// The plan's id without braces as -n or a short -id names it, found through the plan list; a full
// -id (or none) is taken as it is. False when a lookup found nothing (it has said so).
bool resolveId(const QString& name, const QString& id, QString* idText) {
    QPair<bool, QUuid> found;
    // The name is tried first and an id beside it would be ignored, so the caller has to refuse
    // the pair before calling.
    if (!name.isEmpty())
        found = ParseCommand::Utility::findPlanById(name);
    else if (!id.isEmpty() && id.size() < 36)
        found = ParseCommand::Utility::findPlanIdByShortId(id);
    else {
        *idText = id;
        // An id of 36 characters or more lands here unread; 36 is the length of a UUID without
        // braces, 32 hex digits and 4 hyphens. An empty id lands here too, so true does not
        // promise that idText holds anything.
        return true;
    }
    if (found.first)
        *idText = found.second.toString(QUuid::WithoutBraces);
    return found.first;
}

} // namespace

void getPlanDetails(const QStringList& args) {
    using SHARED::Templates::get_func_to_save;
    QTextStream& console = KOR::KorDebug("").output();
    if (args.isEmpty() || args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help"))) {
        console << Outputs::get_plan_details();
        return;
    }
    bool help = false;
    bool json = false;
    QString name;
    QString id;
    zun::PARSER::commands_parser parser;
    parser.register_node("-h", get_func_to_save(help), true);
    parser.register_node("-json", get_func_to_save(json), true);
    parser.register_node("-n", get_func_to_save(name), false);
    parser.register_node("-id", get_func_to_save(id), false);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    if (!name.isEmpty() && !id.isEmpty())
        return refuse(QStringLiteral("Can not use -n and -id together\n"));
    QString idText;
    if (!resolveId(name, id, &idText))
        return;
    if (idText.isEmpty())
        return refuse(QStringLiteral("Wrong plan id specified! plan id: \n"));
    // QUuid gives the null id for text that does not have the form of a UUID, so a 36-character
    // word of another shape stops at the next test and never becomes a key.
    const QUuid planId(QStringLiteral("{%1}").arg(idText));
    if (planId.isNull())
        return refuse(QStringLiteral("Invalid plan id specified! plan id: ") + idText + QStringLiteral("\n"));
    const ZUN::Common::Communication::PlansXmlAnswer plans =
        ZUN::Common::Communication::Commands::Sync::getPlansXmlAnswer().second;
    // Going through QUuid leaves one spelling, with braces and lower-case digits, so an id typed
    // in capitals finds the same plan.
    const QString key = planId.toString();
    if (!plans.contains(key))
        return refuse(QStringLiteral("Wrong plan id specified! plan id: ") + idText + QStringLiteral("\n"));
    const QString xml = plans.xml(key);
    // The JSON is made from the XML before any plan object is built, so the type test further down
    // limits the text form only.
    if (json) {
        console << QString::fromUtf8(
                       QJsonDocument(ZUN::Info::Plan::PlanToJson::toJson(xml)).toJson(QJsonDocument::Compact))
                << "\n";
        return;
    }
    const QSharedPointer<const ZUN::Info::Plan::Base> plan(ZUN::Info::Plan::Factory::create(xml));
    if (!plan)
        return refuse(QStringLiteral("Wrong plan name specified! plan name: ") + name + QStringLiteral("\n"));
    if (plan->type() != ZUN::Info::Plan::Base::FileType)
        return refuse(QStringLiteral("Unsupported plan type!") + QString::number(plan->type()));
    console << QSharedPointer<const ZUN::CLI::PlanInfo>(ZUN::CLI::PlanInfo::create(plan));
}

} // namespace ParseCommand
