/*
 * Runs the addaccount command: exec() parses the arguments and applies the rules that hold before
 * an account object exists, then add_account() makes the object, runs its write() and prints the
 * outcome. Refusals and errors reported here also mark the run as failed, so the printed text and
 * the run's result agree; help does not.
 */
#include "cli-classic/account/AddAccount.h"

#include "cli-classic/RunResult.h"
#include "cli-classic/TextGenerator.h"
#include "cli-classic/account/AccountFactory.h"
#include "cli-classic/account/AccountOptionNames.h"
#include "definitions/Branding.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/Rebranding.h"
#include "platform/defines/SharedDefines.h"
#include "common/Interruption.h"

#include <QCoreApplication>

namespace {
namespace Option = Cli::Command::Account::OptionName::Common;

// The functions here belong to no class with a translation context, so the context is named
// explicitly.
QString tr(const char* text) {
    return QCoreApplication::translate("ParseCommand", text);
}
} // namespace

namespace stdln {

void add_account(QMap<QString, QString>& options) {
    QTextStream& console = KOR::KorDebug("").output();
    // Lower-cased because the factory looks words up exactly: "-st Azure" is searched as "azure".
    // The result needs no null check, since an unknown word gives an object whose write() fails
    // with a message.
    const QSharedPointer<Cli::Account::Base> account =
        Cli::Account::Factory::create(options.value(Option::storageType).toLower());
    if (account->write(options)) {
        console << "Success";
        return;
    }
    // Asked before the error text, because write() also returns false when it merely wants help
    // shown, and errorText may then be empty.
    if (account->isHelpNeeded()) {
        console << account->helpString();
        return;
    }
    // The checks and the save wait for the storage and the service; a signal that ended the run
    // meanwhile is its outcome, not a failure of the account.
    if (ZUN::CLI::Interruption::ended())
        return;
    console << account->errorString() << "\nFail";
    Cli::RunResult::markFailed();
}

} // namespace stdln

namespace ParseCommand {

AddAccount::AddAccount(const QStringList& args)
    : AccountCommand(args) {}

void AddAccount::exec() {
    if (!parseArgs())
        return;
    if (args().isEmpty())
        zun::text_generator_new::show_help(zun::text_generator_new::help_add_account);
    // General help is for -h alone. Together with -st, the option travels on to the account
    // object, which answers with the help of its own storage type.
    if (options().contains(Option::help) && options().size() == 1)
        zun::text_generator_new::show_help(zun::text_generator_new::help_add_account);
    QTextStream& console = KOR::KorDebug("").output();
    if (!options().contains(Option::storageType)) {
        console << tr("User name or storage type must be specified!\n");
        Cli::RunResult::markFailed();
        return;
    }
    // Managed mode has two conditions: local backup must be enabled in the branding values, and
    // the type must be FileSystem. The first is tested first, so with local backup disabled the
    // user gets that message whatever type was given.
    if (SHARED::defines::common::is_tav()) {
        const QVariant allowed = ZUN::Defines::Rebranding::instance()->value(
            ZUN::Defines::RebrandingKeys::FileSystemAccount::Enabled);
        if (!allowed.toBool()) {
            console << tr("Local backup disabled, please contact your service provider\n");
            Cli::RunResult::markFailed();
            return;
        }
        if (KOR::Cloud::name2TypeCaseInsensitive(options().value(Option::storageType)) !=
            static_cast<int>(KOR::Cloud::Type::FileSystem)) {
            console << tr("Only FileSystem storage type available\n");
            Cli::RunResult::markFailed();
            return;
        }
    }
    stdln::add_account(options());
}

void addAccount(const QStringList& args) {
    AddAccount command(args);
    command.exec();
}

} // namespace ParseCommand
