/*
 * Changes a stored storage account from command-line options. The account is looked up by name or
 * ID, and its type and the product mode decide the path. One path rebuilds an account object,
 * loads the stored parameters into it and lets that object apply the options; the other patches
 * the prefix and SSL entries of the stored parameter map directly. Both report on the console and
 * mark the run as failed when the change is refused.
 */
#include "cli-classic/account/EditAccount.h"

#include "cli-classic/RunResult.h"
#include "cli-classic/TextGenerator.h"
#include "cli-classic/account/AccountFactory.h"
#include "cli-classic/account/AccountOptionNames.h"
#include "cli-classic/account/UpdateAccount.h"
#include "common/CommonHelpers.h"
#include "definitions/ClassicCommands.h"
#include "definitions/StorageAccountConfigFormat.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/SharedDefines.h"
#include "common/Interruption.h"

#include <QCoreApplication>

namespace ParseCommand {

namespace {
namespace Name = Cli::Command::Account::OptionName;
namespace Reply = ZUN::Common::Communication::Commands::Format::Storage::GetConnection::Reply;
namespace Stored = ZUN::Info::StorageAccountConfigFormat;
using ZUN::Common::Communication::Commands::Sync;

QString tr(const char* text) {
    return QCoreApplication::translate("ParseCommand", text);
}

void wrongName(const QString& name) {
    KOR::KorDebug("").output() << tr("Wrong account name specified: %1\n").arg(name);
    Cli::RunResult::markFailed();
}
} // namespace

EditAccount::EditAccount(const QStringList& args)
    : AccountCommand(args) {}

void EditAccount::registerArgs() {
    AccountCommand::registerArgs();
    // Added to the arguments of the base command: renaming needs an existing account, and a
    // refresh token can be supplied in place of an authorization code.
    registerValue(Name::Common::newDisplayName);
    registerValue(Name::Google::refreshToken);
}

void EditAccount::exec() {
    if (!parseArgs())
        return;
    const QString name = options().value(Name::Common::displayName);
    if (name.isEmpty())
        zun::text_generator_new::show_help(zun::text_generator_new::help_edit_common);
    // An empty object is how an unknown account shows itself here, so it is tested before any
    // field is read.
    const QJsonObject account = Sync::getConnectionByNameOrId(name);
    if (account.isEmpty()) {
        wrongName(name);
        return;
    }
    const int type = account.value(Reply::Type).toInt(-1);
    // In managed mode only the file system type gets the full edit; every other type is limited to
    // prefix and SSL. A missing type reads as -1.
    if (SHARED::defines::common::is_tav() && type != static_cast<int>(KOR::Cloud::Type::FileSystem)) {
        editTavStorageConnection(name, options().value(Name::Common::backupPrefix),
                                 options().value(Name::Common::ssl), options().contains(Name::Common::help));
        return;
    }
    editStandaloneStorageConnection(options(), account);
}

void EditAccount::editStandaloneStorageConnection(const QMap<QString, QString>& options,
                                                  const QJsonObject& account) {
    QTextStream& console = KOR::KorDebug("").output();
    const QSharedPointer<Cli::Account::Base> edited =
        Cli::Account::Factory::create(account.value(Reply::Type).toInt(-1));
    // Must come before edit(): the loaded values are the base that the options overwrite. Loading
    // afterwards would put the stored values back over the new ones, and for Google it would clear
    // all fields first.
    edited->setSettings(account.value(Reply::DetailParams).toObject().toVariantMap());
    if (edited->edit(options)) {
        console << "Success";
        return;
    }
    // A false result from edit() has three meanings, told apart in this order: help was wanted,
    // which is no failure; the run was interrupted, which is left unreported; or the edit failed.
    if (edited->isHelpNeeded()) {
        console << edited->helpString();
        return;
    }
    if (ZUN::CLI::Interruption::ended())
        return;
    console << edited->errorString() << "\nFail";
    Cli::RunResult::markFailed();
}

// The -ssl value is checked like the accounts' own -ssl and stored as a boolean, the type every
// other path stores; a stored account that has gone between the two look-ups is not saved anew,
// and the account keeps its display name also when -d named it by its id.
void EditAccount::editTavStorageConnection(const QString& displayName, const QString& backupPrefix,
                                           const QString& ssl, bool help) {
    QTextStream& console = KOR::KorDebug("").output();
    // With neither a prefix nor an SSL value there is nothing to change, so the help is shown as
    // for -h.
    if ((backupPrefix.isEmpty() && ssl.isEmpty()) || help) {
        console << "editAccount -d <displayName> [-bp backupPrefix] [-ssl <yes|no>]\n\t -d   displayName   : "
                   "Account name to edit.\n\t -bp  backup_prefix : Backup prefix to differentiate between "
                   "backups from different computers. Optional, by default is computer name.\n\t -ssl <yes | "
                   "no>    : Use SSL.\n\t -h show help\n";
        return;
    }
    bool useSsl = true;
    // Checked before the look-up, so a bad value ends the command without a request. The initial
    // true is never stored by itself, because the map is touched only when -ssl was given.
    if (!ssl.isEmpty() && !ZUN::CLI::CommonHelpers::readYesNo(ssl, &useSsl)) {
        Cli::RunResult::markFailed();
        return;
    }
    const QJsonObject account = Sync::getConnectionByNameOrId(displayName);
    if (account.isEmpty()) {
        wrongName(displayName);
        return;
    }
    // The update takes the prefix as a separate argument, so without -bp the current one is passed
    // again to keep it.
    const QString prefix = backupPrefix.isEmpty() ? account.value(Reply::Prefix).toString() : backupPrefix;
    // Starts from the complete stored map and replaces only the entries that were given. With
    // "-ssl no" alone, UseSsl becomes false and every other parameter goes back as it was read.
    QMap<QString, QVariant> parameters = account.value(Reply::DetailParams).toObject().toVariantMap();
    if (!backupPrefix.isEmpty())
        parameters.insert(Stored::BackupPrefix, backupPrefix);
    if (!ssl.isEmpty())
        parameters.insert(Stored::Cloud::UseSsl, useSsl);
    if (!UpdateAccount(parameters, QUuid(account.value(Reply::ID).toString()),
                       account.value(Reply::DisplayName).toString(), prefix,
                       static_cast<int>(KOR::Cloud::Type::TAV_CLOUD))) {
        Cli::RunResult::markFailed();
        return;
    }
    console << "Success\n";
}

void editAccount(const QStringList& args) {
    EditAccount command(args);
    command.exec();
}

} // namespace ParseCommand
