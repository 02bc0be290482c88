/*
 * Holds the shared steps of the plan create and edit commands. An edit goes through
 * editEndsUnread, then selectStoredFilePlan and hasSubtype, then parseEdit, and each of them can
 * end the command. Help and the provider's lock come first so that no plan is read for nothing,
 * and the new name is checked last because that needs the stored plan's own name. The modifier
 * steps then run through runSteps.
 */
#include "cli-classic/plan/PlanEditSteps.h"

#include "cli-classic/CommandsParser.h"
#include "cli-classic/RunResult.h"
#include "cli-classic/plan/PlanModifier.h"
#include "cli-classic/plan/StoredPlan.h"
#include "common/CommonHelpers.h"
#include "common/NameCheck.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/Rebranding.h"
#include "platform/defines/SharedDefines.h"
#include "platform/plan/Base.h"
#include "platform/product/ProviderDefines.h"
#include "common/Interruption.h"

#include <QObject>

namespace PlanEditSteps {

using ZUN::Info::Plan::Base;

void print(const QString& text) {
    KOR::KorDebug(QString()).output() << text;
}

void refuse(const QString& text) {
    print(text);
    Cli::RunResult::markFailed();
}

bool wantsHelp(const QStringList& args) {
    return args.isEmpty() || args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help"));
}

bool providerDenies(const QString& brandingKey) {
    // Both conditions are needed: outside managed mode the branding value is not even looked at.
    if (!SHARED::defines::common::is_tav() ||
        !ZUN::Defines::Rebranding::instance()->value(brandingKey).toBool())
        return false;
    refuse(QObject::tr("Backup is managed by %1. Please contact your service provider\n")
               .arg(ZUN::defines::ProviderDefines::ProviderName()));
    return true;
}

bool nameTaken(const QString& name, const QString& own) {
    QStringList names = ZUN::Common::Communication::Commands::Sync::getPlanNameList();
    // One entry is removed, so that a plan can keep its name, while a second plan of the same name
    // is still found. With the list Docs, Mail and own Docs, the name Docs passes and Mail is
    // refused.
    names.removeOne(own);
    if (!names.contains(name))
        return false;
    refuse(QObject::tr("Plan with name \"%1\" already exists").arg(name));
    return true;
}

bool nameUnusable(const QString& name, const QString& own) {
    // The characters are checked first, so a name that is refused for them never causes the plan
    // list to be fetched.
    const QString refusal = ZUN::CLI::NameCheck::refusal(name);
    if (refusal.isEmpty())
        return nameTaken(name, own);
    refuse(refusal + QStringLiteral("\n"));
    return true;
}

bool parse(zun::PARSER::commands_parser& parser, const QStringList& args) {
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    return !parser.getIsError();
}

bool runSteps(const PlanModifier& modifier, const QList<std::function<void()>>& steps) {
    // The steps return nothing, so their outcome is read from the modifier; it must be the same
    // object that the steps work on. An empty list succeeds.
    for (const auto& step : steps) {
        step();
        if (modifier.IsFailed()) {
            Cli::RunResult::markFailed();
            return false;
        }
    }
    return true;
}

QSharedPointer<Base> selectStoredFilePlan(const QStringList& args) {
    QString selected;
    // The plan to edit is picked straight from the words, because the parser runs only later, in
    // parseEdit, once the plan is known.
    if (!zun::PARSER::commands_parser::get_existing_flag(&selected, QStringLiteral("-n"), args, true)) {
        refuse(QObject::tr("Plan name must be specified!\n"));
        return {};
    }
    const QUuid id = ZUN::CLI::CommonHelpers::searchPlan(selected);
    if (id.isNull()) {
        // A null id can also come from a search that was cut short; the name is then not to blame,
        // so nothing is printed about it.
        if (!ZUN::CLI::Interruption::ended())
            refuse(QObject::tr("Wrong plan name specified\n"));
        return {};
    }
    const QSharedPointer<Base> stored = StoredPlan::load(id);
    if (!stored) {
        // No message is added here; the run still has to be marked failed, as the null result
        // alone does not do that.
        Cli::RunResult::markFailed();
        return {};
    }
    if (stored->type() != Base::FileType) {
        refuse(QStringLiteral("Wrong plan type specified!") + QString::number(stored->type()) +
               QStringLiteral("\n"));
        return {};
    }
    return stored;
}

bool hasSubtype(const Base& plan, int subtype, bool isOfClass) {
    // A command edits only the one kind it knows; a synchronisation or purge plan is none of them.
    if (plan.subtype() == subtype && isOfClass)
        return true;
    refuse(QStringLiteral("Wrong plan subtype specified!\n"));
    return false;
}

bool editEndsUnread(const QStringList& args, const EditCommand& command) {
    if (wantsHelp(args)) {
        print(command.help());
        return true;
    }
    return providerDenies(command.deniedKey);
}

bool parseEdit(const QStringList& args, const EditCommand& command, const QString& planName,
               Options::ValueTable& values) {
    zun::PARSER::commands_parser parser;
    bool help = false;
    Options::registerEditSelection(parser, help);
    // The last argument tells the command's own function that it registers options for an edit and
    // not for a create.
    command.registerOptions(parser, values, true);
    if (!parse(parser, args))
        return false;
    if (help) {
        print(command.help());
        return false;
    }
    // The name is checked only when one was given; the stored name is passed as own, so repeating
    // it is no clash.
    return !(values.contains(Options::PlanName) && nameUnusable(values.value(Options::PlanName), planName));
}

} // namespace PlanEditSteps
