#include "cli-gen2/SendUninstallNotification.h"

#include "definitions/ClassicCommands.h"
#include "platform/communication/Manager.h"
#include "platform/core/KorDebug.h"

#include <QEventLoop>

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
        return ProcessUnknownCommand;
    }
    ICommand* command = Manager::instance()->commandFactory(Format::System::UninstallNotification::Name);
    if (!command) {
        KOR::KorDebug("").output() << "Communication command does not registered.\n";
        return ProcessUnknownCommand;
    }
    QEventLoop loop;
    connect(command, &ICommand::complite, &loop, &QEventLoop::quit);
    connect(command, &ICommand::error, &loop, &QEventLoop::quit);
    connect(command, &ICommand::timeout, &loop, &QEventLoop::quit);
    command->exec();
    loop.exec();
    command->deleteLater();
    // Interrupted while waiting: the run has already ended with the result it had.
    if (runEnded())
        return ProcessStarted;
    // The uninstall step must know when the service did not take the notice.
    QString failure;
    if (command->isError() || !command->isComplite() || !command->reply().isObject())
        failure = QStringLiteral("Local command reply format error");
    else if (command->isReplyError())
        failure = command->replyErrorString();
    if (failure.isNull())
        emit finished(ShowSuccessYes);
    else
        emit error(failure);
    return ProcessStarted;
}

} // namespace ZUN::CLI
