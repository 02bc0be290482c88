/*
 * Sends the uninstall notification to the service and blocks until the call ends.
 */
#include "cli-classic/SendUninstallNotification.h"

#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"

namespace Cli::Command {

void SendUninstallNotification::exec(const QStringList&) {
    SendUninstallNotification command;
    command.run();
}

void SendUninstallNotification::run() {
    namespace ServiceCall = ZUN::CLI::ServiceCall;
    ServiceCall::Classic* command = ServiceCall::classic(
        ZUN::Common::Communication::Commands::Format::System::UninstallNotification::Name);
    // Without a command object there is nothing to send, and the run ends silently.
    if (!command)
        return;
    QJsonObject data;
    QString failure;
    // Both outputs are dropped: neither the answer nor the failure text is read.
    ServiceCall::sendAndWait(command, &data, &failure);
}

} // namespace Cli::Command
