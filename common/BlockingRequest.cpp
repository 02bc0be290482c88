#include "common/BlockingRequest.h"

#include "definitions/ClassicCommands.h"
#include "platform/communication/ICommand.h"

#include <QEventLoop>
#include <QTimer>

namespace ZUN::CLI {

bool BlockingRequest::wait(ZUN::Common::Communication::ICommand* command, int timeoutMs) {
    using ZUN::Common::Communication::ICommand;
    QEventLoop loop;
    bool ended = false;
    const auto end = [&loop, &ended] {
        ended = true;
        loop.quit();
    };
    QObject::connect(command, &ICommand::complite, &loop, end);
    QObject::connect(command, &ICommand::error, &loop, end);
    QObject::connect(command, &ICommand::timeout, &loop, end);
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, end);
    command->exec();
    bound.start(timeoutMs);
    loop.exec();
    return ended;
}

bool BlockingRequest::send(ZUN::Common::Communication::ICommand* command, QJsonObject* data, QString* error,
                           int timeoutMs) {
    wait(command, timeoutMs);
    command->deleteLater();
    if (command->isError() || !command->isComplite() || !command->reply().isObject()) {
        *error = QStringLiteral("Local command reply format error");
        return false;
    }
    if (command->isReplyError()) {
        *error = command->replyErrorString();
        return false;
    }
    *data = command->reply()
                .object()
                .value(ZUN::Common::Communication::Commands::Format::Header::Data)
                .toObject();
    return true;
}

} // namespace ZUN::CLI
