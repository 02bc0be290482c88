#include "cli-classic/CommandsParser.h"
#include "cli-classic/RunResult.h"
#include "cli-classic/plan/PlanCommands.h"
#include "common/ServiceCall.h"
#include "definitions/Branding.h"
#include "definitions/ClassicCommands.h"
#include "platform/core/KorDebug.h"
#include "platform/core/Templates.h"
#include "platform/defines/Rebranding.h"
#include "platform/defines/SharedDefines.h"
#include "platform/product/ProviderDefines.h"
#include "platform/product/UserProfiles.h"
#include "common/Interruption.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QList>

namespace ParseCommand {

namespace {

namespace Format = ZUN::Common::Communication::Commands::Format;
namespace Info = Format::Plan::DataType::Info;
using ZUN::Common::Communication::ICommand;
namespace ServiceCall = ZUN::CLI::ServiceCall;

const ServiceCall::Unavailable Unreachable{QStringLiteral("Commnunication manager is 0x00"),
                                           QStringLiteral("Commnunication command don't registrate")};

QString tr(const char* text) {
    return QCoreApplication::translate("ParseCommand", text);
}

// A run a signal ended has no failure of its own to report: the waits were cut short.
void report(const QString& failure) {
    if (ZUN::CLI::Interruption::ended())
        return;
    KOR::KorDebug("ZUN").warning() << failure;
    KOR::KorDebug("").output() << failure;
    Cli::RunResult::markFailed();
}

struct Match {
    QUuid id;
    int subtype = 0;
};

// In managed mode the provider may keep backup plans or restore plans out of the user's hands.
bool lockedByProvider(int subtype) {
    if (!SHARED::defines::common::is_tav())
        return false;
    namespace Gui = ZUN::Defines::RebrandingKeys::GUI;
    const ZUN::Defines::Rebranding* branding = ZUN::Defines::Rebranding::instance();
    return (subtype == 1 && branding->value(Gui::BackupPlanEditDenied).toBool()) ||
           (subtype == 2 && branding->value(Gui::RestoreWizardOpenDenied).toBool());
}

QJsonObject withProfile(QJsonObject params) {
    params.insert(Format::Plan::GetList::Request::Profile, ZUN::INFO::UserProfiles::currentName());
    return params;
}

} // namespace

namespace _private {

// A name never matches a plan through a missing id: ids are compared only when both are valid.
bool delete_plan_matches(const QJsonObject& plan, const QString& name) {
    const QUuid wanted(name);
    const QUuid id(plan.value(Info::ID).toString());
    if (!wanted.isNull() && !id.isNull() && wanted == id)
        return true;
    return plan.value(Info::Name).toString() == name;
}

} // namespace _private

void deletePlan(const QStringList& args) {
    using SHARED::Templates::get_func_to_save;
    QString name;
    bool help = false;
    zun::PARSER::commands_parser parser;
    parser.register_node("-n", get_func_to_save(name), false);
    parser.register_node("-h", get_func_to_save(help), true);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    QTextStream& console = KOR::KorDebug("").output();
    if (args.isEmpty() || args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help"))) {
        console << "deletePlan -n plan_name\n\t -n plan_name : plan to delete\n\t -h show help\n";
        return;
    }
    if (name.isEmpty()) {
        console << "Plan name must be specified!\n";
        Cli::RunResult::markFailed();
        return;
    }
    ServiceCall::Refusal refusal = ServiceCall::Refusal::None;
    ICommand* command = ServiceCall::classic(Format::Plan::GetList::Name, &refusal);
    if (!command) {
        console << Unreachable.textFor(refusal);
        Cli::RunResult::markFailed();
        return;
    }
    ServiceCall::setParams(command, withProfile(QJsonObject()));
    // The answer is read whatever ended the wait, the first signal or the bound; a run that ended
    // meanwhile (an interrupt) had no answer, so there is none to report.
    if (!ServiceCall::wait(command)) {
        command->deleteLater();
        return;
    }
    delete_plan_impl(command, name);
}

void delete_plan_impl(ICommand* command, const QString& name) {
    if (!command)
        return;
    try {
        QJsonObject data;
        QString failure;
        if (!ServiceCall::readAnswer(command, &data, &failure))
            throw failure;
        const QJsonArray plans = data.value(Format::Plan::GetList::Reply::Key).toArray();
        QList<Match> found;
        for (const QJsonValue& value : plans) {
            const QJsonObject plan = value.toObject();
            if (_private::delete_plan_matches(plan, name))
                found.append({QUuid(plan.value(Info::ID).toString()), plan.value(Info::SubType).toInt()});
        }
        if (found.isEmpty())
            throw QStringLiteral("Wrong plan name specified!\n");
        // Every match is checked before the first removal, so a refusal leaves all plans in place.
        for (const Match& match : qAsConst(found)) {
            if (lockedByProvider(match.subtype))
                throw tr("Backup is managed by %1. Please contact your service provider\n")
                    .arg(ZUN::defines::ProviderDefines::ProviderName());
        }
        for (const Match& match : qAsConst(found))
            delete_plan_by_id(match.id);
        KOR::KorDebug("").output() << tr("Success\n");
    } catch (const QString& failure) {
        report(failure);
    }
    command->deleteLater();
}

void delete_plan_by_id(const QUuid& id) {
    ICommand* command = ServiceCall::classic(Format::Plan::Remove::Name, Unreachable);
    ServiceCall::setParams(command, withProfile({{Format::Plan::Remove::Request::ID, id.toString()}}));
    QJsonObject data;
    QString failure;
    if (!ServiceCall::sendAndWait(command, &data, &failure))
        throw failure;
}

} // namespace ParseCommand
