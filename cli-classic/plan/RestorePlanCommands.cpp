/*
 * Creates or changes a file restore plan from command-line options and hands the result to the
 * service. Both commands parse the options into a value table, let a RestorePlanModifier write
 * that table into the plan through an ordered list of steps, and go on to the service only when
 * runSteps reports success. A new plan starts from a default RestoreFile, an edited one from the
 * stored plan that openEdit returns.
 */
#include "cli-classic/plan/RestorePlanCommands.h"

#include "cli-classic/CommandsParser.h"
#include "cli-classic/Outputs.h"
#include "cli-classic/PlanHelp.h"
#include "cli-classic/plan/PlanCommands.h"
#include "cli-classic/plan/PlanEditRequest.h"
#include "cli-classic/plan/PlanEditSteps.h"
#include "cli-classic/plan/RestorePlanModifier.h"
#include "definitions/Branding.h"
#include "platform/plan/RestoreFile.h"

#include <QObject>
#include <QSharedPointer>

namespace ParseCommand {

namespace {
using ZUN::Info::Plan::Base;
using ZUN::Info::Plan::Restore;
using ZUN::Info::Plan::RestoreFile;
using namespace PlanEditSteps;

bool restoreDenied() {
    return providerDenies(ZUN::Defines::RebrandingKeys::GUI::RestoreWizardOpenDenied);
}

PlanEditRequest::Texts requestTexts() {
    return {QStringLiteral("Commnunication manager is 0x00\n"),
            QObject::tr("Commnunication command don't registrate\nFail\n")};
}
} // namespace

void addRestorePlan(const QStringList& args) {
    if (wantsHelp(args)) {
        print(Outputs::add_restore_plan(false));
        return;
    }
    // Help is answered before this check, so the help screen stays available where the provider
    // denies restores.
    if (restoreDenied())
        return;
    zun::PARSER::commands_parser parser;
    Options::ValueTable values;
    // A new plan carries a name made from its date, which a one-time restore keeps.
    RestoreFile plan;
    // Transfer acceleration starts as the help screen names it, from the provider's branding.
    plan.storageInfo().setUseS3Accelerated(Outputs::PlanHelpOffer::current().accelerationDefault);
    Options::registerRestorePlanOptions(parser, values, false);
    if (!parse(parser, args))
        return;
    // Only a name that was given is checked; without the option the plan keeps the name made from
    // its date.
    if (values.contains(Options::PlanName) && nameUnusable(values.value(Options::PlanName)))
        return;
    RestorePlanModifier modifier(plan, values);
    // initCommonRestore has to come before the schedule step: it sets the delete mode, and the
    // schedule lambda reads that mode when it runs.
    const bool modified =
        runSteps(modifier, {[&] { modifier.initCommon(false); }, [&] { modifier.initStorageSpecific(); },
                            [&] { modifier.initIncludeItems(); }, [&] { modifier.initCommonRestore(false); },
                            [&] { modifier.initGlacierRelative(); },
                            // A one-time restore runs now and never again: it gets no schedule.
                            [&] {
                                if (plan.deletePlan() == Restore::Never)
                                    modifier.initSchedule();
                            },
                            [&] { modifier.initNotification(); }});
    if (!modified)
        return;
    // With a name the delete mode is Never, so the plan is sent and the command ends here. Without
    // one it is OnSucceeds, and the plan is saved and then started below.
    if (plan.deletePlan() != Restore::OnSucceeds) {
        PlanEditRequest::send(plan, requestTexts());
        return;
    }
    // The start reports the outcome. It names the plan by its id: the date-made name may be
    // another plan's as well.
    if (PlanEditRequest::save(plan, requestTexts()))
        ParseCommand::plan({QStringLiteral("-r"), plan.id().toString()});
}

void editRestorePlan(const QStringList& args) {
    Options::ValueTable values;
    const QSharedPointer<RestoreFile> plan = openEdit<RestoreFile>(
        args,
        {Outputs::edit_restore_plan, ZUN::Defines::RebrandingKeys::GUI::RestoreWizardOpenDenied,
         Base::RestoreSubType, Options::registerRestorePlanOptions},
        values);
    if (!plan)
        return;
    RestorePlanModifier modifier(*plan, values);
    // The schedule step may come before initCommonRestore here: with editing set, that step leaves
    // the delete mode alone, and the schedule does not depend on it.
    if (!runSteps(modifier,
                  {[&] { modifier.initCommon(false); }, [&] { modifier.initSchedule(); },
                   [&] { modifier.initNotification(); }, [&] { modifier.initIncludeItems(); },
                   [&] { modifier.initStorageSpecific(); }, [&] { modifier.initCommonRestore(true); },
                   [&] { modifier.initGlacierRelative(); }}))
        return;
    PlanEditRequest::send(*plan, requestTexts());
}

} // namespace ParseCommand
