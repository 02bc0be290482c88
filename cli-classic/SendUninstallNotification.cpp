#include "cli-classic/SendUninstallNotification.h"

#include "common/BlockingRequest.h"
#include "definitions/ClassicCommands.h"
#include "platform/communication/Manager.h"

namespace Cli::Command {

void SendUninstallNotification::exec(const QStringList&) {
    SendUninstallNotification command;
    command.run();
}

void SendUninstallNotification::run() {
    using ZUN::Common::Communication::Manager;
    if (Manager::instance().isNull())
        return;
    ZUN::Common::Communication::ICommand* command = Manager::instance()->commandFactory(
        ZUN::Common::Communication::Commands::Format::System::UninstallNotification::Name);
    if (!command)
        return;
    QJsonObject data;
    QString failure;
    ZUN::CLI::BlockingRequest::send(command, &data, &failure);
}

} // namespace Cli::Command
