/*
 * Sends a log request to the service and waits for its answer without blocking. exec() builds the
 * request and sends the command, onSendTavLogResult() reads the reply, and finished() ends the
 * wait. The signal carries no outcome, so a listener has to look at the stored result.
 */
#include "common/SendTavLog.h"

#include "common/ServiceCall.h"
#include "platform/communication/v2/Tav.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

namespace {
namespace Communication = ZUN::Common::Communication;
namespace SendLog = Communication::V2::Tav::SendLog;

KOR::LogLine logWarning() {
    return KOR::KorDebug(QStringLiteral("ZUN")).warning();
}
} // namespace

SendTavLog::SendTavLog(const QString& mail, const QString& message, const QString& logPath, QObject* parent)
    : QObject(parent)
    , m_mail(mail)
    , m_message(message)
    , m_logPath(logPath) {}

SendTavLog::~SendTavLog() = default;

// True means only that the request went out. On false nothing was sent and finished() is not
// emitted, so the caller must not wait for it.
bool SendTavLog::exec() {
    auto request = QSharedPointer<SendLog::Request>::create();
    request->setMail(m_mail);
    request->setLogPath(m_logPath);
    request->setMessage(m_message);
    ServiceCall::Refusal refusal = ServiceCall::Refusal::None;
    Communication::V2::Command* command = ServiceCall::command(SendLog::CommandId, request, &refusal);
    if (!command) {
        // The refusal reason filled in by ServiceCall::command() selects which of the two texts is
        // printed.
        KOR::KorDebug().output() << ServiceCall::Unavailable{tr("Communication manager is 0x00.\n"),
                                                             tr("Communication command don't registered")}
                                        .textFor(refusal);
        return false;
    }
    // Owned until the answer comes, and freed with this object if the run ends first.
    ServiceCall::send(command, this, &SendTavLog::onSendTavLogResult);
    return true;
}

void SendTavLog::onSendTavLogResult() {
    const Communication::V2::Command* command = ServiceCall::takeReply(sender());
    if (!command)
        return;

    switch (command->status()) {
    case Communication::V2::Command::StatusSuccess: {
        const auto response = command->response().dynamicCast<SendLog::Response>();
        if (!response) {
            logWarning() << "Send log command replied without a send log response";
        } else if (response->state() == SendLog::Response::StateAccepted) {
            m_sendResult = true;
            m_supportCaseId = response->supportCaseId();
        }
        break;
    }
    case Communication::V2::Command::StatusError:
        logWarning() << command->errorMessage();
        break;
    case Communication::V2::Command::StatusNeedRetry:
        logWarning() << "GetConnection command return need retry... timeout 1 min.\n";
        ServiceCall::retryLater(this, &SendTavLog::resend);
        // Returning here skips finished(), because the exchange is not over: resend() runs exec()
        // again and its answer comes back to this slot.
        return;
    default:
        logWarning() << "Internal error.\n";
        break;
    }
    emit finished();
}

void SendTavLog::resend() {
    // The caller is waiting for finished(): a resend that cannot go out still ends the wait.
    if (!exec())
        emit finished();
}

} // namespace ZUN::CLI
