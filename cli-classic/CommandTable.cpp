/*
 * Builds the tables that turn a command word into the function that runs it. The caller lowers the
 * word's case, picks the limited table when the provider has disabled the command line and
 * otherwise asks for the table of the product's mode, then looks the word up. The standalone table
 * extends the managed one, while the limited table is written out on its own. A word missing from
 * the chosen table is reported as a wrong parameter and gives the unknown-command status.
 */
#include "cli-classic/CommandTable.h"

#include "cli-classic/ParseCommand.h"
#include "cli-classic/RemoveApplication.h"
#include "cli-classic/SendUninstallNotification.h"
#include "cli-classic/account/AccountCommands.h"
#include "cli-classic/account/AddAccount.h"
#include "cli-classic/account/EditAccount.h"
#include "cli-classic/plan/BackupPlanCommands.h"
#include "cli-classic/plan/PlanCommands.h"
#include "cli-classic/plan/RestorePlanCommands.h"
#include "platform/defines/SharedDefines.h"

namespace Cli::_private {

namespace Commands {
// Keys must be in lower case, because the typed word is lowered before the lookup: AddAccount
// arrives as addaccount, and a key with a capital letter would never be found. They are objects
// built at start-up, so the tables should not be requested from the initialiser of another global.
const QByteArray version = QByteArrayLiteral("-v");
const QByteArray version2 = QByteArrayLiteral("version");
const QByteArray send_log = QByteArrayLiteral("sendlog");
const QByteArray save_log = QByteArrayLiteral("savelog");
const QByteArray export_configuration = QByteArrayLiteral("exportconfig");
const QByteArray import_configuratiopn = QByteArrayLiteral("importconfig");
const QByteArray status = QByteArrayLiteral("status");
const QByteArray list = QByteArrayLiteral("list");
const QByteArray CheckNewVersion = QByteArrayLiteral("checknewversion");
const QByteArray add_account = QByteArrayLiteral("addaccount");
const QByteArray option = QByteArrayLiteral("option");
// The header does not declare this name, so const gives it internal linkage and other source files
// cannot refer to it. The same holds for the other add and edit plan words and for the edit,
// delete and plain account words.
const QByteArray add_backup_plan = QByteArrayLiteral("addbackupplan");
const QByteArray edit_backup_plan = QByteArrayLiteral("editbackupplan");
const QByteArray add_restore_plan = QByteArrayLiteral("addrestoreplan");
const QByteArray edit_restore_plan = QByteArrayLiteral("editrestoreplan");
const QByteArray delete_plan = QByteArrayLiteral("deleteplan");
const QByteArray plan = QByteArrayLiteral("plan");
const QByteArray change_plan_state = QByteArrayLiteral("changeplanstate");
const QByteArray get_plan_details = QByteArrayLiteral("getplandetails");
const QByteArray edit_account = QByteArrayLiteral("editaccount");
const QByteArray delete_account = QByteArrayLiteral("deleteaccount");
const QByteArray account = QByteArrayLiteral("account");
} // namespace Commands

Handlers get_handlers() {
    // The mode is asked on each call and nothing is cached. Whether the command line is disabled
    // plays no part here; the caller decides that first.
    return SHARED::defines::common::is_standalone() ? get_standalon_handlers() : get_tav_handlers();
}

// The plan, account and option words join the table with their commands.
Handlers get_tav_handlers() {
    // insert() replaces the value of a key that is already there, so of two commands with the same
    // word the later one would silently win.
    Handlers handlers;
    handlers.insert(Commands::version, ParseCommand::version);
    handlers.insert(Commands::version2, ParseCommand::version);
    handlers.insert(Commands::send_log, ParseCommand::sendLog);
    handlers.insert(Commands::save_log, ParseCommand::saveLog);
    handlers.insert(Commands::export_configuration, ParseCommand::exportConfiguration);
    handlers.insert(Commands::import_configuratiopn, ParseCommand::importConfiguration);
    handlers.insert(Commands::status, ParseCommand::status);
    handlers.insert(Commands::list, ParseCommand::list);
    handlers.insert(Commands::option, ParseCommand::option);
    handlers.insert(Commands::add_backup_plan, ParseCommand::addBackupPlan);
    handlers.insert(Commands::edit_backup_plan, ParseCommand::editBackupPlan);
    handlers.insert(Commands::add_restore_plan, ParseCommand::addRestorePlan);
    handlers.insert(Commands::edit_restore_plan, ParseCommand::editRestorePlan);
    handlers.insert(Commands::delete_plan, ParseCommand::deletePlan);
    handlers.insert(Commands::plan, ParseCommand::plan);
    handlers.insert(Commands::change_plan_state, ParseCommand::changePlanState);
    handlers.insert(Commands::get_plan_details, ParseCommand::getPlanDetails);
    // The key is the class's own name, used as it is; the lower-case rule of the other keys
    // applies to it too.
    handlers.insert(Cli::Command::SendUninstallNotification::name().toUtf8(),
                    Cli::Command::SendUninstallNotification::exec);
    handlers.insert(Cli::Command::RemoveApplication::name().toUtf8(), Cli::Command::RemoveApplication::exec);
    handlers.insert(Commands::add_account, ParseCommand::addAccount);
    handlers.insert(Commands::edit_account, ParseCommand::editAccount);
    handlers.insert(Commands::delete_account, ParseCommand::deleteAccount);
    handlers.insert(Commands::account, ParseCommand::account);
    return handlers;
}

Handlers get_standalon_handlers() {
    Handlers handlers = get_tav_handlers();
    // Added only here, so in managed mode checknewversion is an unknown word.
    handlers.insert(Commands::CheckNewVersion, ParseCommand::checkNewVersion);
    return handlers;
}

Handlers get_limited_handlers() {
    // Starts from an empty table rather than trimming the full one, so a command added to the full
    // table stays unavailable here until it is listed on purpose. Even -v and version are unknown
    // words in this mode.
    Handlers handlers;
    handlers.insert(Commands::send_log, ParseCommand::sendLog);
    handlers.insert(Commands::save_log, ParseCommand::saveLog);
    handlers.insert(Commands::add_account, ParseCommand::addAccount);
    return handlers;
}

} // namespace Cli::_private
