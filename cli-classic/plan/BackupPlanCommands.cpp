/*
 * Builds or changes a file backup plan from command-line options and hands it to
 * PlanEditRequest::send. Adding starts from a fresh plan with the provider's defaults, editing
 * from the plan that openEdit returns, and both then go through the same modify() sequence. One
 * ValueTable carries the given options from parsing to the steps. A refusal returns early, so a
 * plan is sent only after modify() has returned true.
 */
#include "cli-classic/plan/BackupPlanCommands.h"

#include "cli-classic/CommandsParser.h"
#include "cli-classic/Outputs.h"
#include "cli-classic/PlanHelp.h"
#include "cli-classic/plan/BackupPlanModifier.h"
#include "cli-classic/plan/PlanEditRequest.h"
#include "cli-classic/plan/PlanEditSteps.h"
#include "definitions/Branding.h"
#include "platform/plan/BackupFile.h"

#include <QObject>
#include <QSharedPointer>

namespace ParseCommand {

namespace {
using ZUN::Info::Plan::BackupFile;
using ZUN::Info::Plan::Base;
using namespace PlanEditSteps;

bool editDenied() {
    return providerDenies(ZUN::Defines::RebrandingKeys::GUI::BackupPlanEditDenied);
}

// A new plan starts from the choices the provider's branding makes and the help screen names as the
// defaults, read from the same offer the screen is made of, so the two cannot disagree.
void startFromOffer(BackupFile& plan) {
    // One offer object supplies all four defaults, so they come from the same reading of the
    // branding.
    const Outputs::PlanHelpOffer offer = Outputs::PlanHelpOffer::current();
    BackupFile::StorageInfo& storage = plan.storageInfo();
    storage.setUseSSE(offer.sseDefault);
    storage.setUseS3Accelerated(offer.accelerationDefault);
    storage.setStorageClassAmazonS3(
        BackupFile::StorageInfo::AmazonS3StorageClassFromString(offer.storageClassDefault));
    plan.setUseCompression(offer.compressionDefault);
}

// The steps share one modifier and so see each other's changes to the plan. The lambdas refer to
// that local object and must not be kept beyond this call.
bool modify(BackupFile& plan, Options::ValueTable& values) {
    BackupPlanModifier modifier(plan, values);
    return runSteps(modifier, {[&] { modifier.initCommon(false); }, [&] { modifier.initStorageSpecific(); },
                               [&] { modifier.initIncludeExcludeItems(); },
                               [&] { modifier.initCommonBackup(); }, [&] { modifier.initRetentionPolicy(); },
                               [&] { modifier.initSchedule(); }, [&] { modifier.initNotification(); },
                               [&] { modifier.initScheduleFull(); }, [&] { modifier.initActions(); }});
}
} // namespace

void addBackupPlan(const QStringList& args) {
    // Help is answered before the provider check, so it is shown even where editing is denied.
    if (wantsHelp(args)) {
        print(Outputs::add_backup_plan(false));
        return;
    }
    if (editDenied())
        return;
    zun::PARSER::commands_parser parser;
    Options::ValueTable values;
    BackupFile plan;
    // The plan model names a new plan after its date; a plan made here is named by -n only.
    plan.setName(QString());
    // The defaults go in before modify() so that given options override them; in the reverse order
    // they would overwrite the user's choices.
    startFromOffer(plan);
    Options::registerBackupPlanOptions(parser, values, false);
    if (!parse(parser, args))
        return;
    // Only a name that was given is checked here; a missing -n passes this test.
    if (values.contains(Options::PlanName) && nameUnusable(values.value(Options::PlanName)))
        return;
    if (!modify(plan, values))
        return;
    PlanEditRequest::send(plan, {QStringLiteral("Commnunication manager does not exist\n"),
                                 QObject::tr("Commnunication command don't registrate\nFail\n")});
}

void editBackupPlan(const QStringList& args) {
    Options::ValueTable values;
    const QSharedPointer<BackupFile> plan = openEdit<BackupFile>(
        args,
        {Outputs::edit_backup_plan, ZUN::Defines::RebrandingKeys::GUI::BackupPlanEditDenied,
         Base::BackupSubType, Options::registerBackupPlanOptions},
        values);
    if (!plan)
        return;
    // The steps change the opened plan in memory. When one fails, the partly changed object is
    // dropped and not sent.
    if (!modify(*plan, values))
        return;
    PlanEditRequest::send(*plan, {QStringLiteral("Commnunication manager does not exist\n"),
                                  QObject::tr("Commnunication command does not registered\nFail\n")});
}

} // namespace ParseCommand
