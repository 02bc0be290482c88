#include "cli-gen2/SendUninstallNotification.h"

#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

namespace Format = ZUN::Common::Communication::Commands::Format;
using ZUN::Common::Communication::ICommand;

SendUninstallNotification::SendUninstallNotification(QObject* parent)
    : CommandBase(QStringLiteral("senduninstallnotification"), tr("Send uninstall notification"), parent,
                  false) {}

int SendUninstallNotification::process(const QStringList& arguments) {
    if (!arguments.isEmpty() && isHelpKey(arguments.constFirst())) {
        helpMessageExt();
        return ProcessDone;
    }
    ServiceCall::Refusal refusal = ServiceCall::Refusal::None;
    ICommand* command = ServiceCall::classic(Format::System::UninstallNotification::Name, &refusal);
    if (!command) {
        KOR::KorDebug("").output()
            << ServiceCall::Unavailable{QStringLiteral("Communication manager does not exist.\n"),
                                        QStringLiteral("Communication command does not registered.\n")}
                   .textFor(refusal);
        return ProcessFailed;
    }
    // Owned by the command, so that an interrupted wait does not leave it behind.
    command->setParent(this);
    QJsonObject data;
    QString failure;
    const bool taken = ServiceCall::sendAndWait(command, &data, &failure);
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
