#include "cli-gen2/SendUninstallNotification.h"

#include "common/BlockingRequest.h"
#include "definitions/ClassicCommands.h"
#include "platform/communication/Manager.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

namespace Format = ZUN::Common::Communication::Commands::Format;
using ZUN::Common::Communication::ICommand;
using ZUN::Common::Communication::Manager;

SendUninstallNotification::SendUninstallNotification(QObject* parent)
    : CommandBase(QStringLiteral("senduninstallnotification"), tr("Send uninstall notification"), parent,
                  false) {}

int SendUninstallNotification::process(const QStringList& arguments) {
    if (!arguments.isEmpty() && isHelpKey(arguments.constFirst())) {
        helpMessageExt();
        return ProcessDone;
    }
    if (Manager::instance().isNull()) {
        KOR::KorDebug("").output() << "Communication manager does not exist.\n";
        return ProcessFailed;
    }
    ICommand* command = Manager::instance()->commandFactory(Format::System::UninstallNotification::Name);
    if (!command) {
        KOR::KorDebug("").output() << "Communication command does not registered.\n";
        return ProcessFailed;
    }
    // Owned by the command, so that an interrupted wait does not leave it behind.
    command->setParent(this);
    QJsonObject data;
    QString failure;
    const bool taken = BlockingRequest::send(command, &data, &failure);
    // Interrupted while waiting: the run has already ended with the result it had.
    if (runEnded())
        return ProcessStarted;
    // The uninstall step must know when the service did not take the notice.
    if (taken)
        emit finished(ShowSuccessYes);
    else
        emit error(failure);
    return ProcessStarted;
}

} // namespace ZUN::CLI
