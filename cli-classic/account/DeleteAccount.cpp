/*
 * Deletes a storage account named on the command line. The name or ID is first resolved to a
 * stored account through the service, then the managed-mode restriction is applied, and finally
 * the removal is sent with the ID from that reply. Errors are printed and mark the run as failed,
 * but a run that was interrupted ends without a verdict, because the outcome of the removal is not
 * known.
 */
#include "cli-classic/CommandsParser.h"
#include "cli-classic/RunResult.h"
#include "cli-classic/account/AccountCommands.h"
#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "definitions/CloudTypes.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/SharedDefines.h"
#include "platform/product/UserProfiles.h"
#include "common/Interruption.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace ParseCommand {

namespace {
namespace Format = ZUN::Common::Communication::Commands::Format;
namespace Reply = Format::Storage::GetConnection::Reply;
namespace Delete = Format::Storage::DeleteFileSystem;

QString tr(const char* text) {
    return QCoreApplication::translate("ParseCommand", text);
}

// A removal the run's end cut short has no answer to show.
bool failed(const QString& text) {
    if (!ZUN::CLI::Interruption::ended())
        KOR::KorDebug("").output() << text << "\n";
    // The constant false lets a caller report and fail in a single return statement.
    return false;
}
} // namespace

// Sends the delete request for the current user profile and waits for the answer. It returns true
// when the call succeeds; otherwise the reason has been printed, unless the run was interrupted.
bool removeAccount(const QUuid& id) {
    namespace ServiceCall = ZUN::CLI::ServiceCall;
    ServiceCall::Refusal refusal = ServiceCall::Refusal::None;
    ServiceCall::Classic* command = ServiceCall::classic(Delete::Name, &refusal);
    // No command object means nothing was sent; the refusal value selects which of the two texts
    // is printed.
    if (!command)
        return failed(ServiceCall::Unavailable{QStringLiteral("Commnunication manager does not exist"),
                                               QStringLiteral("Commnunication command don't registrate")}
                          .textFor(refusal));
    ServiceCall::setParams(command,
                           QJsonObject{{Delete::Request::ID, id.toString(QUuid::WithBraces)},
                                       {Delete::Request::Profile, ZUN::INFO::UserProfiles::currentName()}});
    // The reply body is received because the call takes a place for it, but success depends on the
    // return value alone.
    QJsonObject data;
    QString failure;
    if (!ServiceCall::sendAndWait(command, &data, &failure))
        return failed(failure);
    return true;
}

void deleteAccount(const QStringList& args) {
    QString name;
    bool help = false;
    zun::PARSER::commands_parser parser;
    parser.register_node(
        "-d", [&name](const QString& value) { name = value; }, false);
    parser.register_node(
        "-h", [&help](const QString&) { help = true; }, true);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    QTextStream& console = KOR::KorDebug("").output();
    // Help is shown for -h and also when no account was named, so an empty name never reaches the
    // look-up.
    if (name.isEmpty() || help) {
        console << "deleteAccount -d display_name\n\t -d display_name : account to delete\n\t -h show help\n";
        return;
    }
    const QJsonObject account = ZUN::Common::Communication::Commands::Sync::getConnectionByNameOrId(name);
    if (account.isEmpty()) {
        console << tr("Error: specified account doesn't exist\n");
        Cli::RunResult::markFailed();
        return;
    }
    if (SHARED::defines::common::is_tav() &&
        account.value(Reply::Type).toInt(-1) != static_cast<int>(KOR::Cloud::Type::FileSystem)) {
        console << tr(
            "This storage destination cannot be deleted from the agent, please contact your service "
            "provider");
        Cli::RunResult::markFailed();
        return;
    }
    // Uses the ID from the reply, since the user may have typed either a display name or an ID.
    if (removeAccount(QUuid(account.value(Reply::ID).toString()))) {
        console << "Success";
        return;
    }
    // Checked before reporting, so an interrupted removal is not announced as a failure.
    if (ZUN::CLI::Interruption::ended())
        return;
    console << "Fail";
    Cli::RunResult::markFailed();
}

} // namespace ParseCommand
