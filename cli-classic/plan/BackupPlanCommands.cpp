#include "cli-classic/plan/BackupPlanCommands.h"

#include "cli-classic/CommandsParser.h"
#include "cli-classic/Outputs.h"
#include "cli-classic/RunResult.h"
#include "cli-classic/plan/BackupPlanModifier.h"
#include "cli-classic/plan/PlanEditRequest.h"
#include "cli-classic/plan/StoredPlan.h"
#include "common/CommonHelpers.h"
#include "definitions/Branding.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/Rebranding.h"
#include "platform/defines/SharedDefines.h"
#include "platform/plan/BackupFile.h"
#include "platform/product/ProviderDefines.h"

#include <QObject>
#include <QSharedPointer>

namespace ParseCommand {

namespace {
using ZUN::Info::Plan::Base;
using ZUN::Info::Plan::BackupFile;

void print(const QString& text) {
    KOR::KorDebug(QString()).output() << text;
}

// A message that ends the command without doing what it was asked.
void refuse(const QString& text) {
    print(text);
    Cli::RunResult::markFailed();
}

bool wantsHelp(const QStringList& args) {
    return args.isEmpty() || args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help"));
}

// In managed mode the provider may keep backup plans to itself.
bool editDenied() {
    if (!SHARED::defines::common::is_tav() ||
        !ZUN::Defines::Rebranding::instance()->value(ZUN::Defines::RebrandingKeys::GUI::BackupPlanEditDenied).toBool())
        return false;
    refuse(QObject::tr("Backup is managed by %1. Please contact your service provider\n")
               .arg(ZUN::defines::ProviderDefines::ProviderName()));
    return true;
}

// Another plan than `own` already has the name (compared with letter case).
bool nameTaken(const QString& name, const QString& own = QString()) {
    QStringList names = ZUN::Common::Communication::Commands::Sync::getPlanNameList();
    names.removeOne(own);
    if (!names.contains(name))
        return false;
    refuse(QObject::tr("Plan with name \"%1\" already exists").arg(name));
    return true;
}

// Runs the steps in their order and stops at the first that refused a value.
bool modify(BackupFile& plan, Options::ValueTable& values) {
    BackupPlanModifier modifier(plan, values);
    const QList<std::function<void()>> steps{
        [&] { modifier.initCommon(false); },     [&] { modifier.initStorageSpecific(); },
        [&] { modifier.initIncludeExcludeItems(); }, [&] { modifier.initCommonBackup(); },
        [&] { modifier.initRetentionPolicy(); }, [&] { modifier.initSchedule(); },
        [&] { modifier.initNotification(); },   [&] { modifier.initScheduleFull(); },
        [&] { modifier.initActions(); }};
    for (const auto& step : steps) {
        step();
        if (modifier.IsFailed()) {
            Cli::RunResult::markFailed();
            return false;
        }
    }
    return true;
}
} // namespace

void addBackupPlan(const QStringList& args) {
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
    Options::registerBackupPlanOptions(parser, values, false);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    if (values.contains(Options::PlanName) && nameTaken(values.value(Options::PlanName)))
        return;
    if (!modify(plan, values))
        return;
    PlanEditRequest::send(plan, {QStringLiteral("Commnunication manager does not exist\n"),
                                 QObject::tr("Commnunication command don't registrate\nFail\n")});
}

void editBackupPlan(const QStringList& args) {
    if (wantsHelp(args)) {
        print(Outputs::edit_backup_plan());
        return;
    }
    if (editDenied())
        return;
    QString selected;
    if (!zun::PARSER::commands_parser::get_existing_flag(&selected, QStringLiteral("-n"), args, true)) {
        refuse(QObject::tr("Plan name must be specified!\n"));
        return;
    }
    const QUuid id = ZUN::CLI::CommonHelpers::searchPlan(selected);
    if (id.isNull()) {
        refuse(QObject::tr("Wrong plan name specified\n"));
        return;
    }
    const QSharedPointer<Base> stored = StoredPlan::load(id);
    if (!stored) {
        Cli::RunResult::markFailed();
        return;
    }
    if (stored->type() != Base::FileType) {
        refuse(QStringLiteral("Wrong plan type specified!") + QString::number(stored->type()) + QStringLiteral("\n"));
        return;
    }
    // Only a file backup plan is read as one; a restore, synchronisation or purge plan is not.
    const auto plan = stored.dynamicCast<BackupFile>();
    if (stored->subtype() != Base::BackupSubType || !plan) {
        refuse(QStringLiteral("Wrong plan subtype specified!\n"));
        return;
    }
    zun::PARSER::commands_parser parser;
    Options::ValueTable values;
    bool help = false;
    Options::registerEditSelection(parser, help);
    Options::registerBackupPlanOptions(parser, values, true);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    if (help) {
        print(Outputs::edit_backup_plan());
        return;
    }
    if (values.contains(Options::PlanName) && nameTaken(values.value(Options::PlanName), plan->name()))
        return;
    if (!modify(*plan, values))
        return;
    PlanEditRequest::send(*plan, {QStringLiteral("Commnunication manager does not exist\n"),
                                  QObject::tr("Commnunication command does not registered\nFail\n")});
}

} // namespace ParseCommand
