/*
 * Creates the command for a request, claims the command behind a reply slot, and reads the status
 * of its answer. send() in the header calls create(); the slot later calls takeReply() and then
 * checkStatus(), in that order. Success, need-retry and failure come back as true, false and a
 * thrown QString.
 */
#include "cli-gen2/plan/ServiceRequest.h"

#include "platform/communication/Manager.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI::ServiceRequest {

using ZUN::Common::Communication::Manager;

Command* create(const QUuid& commandId, const QSharedPointer<Command::Request>& request,
                const QString& noManagerEnd) {
    if (Manager::instance().isNull())
        throw QStringLiteral("Communication manager is 0x00") + noManagerEnd;
    Command* command = Manager::instance()->commandFactoryV2(commandId);
    if (!command)
        throw QStringLiteral("Communication command not registered");
    command->setRequest(request);
    return command;
}

Command* takeReply(QObject* sender) {
    auto* command = qobject_cast<Command*>(sender);
    // The cast gives null for a null sender or another class. deleteLater() leaves the command
    // readable until control returns to the event loop.
    if (command)
        command->deleteLater();
    return command;
}

bool checkStatus(const Command* command, RetryNotice notice, const QString& otherStatus) {
    switch (command->status()) {
    case Command::StatusSuccess:
        return true;
    case Command::StatusError:
        throw command->errorMessage();
    case Command::StatusNeedRetry: {
        const char* const text = "GetConnection command return need retry... timeout 1 min";
        if (notice == RetryNotice::Console)
            KOR::KorDebug("").output() << text;
        else
            KOR::KorDebug("ZUN").warning() << text;
        return false;
    }
    default:
        throw otherStatus;
    }
}

} // namespace ZUN::CLI::ServiceRequest
